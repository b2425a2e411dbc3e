#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

const std::vector<Ease> kAllEases = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InBack,   Ease::OutBack,    Ease::InOutBack,    Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

TEST(Ease, EveryEaseIsExactlyZeroAtTheStartAndOneAtTheEnd) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Ease e : kAllEases) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
    // Outside [0, 1] the ends hold; NaN counts as the start.
    EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(e, 3.0f), 1.0f);
    EXPECT_EQ(EvaluateEase(e, nan), 0.0f);
  }
}

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, WorkedValues) {
  const float c = 1.70158f;
  const float c2 = c * 1.525f;
  const std::vector<EaseCase> cases = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      // Back dips below 0 first (about 8.8% at half time) and overshoots 1 by the same when Out.
      {Ease::InBack, 0.5f, (c + 1) * 0.125f - c * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f - ((c + 1) * 0.125f - c * 0.25f)},
      {Ease::InOutBack, 0.25f, 0.25f * ((c2 + 1) * 0.5f - c2) * 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},
      // Elastic with period 0.3: OutElastic crosses 1 at t = 0.075 and peaks 2^-1.5 above it at 0.15.
      {Ease::OutElastic, 0.075f, 1.0f},
      {Ease::OutElastic, 0.15f, 1.0f + std::pow(2.0f, -1.5f)},
      {Ease::InElastic, 0.85f, -std::pow(2.0f, -1.5f)},
      {Ease::InOutElastic, 0.5f, 0.5f},
      // Bounce: the first arc reaches the floor at 1/2.75, the second one peaks at 0.75.
      {Ease::OutBounce, 0.25f, 7.5625f * 0.0625f},
      {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const EaseCase& k : cases) {
    SCOPED_TRACE(testing::Message() << EaseName(k.ease) << " at " << k.t);
    EXPECT_NEAR(EvaluateEase(k.ease, k.t), k.expected, 2e-6f);
  }
}

// Out is In mirrored (Out(t) = 1 - In(1 - t)) and InOut is point-symmetric
// about (0.5, 0.5): a wrong sign or constant in any formula breaks one of these.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
  const std::vector<std::vector<Ease>> families = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},       {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(EaseName(f[0]));
    for (int i = 1; i < 40; ++i) {
      const float t = static_cast<float>(i) / 40.0f;
      EXPECT_NEAR(EvaluateEase(f[1], t), 1.0f - EvaluateEase(f[0], 1.0f - t), 2e-6f) << "t " << t;
      EXPECT_NEAR(EvaluateEase(f[2], t) + EvaluateEase(f[2], 1.0f - t), 1.0f, 2e-6f) << "t " << t;
    }
  }
}

// The eases stay continuous (no jumps where a piecewise formula switches).
TEST(Ease, NoJumpsAnywhere) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(EaseName(e));
    float previous = EvaluateEase(e, 0.0f);
    for (int i = 1; i <= 2000; ++i) {
      const float value = EvaluateEase(e, static_cast<float>(i) / 2000.0f);
      // The steepest of them (elastic, quart, bounce) move well under 0.02 per 1/2000.
      EXPECT_LT(std::abs(value - previous), 0.02f) << "step " << i;
      previous = value;
    }
  }
}

}  // namespace
}  // namespace engine
