/*
 * Assembles the example object as a root standing on the ground point with one child box that
 * carries both the mesh and the collider, and wraps the same build in a template.
 */
#include "game/level_objects/example/ExampleLook.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

std::shared_ptr<engine::Material> ExamplePaint() { return looks::Paint("Box", {0.52f, 0.38f, 0.95f, 1.0f}); }

ExampleObject& BuildExample(engine::Transform* parent, const Vector3& localPosition, const Quaternion& localRotation,
                            const Vector3& size, std::shared_ptr<engine::Material> paint) {
  engine::GameObject& go = Placed("Example", parent, Vector3(0.0f));
  ExampleObject& example = go.AddComponent<ExampleObject>();
  // ExampleObject has no constructor that sets its type, so it is set here.
  example.type = LevelObject::Type::Example;
  // Raised by half its height, as the box is centred on its own origin: a height of 2 spans y 0 to
  // 2.
  engine::GameObject& body = Placed("Box", &go.transform(), {0.0f, size.y * 0.5f, 0.0f});
  looks::Draw(body, std::make_shared<engine::Mesh>(engine::MeshFactory::Box(size)), std::move(paint));
  body.AddComponent<engine::BoxCollider>().SetSize(size);
  go.transform().SetLocalPosition(localPosition);
  go.transform().SetLocalRotation(localRotation);
  return example;
}

engine::Template<LevelObject> ExampleTemplate(const Vector3& size) {
  // `size` is captured by value, because the maker can run after the caller's argument is gone.
  return {"Example", [size]() -> engine::GameObject& {
            return BuildExample(nullptr, Vector3(0.0f), engine::IdentityRotation(), size, ExamplePaint()).gameObject();
          }};
}

}  // namespace game
