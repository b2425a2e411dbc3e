#pragma once
// How a link pick-up looks and is put together: a green link, tilted,
// bobbing and spinning over the road, inside a trigger sphere.
//
//   "CollectableLink"  CollectableLink on a trigger SphereCollider, AnimationOffsetter
//     "Look"           the idle motion (Animator, "offset")
//       "Body"         the drawn link
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/base/Types.h"
#include "game/level_objects/link/CollectableLink.h"

namespace game {

namespace looks {

inline const Color kPickupGreen{0.30f, 1.0f, 0.42f, 1.0f};

// A green link, tilted, bobbing and spinning about `centreHeight` above the origin.
void DressPickupLink(engine::GameObject& pickup, float centreHeight);

}  // namespace looks

struct CollectableLinkValues {
  int count = 1;   // links given, at least 1
  int offset = 0;  // the idle motion's phase, in twentieths, 0..20
};

// The pick-up with its trigger and look (see ObjectBuilds.h for where it is made).
CollectableLink& BuildCollectableLink(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, const CollectableLinkValues& values);

}  // namespace game
