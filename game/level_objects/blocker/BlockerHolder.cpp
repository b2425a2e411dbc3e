#include "game/level_objects/blocker/BlockerHolder.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// The shortest turn that takes direction `from` onto `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to) {
  from = glm::normalize(from);
  to = glm::normalize(to);
  const float d = glm::dot(from, to);
  if (d > 0.999999f) return engine::IdentityRotation();
  if (d < -0.999999f) {
    // Half a turn about any axis square to `from`.
    Vector3 axis = glm::cross(Vector3(1.0f, 0.0f, 0.0f), from);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(Vector3(0.0f, 0.0f, 1.0f), from);
    return engine::AngleAxis(180.0f, glm::normalize(axis));
  }
  const Vector3 c = glm::cross(from, to);
  return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

void ClampField(const BlockerHolder& holder, const char* field, int& value, int max) {
  if (value >= 1 && value <= max) return;
  const int clamped = std::clamp(value, 1, max);
  engine::Log("BlockerHolder " + holder.gameObject().name() + ": " + field + " " + std::to_string(value) +
              " is outside 1.." + std::to_string(max) + "; " + std::to_string(clamped) + " used");
  value = clamped;
}

// Moves `part` to `start` and gives it the length of `n` units; returns its end.
engine::Transform* PlaceBar(const BlockerHolder& holder, HolderPart& part, const engine::Transform* start, int n) {
  if (start) part.transform().SetPosition(start->position());
  part.transform().SetLocalScale(holder.BarScale(n));
  return part.endPos.Get();
}

}  // namespace

Vector3 BlockerHolder::BarScale(int n) const {
  const float t = static_cast<float>(thickness);
  return {units.x * t, units.y * static_cast<float>(n), units.z * t};
}

void BlockerHolder::Layout() {
  ClampField(*this, "height", height, kMaxLength);
  ClampField(*this, "width", width, kMaxLength);
  ClampField(*this, "height_2", height_2, kMaxLength);
  ClampField(*this, "thickness", thickness, kMaxThickness);
  HolderPart* vertical = partVertical.Get();
  HolderPart* horizontal = partHorizontal.Get();
  if (!vertical || !horizontal) {
    engine::Log("BlockerHolder " + gameObject().name() + ": partVertical and partHorizontal must be set; not laid out");
    return;
  }
  // The first bar stays where it stands; each later one starts at the end of the one before.
  engine::Transform* end = PlaceBar(*this, *vertical, nullptr, height);
  end = PlaceBar(*this, *horizontal, end, width);
  if (HolderPart* third = partVertical_2.Get()) end = PlaceBar(*this, *third, end, height_2);
  Blocker* piece = blocker.Get();
  if (!piece || !end) return;
  engine::Transform& t = piece->transform();
  t.SetPosition(end->position());
  t.SetRotation(FromToRotation(t.up(), end->up()) * t.rotation());
}

}  // namespace game
