#pragma once
// What the builders of the level objects share. Each kind builds its objects
// in its own folder's Look file from the values a level gives them,
// complete with their colliders and looks: made at `localPosition` /
// `localRotation` under `parent` (its origin on the road's surface), the
// level-object component added last so that it registers in its container
// with its parts in place. Inside a template build the registration waits
// for the build's end as usual.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/base/Types.h"

namespace game {

// A new object `name` at its local pose under `parent` (the scene root when empty).
engine::GameObject& Placed(std::string name, engine::Transform* parent, const Vector3& localPosition,
                           const Quaternion& localRotation = engine::IdentityRotation());

// An AnimationOffsetter on `go` with `offset` (twentieths, 0..20); one outside
// that range is logged under `kind` and 0 used.
void AddOffsetter(engine::GameObject& go, const char* kind, int offset);

}  // namespace game
