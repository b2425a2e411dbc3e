/*
 * Routes each SDL event by type to a handler in Impl, which remembers what single events leave
 * out: the finger id of the mouse and of each touch, the controller in each slot and the last
 * position of both stick axes. Results go to the InputState, and finger events go on to the
 * pointer target as well. Mouse and touch conversion depends on the sizes from SetWindowSize, so
 * the host sets them before pointer events arrive. The InputState is held by reference and has to
 * stay alive while events are handled.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

// The two ranges rely on letters and the digits 1 to 9 running in the same order in both enums.
// SDL places 0 after 9 while KeyCode places it before 1, so 0 has its own case. Unmapped keys
// become None, which Key turns down.
KeyCode FromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Back;
    default:
      return KeyCode::None;
  }
}

// The keys a touch-only run still reads: the test harness's and the phone's own.
bool ReadWhenTouchOnly(KeyCode key) {
  return key == KeyCode::Return || key == KeyCode::Space || key == KeyCode::Escape || key == KeyCode::Back;
}

// Sint16 reaches -32768, which divided by 32767 falls just below -1; the clamp brings it back.
float StickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

struct SdlInputBackend::Impl {
  explicit Impl(InputState& s) : state(s) {}

  InputState& state;
  PointerTarget target;
  bool touchOnly = false;
  // Until SetWindowSize is called, points and pixels are equal, so mouse positions are flipped but
  // not scaled.
  Vector2 points{1080.0f, 1920.0f};
  Vector2 pixels{1080.0f, 1920.0f};
  int mouseFinger = -1;  // the mouse's finger id while its left button is down
  Vector2 lastMouse{0.0f};
  std::map<SDL_FingerID, int> touches;
  // -1 marks a free slot. A slot can have an id while its entry in pads is still null, when an
  // axis event claimed it before the controller was opened.
  std::array<SDL_JoystickID, InputState::kGamepadCount> padIds{-1, -1};
  // Owned handles: opened in ControllerAdded, closed on removal or in the destructor.
  std::array<SDL_GameController*, InputState::kGamepadCount> pads{nullptr, nullptr};
  std::array<Vector2, InputState::kGamepadCount> sticks{};

  // Mouse and touches draw from one set of ids, so both are searched.
  bool InUse(int id) const {
    if (id == mouseFinger) return true;
    return std::any_of(touches.begin(), touches.end(), [id](const auto& t) { return t.second == id; });
  }
  // With ids 0 and 2 in use, the next finger gets 1.
  int FreeFingerId() const {
    int id = 0;
    while (InUse(id)) ++id;
    return id;
  }

  // In a window of 540 x 960 points and 1080 x 1920 pixels the scale is 2, so the mouse at (100,
  // 200) becomes (200, 1920 - 400) = (200, 1520).
  Vector2 FromMouse(int x, int y) const {
    const Vector2 scale = pixels / points;
    return {static_cast<float>(x) * scale.x, pixels.y - static_cast<float>(y) * scale.y};
  }
  Vector2 FromTouch(float x, float y) const { return {x * pixels.x, (1.0f - y) * pixels.y}; }

  // The input state hears of a finger before the pointer target does; each target callback is
  // optional.
  void FingerDown(int id, const Vector2& p) {
    state.FingerDown(id, p);
    if (target.down) target.down(id, p);
  }
  void FingerMove(int id, const Vector2& p) {
    state.FingerMove(id, p);
    if (target.move) target.move(id, p);
  }
  void FingerUp(int id, const Vector2& p) {
    state.FingerUp(id, p);
    if (target.up) target.up(id, p);
  }

  bool Key(const SDL_KeyboardEvent& e) {
    const KeyCode key = FromScancode(e.keysym.scancode);
    if (key == KeyCode::None || (touchOnly && !ReadWhenTouchOnly(key))) return false;
    // A repeat counts as used but is not reported, since the key is already held.
    if (!e.repeat) state.SetKey(key, e.type == SDL_KEYDOWN);
    return true;
  }

  bool MouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return false;
    const Vector2 p = FromMouse(e.x, e.y);
    lastMouse = p;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      // A second press without a release keeps the finger that is already down.
      if (mouseFinger >= 0) return true;
      mouseFinger = FreeFingerId();
      FingerDown(mouseFinger, p);
    } else if (mouseFinger >= 0) {
      const int id = mouseFinger;
      // The id is released before the callbacks run, so code they reach finds the mouse finger
      // already up.
      mouseFinger = -1;
      FingerUp(id, p);
    }
    return true;
  }

  bool MouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || mouseFinger < 0) return false;
    // Remembered because a focus loss has no position of its own and lifts the finger here.
    lastMouse = FromMouse(e.x, e.y);
    FingerMove(mouseFinger, lastMouse);
    return true;
  }

  bool Touch(const SDL_TouchFingerEvent& e) {
    const Vector2 p = FromTouch(e.x, e.y);
    auto it = touches.find(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
      if (it != touches.end()) return true;
      const int id = FreeFingerId();
      touches[e.fingerId] = id;
      FingerDown(id, p);
    } else if (it != touches.end()) {
      // Copied out because erasing the entry invalidates the iterator.
      const int id = it->second;
      if (e.type == SDL_FINGERUP) {
        touches.erase(it);
        FingerUp(id, p);
      } else {
        FingerMove(id, p);
      }
    }
    return true;
  }

  // All slots are searched for the id before a free one is claimed. Otherwise a controller in slot
  // 1 would take slot 0 as well once that became free.
  int SlotFor(SDL_JoystickID id, bool claim) {
    for (std::size_t i = 0; i < padIds.size(); ++i)
      if (padIds[i] == id) return static_cast<int>(i);
    if (!claim) return -1;
    for (std::size_t i = 0; i < padIds.size(); ++i) {
      if (padIds[i] == -1) {
        padIds[i] = id;
        return static_cast<int>(i);
      }
    }
    return -1;  // a third controller steers nothing
  }

  bool ControllerAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
      Log(std::string("Input: cannot open game controller: ") + SDL_GetError());
      return true;
    }
    // The added event names a device index, while axis and removal events carry the instance id,
    // so the slot is stored under the latter.
    const int slot = SlotFor(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), true);
    // Either both slots are taken or this controller is already open. SDL counts repeated opens,
    // so the close balances the one just made.
    if (slot < 0 || pads[static_cast<std::size_t>(slot)]) {
      SDL_GameControllerClose(pad);
      return true;
    }
    pads[static_cast<std::size_t>(slot)] = pad;
    return true;
  }

  bool ControllerRemoved(SDL_JoystickID id) {
    const int slot = SlotFor(id, false);
    if (slot < 0) return true;
    const auto i = static_cast<std::size_t>(slot);
    if (pads[i]) SDL_GameControllerClose(pads[i]);
    pads[i] = nullptr;
    padIds[i] = -1;
    sticks[i] = Vector2(0.0f);
    // No more axis events will come from a removed controller, so the centred stick must be
    // reported, or an axis would stay at its last deflection.
    state.SetGamepadStick(slot, sticks[i]);
    return true;
  }

  bool ControllerAxis(const SDL_ControllerAxisEvent& e) {
    if (touchOnly) return false;
    if (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
    const int slot = SlotFor(e.which, true);
    if (slot < 0) return false;
    // An event carries one component; the other is kept from earlier events because
    // SetGamepadStick takes both.
    Vector2& stick = sticks[static_cast<std::size_t>(slot)];
    // SDL's y grows downward; ours grows up.
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX)
      stick.x = StickValue(e.value);
    else
      stick.y = -StickValue(e.value);
    state.SetGamepadStick(slot, stick);
    return true;
  }

  bool Window(const SDL_WindowEvent& e, SdlInputBackend& owner) {
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      // Releases that happen while another window has the focus may not arrive here, which would
      // leave keys held.
      state.ReleaseAllKeys();
      if (mouseFinger >= 0) {
        const int id = mouseFinger;
        mouseFinger = -1;
        FingerUp(id, lastMouse);
      }
      if (owner.onAppEvent) owner.onAppEvent(AppEvent::FocusLost);
      return true;
    }
    if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      if (owner.onAppEvent) owner.onAppEvent(AppEvent::FocusGained);
      return true;
    }
    // SDL sends both for a resize by the user, only the second for one by
    // code; the size is set again from either, which changes nothing twice.
    if (e.event != SDL_WINDOWEVENT_SIZE_CHANGED && e.event != SDL_WINDOWEVENT_RESIZED) return false;
    // The event gives the size in points. It also stands in for the pixel size if the window
    // cannot be found.
    int pw = e.data1, ph = e.data2;
    if (SDL_Window* window = SDL_GetWindowFromID(e.windowID)) SDL_GetWindowSizeInPixels(window, &pw, &ph);
    // The new size is set before the callback, so pointer conversion already uses it when the host
    // reacts.
    owner.SetWindowSize(e.data1, e.data2, pw, ph);
    if (owner.onScreenResized) owner.onScreenResized(pw, ph);
    return true;
  }
};

SdlInputBackend::SdlInputBackend(InputState& state) : m_impl(std::make_unique<Impl>(state)) {}

// Defined here, where Impl is a complete type, as its unique_ptr needs for deletion.
SdlInputBackend::~SdlInputBackend() {
  for (SDL_GameController* pad : m_impl->pads)
    if (pad) SDL_GameControllerClose(pad);
}

void SdlInputBackend::SetPointerTarget(PointerTarget target) { m_impl->target = std::move(target); }

void SdlInputBackend::SetWindowSize(int widthPoints, int heightPoints, int widthPixels, int heightPixels) {
  // FromMouse divides by the size in points, so a zero must not be stored.
  if (widthPoints <= 0 || heightPoints <= 0 || widthPixels <= 0 || heightPixels <= 0) {
    Log("Input: ignored window size " + std::to_string(widthPoints) + " x " + std::to_string(heightPoints) +
        " points, " + std::to_string(widthPixels) + " x " + std::to_string(heightPixels) + " pixels");
    return;
  }
  m_impl->points = {static_cast<float>(widthPoints), static_cast<float>(heightPoints)};
  m_impl->pixels = {static_cast<float>(widthPixels), static_cast<float>(heightPixels)};
}

void SdlInputBackend::SetTouchOnly(bool touchOnly) { m_impl->touchOnly = touchOnly; }
bool SdlInputBackend::touchOnly() const { return m_impl->touchOnly; }

bool SdlInputBackend::App(AppEvent event) {
  if (onAppEvent) onAppEvent(event);
  return true;
}

bool SdlInputBackend::HandleEvent(const SDL_Event& event) {
  Impl& d = *m_impl;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return d.Key(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return d.MouseButton(event.button);
    case SDL_MOUSEMOTION:
      return d.MouseMotion(event.motion);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return d.Touch(event.tfinger);
    case SDL_CONTROLLERDEVICEADDED:
      return d.ControllerAdded(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED:
      return d.ControllerRemoved(event.cdevice.which);
    case SDL_CONTROLLERAXISMOTION:
      return d.ControllerAxis(event.caxis);
    case SDL_WINDOWEVENT:
      return d.Window(event.window, *this);
    case SDL_APP_WILLENTERBACKGROUND:
      return App(AppEvent::WillEnterBackground);
    case SDL_APP_DIDENTERBACKGROUND:
      return App(AppEvent::DidEnterBackground);
    case SDL_APP_WILLENTERFOREGROUND:
      return App(AppEvent::WillEnterForeground);
    case SDL_APP_DIDENTERFOREGROUND:
      return App(AppEvent::DidEnterForeground);
    case SDL_APP_LOWMEMORY:
      return App(AppEvent::LowMemory);
    default:
      return false;
  }
}

}  // namespace engine
