/*
 * Drives the material's alpha along a cosine of the elapsed time, starting at `high` and reaching
 * `low` half a period later.
 */
#include "tools/showcase/FadeLoop.h"

#include <cmath>

#include "engine/core/Time.h"

namespace showcase {

void FadeLoop::Update() {
  if (!material || !(period > 0.0f)) return;
  m_time += engine::Time::deltaTime();
  const double wave = 0.5 + 0.5 * std::cos(6.283185307179586 * m_time / period);
  engine::Color c = material->MainColor();
  c.a = low + (high - low) * static_cast<float>(wave);
  material->SetMainColor(c);
}

}  // namespace showcase
