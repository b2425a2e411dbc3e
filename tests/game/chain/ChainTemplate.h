#pragma once
// A chain template for tests, built the way the editor's would be: a root
// with a LinkContainer, `links` link objects as its children (each a 1 kg
// Rigidbody with continuous detection, a capsule, a ConfigurableJoint with
// translation locked and rotation free, a mesh with its material, a bottom
// marker, two caps and a sparkle effect), and a child "Line" with the
// LineModifier. Links stand 0.5 apart from local (0, 0.5, 0); each link's
// origin is its joint's pivot, at its capsule's centre.
#include <string>

#include "engine/core/Template.h"
#include "game/chain/LinkContainer.h"

namespace chain_test {

struct ChainTemplateSettings {
  std::string name = "Chain";
  int links = 30;            // link objects
  int size = 1;              // the stored size (a player overwrites it)
  float radius = 0.25f;
  float height = 0.6f;       // a piece makes it 1
  float drag = 1.0f;         // 0 switches the drag curve off for a link
  bool kinematic = false;    // the bodies' flag as stored
};

engine::Template<game::LinkContainer> ChainTemplate(const ChainTemplateSettings& settings);
// One of its links on its own (`links` is not read): what pieces are made ahead from.
engine::Template<game::Link> LinkTemplate(const ChainTemplateSettings& settings);

}  // namespace chain_test
