/*
 * Builds meshes in code and hangs them on level objects that already have their shape and logic.
 * The Dress functions all end in Draw, which gives one object a renderer with a mesh and a
 * material of its own. The pick-ups first get a child "Look" that carries the motions from
 * Animate, so the object itself stays still while its drawing moves. The striped meshes are one
 * unit high and get their real size from the scale of the object they are drawn on.
 */
#include "game/level_objects/ObjectLooks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace game::looks {

engine::GameObject& Part(const char* name, engine::Transform& parent, const engine::Vector3& at,
                         const engine::Quaternion& turn) {
  engine::GameObject& go = engine::GameObject::Create(name);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalRotation(turn);
  return go;
}

namespace {

constexpr float kBandLength = 0.5f;  // m of one red or white band

engine::GameObject& Child(engine::GameObject& parent, const char* name, const Vector3& local) {
  engine::GameObject& go = engine::GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(local);
  return go;
}

// Takes the mesh by value and moves it into the renderer. A new material is made on each call, so
// recolouring one object leaves the others as they are. It adds a renderer without looking for an
// existing one: call it once per object.
void Draw(engine::GameObject& go, engine::Mesh mesh, const Color& color, const char* materialName) {
  auto material = std::make_shared<engine::Material>(materialName);
  material->SetMainColor(color);
  engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
}

// An idle motion: a bob up and down and a turn about up, both shifted by "offset".
void Animate(engine::GameObject& look, float bob, float bobPeriod, float spinPeriod) {
  engine::Animator& animator = look.AddComponent<engine::Animator>();
  // Both motions below name this parameter as their phase, so one value shifts bob and spin
  // together. The three strings must stay the same.
  animator.AddFloat("offset", 0.0f);
  engine::AnimatorMotion rise;
  rise.kind = engine::MotionKind::Bob;
  rise.amplitude = bob;
  rise.period = bobPeriod;
  rise.phaseParameter = "offset";
  animator.AddMotion(rise);
  engine::AnimatorMotion turn;
  turn.kind = engine::MotionKind::Spin;
  turn.period = spinPeriod;
  turn.phaseParameter = "offset";
  animator.AddMotion(turn);
}

void AddTriangle(engine::Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c) {
  // The order of the corners decides which way the triangle faces. Three corners in one line have
  // no normal: the cross product is zero and normalising it gives NaN.
  const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (const Vector3& p : {a, b, c}) {
    // Corners are not shared between triangles: each needs its own copy to carry this face's
    // normal, which keeps the edges sharp.
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

}  // namespace

engine::Mesh StripedBar(int stripes) {
  // Zero or fewer stripes would make the division below meaningless, so one red band is the least.
  stripes = std::max(1, stripes);
  engine::Mesh bar;
  const float band = 1.0f / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i) {
    engine::Mesh piece = engine::MeshFactory::Box({1.0f, band, 1.0f});
    // Moves each box up to its band's centre. With 3 stripes a band is 1/3 high and the centres
    // lie at 1/6, 1/2 and 5/6, filling 0 to 1.
    const float middle = band * (static_cast<float>(i) + 0.5f);
    for (Vector3& p : piece.positions) p.y += middle;
    piece.colors.assign(piece.positions.size(), i % 2 == 0 ? kWarningRed : kWarningWhite);
    bar.Append(piece);
  }
  bar.MarkChanged();
  return bar;
}

// Ten corners around, outer and inner by turns from the top point; each face
// is a fan from the centre, the sides quads between neighbouring corners.
engine::Mesh Star(float outerRadius, float innerRadius, float thickness) {
  engine::Mesh star;
  const float front = -0.5f * thickness;
  const float back = 0.5f * thickness;
  Vector3 corner[10];
  for (int k = 0; k < 10; ++k) {
    // Steps of 36 degrees starting at 90: with radii 0.42 and 0.18, corner 0 is the top point (0,
    // 0.42) and corner 1, at 126 degrees, is the notch near (-0.11, 0.15).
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
    // The back lies at positive z and keeps the corners' order; the front swaps p and q so that
    // its normal points to negative z.
    AddTriangle(star, zb, p + zb, q + zb);
    // The side quad is split along the diagonal from q in front to p at the back; both halves must
    // wind the same way.
    AddTriangle(star, p + zf, q + zf, p + zb);
    AddTriangle(star, q + zf, q + zb, p + zb);
  }
  star.MarkChanged();
  return star;
}

// The length only sets the number of bands; nothing here scales the mesh, so the bar's own scale
// must give it that length.
void DressBar(engine::GameObject& bar, float lengthMetres) {
  // A 1.2 m bar gives 2.4, rounded to 2 bands of 0.6 m; a 0.1 m bar rounds to 0 and is raised to
  // 1.
  const int stripes = std::max(1, static_cast<int>(std::lround(lengthMetres / kBandLength)));
  Draw(bar, StripedBar(stripes), Color::White(), "HolderBar");
}

void DressBlocker(engine::GameObject& blocker, const Vector3& size) {
  engine::GameObject& look = Child(blocker, "Look", Vector3(0.0f));
  // The size goes on the child, so the blocker's own scale is left alone.
  look.transform().SetLocalScale(size);
  Draw(look, StripedBar(3), Color::White(), "Blocker");
}

void DressPickupLink(engine::GameObject& pickup, float centreHeight) {
  engine::GameObject& look = Child(pickup, "Look", {0.0f, centreHeight, 0.0f});
  Animate(look, 0.12f, 1.4f, 2.4f);
  engine::GameObject& body = Child(look, "Body", Vector3(0.0f));
  // The tilt sits on a second child because the look above it is what spins: the leaning capsule
  // then turns about the upright axis.
  body.transform().SetLocalRotation(engine::AngleAxis(35.0f, {0.0f, 0.0f, 1.0f}));
  Draw(body, engine::MeshFactory::Capsule(0.22f, 0.6f, 16, 6), kPickupGreen, "PickupLink");
}

void DressStar(engine::GameObject& star, float centreHeight) {
  engine::GameObject& look = Child(star, "Look", {0.0f, centreHeight, 0.0f});
  Animate(look, 0.08f, 1.6f, 1.8f);
  Draw(look, Star(0.42f, 0.18f, 0.12f), kStarGold, "Star");
}

}  // namespace game::looks
