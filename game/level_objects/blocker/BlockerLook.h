#pragma once
// How a blocker holder looks and is put together: bars in red and white
// warning bands, and a banded cutter at the tip of the last bar.
//
//   "BlockerHolder"     BlockerHolder: the post's foot on the road
//     "PartVertical"    HolderPart, a solid box (LightHapticCollision when it buzzes)
//     "PartHorizontal"  the same, turned across the road
//     "PartVertical_2"  the same, hanging down again (Rest_Horizontal holders)
//     "Blocker"         Blocker on a trigger box, drawn on its child "Look"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "game/base/Types.h"
#include "game/level_objects/blocker/Blocker.h"
#include "game/level_objects/blocker/BlockerHolder.h"

namespace game {

namespace looks {

inline const Color kWarningRed{0.88f, 0.12f, 0.10f, 1.0f};
inline const Color kWarningWhite{0.97f, 0.96f, 0.93f, 1.0f};

// A bar 1 wide and deep from y 0 to 1, in `stripes` bands alternating red
// and white from the bottom (vertex colours), so it can be scaled to length.
engine::Mesh StripedBar(int stripes);

// The bar's own mesh: bands about 0.5 m long for a bar `lengthMetres` long.
void DressBar(engine::GameObject& bar, float lengthMetres);
// A red and white block of `size` (metres) reaching from the object's origin along its up axis.
void DressBlocker(engine::GameObject& blocker, const Vector3& size);

}  // namespace looks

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

// The holder with its bars, its blocker, their colliders and looks, laid out
// (see ObjectBuilds.h for where it is made).
BlockerHolder& BuildBlockerHolder(engine::Transform* parent, const Vector3& localPosition,
                                  const Quaternion& localRotation, const BlockerHolderValues& values);

}  // namespace game
