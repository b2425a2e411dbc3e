#pragma once
// Fades a material's "_Color" alpha up and down between two values, so the
// showcase's transparent object really blends over what lies behind it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace showcase {

class FadeLoop : public engine::Component {
 public:
  std::shared_ptr<engine::Material> material;
  float low = 0.25f;
  float high = 0.85f;
  float period = 2.4f;  // seconds for one fade out and back

  void Update() override;

 private:
  double m_time = 0.0;
};

}  // namespace showcase
