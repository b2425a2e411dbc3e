#pragma once
// How the example kind looks and is put together: a plain box standing on
// its origin, solid, drawn in one paint that a level's boxes share.
//
//   "Example"  ExampleObject
//     "Box"    a solid BoxCollider of the box's size, at half its height
#include <memory>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/base/Types.h"
#include "game/level_objects/example/ExampleObject.h"

namespace game {

// The boxes' paint.
std::shared_ptr<engine::Material> ExamplePaint();

// A box of `size` metres at its local pose under `parent` (the scene root when empty).
ExampleObject& BuildExample(engine::Transform* parent, const Vector3& localPosition, const Quaternion& localRotation,
                            const Vector3& size, std::shared_ptr<engine::Material> paint);

// The kind on its own, a box of `size` metres standing on its origin: the
// registry's template for the kind.
engine::Template<LevelObject> ExampleTemplate(const Vector3& size = Vector3(1.0f));

}  // namespace game
