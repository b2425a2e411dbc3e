#pragma once
// How a gong looks and is put together: a bronze disc hung from the beam of
// a dark wooden frame, its bonus painted on the face the chain comes at.
//
//   "Gong"        Gong (count, text, rb): where it stands on the road; its
//                 forward is the way the chains run, and the way the disc flies
//     "Frame"     two posts and a beam, drawn only
//     "Disc"      Rigidbody (2 kg, kinematic until struck), a solid BoxCollider
//                 as wide as the disc, GongCollision; the drawn disc, its boss
//       "Label"   TextMesh "+count", on the face toward the oncoming chain
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

class Gong;

struct GongLook {
  float discRadius = 0.9f;      // m
  float discThickness = 0.12f;  // m
  float discHeight = 1.6f;      // m of the disc's centre above the road
  float frameWidth = 2.5f;      // m between the posts' centres
  float frameHeight = 2.9f;     // m of the beam above the road
  engine::Color bronze{0.80f, 0.56f, 0.22f, 1.0f};
  engine::Color rim{0.58f, 0.36f, 0.14f, 1.0f};
  engine::Color wood{0.30f, 0.19f, 0.12f, 1.0f};
  engine::Color label{1.0f, 0.97f, 0.85f, 1.0f};
};

// The drawn disc (face across the object's z axis) with its raised boss and rim.
void DrawGongDisc(engine::GameObject& disc, const GongLook& look = {});
// The drawn frame: posts standing on the object's origin and the beam over them.
void DrawGongFrame(engine::GameObject& frame, const GongLook& look = {});

// A whole gong under `parent` (the scene root when empty). Its creation step
// runs when the object is first active, inside or outside a template build.
Gong& BuildGong(engine::Transform* parent, const engine::Vector3& localPosition,
                const engine::Quaternion& localRotation, int count, const GongLook& look = {});

}  // namespace game
