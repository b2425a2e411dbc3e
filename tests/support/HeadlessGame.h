#pragma once
// A headless game for tests: the engine assembly with recording services, a
// preference store in memory, a temporary user data folder and a captured
// log, a scene built by any builder function, and whole frames stepped at the
// fixed frame time. Tests drive it as a player would (touches, the on-screen
// joystick, buttons, frames passing) and read what came out: haptics, sounds,
// analytics, opened links and log lines.
//
// Touches reach both the UI's pointer events and Input's fingers, as the
// platform delivers them; they are dispatched at the start of the next
// frame's update phase. The actions that say "one frame" step it themselves.
// A finger gets the lowest id that no held finger has.
//
// The actions that can miss (no such object, something else on top) return
// an AssertionResult that says why, so a test writes
//     EXPECT_TRUE(game.Click("PlayButton"));
// and a miss names the object in the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/runtime/EngineAssembly.h"

namespace engine {
class Joystick;
}  // namespace engine

namespace test_support {

class HeadlessGame {
 public:
  using SceneBuilder = std::function<void()>;

  // Builds the scene with `build` at once (none: the scene starts empty and
  // the test adds to it). The settings default to the assembly's headless ones.
  explicit HeadlessGame(SceneBuilder build = {},
                        const engine::AssemblySettings& settings = engine::AssemblySettings::Headless());
  explicit HeadlessGame(const engine::AssemblySettings& settings) : HeadlessGame(SceneBuilder{}, settings) {}
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::EngineAssembly& assembly() { return m_assembly; }
  engine::Engine& engine() { return m_assembly.engine(); }

  // --- Time ---
  // Whole frames at the assembly's frame time.
  void Step(int frames = 1);
  // Off: the frames that follow (stepped by any action) draw nothing, the
  // render system sitting them out; on again, it joins last, as it was. For
  // tests that look only at a later frame's pixels: drawing changes nothing
  // else of the game.
  void SetDrawing(bool on);
  // Whole frames until at least `seconds` more of game time (scaled by
  // timeScale) have passed; returns how many. Fails the test, stepping
  // nothing, while time stands still (timeScale 0).
  int AdvanceSeconds(double seconds);
  double time() { return engine().time().time; }
  std::uint64_t frameCount() { return engine().time().frameCount; }

  // --- Fingers (queued for the next frame; ids are the caller's) ---
  void TouchDown(int id, const engine::Vector2& screenPoint);
  void TouchMove(int id, const engine::Vector2& screenPoint);
  void TouchUp(int id, const engine::Vector2& screenPoint);
  // A finger put down at `from` (one frame), moved to `to` in `moves` even
  // steps (one frame each), and lifted there (one frame).
  void Drag(const engine::Vector2& from, const engine::Vector2& to, int moves = 1);

  // --- The on-screen joystick ---
  // A finger on the base of the first active joystick (or the one on the
  // object named), leaning `direction` in base radii (x right, y up), for
  // one frame. The finger stays down until ReleaseJoystick.
  ::testing::AssertionResult PressJoystick(const engine::Vector2& direction = {0.0f, 0.0f},
                                           std::string_view objectName = {});
  // The held finger moved to lean `direction` from the base's centre now, one frame.
  ::testing::AssertionResult DragJoystick(const engine::Vector2& direction);
  // The held finger lifted where it is, one frame.
  ::testing::AssertionResult ReleaseJoystick();
  // The screen point `direction` (in radii) from the centre of a joystick's base.
  static engine::Vector2 JoystickPoint(const engine::Joystick& joystick, const engine::Vector2& direction);

  // --- Buttons ---
  // A tap (down and up in one frame) at the centre of the first active
  // object with this name, which must hold a Button. It fails, tapping
  // nothing, when there is no such button, and fails after tapping when
  // something else takes touches there.
  ::testing::AssertionResult Click(std::string_view objectName);

  // --- What came out (each fails the test when its backend is real) ---
  const std::vector<engine::HapticEvent>& haptics() const;
  const std::vector<engine::SilentAudioOutput::PlayedClip>& sounds() const;
  int SoundCount(std::string_view clipName) const;
  const std::vector<engine::AnalyticsEvent>& analytics() const;
  const std::vector<std::string>& openedLinks() const;
  // Every log line since the harness was made (its teardown's lines come too late to read).
  const std::vector<std::string>& logLines() const { return m_log.Lines(); }
  bool Logged(std::string_view line) const { return m_log.Contains(line); }
  engine::LogCapture& log() { return m_log; }

 private:
  int FreeFingerId() const;

  engine::LogCapture m_log;  // before the assembly, so it hears everything the run says
  engine::EngineAssembly m_assembly;
  std::set<int> m_fingersDown;
  bool m_drawing = true;
  // The joystick a finger holds, that finger and where it is.
  engine::Ref<engine::Joystick> m_joystick;
  int m_joystickFinger = -1;
  engine::Vector2 m_joystickPoint{0.0f};
};

}  // namespace test_support
