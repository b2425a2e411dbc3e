// The app sent to the background (or the window losing the focus) pauses
// the game mid-scene; brought back it goes on from the very frame it
// stopped in. Low memory drops what can be rebuilt and says so.
#include "engine/runtime/AppLifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/time/Routine.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using engine::AppEvent;

// Slides along x at 1 m/s of game time and counts the half seconds a routine waits out.
class Slider : public engine::Component {
 public:
  int halfSeconds = 0;
  void Start() override { StartRoutine(Tick()); }
  void Update() override { transform().SetPosition(transform().position() + engine::Vector3(engine::Time::deltaTime(), 0, 0)); }

 private:
  engine::Routine Tick() {
    for (;;) {
      co_await engine::WaitForSeconds(0.5f);
      ++halfSeconds;
    }
  }
};

engine::AssemblySettings OnDisk(const std::string& prefs) {
  engine::AssemblySettings s;
  s.prefs = engine::PrefsStorage::File;
  s.prefsPath = prefs;
  return s;
}

struct AppLifecycleTest : ::testing::Test {
  test_support::TemporaryFolder folder;
  const std::string prefs = folder.File("prefs.sqlite3");
  test_support::HeadlessGame game{[] { engine::GameObject::Create("Slider").AddComponent<Slider>(); }, OnDisk(prefs)};
  engine::AppLifecycle& lifecycle = game.assembly().lifecycle();
  const engine::AudioClip beep{"beep", std::vector<float>(441, 0.25f)};

  Slider& slider() { return *engine::FindObjectOfType<Slider>(); }
};

TEST_F(AppLifecycleTest, TheBackgroundStopsGameTimeAndTheForegroundGoesOnFromTheSameFrame) {
  engine::Time::SetTimeScale(0.5f);
  game.Step(130);  // past the first half second of game time (frame 121)
  engine::Prefs::SetInt("LevelNumber", 4);
  const double stoppedAt = game.time();
  const float x = slider().transform().position().x;
  const int ticks = slider().halfSeconds;
  ASSERT_EQ(ticks, 1);

  lifecycle.Handle(AppEvent::WillEnterBackground);
  lifecycle.Handle(AppEvent::DidEnterBackground);  // already paused: nothing more
  EXPECT_TRUE(lifecycle.paused());
  EXPECT_TRUE(game.Logged("AppLifecycle: paused (the app will enter the background)"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(game.assembly().recordedAudio()->IsPaused());
  EXPECT_FALSE(engine::Audio::Current().PlayOneShot(beep)) << "no new sound while paused";
  EXPECT_EQ(game.assembly().recordedHaptics()->stops(), 1);
  {
    // What the game stored is on disk now, for anyone who opens the file.
    engine::PreferenceStore other(prefs);
    EXPECT_EQ(other.GetInt("LevelNumber"), 4);
  }

  const auto frame = game.frameCount();
  game.Step(100);
  EXPECT_EQ(game.frameCount(), frame + 100) << "frames go on";
  EXPECT_EQ(game.time(), stoppedAt) << "game time does not";
  EXPECT_EQ(slider().transform().position().x, x);
  EXPECT_EQ(slider().halfSeconds, ticks);

  lifecycle.Handle(AppEvent::WillEnterForeground);
  EXPECT_TRUE(lifecycle.paused()) << "not back until it has entered the foreground";
  lifecycle.Handle(AppEvent::DidEnterForeground);
  EXPECT_FALSE(lifecycle.paused());
  EXPECT_TRUE(game.Logged("AppLifecycle: resumed (the app entered the foreground)"));
  EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the scale from before the pause";
  EXPECT_FALSE(game.assembly().recordedAudio()->IsPaused());
  EXPECT_TRUE(engine::Audio::Current().PlayOneShot(beep));

  game.Step();
  EXPECT_DOUBLE_EQ(game.time(), stoppedAt + 0.5 / 120.0) << "one ordinary frame on from where it stopped";
  EXPECT_FLOAT_EQ(slider().transform().position().x, x + 0.5f / 120.0f);
  // The second wait falls due on game frame 241 (frame 341 counting the 100
  // paused ones), as it would with no pause in between.
  game.Step(109);
  EXPECT_EQ(slider().halfSeconds, ticks);
  game.Step();
  EXPECT_EQ(slider().halfSeconds, ticks + 1) << "the routine's wait goes on where it was";
}

TEST_F(AppLifecycleTest, TheWindowsFocusPausesAndResumesAlike) {
  game.Step(10);
  const double stoppedAt = game.time();
  lifecycle.Handle(AppEvent::FocusLost);
  game.Step(100);
  EXPECT_EQ(game.time(), stoppedAt);
  lifecycle.Handle(AppEvent::FocusGained);
  lifecycle.Handle(AppEvent::FocusGained);  // a resume while running changes nothing
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  game.Step();
  EXPECT_DOUBLE_EQ(game.time(), stoppedAt + 1.0 / 120.0);
}

TEST_F(AppLifecycleTest, AScaleTheGameSetsWhilePausedIsKept) {
  lifecycle.Handle(AppEvent::DidEnterBackground);
  engine::Time::SetTimeScale(2.0f);  // its own pause menu, say, chose a speed
  lifecycle.Handle(AppEvent::DidEnterForeground);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST_F(AppLifecycleTest, LowMemoryWithNothingDrawnSaysSoInOneLine) {
  lifecycle.Handle(AppEvent::LowMemory);
  EXPECT_TRUE(game.Logged("AppLifecycle: low memory; nothing is drawn, so no cache to drop"));
  EXPECT_FALSE(lifecycle.paused());
}

}  // namespace
