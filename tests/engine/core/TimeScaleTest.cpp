// Time.SetTimeScale refuses what the clock cannot run on, in the one refusal
// format, and keeps its scale. It needs a running engine, so it runs on the
// headless harness (and, unlike RefuseTest.cpp, only in builds that have it).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Refuse, TimeScaleRefusesNegativeAndNonFiniteValues) {
  test_support::HeadlessGame game;
  Time::SetTimeScale(0.5f);
  Time::SetTimeScale(-1.0f);
  Time::SetTimeScale(kNaN);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_EQ(game.logLines(),
            (std::vector<std::string>{"Time.SetTimeScale: refused -1 (needs a finite number >= 0); it stays at 0.5",
                                      "Time.SetTimeScale: refused NaN (needs a finite number >= 0); it stays at 0.5"}));
}

}  // namespace
