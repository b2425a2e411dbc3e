#include "game/level_objects/star/StarLook.h"

#include <cmath>
#include <cstdint>

#include "engine/physics/SphereCollider.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

namespace {

constexpr float kStarHeight = 1.6f;  // m above the road: the star's middle
constexpr float kStarRadius = 0.5f;  // m, its trigger

void AddTriangle(engine::Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (const Vector3& p : {a, b, c}) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

}  // namespace

// Ten corners around, outer and inner by turns from the top point; each face
// is a fan from the centre, the sides quads between neighbouring corners.
engine::Mesh looks::Star(float outerRadius, float innerRadius, float thickness) {
  engine::Mesh star;
  const float front = -0.5f * thickness;
  const float back = 0.5f * thickness;
  Vector3 corner[10];
  for (int k = 0; k < 10; ++k) {
    const float angle = glm::radians(90.0f + 36.0f * static_cast<float>(k));
    const float r = k % 2 == 0 ? outerRadius : innerRadius;
    corner[k] = {r * std::cos(angle), r * std::sin(angle), 0.0f};
  }
  const Vector3 zf(0.0f, 0.0f, front);
  const Vector3 zb(0.0f, 0.0f, back);
  for (int k = 0; k < 10; ++k) {
    const Vector3& p = corner[k];
    const Vector3& q = corner[(k + 1) % 10];
    // The corners run counter-clockwise on the xy plane; each triangle faces out.
    AddTriangle(star, zf, q + zf, p + zf);
    AddTriangle(star, zb, p + zb, q + zb);
    AddTriangle(star, p + zf, q + zf, p + zb);
    AddTriangle(star, q + zf, q + zb, p + zb);
  }
  star.MarkChanged();
  return star;
}

void looks::DressStar(engine::GameObject& star, float centreHeight) {
  engine::GameObject& look = Child(star, "Look", {0.0f, centreHeight, 0.0f});
  Animate(look, 0.08f, 1.6f, 1.8f);
  Draw(look, Star(0.42f, 0.18f, 0.12f), kStarGold, "Star");
}

StarCollectable& BuildStarCollectable(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, int offset) {
  engine::GameObject& go = Placed("StarCollectable", parent, localPosition, localRotation);
  engine::SphereCollider& trigger = go.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(kStarRadius);
  trigger.SetCenter({0.0f, kStarHeight, 0.0f});
  trigger.SetIsTrigger(true);
  looks::DressStar(go, kStarHeight);
  AddOffsetter(go, "StarCollectable", offset);
  return go.AddComponent<StarCollectable>();
}

}  // namespace game
