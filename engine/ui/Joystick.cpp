/*
 * Turns pointer positions into a stick input and places the handle to match. Presses and drags
 * both end in HandleDrag, which measures the pointer from the background's centre, has ShapeInput
 * apply the axis limit, dead zone and length cap, and stores m_input. Direction snaps that value
 * on each read, so m_input itself stays unsnapped. Both release forms go through EndPress, which
 * returns the state to rest.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float Sign(float v) { return v > 0.0f ? 1.0f : -1.0f; }

bool AcceptSetting(float value, float lo, float hi, const char* field, const std::string& owner) {
  // Both bounds are inclusive; NaN and infinity are refused.
  if (std::isfinite(value) && value >= lo && value <= hi) return true;
  Log(std::string("Joystick: ignored ") + field + " " + std::to_string(value) + " on " + owner);
  return false;
}

}  // namespace

void Joystick::SetSettings(const JoystickSettings& settings) {
  const float big = std::numeric_limits<float>::max();
  const JoystickSettings old = m_settings;
  m_settings = settings;
  const std::string& name = gameObject().name();
  if (!AcceptSetting(settings.handleRange, 0.0f, big, "handleRange", name)) m_settings.handleRange = old.handleRange;
  if (!AcceptSetting(settings.deadZone, 0.0f, 1.0f, "deadZone", name)) m_settings.deadZone = old.deadZone;
  if (!AcceptSetting(settings.moveThreshold, 0.0f, big, "moveThreshold", name))
    m_settings.moveThreshold = old.moveThreshold;
}

GameObject* Joystick::backgroundObject() const {
  RectTransform* bg = m_background.Get();
  return bg ? &bg->gameObject() : nullptr;
}

float Joystick::Snap(float value, bool horizontal) const {
  if (value == 0.0f || !(horizontal ? m_settings.snapX : m_settings.snapY)) return value;
  // ShapeInput zeroes the unused axis, so there is no diagonal to weigh and the sign alone
  // decides.
  if (m_settings.axisOptions != AxisOptions::Both) return Sign(value);
  // Angle from straight up: a direction snaps to the nearest of eight.
  const float angle = std::acos(std::clamp(m_input.y / glm::length(m_input), -1.0f, 1.0f)) * kRad2Deg;
  // Input (0.3, 0.9) lies about 18 degrees from up, so x becomes 0 and y 1; (0.5, 0.5) lies at 45
  // and gives (1, 1).
  if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : Sign(value);
  return (angle > 67.5f && angle < 112.5f) ? 0.0f : Sign(value);
}

Vector2 Joystick::Direction() const {
  Vector2 d(Snap(m_input.x, true), Snap(m_input.y, false));
  const float length = glm::length(d);
  // A snapped (1, 1) has length 1.41 and is cut to about (0.71, 0.71).
  return length > 1.0f ? d / length : d;
}

void Joystick::OnPointerDown(const PointerEventData& eventData) {
  if (onRealPress) {
    const auto hook = onRealPress;  // the hook may replace itself
    hook();
    // The hook may have destroyed this joystick, so its members must not be touched after that.
    if (!IsAlive()) return;
  }
  BeginPress(eventData);
}

void Joystick::OnDrag(const PointerEventData& eventData) {
  if (m_pressed && eventData.pointerId == m_pointerId) HandleDrag(eventData);
}

void Joystick::OnPointerUp(const PointerEventData& eventData) {
  // A release while not pressed still passes, so onRealRelease runs even after code has called
  // Release().
  if (m_pressed && eventData.pointerId != m_pointerId) return;
  EndPress();
  if (onRealRelease) {
    const auto hook = onRealRelease;
    hook();
  }
}

void Joystick::Press() {
  EventSystem* eventSystem = EventSystem::CurrentOrNull();
  BeginPress(eventSystem ? eventSystem->BuildPointerData() : PointerEventData{});
}

void Joystick::Press(EventSystem& eventSystem) { BeginPress(eventSystem.BuildPointerData()); }

void Joystick::Release() { EndPress(); }

void Joystick::BeginPress(const PointerEventData& eventData) {
  RectTransform* bg = m_background.Get();
  if (bg && m_settings.type != JoystickType::Fixed) {
    // Moved before HandleDrag, so that the press is measured from the base's new place.
    bg->MovePivotToScreenPoint(eventData.position);
    bg->gameObject().SetActive(true);
  }
  HandleDrag(eventData);
  m_pressed = true;
  m_pointerId = eventData.pointerId;
}

void Joystick::EndPress() {
  m_input = Vector2(0.0f);
  // m_input must be zero by now: PlaceHandle multiplies by it, so the radius passed here doesn't
  // matter.
  PlaceHandle(Vector2(0.0f));
  m_pressed = false;
  m_pointerId = PointerEventData::kNoPointer;
  RectTransform* bg = m_background.Get();
  if (bg && m_settings.type != JoystickType::Fixed) bg->gameObject().SetActive(false);
}

void Joystick::HandleDrag(const PointerEventData& eventData) {
  RectTransform* bg = m_background.Get();
  if (!bg) {
    if (!m_warnedNoBackground) Log("Joystick: " + gameObject().name() + " has no background; its input stays zero");
    m_warnedNoBackground = true;
    m_input = Vector2(0.0f);
    return;
  }
  const Rect area = bg->rect();
  const Vector2 radius = area.size() * 0.5f;
  Vector2 local;
  // An empty rectangle would mean dividing by zero below; the negated test also catches a NaN
  // size.
  if (!(radius.x > 0.0f && radius.y > 0.0f) || !bg->ScreenPointToLocalPoint(eventData.position, local)) {
    m_input = Vector2(0.0f);
  } else {
    // On a base 200 wide, a pointer 50 units right of the centre gives x = 0.5.
    m_input = ShapeInput((local - area.center()) / radius, radius, *bg);
  }
  PlaceHandle(radius);
}

Vector2 Joystick::ShapeInput(Vector2 input, const Vector2& radius, RectTransform& background) const {
  if (m_settings.axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
  if (m_settings.axisOptions == AxisOptions::Vertical) input.x = 0.0f;
  const float magnitude = glm::length(input);
  // Input past the dead zone is not rescaled: with a dead zone of 0.2, a magnitude of 0.3 stays
  // 0.3.
  if (magnitude <= m_settings.deadZone || magnitude == 0.0f) return Vector2(0.0f);
  const Vector2 unit = input / magnitude;
  if (m_settings.type == JoystickType::Dynamic && magnitude > m_settings.moveThreshold) {
    const Vector3 scale = background.transform().localScale();
    // Only the excess moves the base: at magnitude 1.5, threshold 1 and radius 100 it shifts 50
    // units along the pull, times its local scale.
    const Vector2 follow = unit * (magnitude - m_settings.moveThreshold) * radius * Vector2(scale.x, scale.y);
    background.SetAnchoredPosition(background.anchoredPosition() + follow);
  }
  return magnitude > 1.0f ? unit : input;
}

void Joystick::PlaceHandle(const Vector2& radius) {
  if (RectTransform* h = m_handle.Get()) h->SetAnchoredPosition(m_input * radius * m_settings.handleRange);
}

}  // namespace engine
