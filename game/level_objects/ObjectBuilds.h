#pragma once
// Builds the blocker holders and the two pick-ups from the values a level
// gives them, complete with their colliders and looks. Each object is made
// at `localPosition` / `localRotation` under `parent` (its origin on the
// road's surface), its level-object component added last so that it
// registers in its container with its parts in place. Inside a template
// build the registration waits for the build's end as usual.
#include "engine/core/Transform.h"
#include "game/base/Types.h"
#include "game/level_objects/Blocker.h"
#include "game/level_objects/BlockerHolder.h"
#include "game/level_objects/CollectableLink.h"
#include "game/level_objects/StarCollectable.h"

namespace game {

struct BlockerHolderValues {
  // Two bars (up, across) for Single and Rest_Vertical, three (up, across,
  // down) for Rest_Horizontal.
  BlockerHolder::HolderType holderType = BlockerHolder::HolderType::Single;
  Blocker::RemovalType removalType = Blocker::RemovalType::Single;
  int height = 12;    // units of 0.25 m, 1..50: the bar standing up
  int width = 8;      // units of 0.25 m, 1..50: the bar across
  int height_2 = 4;   // units of 0.25 m, 1..50: the bar down again (Rest_Horizontal)
  int thickness = 4;  // units of 0.05 m, 1..20
  bool mirrored = false;  // the bar across reaches toward -x instead of +x
  // m, each > 0: the blocker's trigger box, its y along the last bar's direction.
  Vector3 blockerSize{0.4f, 0.5f, 0.4f};
  bool vibrate = true;  // the bars buzz when links bump into them
};

// The holder with its bars, its blocker, their colliders and looks, laid out.
BlockerHolder& BuildBlockerHolder(engine::Transform* parent, const Vector3& localPosition,
                                  const Quaternion& localRotation, const BlockerHolderValues& values);

struct CollectableLinkValues {
  int count = 1;   // links given, at least 1
  int offset = 0;  // the idle motion's phase, in twentieths, 0..20
};
CollectableLink& BuildCollectableLink(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, const CollectableLinkValues& values);

// `offset`: the idle motion's phase, in twentieths, 0..20.
StarCollectable& BuildStarCollectable(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, int offset = 0);

}  // namespace game
