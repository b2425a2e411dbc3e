/*
 * Builds three kinds of level object: a holder of solid bars with a blocker, a link pick-up and a
 * star. Each build makes a root under the given parent, adds colliders, looks and behaviour, and
 * returns the behaviour. An unusable blocker size, offset or count is logged and replaced, so the
 * build still completes. The holder depends most on order: its parts must exist before it can
 * point to them, and its bars are dressed after the layout.
 */
#include "game/level_objects/ObjectBuilds.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/level_objects/AnimationOffsetter.h"
#include "game/level_objects/LightHapticCollision.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

namespace {

constexpr float kPickupHeight = 1.0f;   // m above the road: the pick-up's middle
constexpr float kPickupRadius = 0.55f;  // m, its trigger
constexpr float kStarHeight = 1.6f;
constexpr float kStarRadius = 0.5f;

engine::GameObject& Child(const char* name, engine::Transform* parent, const Vector3& localPosition,
                          const Quaternion& localRotation = engine::IdentityRotation()) {
  engine::GameObject& go = engine::GameObject::Create(name);
  // With no parent the object stays at the scene root, and the local position and rotation are
  // then its world ones.
  if (parent) go.transform().SetParent(parent, false);
  go.transform().SetLocalPosition(localPosition);
  go.transform().SetLocalRotation(localRotation);
  return go;
}

// A bar standing on its origin along its up axis, turned by `turn` in the
// holder; a solid box of the bar's size once it is scaled.
HolderPart& Bar(const char* name, engine::Transform& holder, const Quaternion& turn, bool vibrate) {
  engine::GameObject& go = Child(name, &holder, Vector3(0.0f), turn);
  engine::BoxCollider& box = go.AddComponent<engine::BoxCollider>();
  // Raised by half its unit height, the box spans 0 to 1 along y, so scaling the bar lengthens it
  // away from the origin: a y scale of 3 reaches from 0 to 3.
  box.SetCenter({0.0f, 0.5f, 0.0f});
  if (vibrate) go.AddComponent<LightHapticCollision>();
  HolderPart& part = go.AddComponent<HolderPart>();
  // One unit up in the bar's own space, so it rides on the tip whatever the scale.
  part.endPos = &Child("End", &go.transform(), {0.0f, 1.0f, 0.0f}).transform();
  return part;
}

Vector3 CheckedBlockerSize(const Vector3& size) {
  // Read from a default-made values struct, so the fallback follows the declared default.
  const Vector3 fallback = BlockerHolderValues{}.blockerSize;
  for (int axis = 0; axis < 3; ++axis) {
    // NaN is not <= 0, so it needs the finite test. One bad side discards the whole size: 2, 0, 1
    // gives the default on all three axes.
    if (!std::isfinite(size[axis]) || size[axis] <= 0.0f) {
      engine::Log("BlockerHolder: blockerSize " + std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
                  std::to_string(size.z) + " has a side that is not above 0; the default used");
      return fallback;
    }
  }
  return size;
}

int CheckedOffset(const char* kind, int offset) {
  // A value out of range becomes 0 and is not clamped, so one just above the maximum does not
  // become the maximum.
  if (offset >= 0 && offset <= AnimationOffsetter::kMaxOffset) return offset;
  engine::Log(std::string(kind) + ": offset " + std::to_string(offset) + " is outside 0..20; 0 used");
  return 0;
}

void AddOffsetter(engine::GameObject& go, int offset) {
  go.AddComponent<AnimationOffsetter>().offset = offset;
}

}  // namespace

BlockerHolder& BuildBlockerHolder(engine::Transform* parent, const Vector3& localPosition,
                                  const Quaternion& localRotation, const BlockerHolderValues& values) {
  engine::GameObject& root = Child("BlockerHolder", parent, localPosition, localRotation);
  engine::Transform& t = root.transform();
  const Vector3 z(0.0f, 0.0f, 1.0f);
  HolderPart& up = Bar("PartVertical", t, engine::IdentityRotation(), values.vibrate);
  // A turn of -90 degrees about z lays the bar's up axis along +x; mirrored, +90 lays it along -x.
  HolderPart& across = Bar("PartHorizontal", t, engine::AngleAxis(values.mirrored ? 90.0f : -90.0f, z), values.vibrate);
  HolderPart* down = nullptr;
  // Only this type has a third bar, turned half round to point down. For the others the pointer
  // stays null, and the holder is given that null.
  if (values.holderType == BlockerHolder::HolderType::Rest_Horizontal) {
    down = &Bar("PartVertical_2", t, engine::AngleAxis(180.0f, z), values.vibrate);
  }
  const Vector3 size = CheckedBlockerSize(values.blockerSize);
  engine::GameObject& cutter = Child("Blocker", &t, Vector3(0.0f));
  engine::BoxCollider& trigger = cutter.AddComponent<engine::BoxCollider>();
  trigger.SetSize(size);
  // Half the height up, so the trigger's bottom rests on the blocker's origin: a height of 2 spans
  // 0 to 2.
  trigger.SetCenter({0.0f, 0.5f * size.y, 0.0f});
  trigger.SetIsTrigger(true);
  looks::DressBlocker(cutter, size);
  Blocker& blocker = cutter.AddComponent<Blocker>();
  blocker.removalType = values.removalType;

  BlockerHolder& holder = root.AddComponent<BlockerHolder>();
  holder.holderType = values.holderType;
  holder.partVertical = &up;
  holder.partHorizontal = &across;
  holder.partVertical_2 = down;
  holder.blocker = &blocker;
  holder.height = values.height;
  holder.width = values.width;
  holder.height_2 = values.height_2;
  holder.thickness = values.thickness;
  // Comes after the type, the parts and all the measures are set, so the layout works on the
  // finished values.
  holder.Layout();
  // Drawn once laid out: the bands follow each bar's length.
  looks::DressBar(up.gameObject(), holder.BarScale(holder.height).y);
  looks::DressBar(across.gameObject(), holder.BarScale(holder.width).y);
  if (down) looks::DressBar(down->gameObject(), holder.BarScale(holder.height_2).y);
  return holder;
}

CollectableLink& BuildCollectableLink(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, const CollectableLinkValues& values) {
  engine::GameObject& go = Child("CollectableLink", parent, localPosition, localRotation);
  engine::SphereCollider& trigger = go.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(kPickupRadius);
  // The root stays at road level and only the trigger is raised, covering 0.45 to 1.55 m. The look
  // is given the same height, so what is seen and what is touched agree.
  trigger.SetCenter({0.0f, kPickupHeight, 0.0f});
  trigger.SetIsTrigger(true);
  looks::DressPickupLink(go, kPickupHeight);
  AddOffsetter(go, CheckedOffset("CollectableLink", values.offset));
  int count = values.count;
  // A count of 0 or -3 becomes 1, so a pick-up is never spent for nothing.
  if (count < 1) {
    engine::Log("CollectableLink: count " + std::to_string(count) + " is below 1; 1 used");
    count = 1;
  }
  CollectableLink& pickup = go.AddComponent<CollectableLink>();
  pickup.count = count;
  return pickup;
}

StarCollectable& BuildStarCollectable(engine::Transform* parent, const Vector3& localPosition,
                                      const Quaternion& localRotation, int offset) {
  engine::GameObject& go = Child("StarCollectable", parent, localPosition, localRotation);
  engine::SphereCollider& trigger = go.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(kStarRadius);
  // Spans 1.1 to 2.1 m above the root, higher than the link pick-up's trigger; the drawn star is
  // given the same height.
  trigger.SetCenter({0.0f, kStarHeight, 0.0f});
  trigger.SetIsTrigger(true);
  looks::DressStar(go, kStarHeight);
  AddOffsetter(go, CheckedOffset("StarCollectable", offset));
  return go.AddComponent<StarCollectable>();
}

}  // namespace game
