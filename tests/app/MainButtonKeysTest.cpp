// Enter and Space press the screen's main button through the pointer
// events, as a mouse click does: the pressed tint while the key is held, the
// click when it is let go, and only on the front-most main button showing.
#include <gtest/gtest.h>

#include <string>

#include "app/MainButtonKeys.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/MainButton.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using app::MainButtonKeys;
using engine::KeyCode;
using Lines = std::vector<std::string>;

// Buttons in draw order: Back (main), Play (main, over Back's corner),
// Settings (no mark, drawn after both), Hidden (main, inactive), Locked
// (main, not interactable), both drawn last.
struct MainButtonScene : ::testing::Test, test::UiScene {
  engine::InputState& input = game.assembly().input().state();
  MainButtonKeys keys;

  engine::Button& MakeButton(const std::string& name, engine::Vector2 at, bool main) {
    engine::RectTransform& rt = Box(name, root(), at, {300, 120});
    rt.gameObject().AddComponent<engine::UiImage>();
    engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
    if (main) rt.gameObject().AddComponent<engine::MainButton>();
    button.onClick.AddListener([this, name] { journal.Add(name + " clicked"); });
    return button;
  }

  engine::Button& back = MakeButton("Back", {-200, 0}, true);
  engine::Button& play = MakeButton("Play", {0, 0}, true);
  engine::Button& settings = MakeButton("Settings", {0, -400}, false);
  engine::Button& hidden = MakeButton("Hidden", {0, 400}, true);
  engine::Button& locked = MakeButton("Locked", {0, 600}, true);

  MainButtonScene() {
    hidden.gameObject().SetActive(false);
    locked.SetInteractable(false);
    game.Step();
  }

  Lines Take() {
    Lines lines = journal.lines;
    journal.Clear();
    return lines;
  }

  // The key goes in, a frame reads it, the host presses, a frame dispatches the press.
  void Key(KeyCode key, bool down) {
    input.SetKey(key, down);
    game.Step();
    keys.Update(input, ui);
    game.Step();
  }
};

TEST_F(MainButtonScene, TheFrontMostActiveInteractableMainButtonIsTheOne) {
  EXPECT_EQ(MainButtonKeys::FrontMost(), &play);
  play.SetInteractable(false);
  EXPECT_EQ(MainButtonKeys::FrontMost(), &back);
  back.gameObject().SetActive(false);
  EXPECT_EQ(MainButtonKeys::FrontMost(), nullptr) << "Settings carries no mark; Hidden and Locked cannot be pressed";
  hidden.gameObject().SetActive(true);
  EXPECT_EQ(MainButtonKeys::FrontMost(), &hidden);
}

TEST_F(MainButtonScene, EnterHoldsTheButtonDownAndClicksItWhenLetGo) {
  Key(KeyCode::Return, true);
  EXPECT_TRUE(play.isPressed()) << "the pressed look shows while the key is held";
  EXPECT_FALSE(back.isPressed());
  EXPECT_EQ(play.CurrentTint(), play.colors().pressedColor);
  EXPECT_EQ(Take(), Lines{});
  Key(KeyCode::Return, false);
  EXPECT_FALSE(play.isPressed());
  EXPECT_EQ(Take(), Lines{"Play clicked"});
}

TEST_F(MainButtonScene, SpaceDoesTheSameAndAPressAndReleaseInOneFrameClicksOnce) {
  input.SetKey(KeyCode::Space, true);
  input.SetKey(KeyCode::Space, false);
  game.Step();
  keys.Update(input, ui);
  game.Step();
  EXPECT_EQ(Take(), Lines{"Play clicked"});
  Key(KeyCode::Space, true);
  Key(KeyCode::Return, true);  // a second key while held presses nothing more
  Key(KeyCode::Space, false);
  EXPECT_TRUE(play.isPressed()) << "Enter still holds it";
  Key(KeyCode::Return, false);
  EXPECT_EQ(Take(), Lines{"Play clicked"});
}

TEST_F(MainButtonScene, OtherKeysAndNoMainButtonPressNothing) {
  Key(KeyCode::A, true);
  Key(KeyCode::A, false);
  play.gameObject().SetActive(false);
  back.gameObject().SetActive(false);
  Key(KeyCode::Return, true);
  Key(KeyCode::Return, false);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_FALSE(settings.isPressed());
}

TEST_F(MainButtonScene, SomethingOverTheButtonTakesTheKeyAndItIsSaidOnce) {
  Box("Dialog", root(), {0, 0}, {1080, 800}).gameObject().AddComponent<engine::UiImage>();
  Key(KeyCode::Return, true);
  Key(KeyCode::Return, false);
  Key(KeyCode::Return, true);
  Key(KeyCode::Return, false);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_FALSE(play.isPressed());
  int said = 0;
  for (const std::string& line : game.logLines()) {
    said += line == "MainButtonKeys: 'Dialog' takes touches at the main button 'Play'; the key presses nothing" ? 1 : 0;
  }
  EXPECT_EQ(said, 1);
}

}  // namespace
