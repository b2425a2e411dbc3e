/*
 * Turns a link's bump into a short buzz by pushing back the shared haptic end time. The list of
 * recent links is the cool-down: a bump adds the link, and a timed routine takes it out again.
 */
#include "game/level_objects/LightHapticCollision.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/menus/M_Haptic.h"

namespace game {

void LightHapticCollision::OnCollisionEnter(const engine::Collision& collision) {
  engine::Rigidbody* body = collision.rigidbody;
  Link* link = body ? body->GetComponent<Link>() : nullptr;
  if (!link) return;
  const engine::Ref<Link> ref(link);
  // A repeat bump does not restart the wait, which counts from the first.
  if (std::find(affectedLinks.begin(), affectedLinks.end(), ref) != affectedLinks.end()) return;
  affectedLinks.push_back(ref);
  // Only ever later: a bump never cuts a buzz short.
  if (M_Haptic* haptic = M_Haptic::I()) {
    haptic->hapticEndTime = std::max(haptic->hapticEndTime, engine::Time::time() + kBuzzTime);
  }
  StartRoutine(ForgetIE(ref));
}

engine::Routine LightHapticCollision::ForgetIE(engine::Ref<Link> link) {
  co_await engine::WaitForSeconds(kForgetTime);
  const auto it = std::find(affectedLinks.begin(), affectedLinks.end(), link);
  // The link may already be gone, and erasing end() is undefined.
  if (it != affectedLinks.end()) affectedLinks.erase(it);
}

}  // namespace game
