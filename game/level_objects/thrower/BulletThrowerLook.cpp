/*
 * Builds a thrower's object tree and the template its bullets are made from, drawing both with
 * generated meshes and plain coloured materials. BuildBulletThrower lays out the base, aim, barrel
 * and muzzle, lets the two Draw functions hang the visible shapes on them, and wires the
 * BulletThrower component last, while the root is still inactive. BulletTemplate does its costly
 * work up front and returns a builder that runs once per bullet.
 */
#include "game/level_objects/thrower/BulletThrowerLook.h"

#include <memory>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/level_objects/thrower/Bullet.h"
#include "game/level_objects/thrower/BulletThrower.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

namespace {

using looks::Part;

constexpr float kBulletMass = 1.0f;  // kg

// Each call makes a new material, so parts share one when the caller passes the same pointer on,
// as the plinth and turret do with `body`.
std::shared_ptr<engine::Material> Painted(const engine::Color& color, const char* name) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetMainColor(color);
  return material;
}

// The mesh is taken by value and moved into a shared_ptr of its own, so no two parts painted here
// share geometry. BulletTemplate sets up its renderer by hand instead, because its bullets do
// share one mesh.
void Paint(engine::GameObject& go, engine::Mesh mesh, std::shared_ptr<engine::Material> material) {
  engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
}

const engine::Quaternion kAlongZ = engine::Euler(90.0f, 0.0f, 0.0f);  // a cylinder along y laid along z

}  // namespace

void DrawThrowerBase(engine::GameObject& base, const BulletThrowerLook& look) {
  engine::Transform& t = base.transform();
  const auto body = Painted(look.body, "Thrower body");
  const auto trim = Painted(look.trim, "Thrower trim");
  Paint(Part("Plinth", t, {0, 0.12f, 0}), engine::MeshFactory::Box({1.0f, 0.24f, 1.0f}), body);
  Paint(Part("Band", t, {0, 0.25f, 0}), engine::MeshFactory::Cylinder(0.42f, 0.06f, 32), trim);
  // Centred at the height of the Aim pivot, so the barrel swings about the middle of the ball
  // whatever the pitch.
  Paint(Part("Turret", t, {0, look.aimHeight, 0}), engine::MeshFactory::Sphere(0.36f, 28, 14), body);
}

void DrawThrowerBarrel(engine::GameObject& barrel, const BulletThrowerLook& look) {
  engine::Transform& t = barrel.transform();
  const float length = look.barrelLength;
  // The cylinder is centred on its own origin, so moving it half its length forward puts its back
  // end on the pivot: a 0.9 m barrel runs from z 0 to 0.9.
  Paint(Part("Tube", t, {0, 0, length * 0.5f}, kAlongZ),
        engine::MeshFactory::Cylinder(look.barrelRadius, length, 24), Painted(look.barrel, "Thrower barrel"));
  // The ring is 0.12 m long, so a centre 0.06 m short of the mouth makes the two front faces
  // flush: 0.84 plus 0.06 is 0.9. Changing one number means changing the other.
  Paint(Part("MuzzleRing", t, {0, 0, length - 0.06f}, kAlongZ),
        engine::MeshFactory::Cylinder(look.barrelRadius * 1.3f, 0.12f, 24), Painted(look.trim, "Thrower trim"));
}


BulletThrower& BuildBulletThrower(engine::Transform* parent, const engine::Vector3& localPosition,
                                  const engine::Quaternion& localRotation, const BulletThrowerSettings& settings,
                                  const BulletThrowerLook& look) {
  engine::GameObject& root = engine::GameObject::Create("BulletThrower");
  root.SetActive(false);  // it starts throwing once every field is set
  if (parent) root.transform().SetParent(parent, false);
  // Set after the parenting, so position and rotation count from `parent`; without one they place
  // the thrower in the world.
  root.transform().SetLocalPosition(localPosition);
  root.transform().SetLocalRotation(localRotation);

  DrawThrowerBase(Part("Base", root.transform(), {0, 0, 0}), look);
  // A positive turn about x tips +z downwards, hence the minus: a pitch of 30 becomes -30 and
  // raises the barrel.
  engine::GameObject& aim = Part("Aim", root.transform(), {0, look.aimHeight, 0}, engine::Euler(-settings.pitch, 0, 0));
  engine::GameObject& barrel = Part("Barrel", aim.transform(), {0, 0, 0});
  DrawThrowerBarrel(barrel, look);
  // Apart from the barrel, so the launch point stays put while it kicks back.
  engine::GameObject& muzzle = Part("Muzzle", aim.transform(), {0, 0, look.barrelLength + 0.05f});

  BulletThrower& thrower = root.AddComponent<BulletThrower>();
  thrower.throwDirection = muzzle.transform();
  thrower.barrel = barrel.transform();
  thrower.tweenSpeed = settings.lob;
  thrower.offset = settings.offset;
  thrower.timeBetween = settings.timeBetween;
  thrower.height = settings.height;
  thrower.gravity = settings.gravity;
  thrower.range = settings.range;
  root.SetActive(true);
  return thrower;
}

engine::Template<Bullet> BulletTemplate(const BulletLook& look) {
  // Every bullet of the template draws the same ball, made once: bullets are
  // built in the middle of play.
  auto ball = std::make_shared<engine::Mesh>(engine::MeshFactory::Sphere(look.radius, 20, 10));
  auto paint = Painted(look.color, "Bullet");
  // The lambda keeps its own copy of the look and a share of the mesh and paint, so the template
  // stays usable after the caller's `look` is gone.
  return {"Bullet", [look, ball, paint]() -> engine::GameObject& {
            engine::GameObject& go = engine::GameObject::Create("Bullet");
            engine::Rigidbody& body = go.AddComponent<engine::Rigidbody>();
            body.SetMass(kBulletMass);
            body.SetUseGravity(false);  // the flight tween writes its whole velocity
            engine::SphereCollider& trigger = go.AddComponent<engine::SphereCollider>();
            trigger.SetRadius(look.radius);
            trigger.SetIsTrigger(true);
            engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>();
            renderer.SetMesh(ball);
            renderer.SetSharedMaterial(paint);
            Bullet& bullet = go.AddComponent<Bullet>();
            // Linked before the builder returns, so whoever receives the bullet finds its body
            // already set.
            bullet.rb = body;
            return go;
          }};
}

}  // namespace game
