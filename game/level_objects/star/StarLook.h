#pragma once
// How a star looks and is put together: a gold star standing over the road,
// spinning and bobbing, inside a trigger sphere.
//
//   "StarCollectable"  StarCollectable on a trigger SphereCollider, AnimationOffsetter
//     "Look"           the drawn star and its idle motion (Animator, "offset"):
//                      apart from the object, whose own scale the shrink tweens
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "game/base/Types.h"
#include "game/level_objects/star/StarCollectable.h"

namespace game {

namespace looks {

inline const Color kStarGold{1.0f, 0.80f, 0.16f, 1.0f};

// A five-pointed star on the xy plane, point up, `thickness` deep along z,
// flat-shaded.
engine::Mesh Star(float outerRadius, float innerRadius, float thickness);

// A gold star, standing, spinning and bobbing about `centreHeight` above the origin.
void DressStar(engine::GameObject& star, float centreHeight);

}  // namespace looks

// The star with its trigger and look (see ObjectBuilds.h for where it is
// made); `offset`: the idle motion's phase, in twentieths, 0..20.
StarCollectable& BuildStarCollectable(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, int offset = 0);

}  // namespace game
