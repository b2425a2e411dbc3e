#pragma once
// Carries its object along a list of road splines, one after the other, at
// `speed` road units per second. It advances in its own Update by
// speed * Time::deltaTime() and places its object on the road: position on
// the curve, forward along the tangent, up as the road's up.
//
// Passing from one spline to the next calls onNextSpline once per passage
// (several in one Update if the step crosses several splines), after the
// object has been placed on the new spline. At the end of the last spline
// the object stops there, onEnd is called and the follower disables itself.
// Hooks run inside Update; they may change the follower, its splines or its
// object (even destroy it): the follower checks it is still alive and
// enabled after each. A disabled follower does not advance.
//
// Splines are shared: the follower keeps them alive as long as it holds them.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/RoadSpline.h"

namespace engine {

class PathFollower : public Component {
 public:
  using SplineList = std::vector<std::shared_ptr<const RoadSpline>>;

  // Appended after the others; an empty pointer is refused with a log line.
  void AddSpline(std::shared_ptr<const RoadSpline> spline);
  // Replaces the list and starts again at the beginning of its first spline.
  void SetSplines(SplineList splines);
  const SplineList& splines() const { return m_splines; }

  // Road units per second, finite (negative values hold still at the start
  // of the current spline). Default 0.
  float speed() const { return m_speed; }
  void SetSpeed(float unitsPerSecond);

  // Where the follower is: the index into splines() and the distance along that spline.
  std::size_t splineIndex() const { return m_index; }
  float distance() const { return m_distance; }
  // Puts the follower at a distance along one of its splines (clamped) and
  // places its object there; a start position for the run.
  void SetPosition(std::size_t splineIndex, float distance);

  std::function<void()> onNextSpline;
  std::function<void()> onEnd;

  void Start() override;
  void Update() override;

 private:
  void Place();
  bool AtLast() const { return m_index + 1 >= m_splines.size(); }
  float CurrentLength() const { return m_splines[m_index]->Length(); }

  SplineList m_splines;
  std::size_t m_index = 0;
  float m_distance = 0.0f;
  float m_speed = 0.0f;
};

}  // namespace engine
