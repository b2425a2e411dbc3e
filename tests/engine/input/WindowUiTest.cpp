// The window's mouse and its resizes, as SDL delivers them, reaching the
// user interface the way the host connects them: a click on a button clicks
// it, and a resize lays every canvas out again before the next frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SdlEvents.h"

namespace {

using namespace engine;
namespace sdl = test_support::sdl;

struct WindowUi : ::testing::Test {
  test_support::HeadlessGame game{[] {}, [] {
    AssemblySettings s;
    s.screenWidth = 540;
    s.screenHeight = 960;
    return s;
  }()};
  SdlInputBackend backend{game.assembly().input().state()};
  Canvas& canvas = Canvas::Create("Canvas");
  RectTransform& buttonRect = RectTransform::Create("Play", *canvas.rectTransform());
  Button* button = nullptr;
  int clicks = 0;

  WindowUi() {
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    // 400 x 200 canvas units, 300 units above the bottom edge's middle.
    buttonRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    buttonRect.SetAnchoredPosition({0, 300});
    buttonRect.SetSizeDelta({400, 200});
    buttonRect.gameObject().AddComponent<UiImage>();
    button = &buttonRect.gameObject().AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    UiEventSystem& ui = game.assembly().ui();
    backend.SetScreenSize(540, 960);
    backend.SetPointerTarget({[&ui](int id, const Vector2& p) { ui.InjectPointerDown(id, p); },
                              [&ui](int id, const Vector2& p) { ui.InjectPointerMove(id, p); },
                              [&ui](int id, const Vector2& p) { ui.InjectPointerUp(id, p); }});
    backend.onScreenResized = [](int w, int h) { Screen::SetSize(w, h); };
    game.Step();
  }

  // A left click at SDL's window point (top-left origin), dispatched in one frame.
  void Click(int x, int y) {
    backend.HandleEvent(sdl::MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    backend.HandleEvent(sdl::MouseButton(SDL_MOUSEBUTTONUP, x, y));
    game.Step();
  }
};

TEST_F(WindowUi, AMouseClickOnTheButtonClicksItAndOneBesideItDoesNot) {
  // The button's centre on the 540 x 960 window: x 270, 150 pixels up.
  EXPECT_EQ(buttonRect.screenRect(), Rect(170, 100, 200, 100));
  Click(270, 960 - 150);
  EXPECT_EQ(clicks, 1);
  Click(100, 960 - 150);
  EXPECT_EQ(clicks, 1);
  // Down on it, dragged off and let go elsewhere: no click.
  backend.HandleEvent(sdl::MouseButton(SDL_MOUSEBUTTONDOWN, 270, 810));
  game.Step();
  EXPECT_TRUE(button->isPressed());
  backend.HandleEvent(sdl::MouseMotion(270, 100));
  backend.HandleEvent(sdl::MouseButton(SDL_MOUSEBUTTONUP, 270, 100));
  game.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowUi, AResizeLaysTheCanvasOutAgainAtOnceAndClicksLandOnTheNewLayout) {
  backend.HandleEvent(sdl::Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1080, 1440));
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1440);
  EXPECT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_EQ(canvas.rectSize(), Vector2(1080, 1440));
  EXPECT_EQ(buttonRect.screenRect(), Rect(340, 200, 400, 200)) << "before any frame";
  // The next frame's click: where the button is now, not where it was.
  Click(540, 1440 - 300);
  EXPECT_EQ(clicks, 1);
  Click(270, 1440 - 150);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
