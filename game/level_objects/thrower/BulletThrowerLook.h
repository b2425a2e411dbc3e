#pragma once
// How a bullet thrower and its bullets look and are put together: a squat
// cannon on a low base whose barrel kicks back at each throw, and dark round
// bullets.
//
//   "BulletThrower"  BulletThrower: where it stands; its forward is the throw's
//                    heading along the ground
//     "Base"         the drawn plinth and turret
//     "Aim"          turned up by `pitch` degrees
//       "Barrel"     the drawn barrel and muzzle ring (the thrower's barrel)
//       "Muzzle"     at the barrel's mouth: the thrower's throwDirection
//
//   "Bullet"         Bullet, Rigidbody (1 kg, no gravity), a trigger
//                    SphereCollider as wide as the drawn ball
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace game {

class Bullet;
class BulletThrower;

struct BulletThrowerLook {
  float barrelLength = 0.9f;  // m
  float barrelRadius = 0.17f;
  float aimHeight = 0.55f;    // m of the barrel's pivot above the ground
  engine::Color body{0.24f, 0.27f, 0.33f, 1.0f};
  engine::Color trim{0.85f, 0.62f, 0.18f, 1.0f};
  engine::Color barrel{0.14f, 0.15f, 0.19f, 1.0f};
};

struct BulletLook {
  float radius = 0.2f;  // m, drawn and the trigger's
  engine::Color color{0.08f, 0.08f, 0.10f, 1.0f};
};

// What the level file sets on one thrower; the fields of BulletThrower.
struct BulletThrowerSettings {
  bool lob = false;          // tweenSpeed
  float offset = 0.0f;       // s
  float timeBetween = 1.0f;  // s
  float height = 7.0f;
  float gravity = 50.0f;
  float range = 15.0f;       // m
  float pitch = 0.0f;        // degrees the barrel points up from the ground
};

// The drawn plinth and turret, standing on the object's origin.
void DrawThrowerBase(engine::GameObject& base, const BulletThrowerLook& look = {});
// The drawn barrel along the object's +z from its origin, with its muzzle ring.
void DrawThrowerBarrel(engine::GameObject& barrel, const BulletThrowerLook& look = {});

// A whole thrower under `parent` (the scene root when empty); it starts
// throwing when it is first active.
BulletThrower& BuildBulletThrower(engine::Transform* parent, const engine::Vector3& localPosition,
                                  const engine::Quaternion& localRotation, const BulletThrowerSettings& settings,
                                  const BulletThrowerLook& look = {});

// The bullet template for M_Prefabs.bulletPrefab.
engine::Template<Bullet> BulletTemplate(const BulletLook& look = {});

}  // namespace game
