// The tween-curve demo on the harness: each ball is where its ease puts it
// 0.5, 1, 1.5 and 2 s into a pass, the curve's ball reaches the far end at
// half time and comes back to its start, the demo's line reports those
// values, and the next pass starts from the left again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "tests/support/HeadlessGame.h"
#include "tools/demos/Demo.h"

namespace {

using namespace engine;

constexpr float kFrom = -2.0f;
constexpr float kTo = 2.0f;

// The curve by hand: keys (0, 0) leaving at slope 4, (0.5, 1) flat, (1, 0)
// arriving at slope -4. Halfway through a Hermite segment from key a to key
// b the value is (a + b) / 2 + span x (a's out slope - b's in slope) / 8:
// 0.5 + 0.5 x 4 / 8 = 0.75 at a quarter and at three quarters.
constexpr float kCurveAt[] = {0.75f, 1.0f, 0.75f, 0.0f};
constexpr float kSampleTimes[] = {0.5f, 1.0f, 1.5f, 2.0f};

struct Row {
  const char* name;
  Ease ease;
};
const Row kEased[] = {{"Linear", Ease::Linear}, {"InOutSine", Ease::InOutSine}, {"OutBack", Ease::OutBack},
                      {"OutBounce", Ease::OutBounce}};
constexpr const char* kCurveRow = "there-and-back curve";

float X(const char* row) { return Find(row)->transform().position().x; }

std::string Number(float x) {
  char text[16];
  std::snprintf(text, sizeof text, " %.2f", x);
  return text;
}

// Frames until the first pass moves the Linear ball (its first frame already advanced).
int StepToFirstPass(test_support::HeadlessGame& game) {
  int frames = 0;
  while (X("Linear") == kFrom && frames < 240) {
    game.Step();
    ++frames;
  }
  return frames;
}

TEST(TweenCurveDemo, EachBallFollowsItsEaseAndTheCurveBallReturnsToItsStart) {
  const demos::Demo& demo = *demos::FindDemo("tween-curve");
  test_support::HeadlessGame game(demo.build);
  EXPECT_EQ(demo.describe(), "tween-curve: the balls wait for the first pass");
  EXPECT_EQ(StepToFirstPass(game), 121) << "the 1 s pause counts from the first frame";
  std::string eased[std::size(kEased)];
  std::string curve;
  int frame = 1;  // into the pass
  for (std::size_t s = 0; s < std::size(kSampleTimes); ++s) {
    const int due = static_cast<int>(kSampleTimes[s] * 120.0f + 0.5f);
    game.Step(due - frame);
    frame = due;
    SCOPED_TRACE(kSampleTimes[s]);
    for (std::size_t r = 0; r < std::size(kEased); ++r) {
      const float expected = kFrom + (kTo - kFrom) * EvaluateEase(kEased[r].ease, kSampleTimes[s] / 2.0f);
      EXPECT_NEAR(X(kEased[r].name), expected, 1e-4f) << kEased[r].name;
      eased[r] += Number(expected);
    }
    const float expected = kFrom + (kTo - kFrom) * kCurveAt[s];
    EXPECT_NEAR(X(kCurveRow), expected, 1e-4f);
    curve += Number(expected);
  }
  EXPECT_FLOAT_EQ(X(kCurveRow), kFrom) << "back where it began";
  EXPECT_FLOAT_EQ(X("OutBack"), kTo);

  std::string line = "tween-curve: x at 0.5, 1, 1.5, 2 s:";
  for (std::size_t r = 0; r < std::size(kEased); ++r) line += std::string(r ? "; " : " ") + kEased[r].name + eased[r];
  line += std::string("; ") + kCurveRow + curve + " (back at its start)";
  EXPECT_EQ(demo.describe(), line);

  game.AdvanceSeconds(1.5);  // 1 s pause, then half a second of the next pass
  EXPECT_NEAR(X("Linear"), kFrom + 0.25f * (kTo - kFrom), 1e-4f);
  EXPECT_NEAR(X(kCurveRow), kFrom + (kTo - kFrom) * kCurveAt[0], 1e-4f);
  EXPECT_EQ(demo.describe(), line) << "the line keeps the first pass";
  EXPECT_TRUE(game.logLines().empty()) << game.logLines().front();
}

}  // namespace
