/*
 * Checks haptic requests from their names to the motor. The recorder must keep requests in order,
 * and the installed instance must fall back to one that does nothing. The rumble backend turns
 * each kind into a pattern and sends it to a controller, which a VirtualGamepad stands in for and
 * records. Tests that need to know which controller is connected skip themselves when a real one
 * is present.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/GamepadRumbleHaptics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/VirtualGamepad.h"

namespace engine {
namespace {

// Listed from weakest to strongest; the strength test compares neighbours and relies on this
// order.
constexpr HapticImpact kImpacts[] = {HapticImpact::Light, HapticImpact::Medium, HapticImpact::Heavy};
constexpr HapticNotification kNotifications[] = {HapticNotification::Success, HapticNotification::Error};

TEST(HapticsTest, KindsHaveNamesAndBadValuesReadAsUnknown) {
  EXPECT_EQ(ToString(HapticImpact::Light), "light");
  EXPECT_EQ(ToString(HapticImpact::Medium), "medium");
  EXPECT_EQ(ToString(HapticImpact::Heavy), "heavy");
  EXPECT_EQ(ToString(HapticNotification::Success), "success");
  EXPECT_EQ(ToString(HapticNotification::Error), "error");
  // Scoped enums are stored as int by default, so 7 and -1 can be held without matching a named
  // kind. They must give a name, not fail.
  EXPECT_EQ(ToString(static_cast<HapticImpact>(7)), "unknown");
  EXPECT_EQ(ToString(static_cast<HapticNotification>(-1)), "unknown");
}

TEST(HapticsTest, RecordingKeepsEveryRequestInOrder) {
  RecordingHaptics haptics;
  haptics.Impact(HapticImpact::Heavy);
  haptics.Notify(HapticNotification::Success);
  haptics.Impact(HapticImpact::Light);
  haptics.Impact(HapticImpact::Heavy);
  haptics.Notify(HapticNotification::Error);
  // Impacts and notifications share one list, so their order relative to each other is checked
  // too.
  const std::vector<HapticEvent> expected{HapticImpact::Heavy, HapticNotification::Success, HapticImpact::Light,
                                          HapticImpact::Heavy, HapticNotification::Error};
  EXPECT_EQ(haptics.Events(), expected);
  EXPECT_EQ(haptics.Count(HapticImpact::Heavy), 2);
  EXPECT_EQ(haptics.Count(HapticImpact::Light), 1);
  EXPECT_EQ(haptics.Count(HapticImpact::Medium), 0);
  EXPECT_EQ(haptics.Count(HapticNotification::Success), 1);
  EXPECT_EQ(haptics.Count(HapticNotification::Error), 1);
  haptics.Clear();
  EXPECT_TRUE(haptics.Events().empty());
}

TEST(HapticsTest, CurrentIsNoHapticsUntilOneIsInstalled) {
  Haptics::Install(nullptr);
  Haptics& fallback = Haptics::Current();
  EXPECT_NE(dynamic_cast<NoHaptics*>(&fallback), nullptr);
  fallback.Impact(HapticImpact::Heavy);  // ignored, and harmless

  RecordingHaptics mine;
  Haptics::Install(&mine);
  Haptics::Current().Notify(HapticNotification::Error);
  EXPECT_EQ(mine.Count(HapticNotification::Error), 1);

  // Uninstalled while mine still exists, since Current() refers to the installed object itself.
  // The built-in instance must come back at the same address.
  Haptics::Install(nullptr);
  EXPECT_EQ(&Haptics::Current(), &fallback);
}

TEST(GamepadRumbleHapticsTest, StrongerImpactsRumbleHarderAndLonger) {
  // Starts at 1 because each step looks back at i - 1: light with medium, then medium with heavy.
  // All three values must rise at every step.
  for (std::size_t i = 1; i < std::size(kImpacts); ++i) {
    const RumblePattern weaker = GamepadRumbleHaptics::PatternFor(kImpacts[i - 1]);
    const RumblePattern stronger = GamepadRumbleHaptics::PatternFor(kImpacts[i]);
    SCOPED_TRACE(ToString(kImpacts[i]));
    EXPECT_GT(stronger.lowFrequency, weaker.lowFrequency);
    EXPECT_GT(stronger.highFrequency, weaker.highFrequency);
    EXPECT_GT(stronger.durationMs, weaker.durationMs);
  }
  // Only the weakest needs this check; the others are longer, as the loop has shown.
  EXPECT_GT(GamepadRumbleHaptics::PatternFor(HapticImpact::Light).durationMs, 0u);
}

TEST(GamepadRumbleHapticsTest, EveryKindFeelsDifferent) {
  std::vector<RumblePattern> patterns;
  for (HapticImpact i : kImpacts) patterns.push_back(GamepadRumbleHaptics::PatternFor(i));
  for (HapticNotification n : kNotifications) patterns.push_back(GamepadRumbleHaptics::PatternFor(n));
  // Five patterns give ten pairs, and b starts after a so that none is compared with itself or
  // twice.
  for (std::size_t a = 0; a < patterns.size(); ++a) {
    EXPECT_GT(patterns[a].durationMs, 0u) << a;
    for (std::size_t b = a + 1; b < patterns.size(); ++b) EXPECT_NE(patterns[a], patterns[b]) << a << " " << b;
  }
  // An unknown kind gives the default pattern instead of one borrowed from a known kind.
  EXPECT_EQ(GamepadRumbleHaptics::PatternFor(static_cast<HapticImpact>(9)), RumblePattern{});
}

TEST(GamepadRumbleHapticsTest, WithoutAControllerEveryRequestIsQuietlyIgnored) {
  GamepadRumbleHaptics haptics;
  if (haptics.HasController()) GTEST_SKIP() << "a real controller is connected";
  LogCapture log;
  for (HapticImpact i : kImpacts) haptics.Impact(i);
  for (HapticNotification n : kNotifications) haptics.Notify(n);
  EXPECT_FALSE(haptics.HasController());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(GamepadRumbleHapticsTest, RumblesTheFirstControllerWithEachKindsPattern) {
  {
    // The probe is gone again before the virtual pad is attached. With a real controller present,
    // the rumbles would go there and the pad would record nothing.
    GamepadRumbleHaptics probe;
    if (probe.HasController()) GTEST_SKIP() << "a real controller would be the first one";
  }
  VirtualGamepad pad;
  ASSERT_TRUE(pad.IsAttached());
  GamepadRumbleHaptics haptics;
  ASSERT_TRUE(haptics.HasController());

  std::vector<VirtualGamepad::RumbleRequest> expected;
  for (HapticImpact i : kImpacts) {
    haptics.Impact(i);
    const RumblePattern p = GamepadRumbleHaptics::PatternFor(i);
    // Only the two motor strengths are compared; the duration is not part of the pad's record.
    expected.push_back({p.lowFrequency, p.highFrequency});
  }
  for (HapticNotification n : kNotifications) {
    haptics.Notify(n);
    const RumblePattern p = GamepadRumbleHaptics::PatternFor(n);
    expected.push_back({p.lowFrequency, p.highFrequency});
  }
  EXPECT_EQ(pad.Rumbles(), expected);
}

TEST(GamepadRumbleHapticsTest, UnknownKindLogsAndDoesNotRumble) {
  {
    GamepadRumbleHaptics probe;
    if (probe.HasController()) GTEST_SKIP() << "a real controller is connected";
  }
  VirtualGamepad pad;
  ASSERT_TRUE(pad.IsAttached());
  GamepadRumbleHaptics haptics;
  LogCapture log;
  // A controller is attached on purpose: without one, an empty rumble list would prove nothing
  // about the unknown kind.
  haptics.Impact(static_cast<HapticImpact>(5));
  EXPECT_TRUE(pad.Rumbles().empty());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Haptics: request of an unknown kind ignored"});
}

TEST(GamepadRumbleHapticsTest, UnpluggedControllerIsNoticedAtTheNextRequest) {
  GamepadRumbleHaptics haptics;
  if (haptics.HasController()) GTEST_SKIP() << "a real controller is connected";
  {
    VirtualGamepad pad;
    ASSERT_TRUE(pad.IsAttached());
    // The backend was built before the pad existed, so it must find a controller plugged in later.
    ASSERT_TRUE(haptics.HasController());
    haptics.Impact(HapticImpact::Medium);
    EXPECT_EQ(pad.Rumbles().size(), 1u);
  }
  // The pad was removed at the end of the block above. A request to the vanished controller must
  // return normally, and afterwards the backend must report that it has none.
  haptics.Impact(HapticImpact::Heavy);
  EXPECT_FALSE(haptics.HasController());
}

}  // namespace
}  // namespace engine
