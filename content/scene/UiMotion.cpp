/*
 * Runs two interface motions from per-frame updates. PressScale's pointer callbacks only set a
 * flag, and Update eases the scale towards it in unscaled time. CoinBurst works out every coin's
 * place afresh from one elapsed time, so Seek can jump to any moment.
 */
#include "content/scene/UiMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace content {

void PressScale::OnPointerDown(const engine::PointerEventData&) { m_held = true; }
void PressScale::OnPointerUp(const engine::PointerEventData&) { m_held = false; }

void PressScale::Update() {
  const float goal = m_held ? pressedScale : 1.0f;
  if (m_scale == goal) return;
  // The exponential keeps the easing independent of frame rate: at speed 18, a frame of 1/60 s
  // closes about 26 percent of the gap.
  const float step = 1.0f - std::exp(-speed * engine::Time::unscaledDeltaTime());
  m_scale += (goal - m_scale) * step;
  if (std::abs(goal - m_scale) < 0.002f) m_scale = goal;
  transform().SetLocalScale(engine::Vector3(m_scale, m_scale, 1.0f));
}

void PressScale::OnDisable() {
  // Update may not run while disabled, so the reset happens at once and the button reappears at
  // full size.
  m_held = false;
  m_scale = 1.0f;
  transform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

void CoinBurst::Seek(float seconds) {
  m_elapsed = std::max(seconds, 0.0f);
  Place();
}

bool CoinBurst::finished() const {
  // This allows one stagger more than the last landing: ten coins land by 1.99 s and the burst
  // finishes at 2.05 s.
  return m_elapsed >= delay + stagger * static_cast<float>(coins.size()) + flightTime;
}

void CoinBurst::OnEnable() { Seek(0.0f); }

void CoinBurst::Update() {
  if (finished()) return;
  m_elapsed += engine::Time::deltaTime();
  Place();
}

void CoinBurst::Place() {
  engine::RectTransform* start = from.Get();
  engine::RectTransform* end = to.Get();
  const bool ready = start != nullptr && end != nullptr;
  const engine::Vector2 a = ready ? start->pivotScreenPosition() : engine::Vector2(0.0f);
  const engine::Vector2 b = ready ? end->pivotScreenPosition() : engine::Vector2(0.0f);
  const float spread = ready ? glm::length(b - a) * 0.25f : 0.0f;
  for (std::size_t i = 0; i < coins.size(); ++i) {
    engine::RectTransform* coin = coins[i].Get();
    if (coin == nullptr) continue;
    const float t = (m_elapsed - delay - stagger * static_cast<float>(i)) / flightTime;
    const bool flying = ready && t > 0.0f && t < 1.0f;
    coin->gameObject().SetActive(flying);
    if (!flying) continue;
    const float e = t * t * (3.0f - 2.0f * t);
    // Each coin bulges to its own side first, fanning the burst out.
    const float side = (static_cast<float>(i % 5) - 2.0f) / 2.0f;
    const engine::Vector2 normal(-(b - a).y, (b - a).x);
    const engine::Vector2 bulge = glm::length(normal) > 0.0f ? glm::normalize(normal) * spread * side : engine::Vector2(0.0f);
    // The bulge factor is 0 at both ends and 1 halfway, so paths still meet both points.
    const engine::Vector2 at = a + (b - a) * e + bulge * (4.0f * e * (1.0f - e));
    coin->MovePivotToScreenPoint(at);
    const float size = 1.0f - 0.35f * e;
    coin->transform().SetLocalScale(engine::Vector3(size, size, 1.0f));
  }
}

}  // namespace content
