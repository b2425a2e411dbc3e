/*
 * Checks how held keys and gamepad sticks become axis values. Keys and sticks set a target, which
 * GetAxisRaw returns as it is, while GetAxis moves towards it by a fixed rate times the frame time
 * at each BeginFrame. At 120 frames per second and a rate of 3, one frame is worth 0.025, the
 * number most of the expectations are built from. Input set between frames has no effect on an
 * axis until the next BeginFrame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 120.0f;

struct AxisTest : ::testing::Test {
  InputState input;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) input.BeginFrame(kFrame);
  }
  void Hold(KeyCode key) { input.SetKey(key, true); }
  void Let(KeyCode key) { input.SetKey(key, false); }
};

TEST_F(AxisTest, AKeyEasesTheAxisInAndOutAtThreeUnitsPerSecond) {
  Hold(KeyCode::D);
  Frames(1);
  // 3 units per second / 120 frames = 0.025.
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal_1"), 0.025f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal_1"), 1.0f);
  Frames(19);
  EXPECT_NEAR(input.GetAxis("Horizontal_1"), 0.5f, 1e-5f);
  Frames(20);
  // Compared exactly, not nearly: forty rounded steps of 0.025 need not sum to 1, so the last step
  // has to land on the target.
  EXPECT_EQ(input.GetAxis("Horizontal_1"), 1.0f) << "reaches the target exactly after 1/3 s";
  Frames(10);
  EXPECT_EQ(input.GetAxis("Horizontal_1"), 1.0f);
  Let(KeyCode::D);
  Frames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal_1"), 0.975f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal_1"), 0.0f);
  Frames(39);
  EXPECT_EQ(input.GetAxis("Horizontal_1"), 0.0f);
}

TEST_F(AxisTest, ReversingSnapsThroughZeroFirst) {
  Hold(KeyCode::D);
  Frames(20);
  ASSERT_NEAR(input.GetAxis("Horizontal_1"), 0.5f, 1e-5f);
  Let(KeyCode::D);
  Hold(KeyCode::A);
  Frames(1);
  // The value drops from 0.5 to 0 and then takes its first step the other way, all in one frame.
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal_1"), -0.025f);
}

TEST_F(AxisTest, WithoutSnapTheValueWalksBackThroughZero) {
  AxisSettings s = InputState::DefaultAxes()[0];
  s.snap = false;
  // Setting an axis under an existing name replaces it. With snap off, one frame walks 0.5 back to
  // 0.475 instead of jumping to zero.
  ASSERT_TRUE(input.SetAxis(s));
  Hold(KeyCode::D);
  Frames(20);
  Let(KeyCode::D);
  Hold(KeyCode::A);
  Frames(1);
  EXPECT_NEAR(input.GetAxis("Horizontal_1"), 0.475f, 1e-5f);
}

TEST_F(AxisTest, BothKeysOfAnAxisCancel) {
  Hold(KeyCode::W);
  Hold(KeyCode::S);
  Frames(10);
  EXPECT_EQ(input.GetAxis("Vertical_1"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Vertical_1"), 0.0f);
}

TEST_F(AxisTest, EachKeyDrivesItsOwnAxisAndNoOther) {
  const struct {
    KeyCode key;
    const char* axis;
    float sign;
  } cases[] = {
      {KeyCode::D, "Horizontal_1", 1},
      {KeyCode::A, "Horizontal_1", -1},
      {KeyCode::W, "Vertical_1", 1},
      {KeyCode::S, "Vertical_1", -1},
      {KeyCode::RightArrow, "Horizontal_2", 1},
      {KeyCode::LeftArrow, "Horizontal_2", -1},
      {KeyCode::UpArrow, "Vertical_2", 1},
      {KeyCode::DownArrow, "Vertical_2", -1},
  };
  const char* axes[] = {"Horizontal_1", "Vertical_1", "Horizontal_2", "Vertical_2"};
  for (const auto& c : cases) {
    // A fresh state for each case, so no key or eased value carries over from the one before.
    InputState fresh;
    fresh.SetKey(c.key, true);
    fresh.BeginFrame(kFrame);
    for (const char* axis : axes) {
      const float expected = std::string(axis) == c.axis ? c.sign : 0.0f;
      EXPECT_EQ(fresh.GetAxisRaw(axis), expected) << c.axis << " / " << axis;
      EXPECT_FLOAT_EQ(fresh.GetAxis(axis), expected * 0.025f) << c.axis << " / " << axis;
    }
  }
}

TEST_F(AxisTest, GamepadSticksPastTheirDeadZoneFeedTheirPlayersAxes) {
  input.SetGamepadStick(0, {0.6f, 0.1f});  // y inside the dead zone
  input.SetGamepadStick(1, {0, -1});
  Frames(1);
  // What lies beyond the dead zone is stretched to fill 0 to 1, so a stick at 0.6 reads (0.6 -
  // 0.19) / 0.81, about 0.506, and full tilt still reads 1. The y of 0.1 is below 0.19 and reads
  // 0.
  EXPECT_NEAR(input.GetAxisRaw("Horizontal_1"), (0.6f - 0.19f) / 0.81f, 1e-6f);
  EXPECT_EQ(input.GetAxisRaw("Vertical_1"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal_2"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Vertical_2"), -1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical_2"), -0.025f) << "sticks are smoothed too";
  Frames(119);
  EXPECT_EQ(input.GetAxis("Vertical_2"), -1.0f);
  // Easing stops at the stick's own value, about 0.506, and does not run on to 1.
  EXPECT_NEAR(input.GetAxis("Horizontal_1"), (0.6f - 0.19f) / 0.81f, 1e-6f);
}

TEST_F(AxisTest, TheLargerOfKeyAndStickWinsAndAKeyWinsATie) {
  input.SetGamepadStick(0, {-0.5f, 0});
  Frames(1);
  EXPECT_LT(input.GetAxisRaw("Horizontal_1"), 0.0f);
  Hold(KeyCode::D);
  Frames(1);
  // The stick reads about -0.38 and the key 1. The larger one is taken whole; a sum would give
  // about 0.62.
  EXPECT_EQ(input.GetAxisRaw("Horizontal_1"), 1.0f);
  input.SetGamepadStick(0, {-1, 0});
  Frames(1);
  EXPECT_EQ(input.GetAxisRaw("Horizontal_1"), 1.0f);
}

TEST_F(AxisTest, StickValuesAreClampedAndCleaned) {
  // 5 is clamped to 1 and the NaN becomes 0, so neither can reach the smoothing, where a NaN would
  // stick.
  input.SetGamepadStick(0, {5, std::nanf("")});
  input.SetGamepadStick(2, {1, 1});  // no third gamepad
  EXPECT_EQ(input.gamepadStick(0), Vector2(1, 0));
  EXPECT_EQ(input.gamepadStick(2), Vector2(0, 0));
}

TEST_F(AxisTest, AnUnknownAxisLogsOncePerNameAndReadsZero) {
  LogCapture log;
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  // Both getters share the record of names already reported, so the raw read adds no second line.
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Input: no axis named \"Horizontal\"; it reads 0",
                                                   "Input: no axis named \"Jump\"; it reads 0"}));
}

TEST_F(AxisTest, ABadFrameTimeMovesNothing) {
  Hold(KeyCode::D);
  input.BeginFrame(std::nanf(""));
  input.BeginFrame(-1.0f);
  input.BeginFrame(INFINITY);
  EXPECT_EQ(input.GetAxis("Horizontal_1"), 0.0f);
  // The key itself is still taken in, as the raw value shows. Just the easing step is skipped,
  // because its length would come from the bad time.
  EXPECT_EQ(input.GetAxisRaw("Horizontal_1"), 1.0f);
}

TEST_F(AxisTest, BadAxisSettingsLogAndChangeNothing) {
  AxisSettings bad = InputState::DefaultAxes()[0];
  bad.sensitivity = -3;
  AxisSettings blank;
  AxisSettings pad = InputState::DefaultAxes()[0];
  // Gamepads are numbered 0 and 1, so 2 is out of range.
  pad.gamepad = 2;
  LogCapture log;
  EXPECT_FALSE(input.SetAxis(bad));
  EXPECT_FALSE(input.SetAxis(blank));
  EXPECT_FALSE(input.SetAxis(pad));
  EXPECT_EQ(log.Lines().size(), 3u);
  Hold(KeyCode::D);
  Frames(1);
  // The rejected settings used the default axis's name, so a normal first step shows that the axis
  // kept its old rate.
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal_1"), 0.025f);
}

TEST_F(AxisTest, ANewAxisCanBeAddedWithItsOwnRates) {
  AxisSettings s;
  s.name = "Throttle";
  s.positiveKey = KeyCode::Space;
  s.sensitivity = 12;
  s.gravity = 6;
  ASSERT_TRUE(input.SetAxis(s));
  Hold(KeyCode::Space);
  Frames(6);
  // Sensitivity drives the way out: 6 frames * 12 / 120 = 0.6. Gravity drives the way back: 2
  // frames * 6 / 120 = 0.1, leaving 0.5.
  EXPECT_NEAR(input.GetAxis("Throttle"), 0.6f, 1e-5f);
  Let(KeyCode::Space);
  Frames(2);
  EXPECT_NEAR(input.GetAxis("Throttle"), 0.5f, 1e-5f);
}

}  // namespace
