/*
 * Sends the clamped offset to the first animator found, on the first enabling only: 5 goes out as
 * 0.75, and 25 is first lowered to 20.
 */
#include "game/level_objects/AnimationOffsetter.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void AnimationOffsetter::OnEnable() {
  if (m_applied) return;
  // Set before the animator is looked up, so a missing or disabled one is not tried again.
  m_applied = true;
  if (offset < 0 || offset > kMaxOffset) {
    const int clamped = std::clamp(offset, 0, kMaxOffset);
    engine::Log("AnimationOffsetter " + gameObject().name() + ": offset " + std::to_string(offset) +
                " is outside 0.." + std::to_string(kMaxOffset) + "; " + std::to_string(clamped) + " used");
    offset = clamped;
  }
  animator = GetComponentInChildren<engine::Animator>();
  engine::Animator* a = animator.Get();
  if (!a || !a->enabled()) return;
  a->SetFloat("offset", OffsetParameter(offset));
}

}  // namespace game
