/*
 * Holds the input state between frames. Key reports wait in a queue, so a quick press and release
 * both survive until BeginFrame replays them, while a stick report overwrites the previous one at
 * once. The replay updates the held keys and rebuilds the per-frame edges, and the axes then read
 * the held keys, so the keys have to be applied first.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Shuts out None and Count, so the Index of a key that passes lies inside the arrays of
// kKeyCodeCount entries.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
bool ValidRate(float r) { return std::isfinite(r) && r >= 0.0f; }

AxisSettings Axis(std::string name, KeyCode positive, KeyCode negative, int gamepad, StickAxis stick) {
  AxisSettings s;
  s.name = std::move(name);
  s.positiveKey = positive;
  s.negativeKey = negative;
  s.gamepad = gamepad;
  s.stickAxis = stick;
  return s;
}

}  // namespace

std::vector<AxisSettings> InputState::DefaultAxes() {
  return {
      Axis("Horizontal_1", KeyCode::D, KeyCode::A, 0, StickAxis::X),
      Axis("Vertical_1", KeyCode::W, KeyCode::S, 0, StickAxis::Y),
      Axis("Horizontal_2", KeyCode::RightArrow, KeyCode::LeftArrow, 1, StickAxis::X),
      Axis("Vertical_2", KeyCode::UpArrow, KeyCode::DownArrow, 1, StickAxis::Y),
  };
}

InputState::InputState() {
  for (const AxisSettings& s : DefaultAxes()) m_axes.emplace_back(s);
}

void InputState::SetKey(KeyCode key, bool down) {
  if (ValidKey(key)) m_keyReports.emplace_back(key, down);
}

void InputState::ReleaseAllKeys() {
  // Every key, not only the held ones: a down may still wait in the reports.
  for (std::size_t i = 1; i < kKeyCodeCount; ++i) m_keyReports.emplace_back(static_cast<KeyCode>(i), false);
}

void InputState::SetGamepadStick(int gamepad, const Vector2& leftStick) {
  if (gamepad < 0 || gamepad >= kGamepadCount) return;  // only two gamepads steer
  // std::clamp lets NaN through, so non-finite values become 0 before clamping.
  auto clean = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  m_sticks[static_cast<std::size_t>(gamepad)] = {clean(leftStick.x), clean(leftStick.y)};
}

void InputState::PressBack() {
  // Both reports reach the same frame: from a released key, m_down and m_up are set and m_held
  // ends false.
  SetKey(KeyCode::Back, true);
  SetKey(KeyCode::Back, false);
}

void InputState::BeginFrame(float deltaTime) {
  ApplyKeyReports();
  AdvanceAxes(deltaTime);
  // Axis steps clean the delta time themselves; the finger tracker is given 0 here when it is
  // negative, zero or not finite.
  m_fingers.Deliver(std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f);
}

void InputState::ApplyKeyReports() {
  // Edges last one frame and are cleared even when no report came; m_held carries over.
  m_down.fill(false);
  m_up.fill(false);
  for (const auto& [key, down] : m_keyReports) {
    const std::size_t i = Index(key);
    if (down == m_held[i]) continue;  // repeats and stray ups change nothing
    m_held[i] = down;
    (down ? m_down : m_up)[i] = true;
  }
  m_keyReports.clear();
}

float InputState::StickComponent(const AxisSettings& settings) const {
  if (settings.gamepad < 0 || settings.gamepad >= kGamepadCount) return 0.0f;
  const Vector2 stick = m_sticks[static_cast<std::size_t>(settings.gamepad)];
  return settings.stickAxis == StickAxis::X ? stick.x : stick.y;
}

void InputState::AdvanceAxes(float deltaTime) {
  for (InputAxis& axis : m_axes) {
    const AxisSettings& s = axis.settings();
    // An axis without a key holds KeyCode::None, which GetKey answers with false, so that side
    // adds 0 to the target.
    axis.Step(axis.Target(GetKey(s.positiveKey), GetKey(s.negativeKey), StickComponent(s)), deltaTime);
  }
}

const InputAxis* InputState::FindAxis(std::string_view name) const {
  for (const InputAxis& axis : m_axes)
    if (axis.settings().name == name) return &axis;
  // The insert succeeds once per name, which limits the log to one line. The set is mutable
  // because the const reads come through here.
  if (m_unknownAxes.insert(std::string(name)).second)
    Log("Input: no axis named \"" + std::string(name) + "\"; it reads 0");
  return nullptr;
}

float InputState::GetAxis(std::string_view name) const {
  const InputAxis* axis = FindAxis(name);
  return axis ? axis->value() : 0.0f;
}

float InputState::GetAxisRaw(std::string_view name) const {
  const InputAxis* axis = FindAxis(name);
  return axis ? axis->raw() : 0.0f;
}

bool InputState::GetKey(KeyCode key) const { return ValidKey(key) && m_held[Index(key)]; }
bool InputState::GetKeyDown(KeyCode key) const { return ValidKey(key) && m_down[Index(key)]; }
bool InputState::GetKeyUp(KeyCode key) const { return ValidKey(key) && m_up[Index(key)]; }
bool InputState::BackPressed() const { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }

Vector2 InputState::gamepadStick(int gamepad) const {
  if (gamepad < 0 || gamepad >= kGamepadCount) return Vector2(0.0f);
  return m_sticks[static_cast<std::size_t>(gamepad)];
}

bool InputState::SetAxis(const AxisSettings& settings) {
  // ValidRate also refuses NaN and infinity, and a dead zone has to stay below 1 so that some
  // stick travel is left.
  const bool valid = !settings.name.empty() && settings.gamepad >= -1 && settings.gamepad < kGamepadCount &&
                     ValidRate(settings.sensitivity) && ValidRate(settings.gravity) &&
                     ValidRate(settings.stickDeadZone) && settings.stickDeadZone < 1.0f;
  if (!valid) {
    Log("Input: ignored the settings of axis \"" + settings.name + "\"");
    return false;
  }
  for (InputAxis& axis : m_axes) {
    if (axis.settings().name == settings.name) {
      // The replacement is a new axis, so its value and raw value restart at 0 instead of easing
      // on from the old ones.
      axis = InputAxis(settings);
      return true;
    }
  }
  // Growing the vector can move the axes, so a pointer from FindAxis must not be kept across this
  // call.
  m_axes.emplace_back(settings);
  m_unknownAxes.erase(settings.name);
  return true;
}

}  // namespace engine
