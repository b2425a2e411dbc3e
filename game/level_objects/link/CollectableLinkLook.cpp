/*
 * Assembles a link pick-up: a placed object with a trigger sphere, an animated look and the
 * CollectableLink that handles the touch. BuildCollectableLink makes the object and its trigger,
 * has DressPickupLink add the visible part, then corrects the count and stores it.
 */
#include "game/level_objects/link/CollectableLinkLook.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

namespace {

constexpr float kPickupHeight = 1.0f;   // m above the road: the pick-up's middle
constexpr float kPickupRadius = 0.55f;  // m, its trigger

}  // namespace

void looks::DressPickupLink(engine::GameObject& pickup, float centreHeight) {
  engine::GameObject& look = Child(pickup, "Look", {0.0f, centreHeight, 0.0f});
  Animate(look, 0.12f, 1.4f, 2.4f);
  engine::GameObject& body = Child(look, "Body", Vector3(0.0f));
  // The tilt is on a child of the animated object, so the idle motion and the tilt do not share
  // one transform.
  body.transform().SetLocalRotation(engine::AngleAxis(35.0f, {0.0f, 0.0f, 1.0f}));
  Draw(body, engine::MeshFactory::Capsule(0.22f, 0.6f, 16, 6), kPickupGreen, "PickupLink");
}

CollectableLink& BuildCollectableLink(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, const CollectableLinkValues& values) {
  engine::GameObject& go = Placed("CollectableLink", parent, localPosition, localRotation);
  engine::SphereCollider& trigger = go.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(kPickupRadius);
  trigger.SetCenter({0.0f, kPickupHeight, 0.0f});
  trigger.SetIsTrigger(true);
  looks::DressPickupLink(go, kPickupHeight);
  AddOffsetter(go, "CollectableLink", values.offset);
  int count = values.count;
  // CollectableLink passes its count to the chain unchecked, so 0 or -3 becomes 1 here, while 5 is
  // kept.
  if (count < 1) {
    engine::Log("CollectableLink: count " + std::to_string(count) + " is below 1; 1 used");
    count = 1;
  }
  CollectableLink& pickup = go.AddComponent<CollectableLink>();
  pickup.count = count;
  return pickup;
}

}  // namespace game
