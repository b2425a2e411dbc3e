/*
 * Bends a chain by accumulating one rotation per joint from the base link up, scaled by weights
 * that ReadWeights caches beforehand; an index without a cached weight counts as 1.
 */
#include "tools/bot/ChainModel.h"

#include <cmath>

#include "game/chain/LinkContainer.h"
#include "game/base/M_Logic.h"

namespace bot {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void ChainModel::ReadWeights(int size) {
  m_weights.clear();
  const game::M_Logic* logic = game::M_Logic::I();
  if (!logic || size <= 0) return;
  const float length = static_cast<float>(size);
  for (int i = 0; i < size; ++i) {
    const float index = static_cast<float>(i);
    // Neither index reaches its divisor here with dependOnSize: the last of 8 links reads the
    // curve at 7 / 8 = 0.875, not 1.
    const float t = logic->dependOnSize ? index / length : index / static_cast<float>(game::LinkContainer::maxSize);
    m_weights.push_back(logic->twistCurve.IsEmpty() ? 1.0f : logic->twistCurve.Evaluate(t));
  }
}

float ChainModel::Weight(int index) const {
  if (index < 0 || index >= static_cast<int>(m_weights.size())) return 1.0f;
  return m_weights[static_cast<std::size_t>(index)];
}

void ChainModel::Centres(int size, const Vector2& input, std::vector<Vector3>& out) const {
  out.clear();
  if (size <= 0) return;
  // At gain 1, 8 links get 150 / 8 = 18.75 degrees each, but link 0 never turns, so unit weights
  // bend the top by 7 x 18.75 = 131.25.
  const float perLink = kBendBase * gain / static_cast<float>(size);
  Quaternion turn = engine::IdentityRotation();
  Vector3 origin(0.0f);
  for (int i = 0; i < size; ++i) {
    if (i > 0) {
      // Step first, turn after: the origin must move along the lower link's up.
      origin += turn * Vector3(0.0f, kLinkSpacing, 0.0f);
      // The joint pulls toward inverse(Euler(pitch, 0, roll)) of the link below.
      const float w = Weight(i);
      turn = turn * glm::inverse(engine::Euler(perLink * input.y * w, 0.0f, perLink * input.x * w));
    }
    out.push_back(origin + turn * Vector3(0.0f, kCentreHeight, 0.0f));
  }
}

Vector2 ChainModel::After(const Vector2& now, const Vector2& held, float t) const {
  // Also keeps the division below from a zero lag.
  if (lag <= 0.0f) return held;
  return held + (now - held) * std::exp(-t / lag);
}

}  // namespace bot
