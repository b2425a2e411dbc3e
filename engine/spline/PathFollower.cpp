/*
 * Moves an object along a list of splines by adding speed times frame time to a distance on the
 * current one. Update carries any surplus into the following splines, and Place turns the index
 * and distance into a transform. Place and CurrentLength index the list unchecked, so callers rule
 * out an empty list first.
 */
#include "engine/spline/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"

namespace engine {

void PathFollower::AddSpline(std::shared_ptr<const RoadSpline> spline) {
  if (!spline) {
    Log("PathFollower.AddSpline on " + gameObject().name() + ": ignored an empty spline");
    return;
  }
  m_splines.push_back(std::move(spline));
}

void PathFollower::SetSplines(SplineList splines) {
  std::erase(splines, nullptr);
  m_splines = std::move(splines);
  // Only the progress is reset; the object itself moves at the next Place.
  m_index = 0;
  m_distance = 0.0f;
}

void PathFollower::SetSpeed(float unitsPerSecond) {
  if (!std::isfinite(unitsPerSecond)) {
    Log("PathFollower.SetSpeed on " + gameObject().name() + ": ignored a non-finite speed");
    return;
  }
  m_speed = unitsPerSecond;
}

void PathFollower::SetPosition(std::size_t splineIndex, float distance) {
  if (m_splines.empty() || !std::isfinite(distance)) return;
  m_index = std::min(splineIndex, m_splines.size() - 1);
  m_distance = std::clamp(distance, 0.0f, CurrentLength());
  Place();
}

void PathFollower::Start() {
  if (!m_splines.empty()) Place();
}

void PathFollower::Update() {
  if (m_splines.empty()) return;
  // Hooks may destroy this object, so self is tested before any member is touched after one.
  const Ref<PathFollower> self(this);
  m_index = std::min(m_index, m_splines.size() - 1);
  m_distance = std::max(0.0f, m_distance + m_speed * Time::deltaTime());
  // With lengths 10, 4 and 8, a distance of 16 on the first becomes 6, then 2 on the third, with
  // two onNextSpline calls.
  while (!AtLast() && m_distance >= CurrentLength()) {
    m_distance -= CurrentLength();
    ++m_index;
    Place();
    if (onNextSpline) onNextSpline();
    if (!self || !isActiveAndEnabled() || m_splines.empty()) return;
    m_index = std::min(m_index, m_splines.size() - 1);
  }
  if (AtLast() && m_distance >= CurrentLength()) {
    m_distance = CurrentLength();
    Place();
    if (onEnd) onEnd();
    if (self) SetEnabled(false);
    return;
  }
  Place();
}

void PathFollower::Place() {
  const RoadSample s = m_splines[m_index]->Sample(m_distance);
  transform().SetPositionAndRotation(s.position, s.rotation);
}

}  // namespace engine
