#include "tools/bot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/core/M_Ease.h"
#include "game/core/M_Level.h"

namespace bot {

using engine::Vector2;
using engine::Vector3;

namespace {

// The screen point `direction` base radii from the joystick base's centre.
Vector2 StickPoint(const engine::Joystick& joystick, const Vector2& direction) {
  const engine::RectTransform* base = joystick.background();
  if (!base) return Vector2(0.0f);
  const engine::RectLayout layout = base->Layout();
  const Vector2 local = layout.rect.center() + direction * layout.rect.size() * 0.5f;
  const engine::Vector4 screen = layout.localToScreen * engine::Vector4(local, 0.0f, 1.0f);
  return {screen.x, screen.y};
}

// The joystick value whose shaped value is `wanted`: the ease curves are
// rising from 0 to 1, so a bisection finds it.
float Unshape(const engine::Curve& curve, float wanted) {
  const float target = std::min(1.0f, std::abs(wanted));
  if (curve.IsEmpty()) return std::copysign(target, wanted);
  float lo = 0.0f, hi = 1.0f;
  for (int i = 0; i < 20; ++i) {
    const float mid = 0.5f * (lo + hi);
    (curve.Evaluate(mid) < target ? lo : hi) = mid;
  }
  return std::copysign(0.5f * (lo + hi), wanted);
}

engine::Joystick* TheJoystick() {
  game::JoystickController* controller = game::JoystickController::I();
  return controller ? controller->joystick.Get() : nullptr;
}

}  // namespace

Vector2 Autopilot::Steer(const Vector2& lean, const Vector2& leanRate) const {
  // A right bend is a positive x input; a forward lean comes from a negative
  // y input. Lean against what the chain does.
  const Vector2 stick = -(lean * leanGain + leanRate * rateGain);
  return {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(-stick.y, -1.0f, 1.0f)};
}

// The chain's lean in the player's frame: its top link's offset from its
// base link, to the right and forward, over the chain's height.
bool Autopilot::MeasureLean(Vector2& lean) const {
  game::M_Level* levels = game::M_Level::I();
  game::Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
  game::LinkContainer* chain = player ? player->linkContainer.Get() : nullptr;
  if (!chain || chain->size < 2 || chain->links.size() < static_cast<std::size_t>(chain->size)) return false;
  game::Link* base = chain->links[0].Get();
  game::Link* top = chain->links[static_cast<std::size_t>(chain->size - 1)].Get();
  if (!base || !top) return false;
  const Vector3 offset = top->transform().position() - base->transform().position();
  const engine::Transform& frame = player->transform();
  const float height = 0.5f * static_cast<float>(chain->size - 1);
  lean = {glm::dot(offset, frame.right()) / height, glm::dot(offset, frame.forward()) / height};
  return std::isfinite(lean.x) && std::isfinite(lean.y);
}

void Autopilot::LateUpdate() {
  game::M_Level* levels = game::M_Level::I();
  game::Level* level = levels ? levels->CurrentLevel.Get() : nullptr;
  engine::Joystick* joystick = TheJoystick();
  const bool playing = level && joystick && level->IsProgression(game::Level::Progression::LevelStart_Stage_1);
  if (!playing) {
    Lift();
    m_haveLean = false;
    return;
  }
  if (!m_pressed) {
    Press(*joystick);
    return;
  }
  Vector2 lean;
  if (!MeasureLean(lean)) return;
  const float dt = engine::Time::deltaTime();
  const Vector2 rate = m_haveLean && dt > 0.0f ? (lean - m_lastLean) / dt : Vector2(0.0f);
  m_lastLean = lean;
  m_haveLean = true;
  Lean(*joystick, Steer(lean, rate));
}

void Autopilot::OnDisable() { Lift(); }

void Autopilot::Press(engine::Joystick& joystick) {
  engine::UiEventSystem* ui = engine::UiEventSystem::Current();
  engine::InputSystem* input = engine::InputSystem::Current();
  if (!ui) return;
  m_point = glm::round(StickPoint(joystick, Vector2(0.0f)));
  if (input) input->state().FingerDown(fingerId, m_point);
  ui->InjectPointerDown(fingerId, m_point);
  m_pressed = true;
}

// `stick` is the wanted steering input; the finger goes where the joystick,
// shaped by its curves, gives that input (its y axis runs the other way).
void Autopilot::Lean(engine::Joystick& joystick, const Vector2& stick) {
  engine::UiEventSystem* ui = engine::UiEventSystem::Current();
  engine::InputSystem* input = engine::InputSystem::Current();
  if (!ui) return;
  const game::M_Ease* ease = game::M_Ease::I();
  Vector2 finger(stick.x, -stick.y);
  if (ease) finger = {Unshape(ease->joystickEaseX, stick.x), -Unshape(ease->joystickEaseY, stick.y)};
  // A finger lands on whole pixels; one that stays on its pixel has not moved.
  const Vector2 point = glm::round(StickPoint(joystick, finger));
  if (point == m_point) return;
  m_point = point;
  if (input) input->state().FingerMove(fingerId, m_point);
  ui->InjectPointerMove(fingerId, m_point);
}

void Autopilot::Lift() {
  if (!m_pressed) return;
  m_pressed = false;
  engine::UiEventSystem* ui = engine::UiEventSystem::Current();
  engine::InputSystem* input = engine::InputSystem::Current();
  if (input) input->state().FingerUp(fingerId, m_point);
  if (ui) ui->InjectPointerUp(fingerId, m_point);
}

}  // namespace bot
