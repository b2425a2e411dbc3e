// Feeds hand-made SDL events to the backend: no window or device is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/SdlInputBackend.h"
#include "tests/support/SdlEvents.h"

using namespace engine;
namespace sdl = test_support::sdl;
using Lines = std::vector<std::string>;

namespace {

// At the default axis rates one such frame moves an axis by 0.025.
constexpr float kFrame = 1.0f / 120.0f;

// Fractions are dropped, so the points below are chosen to land on whole pixels.
std::string Fmt(const char* what, int id, const Vector2& p) {
  return std::string(what) + " " + std::to_string(id) + " (" + std::to_string(static_cast<int>(p.x)) + "," +
         std::to_string(static_cast<int>(p.y)) + ")";
}

// Events go in through the helpers and come out in two places. The pointer target hears them at
// once, inside HandleEvent, while keys, axes and fingers in the state change at the next
// BeginFrame. That is why some tests read `pointer` without running a frame.
struct Backend : ::testing::Test {
  InputState state;
  // Holds on to the state, so the state has to be declared first.
  SdlInputBackend backend{state};
  Lines pointer;

  Backend() {
    // One window unit is one pixel here. Tests that need another ratio set their own size.
    backend.SetScreenSize(1080, 1920);
    backend.SetPointerTarget({[this](int id, const Vector2& p) { pointer.push_back(Fmt("down", id, p)); },
                              [this](int id, const Vector2& p) { pointer.push_back(Fmt("move", id, p)); },
                              [this](int id, const Vector2& p) { pointer.push_back(Fmt("up", id, p)); }});
  }

  // Like the other helpers, returns whether the backend took the event.
  bool Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    return backend.HandleEvent(sdl::Key(type, code, repeat));
  }
  bool MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    return backend.HandleEvent(sdl::MouseButton(type, x, y, button, which));
  }
  bool MouseMotion(int x, int y, Uint32 which = 0) { return backend.HandleEvent(sdl::MouseMotion(x, y, which)); }
  bool Touch(Uint32 type, SDL_FingerID finger, float x, float y) {
    return backend.HandleEvent(sdl::Touch(type, finger, x, y));
  }
  bool Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    return backend.HandleEvent(sdl::ControllerAxis(pad, axis, value));
  }
  bool Window(Uint8 event, int w = 0, int h = 0) { return backend.HandleEvent(sdl::Window(event, w, h)); }
  // Lists the touches as of the last BeginFrame, in the order the state keeps them.
  Lines Fingers() const {
    Lines out;
    for (const Finger& f : state.fingers()) out.push_back(Fmt("finger", f.id, f.screenPosition));
    return out;
  }
};

TEST_F(Backend, TheMouseIsFingerZeroWithYCountedFromTheBottom) {
  EXPECT_TRUE(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  EXPECT_TRUE(MouseMotion(120, 70));
  // SDL also reports touches as mouse events under this id. Taking them would count one touch
  // twice.
  EXPECT_FALSE(MouseMotion(130, 80, SDL_TOUCH_MOUSEID)) << "made up from a touch";
  state.BeginFrame(kFrame);
  // SDL counts y from the top, so 70 becomes 1920 - 70 = 1850.
  EXPECT_EQ(Fingers(), (Lines{"finger 0 (120,1850)"}));
  EXPECT_TRUE(MouseButton(SDL_MOUSEBUTTONUP, 140, 1920));
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.fingers().empty());
  // The refused motion left no line. The lift at y 1920, the bottom edge, comes out as 0.
  EXPECT_EQ(pointer, (Lines{"down 0 (100,1870)", "move 0 (120,1850)", "up 0 (140,0)"}));
}

TEST_F(Backend, OnlyTheLeftButtonAndRealMouseEventsCount) {
  EXPECT_FALSE(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  // Also shows that the two refused presses above did not start a drag.
  EXPECT_FALSE(MouseMotion(20, 20)) << "no button held: nothing to move";
  EXPECT_TRUE(pointer.empty());
}

TEST_F(Backend, MousePointsAreScaledToPixelsOnADenseScreen) {
  backend.SetWindowSize(540, 960, 1080, 1920);
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
  // The window is 540 wide and the screen 1080 pixels, a factor of 2: x is 100 * 2 = 200 and y is
  // (960 - 50) * 2 = 1820.
  EXPECT_EQ(pointer, (Lines{"down 0 (200,1820)"}));
}

TEST_F(Backend, TouchesGetTheLowestFreeIdAndScaleToThePixels) {
  // SDL gives touches as fractions of the window: 0.25 * 1080 = 270, and with y turned over (1 -
  // 0.75) * 1920 = 480. The large finger number is mapped to id 0, the lowest one free.
  EXPECT_TRUE(Touch(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
  EXPECT_TRUE(Touch(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  EXPECT_TRUE(Touch(SDL_FINGERMOTION, 42, 0.5f, 0.25f));
  EXPECT_TRUE(Touch(SDL_FINGERUP, 9001, 0.25f, 0.75f));
  EXPECT_TRUE(Touch(SDL_FINGERDOWN, 7, 1.0f, 0.0f));    // takes the freed id 0
  // The mouse draws from the same ids as the touches, so it is finger 0 just when that id is free.
  EXPECT_TRUE(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));  // 0 and 1 are taken
  EXPECT_EQ(pointer, (Lines{"down 0 (270,480)", "down 1 (540,960)", "move 1 (540,1440)", "up 0 (270,480)",
                            "down 0 (1080,1920)", "down 2 (0,1920)"}));
  state.BeginFrame(kFrame);
  // The order is that of the touches, not of the ids. Id 0 was given up and taken again, so its
  // new touch stands behind finger 1.
  EXPECT_EQ(Fingers(), (Lines{"finger 1 (540,1440)", "finger 0 (1080,1920)", "finger 2 (0,1920)"}));
}

TEST_F(Backend, KeysByPositionRepeatsIgnoredAndTheBackButton) {
  EXPECT_TRUE(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  // A repeat counts as taken, so the caller does not pass it on, but it must not press the key
  // again.
  EXPECT_TRUE(Key(SDL_KEYDOWN, SDL_SCANCODE_W, true));
  EXPECT_TRUE(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  EXPECT_FALSE(Key(SDL_KEYDOWN, SDL_SCANCODE_F7)) << "not a key the game knows";
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.GetKeyDown(KeyCode::W));
  EXPECT_EQ(state.GetAxisRaw("Vertical_1"), 1.0f);
  EXPECT_EQ(state.GetAxisRaw("Horizontal_2"), -1.0f);
  Key(SDL_KEYDOWN, SDL_SCANCODE_W, true);
  state.BeginFrame(kFrame);
  EXPECT_FALSE(state.GetKeyDown(KeyCode::W)) << "a repeat is no new press";
  Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
  // Down and up arrive before a single frame has run, and the press still has to be seen.
  Key(SDL_KEYUP, SDL_SCANCODE_AC_BACK);
  state.BeginFrame(kFrame);
  EXPECT_TRUE(state.BackPressed());
}

TEST_F(Backend, EveryMappedScancodeGivesItsKey) {
  const struct {
    SDL_Scancode code;
    KeyCode key;
  } cases[] = {{SDL_SCANCODE_A, KeyCode::A},
               {SDL_SCANCODE_Z, KeyCode::Z},
               {SDL_SCANCODE_1, KeyCode::Alpha1},
               {SDL_SCANCODE_9, KeyCode::Alpha9},
               {SDL_SCANCODE_0, KeyCode::Alpha0},
               {SDL_SCANCODE_UP, KeyCode::UpArrow},
               {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
               {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
               {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
               {SDL_SCANCODE_SPACE, KeyCode::Space},
               {SDL_SCANCODE_RETURN, KeyCode::Return},
               {SDL_SCANCODE_AC_BACK, KeyCode::Back}};
  for (const auto& c : cases) {
    // A fresh state and backend for each case, so a key can be down only because of its own
    // scancode.
    InputState fresh;
    SdlInputBackend b(fresh);
    // Stops the test at the first scancode that is not mapped, as the key check would tell nothing
    // more.
    ASSERT_TRUE(b.HandleEvent(sdl::Key(SDL_KEYDOWN, c.code)));
    fresh.BeginFrame(kFrame);
    EXPECT_TRUE(fresh.GetKey(c.key)) << SDL_GetScancodeName(c.code);
  }
}

TEST_F(Backend, ControllersTakeTheGamepadSlotsInOrderWithYUp) {
  // A controller takes a slot with its first left-stick event: 7 gets slot 0 and 9 gets slot 1.
  // Their numbers play no part.
  EXPECT_TRUE(Axis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  // SDL's y grows downwards, so the sign is turned. -32768 is one step further out than 32767 and
  // must still end up as exactly 1.
  EXPECT_TRUE(Axis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away: up
  EXPECT_TRUE(Axis(9, SDL_CONTROLLER_AXIS_LEFTX, -32767));
  EXPECT_FALSE(Axis(11, SDL_CONTROLLER_AXIS_LEFTX, 32767)) << "a third controller steers nothing";
  // The right stick is refused even from a controller that has a slot.
  EXPECT_FALSE(Axis(7, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  EXPECT_EQ(state.gamepadStick(0), Vector2(1, 1));
  EXPECT_EQ(state.gamepadStick(1), Vector2(-1, 0));
  state.BeginFrame(kFrame);
  EXPECT_EQ(state.GetAxisRaw("Horizontal_1"), 1.0f);
  EXPECT_EQ(state.GetAxisRaw("Vertical_1"), 1.0f);
  EXPECT_EQ(state.GetAxisRaw("Horizontal_2"), -1.0f);

  EXPECT_TRUE(backend.HandleEvent(sdl::ControllerRemoved(7)));
  // The stick goes back to rest on removal. Otherwise its last tilt would keep steering, since no
  // more events come from that controller.
  EXPECT_EQ(state.gamepadStick(0), Vector2(0, 0));
  EXPECT_TRUE(Axis(11, SDL_CONTROLLER_AXIS_LEFTX, 16384)) << "the freed slot is taken by the next one";
  // 16384 / 32767 is just over 0.5, hence the tolerance.
  EXPECT_NEAR(state.gamepadStick(0).x, 0.5f, 1e-4f);
}

TEST_F(Backend, AResizeIsReportedAndUsedForTheNextPoints) {
  int w = 0, h = 0;
  backend.onScreenResized = [&](int width, int height) {
    w = width;
    h = height;
  };
  EXPECT_TRUE(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 540, 960));
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  Touch(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  // The mouse flips on the new height, 960 - 10 = 950. The touch takes id 1, as the mouse still
  // holds 0, and scales to half of 540 and half of 960.
  EXPECT_EQ(pointer, (Lines{"down 0 (10,950)", "down 1 (270,480)"}));
}

TEST_F(Backend, LosingTheFocusLetsGoOfKeysAndTheMouse) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_D);
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
  // Moves away from the press point, so that the up below shows which of the two places is used.
  MouseMotion(200, 100);
  state.BeginFrame(kFrame);
  EXPECT_TRUE(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // The release is queued like any other input and shows in the state after this frame.
  state.BeginFrame(kFrame);
  EXPECT_FALSE(state.GetKey(KeyCode::D));
  EXPECT_TRUE(state.fingers().empty());
  // No button-up was sent, so the backend ends the press itself, at the last known place: x 200, y
  // 1920 - 100 = 1820.
  EXPECT_EQ(pointer.back(), "up 0 (200,1820)");
}

TEST_F(Backend, ABadWindowSizeLogsAndIsIgnored) {
  LogCapture log;
  backend.SetWindowSize(0, 960, 1080, 1920);
  EXPECT_EQ(log.Lines().size(), 1u);
  MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);
  // The size from the fixture is still in force: 1920 - 0 = 1920. A window width of 0 would leave
  // no ratio to scale by.
  EXPECT_EQ(pointer, (Lines{"down 0 (0,1920)"}));
}

TEST_F(Backend, OtherEventsAreNotTaken) {
  // False tells the caller that the event is still its own to handle.
  EXPECT_FALSE(backend.HandleEvent(sdl::OfType(SDL_QUIT)));
  EXPECT_FALSE(backend.HandleEvent(sdl::OfType(SDL_MOUSEWHEEL)));
}

}  // namespace

namespace {

// The app's lifecycle, as SDL reports it on a phone and a desktop window.
TEST_F(Backend, LifecycleEventsGoToTheAppEventListenerInOrder) {
  std::vector<AppEvent> seen;
  // Called from inside HandleEvent, so the list fills without a frame being run.
  backend.onAppEvent = [&](AppEvent e) { seen.push_back(e); };
  const struct {
    SDL_Event event;
    AppEvent expected;
  } cases[] = {
      {sdl::OfType(SDL_APP_WILLENTERBACKGROUND), AppEvent::WillEnterBackground},
      {sdl::OfType(SDL_APP_DIDENTERBACKGROUND), AppEvent::DidEnterBackground},
      {sdl::OfType(SDL_APP_WILLENTERFOREGROUND), AppEvent::WillEnterForeground},
      {sdl::OfType(SDL_APP_DIDENTERFOREGROUND), AppEvent::DidEnterForeground},
      {sdl::OfType(SDL_APP_LOWMEMORY), AppEvent::LowMemory},
      {sdl::Window(SDL_WINDOWEVENT_FOCUS_LOST), AppEvent::FocusLost},
      {sdl::Window(SDL_WINDOWEVENT_FOCUS_GAINED), AppEvent::FocusGained},
  };
  // Built up alongside the events, so the comparison at the end checks the order and also that
  // each event was reported once.
  std::vector<AppEvent> expected;
  for (const auto& c : cases) {
    EXPECT_TRUE(backend.HandleEvent(c.event)) << ToString(c.expected);
    expected.push_back(c.expected);
  }
  EXPECT_EQ(seen, expected);
}

// Both of SDL's resize events set the size; the mouse maps onto the new one.
TEST_F(Backend, EitherResizeEventSetsTheNewSize) {
  Lines sizes;
  backend.onScreenResized = [&](int w, int h) { sizes.push_back(std::to_string(w) + "x" + std::to_string(h)); };
  EXPECT_TRUE(backend.HandleEvent(sdl::Window(SDL_WINDOWEVENT_RESIZED, 720, 1280)));
  EXPECT_TRUE(backend.HandleEvent(sdl::Window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800)));
  // One report per event, in order, with the size that event carried.
  EXPECT_EQ(sizes, (Lines{"720x1280", "600x800"}));
  backend.HandleEvent(sdl::MouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
  // 800 - 200 = 600, so the later of the two sizes is the one in use; x stays 300, as the ratio is
  // 1.
  EXPECT_EQ(pointer, Lines{"down 0 (300,600)"}) << "y flipped on the 800-pixel-high window";
}

// Touch only: no keyboard or gamepad steering, the mouse a finger, and the
// keys that drive the menus still read.
TEST_F(Backend, TouchOnlyReadsOnlyEnterSpaceEscapeAndBack) {
  backend.SetTouchOnly(true);
  EXPECT_TRUE(backend.touchOnly());
  for (SDL_Scancode code : {SDL_SCANCODE_A, SDL_SCANCODE_W, SDL_SCANCODE_LEFT, SDL_SCANCODE_UP}) {
    // Refused keys are reported as not taken, and the state checks below show that they left no
    // trace there.
    EXPECT_FALSE(Key(SDL_KEYDOWN, code)) << SDL_GetScancodeName(code);
  }
  for (SDL_Scancode code : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    EXPECT_TRUE(Key(SDL_KEYDOWN, code)) << SDL_GetScancodeName(code);
  }
  // Would fill gamepad slot 0 if sticks were read; the stick and axis checks below expect it at
  // rest.
  EXPECT_FALSE(backend.HandleEvent(sdl::ControllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767)));
  state.BeginFrame(kFrame);
  EXPECT_FALSE(state.GetKey(KeyCode::A));
  EXPECT_FALSE(state.GetKey(KeyCode::LeftArrow));
  EXPECT_TRUE(state.GetKey(KeyCode::Return));
  EXPECT_TRUE(state.GetKey(KeyCode::Space));
  EXPECT_TRUE(state.BackPressed());
  EXPECT_EQ(state.gamepadStick(0), Vector2(0.0f));
  EXPECT_EQ(state.GetAxisRaw("Horizontal_1"), 0.0f);
  // The mouse: a finger that presses, drags and lifts; moving with no button held is no hover.
  EXPECT_FALSE(backend.HandleEvent(sdl::MouseMotion(100, 100)));
  // y 1820 from the top is 1920 - 1820 = 100 from the bottom. The buttonless motion before it left
  // no line, so the press comes first in the list.
  backend.HandleEvent(sdl::MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1820));
  backend.HandleEvent(sdl::MouseMotion(200, 1820));
  backend.HandleEvent(sdl::MouseButton(SDL_MOUSEBUTTONUP, 200, 1820));
  EXPECT_EQ(pointer, (Lines{"down 0 (100,100)", "move 0 (200,100)", "up 0 (200,100)"}));
}

}  // namespace
