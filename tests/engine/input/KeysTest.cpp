/*
 * Checks when key presses become visible and how they reach game code. SetKey notes a change and
 * BeginFrame turns it into that frame's down, held and up reports, so a change made between frames
 * is not seen until the next one. The InputSystem tests put this inside an engine, which must
 * advance input before components update, and read it through the static Input facade. The facade
 * depends on a current InputSystem and falls back to resting values without one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 120.0f;

TEST(Keys, DownAndUpLastOneFrameAndHeldLastsBetween) {
  InputState input;
  input.SetKey(KeyCode::Space, true);
  EXPECT_FALSE(input.GetKey(KeyCode::Space)) << "reports wait for the frame";
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  input.SetKey(KeyCode::Space, false);
  input.BeginFrame(kFrame);
  // The up is reported in the same frame in which held turns false, and is gone one frame later.
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
}

TEST(Keys, ATapBetweenTwoFramesIsBothADownAndAnUp) {
  InputState input;
  input.SetKey(KeyCode::R, true);
  input.SetKey(KeyCode::R, false);
  input.BeginFrame(kFrame);
  // Both edges are kept although the key is already up when the frame starts. Comparing just the
  // held state of two frames would lose the tap.
  EXPECT_TRUE(input.GetKeyDown(KeyCode::R));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::R));
  EXPECT_FALSE(input.GetKey(KeyCode::R));
}

TEST(Keys, RepeatsAndStrayUpsChangeNothing) {
  InputState input;
  input.SetKey(KeyCode::A, false);
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKeyUp(KeyCode::A));
  input.SetKey(KeyCode::A, true);
  input.BeginFrame(kFrame);
  // The key is already held, so further presses must not raise a second down.
  input.SetKey(KeyCode::A, true);
  input.SetKey(KeyCode::A, true);
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
  EXPECT_TRUE(input.GetKey(KeyCode::A));
}

TEST(Keys, CodesOutsideTheEnumerationReadFalse) {
  InputState input;
  // None and Count are the ends of the enumeration and 999 lies far beyond it. They must be turned
  // away before they are used to look up a key's state.
  input.SetKey(KeyCode::None, true);
  input.SetKey(KeyCode::Count, true);
  input.SetKey(static_cast<KeyCode>(999), true);
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKey(KeyCode::None));
  EXPECT_FALSE(input.GetKeyDown(static_cast<KeyCode>(999)));
}

TEST(Keys, TheBackKeyIsEscapeOrThePhonesBackButtonForOneFrame) {
  InputState input;
  input.SetKey(KeyCode::Escape, true);
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.BackPressed());
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.BackPressed()) << "held, but pressed only once";
  input.SetKey(KeyCode::Escape, false);
  // The button has a press but no release, so it must end by itself after one frame. Escape is let
  // go in the same frame so that it cannot be what BackPressed reports.
  input.PressBack();
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.BackPressed());
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Back));
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.BackPressed());
  input.SetKey(KeyCode::Return, true);
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.BackPressed());
}

TEST(Keys, ReleaseAllKeysLetsGoOfHeldAndWaitingKeys) {
  InputState input;
  input.SetKey(KeyCode::W, true);
  input.BeginFrame(kFrame);
  input.SetKey(KeyCode::D, true);  // still waiting when the focus goes
  input.ReleaseAllKeys();
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  // A held key ends with a proper up, so code waiting for the release still gets it. The press of
  // D had not been reported yet and is not left to show up as held.
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
  EXPECT_FALSE(input.GetKey(KeyCode::D));
  EXPECT_EQ(input.GetAxisRaw("Horizontal_1"), 0.0f);
}

// A component that reads the facade in its Update.
struct Reader : Component {
  // Set after AddComponent returns and before the first frame. Update uses both pointers without a
  // check.
  std::vector<float>* values = nullptr;
  std::vector<bool>* downs = nullptr;
  void Update() override {
    values->push_back(Input::GetAxis("Horizontal_1"));
    downs->push_back(Input::GetKeyDown(KeyCode::D));
  }
};

TEST(InputSystem, TheFrameAdvancesInputBeforeAnyUpdate) {
  // The two lists come before the game so that they outlive the component that holds pointers to
  // them.
  std::vector<float> values;
  std::vector<bool> downs;
  test_support::HeadlessGame game;  // 120 frames per second
  Engine& engine = game.engine();
  InputSystem& input = game.assembly().input();
  Reader& reader = GameObject::Create("reader").AddComponent<Reader>();
  reader.values = &values;
  reader.downs = &downs;
  input.state().SetKey(KeyCode::D, true);
  engine.Frame();
  engine.Frame();
  ASSERT_EQ(values.size(), 2u);
  // The first Update already sees one step of 3 / 120. Had input advanced after the components,
  // this would be 0 and the down would arrive a frame late.
  EXPECT_FLOAT_EQ(values[0], 0.025f);
  EXPECT_FLOAT_EQ(values[1], 0.05f);
  EXPECT_EQ(downs, (std::vector<bool>{true, false}));
}

TEST(InputSystem, SmoothingRunsOnRealTimeWhileTheGameIsPaused) {
  test_support::HeadlessGame game;  // 120 frames per second
  Engine& engine = game.engine();
  InputSystem& input = game.assembly().input();
  Time::SetTimeScale(0.0f);
  input.state().SetKey(KeyCode::W, true);
  engine.RunFrames(4);
  // Four real frames of 0.025 give 0.1. With scaled time the step would be zero and the axis would
  // not move while paused.
  EXPECT_NEAR(Input::GetAxis("Vertical_1"), 0.1f, 1e-6f);
}

TEST(InputSystem, WithoutASystemTheFacadeReadsAtRest) {
  // Asserted first because a system left current by an earlier test would make the reads below
  // meaningless.
  ASSERT_EQ(InputSystem::Current(), nullptr);
  EXPECT_EQ(Input::GetAxis("Horizontal_1"), 0.0f);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_TRUE(Input::fingers().empty());
}

// The system's own contract with an engine it was added to by hand, so a
// bare engine here rather than the assembly (which owns its InputSystem).
TEST(InputSystem, ASystemDestroyedBeforeItsEngineLeavesTheEngineRunning) {
  // Declared outside the inner block so that it outlives the system added to it.
  Engine engine;
  {
    InputSystem input;
    engine.AddSystem(input);
    engine.Frame();
  }
  engine.Frame();  // would reach a destroyed system if it had stayed registered
  EXPECT_EQ(InputSystem::Current(), nullptr);
}

}  // namespace
