/*
 * Turns held keys or a gamepad stick into one virtual pointer on the on-screen joystick. Each
 * Update asks Lean for the direction, presses the pointer on the base's centre when a lean begins,
 * moves it while the lean lasts and lifts it through Let when the lean ends. m_touching tells
 * whether the pointer is down and m_point where it last was, so a press is always followed by a
 * lift at a known place before the next press.
 */
#include "app/KeyboardStick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace app {

using engine::KeyCode;
using engine::Vector2;

namespace {

// The screen point `lean` base radii from the centre of the joystick's base.
Vector2 BasePoint(const engine::Joystick& joystick, const Vector2& lean) {
  // The offset is worked out in the base's own space and then taken to the screen, so the base's
  // scale and rotation count. On a base 200 units wide, lean (1, 0) lies 100 units right of the
  // centre. The joystick must have a background; Update checks that first.
  const engine::RectLayout layout = joystick.background()->Layout();
  const Vector2 local = layout.rect.center() + lean * layout.rect.size() * 0.5f;
  const engine::Vector4 screen = layout.localToScreen * engine::Vector4(local, 0.0f, 1.0f);
  return {screen.x, screen.y};
}

// Walks up the parents, starting with the object itself, so a hit on the joystick's own graphic or
// on a child's counts.
bool IsOrUnder(const engine::GameObject& object, const engine::GameObject& target) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &target) return true;
  }
  return false;
}

}  // namespace

Vector2 KeyboardStick::Lean(const engine::InputState& input) const {
  auto held = [&](KeyCode letter, KeyCode arrow) {
    return input.GetKey(letter) || (m_arrowKeys && input.GetKey(arrow));
  };
  Vector2 keys(0.0f);
  // Opposite keys cancel: A and D together give 0.
  keys.x = (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) - (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
  keys.y = (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) - (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
  // Any lean from the keys wins over the stick. W and D give (1, 1), shortened to about (0.71,
  // 0.71); if the keys cancel out, the stick is read.
  if (keys != Vector2(0.0f)) return keys / glm::length(keys);
  const Vector2 stick = input.gamepadStick(0);
  const float length = glm::length(stick);
  // A length of exactly the dead zone still counts as rest, and so does NaN, which a plain <=
  // would let through. Beyond it the stick keeps its own length: 0.2 stays 0.2.
  if (!(length > kStickDeadZone)) return Vector2(0.0f);
  return length > 1.0f ? stick / length : stick;
}

void KeyboardStick::Update(const engine::InputState& input, engine::UiEventSystem& ui) {
  engine::Joystick* joystick = m_joystick.Get();
  if (m_touching && (joystick == nullptr || !joystick->isActiveAndEnabled() || joystick->background() == nullptr)) {
    // Its scene went (the event system forgot the press) or it was hidden: start afresh.
    Let(ui);
    // Cleared so that a lean still held looks for a joystick again in this same call.
    joystick = nullptr;
  }
  const Vector2 lean = Lean(input);
  // An exact comparison works here because Lean returns a literal zero when nothing leans.
  if (lean == Vector2(0.0f)) {
    if (m_touching) Let(ui);
    return;
  }
  if (!m_touching) {
    // The scene is searched only when the remembered joystick is gone or inactive.
    if (joystick == nullptr || !joystick->isActiveAndEnabled()) {
      joystick = engine::FindObjectOfType<engine::Joystick>();
      m_joystick = joystick;
    }
    if (joystick == nullptr || joystick->background() == nullptr) return;
    if (joystick->isPressed()) return;  // a finger has it
    const Vector2 centre = BasePoint(*joystick, Vector2(0.0f));
    // Asks what a real touch at the centre would hit, so that keys cannot steer a joystick that
    // lies under something else.
    const engine::Graphic* hit = engine::UiEventSystem::RaycastTopmost(centre);
    if (hit == nullptr || !IsOrUnder(hit->gameObject(), joystick->gameObject())) {
      if (!m_warnedBlocked) {
        engine::Log("KeyboardStick: " + (hit ? "'" + hit->gameObject().name() + "'" : std::string("nothing")) +
                    " takes touches at the joystick's base; the keys wait");
      }
      m_warnedBlocked = true;
      return;
    }
    // Once the base is free again, a later block is logged anew.
    m_warnedBlocked = false;
    // Down on the centre, then the lean: a floating base comes under the
    // touch first, so every joystick type reads the lean alike.
    ui.InjectPointerDown(kPointerId, centre);
    m_touching = true;
    m_point = centre;
  }
  // Worked out again on each call, so the pointer also follows a base that moves while the lean
  // stays the same. After a new press this sends the first move in the same call.
  const Vector2 point = BasePoint(*joystick, lean);
  if (point != m_point) {
    ui.InjectPointerMove(kPointerId, point);
    m_point = point;
  }
}

// Lifts at the stored point and needs no joystick, so it also works after the joystick has gone.
void KeyboardStick::Let(engine::UiEventSystem& ui) {
  ui.InjectPointerUp(kPointerId, m_point);
  m_touching = false;
}

}  // namespace app
