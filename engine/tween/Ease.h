#pragma once
// Named easing functions: progress t in [0, 1] -> eased progress.
// Every ease returns exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween
// that ends on its ease lands on its end value. Back and Elastic overshoot
// (values outside [0, 1]) in between; that is their point.

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Back overshoot: the classic 1.70158 (about 10% past the end for OutBack).
inline constexpr float kEaseBackOvershoot = 1.70158f;
// Elastic period as a fraction of the tween. InOutElastic stretches it by 1.5
// within each half, as the classic formula does.
inline constexpr float kEaseElasticPeriod = 0.3f;

// Eased progress for t (clamped to [0, 1]; NaN counts as 0).
float EvaluateEase(Ease ease, float t);

// The ease's name as written in the enum ("OutQuad"), for logs and tools.
const char* EaseName(Ease ease);

}  // namespace engine
