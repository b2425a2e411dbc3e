/*
 * Builds a gong as a tree of objects: a root with Gong, a drawn frame, and a disc that has the
 * body, the collider and the label. BuildGong poses the root, calls DrawGongFrame and DrawGongDisc
 * for the meshes, then links the components to each other. The root stays inactive from its
 * creation until those links are in place. Sizes and colours come from one GongLook, so the
 * collider, the cords and the label follow the drawn disc.
 */
#include "game/level_objects/gong/GongLook.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

namespace {

using looks::Part;

constexpr float kDiscMass = 2.0f;  // kg
constexpr float kPost = 0.16f;     // m, square section of posts and beam
constexpr float kRope = 0.025f;    // m, radius of the two cords

// Makes a new material on each call, so parts given the same name and colour still have separate
// materials.
void Paint(engine::GameObject& go, engine::Mesh mesh, const engine::Color& color, const char* name) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetMainColor(color);
  engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
}

// A cylinder along y turned to lie along z.
const engine::Quaternion kAlongZ = engine::Euler(90.0f, 0.0f, 0.0f);

}  // namespace

void DrawGongDisc(engine::GameObject& disc, const GongLook& look) {
  engine::Transform& t = disc.transform();
  Paint(Part("Face", t, {0, 0, 0}, kAlongZ), engine::MeshFactory::Cylinder(look.discRadius, look.discThickness, 40),
        look.bronze, "Gong bronze");
  // Wider but thinner than the face, so it shows as a band around the edge and its flat sides stay
  // behind the face's. With the default look it is 0.936 m in radius and 0.084 m thick, against
  // 0.9 and 0.12.
  Paint(Part("Rim", t, {0, 0, 0}, kAlongZ),
        engine::MeshFactory::Cylinder(look.discRadius * 1.04f, look.discThickness * 0.7f, 40), look.rim, "Gong rim");
  // The boss stands out of both faces; flattened along z.
  engine::GameObject& boss = Part("Boss", t, {0, 0, 0});
  // By default the sphere's 0.252 m radius becomes about 0.113 m along z, which leaves about 0.053
  // m standing out of each face.
  boss.transform().SetLocalScale({1.0f, 1.0f, 0.45f});
  Paint(boss, engine::MeshFactory::Sphere(look.discRadius * 0.28f, 24, 12), look.rim, "Gong boss");
}

void DrawGongFrame(engine::GameObject& frame, const GongLook& look) {
  engine::Transform& t = frame.transform();
  const float half = look.frameWidth * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    Paint(Part("Post", t, {side * half, look.frameHeight * 0.5f, 0}),
          engine::MeshFactory::Box({kPost, look.frameHeight, kPost}), look.wood, "Gong wood");
    Paint(Part("Foot", t, {side * half, 0.04f, 0}), engine::MeshFactory::Box({kPost * 2.5f, 0.08f, kPost * 4.0f}),
          look.wood, "Gong wood");
  }
  // Centred on the posts' top ends, so they finish inside it. The extra three post widths let it
  // reach one kPost past the outer side of each post.
  Paint(Part("Beam", t, {0, look.frameHeight, 0}),
        engine::MeshFactory::Box({look.frameWidth + 3.0f * kPost, kPost, kPost}), look.wood, "Gong wood");
}

Gong& BuildGong(engine::Transform* parent, const engine::Vector3& localPosition,
                const engine::Quaternion& localRotation, int count, const GongLook& look) {
  engine::GameObject& root = engine::GameObject::Create("Gong");
  root.SetActive(false);  // its creation steps wait until every field is set
  if (parent) root.transform().SetParent(parent, false);
  root.transform().SetLocalPosition(localPosition);
  root.transform().SetLocalRotation(localRotation);

  DrawGongFrame(Part("Frame", root.transform(), {0, 0, 0}), look);

  engine::GameObject& disc = Part("Disc", root.transform(), {0, look.discHeight, 0});
  engine::Rigidbody& body = disc.AddComponent<engine::Rigidbody>();
  body.SetMass(kDiscMass);
  // The cords are only drawn and no joint holds the disc, so being kinematic is what keeps it
  // hanging.
  body.SetIsKinematic(true);
  disc.AddComponent<engine::BoxCollider>().SetSize(
      {2.0f * look.discRadius, 2.0f * look.discRadius, look.discThickness});
  DrawGongDisc(disc, look);
  // The cords ride along with the disc, so it flies off whole.
  const float cord = look.frameHeight - look.discHeight - look.discRadius;
  // A disc that reaches the beam gets no cords: a frameHeight of 2.4 with the other defaults gives
  // -0.1.
  if (cord > 0.0f) {
    for (float side : {-0.45f, 0.45f}) {
      // Each cord runs from 0.8 of the radius, just inside the disc's edge, up to the beam's
      // centre line. By default cord is 0.4, so the length is 0.58 and the middle is at 1.01,
      // spanning 0.72 to 1.30 above the disc's centre.
      Paint(Part("Cord", disc.transform(), {side * look.discRadius, look.discRadius * 0.9f + cord * 0.5f, 0}),
            engine::MeshFactory::Cylinder(kRope, cord + look.discRadius * 0.2f, 8), look.wood, "Gong cord");
    }
  }

  // On the face toward the oncoming chain (-z), read by the camera behind it.
  engine::GameObject& labelObject = Part("Label", disc.transform(), {0, 0, -look.discThickness * 0.5f - 0.08f});
  engine::TextMesh& label = labelObject.AddComponent<engine::TextMesh>();
  engine::TextStyle style = label.style();
  style.size = look.discRadius * 0.75f;
  style.color = look.label;
  style.align = engine::HorizontalAlign::Centre;
  style.verticalAlign = engine::VerticalAlign::Middle;
  style.outline = 0.06f;
  style.outlineColor = look.rim;
  label.SetStyle(style);

  Gong& gong = root.AddComponent<Gong>();
  gong.count = count;
  gong.text = label;
  gong.rb = body;
  disc.AddComponent<GongCollision>().gong = gong;
  // Must stay after the fields of Gong and GongCollision are set, since activation starts the
  // steps held back above.
  root.SetActive(true);
  return gong;
}

}  // namespace game
