// Keys and a gamepad lean the on-screen joystick through a virtual touch on
// its base: the same pointer events and the same real press and release
// hooks as a finger, with nothing of SDL (keys go into the input state).
#include <gtest/gtest.h>

#include "app/KeyboardStick.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/ExpectNear.h"

namespace {

using app::KeyboardStick;
using engine::KeyCode;
using engine::Vector2;
using test_support::ExpectNear;
using Lines = std::vector<std::string>;

// A touch area over the lower half of the screen with a 300 x 300 base
// centred at (540, 460) on the 1080 x 1920 screen, as the game lays it out.
struct StickScene : test::UiScene {
  engine::RectTransform& area;
  engine::Joystick& joystick;
  engine::RectTransform& base;
  engine::InputState& input;
  KeyboardStick stick;

  explicit StickScene(bool arrowKeysSteer = true)
      : area(engine::RectTransform::Create("Joystick", root())),
        joystick(area.gameObject().AddComponent<engine::Joystick>()),
        base(Box("Base", area, {0, -20}, {300, 300})),
        input(game.assembly().input().state()),
        stick(arrowKeysSteer) {
    area.SetAnchors({0, 0}, {1, 0.5f});
    area.SetSizeDelta({0, 0});
    area.gameObject().AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    base.gameObject().AddComponent<engine::UiImage>();
    joystick.SetBackground(&base);
    joystick.onRealPress = [this] { journal.Add("real press by " + std::to_string(joystick.pointerId())); };
    joystick.onRealRelease = [this] { journal.Add("real release"); };
  }

  // Keys go in, a frame dispatches them, the stick leans, a frame dispatches the touch.
  void Keys(std::initializer_list<std::pair<KeyCode, bool>> keys) {
    for (const auto& [key, down] : keys) input.SetKey(key, down);
    Frames();
  }
  void Frames() {
    game.Step();
    stick.Update(input, ui);
    game.Step();
  }
};

struct KeyboardStickTest : ::testing::Test, StickScene {};

TEST_F(KeyboardStickTest, AnArrowKeyPressesTheJoystickAsAFingerWouldAndLetsGoWithTheKey) {
  EXPECT_EQ(base.pivotScreenPosition(), Vector2(540, 460));
  Keys({{KeyCode::LeftArrow, true}});
  EXPECT_TRUE(joystick.isPressed());
  EXPECT_EQ(joystick.pointerId(), KeyboardStick::kPointerId);
  ExpectNear(joystick.Direction(), {-1, 0});
  EXPECT_TRUE(stick.touching());
  EXPECT_EQ(journal.lines, (Lines{"real press by -1"})) << "the hook runs first, before the press is taken";

  Keys({{KeyCode::LeftArrow, false}});
  EXPECT_FALSE(joystick.isPressed());
  EXPECT_EQ(joystick.Direction(), Vector2(0, 0));
  EXPECT_FALSE(stick.touching());
  EXPECT_EQ(journal.lines, (Lines{"real press by -1", "real release"}));
}

TEST_F(KeyboardStickTest, TheKeysGiveTheirDirectionAndTheLeanFollowsThem) {
  const struct {
    std::vector<KeyCode> held;
    Vector2 direction;
  } cases[] = {
      {{KeyCode::D}, {1, 0}},
      {{KeyCode::W}, {0, 1}},
      {{KeyCode::S}, {0, -1}},
      {{KeyCode::RightArrow}, {1, 0}},
      {{KeyCode::DownArrow}, {0, -1}},
      {{KeyCode::A, KeyCode::W}, {-0.70710677f, 0.70710677f}},
      {{KeyCode::RightArrow, KeyCode::S}, {0.70710677f, -0.70710677f}},
      {{KeyCode::A, KeyCode::LeftArrow}, {-1, 0}},  // the same way twice is still one radius
      {{KeyCode::A, KeyCode::D, KeyCode::W}, {0, 1}},
  };
  for (const auto& c : cases) {
    for (KeyCode key : c.held) input.SetKey(key, true);
    Frames();
    EXPECT_TRUE(joystick.isPressed());
    ExpectNear(joystick.Direction(), c.direction);
    for (KeyCode key : c.held) input.SetKey(key, false);
    Frames();
    EXPECT_FALSE(joystick.isPressed());
  }
  // Held keys that cancel out lean nowhere, so nothing presses.
  Keys({{KeyCode::A, true}, {KeyCode::D, true}});
  EXPECT_FALSE(joystick.isPressed());
  // One key more while one is held moves the same touch: no second press.
  journal.lines.clear();
  Keys({{KeyCode::A, false}});
  ExpectNear(joystick.Direction(), {1, 0});
  Keys({{KeyCode::W, true}});
  ExpectNear(joystick.Direction(), {0.70710677f, 0.70710677f});
  EXPECT_EQ(journal.lines, (Lines{"real press by -1"}));
}

TEST_F(KeyboardStickTest, TheFirstGamepadsStickLeansByItsLengthPastTheDeadZone) {
  input.SetGamepadStick(0, {0.5f, 0.25f});
  Frames();
  EXPECT_TRUE(joystick.isPressed());
  ExpectNear(joystick.Direction(), {0.5f, 0.25f});
  input.SetGamepadStick(0, {-1, -1});
  Frames();
  ExpectNear(joystick.Direction(), {-0.70710677f, -0.70710677f});
  input.SetGamepadStick(0, {0.1f, 0.1f});  // inside the dead zone
  Frames();
  EXPECT_FALSE(joystick.isPressed());
  input.SetGamepadStick(1, {1, 0});  // the second gamepad is player 2's
  Frames();
  EXPECT_FALSE(joystick.isPressed());
  // Keys win over the stick.
  input.SetGamepadStick(0, {0, 1});
  Keys({{KeyCode::D, true}});
  ExpectNear(joystick.Direction(), {1, 0});
}

TEST(KeyboardStickTwoChains, TheArrowKeysAreLeftToTheSecondChain) {
  StickScene scene(false);
  scene.Keys({{KeyCode::LeftArrow, true}, {KeyCode::UpArrow, true}});
  EXPECT_FALSE(scene.joystick.isPressed());
  EXPECT_FLOAT_EQ(scene.input.GetAxisRaw("Horizontal_2"), -1.0f) << "they still steer player 2's axes";
  scene.Keys({{KeyCode::D, true}});
  EXPECT_TRUE(scene.joystick.isPressed());
  ExpectNear(scene.joystick.Direction(), {1, 0});
}

TEST_F(KeyboardStickTest, AFingerOnTheJoystickKeepsItAndTheKeysWait) {
  game.TouchDown(0, {540, 460});
  game.Step();
  ASSERT_EQ(joystick.pointerId(), 0);
  Keys({{KeyCode::D, true}});
  EXPECT_EQ(joystick.pointerId(), 0) << "the keys never take it from a finger";
  EXPECT_FALSE(stick.touching());
  ExpectNear(joystick.Direction(), {0, 0});
  game.TouchUp(0, {540, 460});
  Frames();  // the finger is gone; the key still held now presses
  EXPECT_EQ(joystick.pointerId(), KeyboardStick::kPointerId);
  ExpectNear(joystick.Direction(), {1, 0});
}

TEST_F(KeyboardStickTest, SomethingOverTheBaseTakesNoKeyTouches) {
  test::PointerRecorder& cover = Target("Menu Panel", root(), {0, 0}, {1080, 1920});
  engine::LogCapture log;
  Keys({{KeyCode::W, true}});
  EXPECT_FALSE(joystick.isPressed());
  EXPECT_TRUE(cover.received.empty()) << "a key never taps what lies over the joystick";
  Frames();
  EXPECT_EQ(log.Lines(), (Lines{"KeyboardStick: 'Menu Panel' takes touches at the joystick's base; the keys wait"}))
      << "said once while it lasts";
  engine::DestroyImmediate(cover.gameObject());
  Frames();
  EXPECT_TRUE(joystick.isPressed());
  ExpectNear(joystick.Direction(), {0, 1});
}

TEST_F(KeyboardStickTest, AFloatingBaseComesUnderTheTouchAndHidesAgain) {
  engine::JoystickSettings settings;
  settings.type = engine::JoystickType::Floating;
  joystick.SetSettings(settings);
  Keys({{KeyCode::S, true}});
  EXPECT_TRUE(base.gameObject().activeSelf());
  ExpectNear(joystick.Direction(), {0, -1});
  Keys({{KeyCode::S, false}});
  EXPECT_FALSE(base.gameObject().activeSelf());
  EXPECT_FALSE(joystick.isPressed());
}

}  // namespace
