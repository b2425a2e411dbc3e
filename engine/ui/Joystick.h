#pragma once
// The on-screen joystick.
//
// It sits on a touch area (any raycast graphic on its object or below it) and
// has a background (the base, a circle of its rectangle's half size: the
// radius) with the handle as a child anchored at the background's centre.
// A drag measures the pointer from the background's centre in radii, per
// axis: that is the input. Inside the dead zone it is (0, 0); beyond one
// radius it is shortened to length 1. The handle is drawn at input × radius ×
// handleRange.
//
// Direction() is the input with the axis options and snapping applied: each
// axis in -1..1, length at most 1, zero inside the dead zone.
//
// Presses and releases come in four forms:
//   OnPointerDown(data)  a real touch: onRealPress first, then the drag
//                        handling with that data, then isPressed = true;
//   Press()              no pointer data: it builds its own from the event
//                        system, calls no hook, then the drag handling and
//                        isPressed = true;
//   OnPointerUp(data)    a real release: input (0, 0), handle to the centre,
//                        isPressed = false, then onRealRelease;
//   Release()            the same without the hook.
//
// Types: Fixed leaves the background where it is. Floating moves it under
// the press and shows it (activates its object), and hides it again at a
// release of either form; so a game may hide the base while the joystick
// waits for its first touch. Dynamic is Floating whose base also follows a
// pointer that goes beyond moveThreshold radii.
//
// The pointer that pressed it owns it: while pressed, drags and releases of
// other pointers are ignored. Drags while not pressed are ignored too, so a
// joystick released by code stays at rest under a finger that is still down.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class EventSystem;
class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };
enum class JoystickType { Fixed, Floating, Dynamic };

struct JoystickSettings {
  float handleRange = 1.0f;  // handle travel in background radii, >= 0
  float deadZone = 0.0f;     // in radii, 0..1
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;  // horizontal axis to -1, 0 or 1
  bool snapY = false;  // vertical axis to -1, 0 or 1
  JoystickType type = JoystickType::Fixed;
  float moveThreshold = 1.0f;  // Dynamic: radii before the base follows, >= 0
};

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  // Hooks into the game flow, for real touches only.
  std::function<void()> onRealPress;    // runs first in OnPointerDown
  std::function<void()> onRealRelease;  // runs last in OnPointerUp

  const JoystickSettings& settings() const { return m_settings; }
  // Each bad field logs one line and keeps its previous value.
  void SetSettings(const JoystickSettings& settings);

  RectTransform* background() const { return m_background.Get(); }
  GameObject* backgroundObject() const;
  void SetBackground(RectTransform* background) { m_background = background; }
  RectTransform* handle() const { return m_handle.Get(); }
  void SetHandle(RectTransform* handle) { m_handle = handle; }

  Vector2 Direction() const;
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  // The input before the axis snapping.
  Vector2 input() const { return m_input; }
  bool isPressed() const { return m_pressed; }
  int pointerId() const { return m_pointerId; }

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  // Press without pointer data, from the current event system (or, with none,
  // from empty pointer data).
  void Press();
  void Press(EventSystem& eventSystem);
  void Release();

 private:
  void BeginPress(const PointerEventData& eventData);
  void EndPress();
  void HandleDrag(const PointerEventData& eventData);
  Vector2 ShapeInput(Vector2 input, const Vector2& radius, RectTransform& background) const;
  void PlaceHandle(const Vector2& radius);
  float Snap(float value, bool horizontal) const;

  JoystickSettings m_settings;
  Ref<RectTransform> m_background;
  Ref<RectTransform> m_handle;
  Vector2 m_input{0.0f};
  bool m_pressed = false;
  int m_pointerId = PointerEventData::kNoPointer;
  bool m_warnedNoBackground = false;
};

}  // namespace engine
