#include "tools/bot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/spline/PathFollower.h"
#include "engine/ui/Button.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Level.h"
#include "tools/bot/GoOnButton.h"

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

// The steering input a joystick value gives, through the ease curves (the
// sign of 0 counts as +1, as the controller reads it).
float Shape(const engine::Curve& curve, float value) {
  if (curve.IsEmpty()) return value;
  return curve.Evaluate(std::min(1.0f, std::abs(value))) * (value < 0.0f ? -1.0f : 1.0f);
}

// The inputs the look ahead tries, as joystick values (x right, y up: a push
// up leans the chain forward).
constexpr float kTryX[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
constexpr float kTryY[] = {-1.0f, 0.0f, 1.0f};
// Another input must score this much better than the upright controller's.
constexpr float kUprightPreference = 0.25f;

engine::Joystick* TheJoystick() {
  game::JoystickController* controller = game::JoystickController::I();
  return controller ? controller->joystick.Get() : nullptr;
}

}  // namespace

float Autopilot::FingerSpeed(int links) const {
  // The top's swing grows with the chain's length and its speed too: the
  // square keeps a long chain in the camera's view and lets a short one dodge.
  constexpr float kLinks = 25.0f;
  const float n = static_cast<float>(std::max(links, 1));
  return std::clamp(stickSpeed * kLinks * kLinks / (n * n), stickSpeed, std::max(stickSpeed, stickSpeedShort));
}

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
  // A level can wait behind a screen (the main menu, the earning panel):
  // its button comes first.
  const bool waiting = !m_pressed && GoOnButton() != nullptr;
  const bool playing =
      !waiting && level && joystick && level->IsProgression(game::Level::Progression::LevelStart_Stage_1);
  if (!playing) {
    Lift();
    m_haveLean = false;
    m_lookedAhead = false;
    m_effective = m_lastInput = Vector2(0.0f);
    if (goOn) GoOn();
    return;
  }
  m_button = nullptr;
  if (!m_pressed) {
    Press(*joystick);
    return;
  }
  game::Player* player = levels->CurrentPlayer.Get();
  game::LinkContainer* chain = player ? player->linkContainer.Get() : nullptr;
  Vector2 lean;
  if (!chain || !MeasureLean(lean)) return;
  const float dt = engine::Time::deltaTime();
  const Vector2 rate = m_haveLean && dt > 0.0f ? (lean - m_lastLean) / dt : Vector2(0.0f);
  m_lastLean = lean;
  m_haveLean = true;
  // The bend follows what the joystick wrote into the chain, with the chain's lag.
  m_effective = look.model.After(m_effective, chain->springRotation, dt);
  const Vector2 upright = Steer(lean, rate);
  const Vector2 wanted = lookAhead ? Choose(*player, *chain, upright) : upright;
  // A thumb takes its time across the joystick; so does the bot's, or a long
  // chain's top would swing faster than the camera can follow.
  const Vector2 change = wanted - m_lastInput;
  const float most = FingerSpeed(chain->size) * dt;
  const float length = glm::length(change);
  const Vector2 input = length > most && length > 0.0f ? m_lastInput + change * (most / length) : wanted;
  m_lastInput = input;
  Lean(*joystick, input);
}

// The best of the tried inputs and the upright controller's, by the look
// ahead's score; the upright one alone when nothing lies within reach.
Vector2 Autopilot::Choose(game::Player& player, game::LinkContainer& chain, const Vector2& upright) {
  m_lookedAhead = false;
  m_expectedLoss = 0;
  engine::PathFollower* follower = player.pathFollower.Get();
  game::Level* level = game::LevelInPlay();
  if (!follower || !level || chain.size < 1) return upright;
  look.Gather(&level->gameObject(), engine::Time::timeAsDouble());
  const engine::Transform& frame = player.transform();
  const float speed = std::max(follower->speed(), 0.0f);
  const float height = ChainModel::kLinkSpacing * static_cast<float>(chain.size);
  const float reach = speed * LookAhead::kHorizon + height + 2.0f;
  if (look.BoxesNear(frame.position(), frame.forward(), reach) == 0) return upright;

  m_now.size = std::min(chain.size, static_cast<int>(chain.links.size()));
  m_now.centres.clear();
  for (int i = 0; i < m_now.size; ++i) {
    const game::Link* link = chain.links[static_cast<std::size_t>(i)].Get();
    if (!link) {
      m_now.size = i;
      break;
    }
    const Vector3 d = link->transform().TransformPoint(Vector3(0.0f, ChainModel::kCentreHeight, 0.0f)) - frame.position();
    m_now.centres.emplace_back(glm::dot(d, frame.right()), glm::dot(d, frame.up()), glm::dot(d, frame.forward()));
  }
  m_now.effectiveInput = m_effective;
  m_now.speed = speed;
  m_now.fingerInput = m_lastInput;
  m_now.fingerSpeed = FingerSpeed(m_now.size);
  look.model.ReadWeights(m_now.size);
  look.Prepare(m_now, *follower);
  m_lookedAhead = true;

  Vector2 best = upright;
  float bestScore = look.Score(m_now, upright, m_lastInput) - kUprightPreference;
  const game::M_Ease* ease = game::M_Ease::I();
  for (float x : kTryX) {
    for (float y : kTryY) {
      // The joystick shortens a push beyond its rim to length 1, and the
      // chain's y runs the other way from the joystick's.
      const Vector2 push = Vector2(x, y) / std::max(1.0f, glm::length(Vector2(x, y)));
      const Vector2 input =
          ease ? Vector2(Shape(ease->joystickEaseX, push.x), -Shape(ease->joystickEaseY, push.y)) : Vector2(push.x, -push.y);
      const float score = look.Score(m_now, input, m_lastInput);
      if (score < bestScore) {
        bestScore = score;
        best = input;
      }
    }
  }
  if (!look.anyCost()) return upright;
  m_expectedLoss = look.LinksLost(m_now, best);
  return best;
}

// Waits until a button to go on has been pressable for kButtonWait, then taps it.
void Autopilot::GoOn() {
  engine::UiEventSystem* ui = engine::UiEventSystem::Current();
  engine::InputSystem* input = engine::InputSystem::Current();
  if (!ui) return;
  const float dt = engine::Time::unscaledDeltaTime();
  if (m_tapDown) {
    m_tapHeld += dt;
    if (m_tapHeld < kTapTime) return;
    if (input) input->state().FingerUp(tapFingerId, m_tapPoint);
    ui->InjectPointerUp(tapFingerId, m_tapPoint);
    m_tapDown = false;
    m_button = nullptr;
    ++m_buttonsPressed;
    return;
  }
  engine::Button* button = GoOnButton();
  if (button != m_button.Get()) {
    m_button = button;
    m_buttonShown = 0.0f;
    return;
  }
  if (!button) return;
  m_buttonShown += dt;
  if (m_buttonShown < kButtonWait) return;
  const engine::RectTransform* rect = button->gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  m_tapPoint = glm::round(rect->screenRect().center());
  if (input) input->state().FingerDown(tapFingerId, m_tapPoint);
  ui->InjectPointerDown(tapFingerId, m_tapPoint);
  m_tapDown = true;
  m_tapHeld = 0.0f;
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
