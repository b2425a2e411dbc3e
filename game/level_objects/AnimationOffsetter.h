#pragma once
#include "engine/render/Animator.h"

namespace game {

// Shifts the phase of an animated object once, when it is first enabled, so
// that copies of one animation along the road do not move in step. The
// animation reads the float parameter "offset" as its cycle offset (0 to 1).
class AnimationOffsetter : public engine::Component {
 public:
  static constexpr int kMaxOffset = 20;

  engine::Ref<engine::Animator> animator;  // the first on the object or its children, taken when first enabled
  int offset = 0;                          // twentieths of a cycle, 0..20

  // 1 for offset 0, 0.5 for 10, 0 for 20.
  static float OffsetParameter(int offset) { return 1.0f - static_cast<float>(offset) / kMaxOffset; }

  void OnEnable() override;

 private:
  bool m_applied = false;
};

}  // namespace game
