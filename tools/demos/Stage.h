#pragma once
// What every demo scene stands on: a camera that frames the thing shown, a
// sun, and painted shapes, so that each demo file holds only its own feature.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace demos::stage {

inline const engine::Color kSky(0.56f, 0.80f, 0.98f, 1.0f);

std::shared_ptr<engine::Material> Paint(const std::string& name, const engine::Color& color);
// The main camera at `eye` looking at `target` (both in the parent's frame,
// or the world's), clearing to the sky.
engine::Camera& CameraLookingAt(const engine::Vector3& eye, const engine::Vector3& target,
                                engine::Transform* parent = nullptr);
// A sun shining along `direction`.
void Sun(const engine::Vector3& direction = {0.45f, -1.0f, 0.55f});
// An object at `position` drawing `mesh` in its own material of `color`.
engine::GameObject& Shape(const std::string& name, const engine::Mesh& mesh, const engine::Color& color,
                          const engine::Vector3& position);

}  // namespace demos::stage
