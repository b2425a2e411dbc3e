#pragma once
// Small helpers the builders of content/ share: objects under a parent,
// painted materials, generated meshes moved off their centre, and drawn
// objects. Meshes and materials are immutable once built, so one instance
// serves every object of a build.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// A new object at `localPosition` under `parent` (the scene root when empty).
engine::GameObject& Child(std::string name, engine::Transform* parent,
                          const engine::Vector3& localPosition = engine::Vector3(0.0f),
                          const engine::Quaternion& localRotation = engine::IdentityRotation());

std::shared_ptr<engine::Material> Paint(std::string name, const engine::Color& color);

std::shared_ptr<engine::Mesh> Share(engine::Mesh mesh);

// The mesh with every position moved by `offset` (a capsule standing on its
// end instead of on its centre).
engine::Mesh Moved(engine::Mesh mesh, const engine::Vector3& offset);

// A mesh renderer on `object` drawing `mesh` with `material`.
engine::MeshRenderer& Draw(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material);

}  // namespace content
