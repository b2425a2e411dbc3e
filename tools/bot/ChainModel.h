#pragma once
// What the bot expects of the chain: the shape it bends into under a held
// steering input, and how fast it gets there.
//
// The shape: every joint i (1 to size - 1) turns its link, relative to the
// one below, by the chain's own target for the input (150 x input / size x
// the twist weight of joint i, in degrees: roll for x toward the right,
// pitch for y toward the back), times `gain`. Link i stands 0.5 above link
// i - 1 along that link's up. So the settled shape is the chain's own law,
// read off the game's tuning curves, and nothing else.
//
// The time: the bend follows a change of input as a first-order lag with the
// time constant `lag`: after t seconds of holding u from an effective input
// e0, the chain stands as if settled at u + (e0 - u) exp(-t / lag).
//
// Both numbers are fitted to the real chain (the BotModel tests hold inputs on
// the 8 links a level starts with and measure every link): the solver
// reaches the joints' targets (gain 1, every link within 6 cm), and the 63 %
// point of a lean comes about 0.14 s after the input changes (in steps of the
// 0.02 s physics step). Longer chains lean a little faster (docs/tuning.md:
// 0.08 s at 25 links), which the bot's re-planning every frame absorbs.
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace bot {

struct ChainModel {
  static constexpr float kLinkSpacing = 0.5f;     // link origins stand this far apart
  static constexpr float kCentreHeight = 0.25f;   // a link's capsule centre above its origin
  static constexpr float kLinkRadius = 0.3f;      // a sphere about that centre holds the capsule
  static constexpr float kBendBase = 150.0f;      // degrees of the whole bend at full input

  float gain = 1.0f;
  float lag = 0.135f;  // s

  // The twist weight of each link index, from the game's tuning (M_Logic);
  // none set: 1 everywhere.
  void SetWeights(std::vector<float> weightsByIndex) { m_weights = std::move(weightsByIndex); }
  // The weights of a chain of `size` links from the game's twist curve, as
  // the chain reads it (over its own length, or over 25).
  void ReadWeights(int size);

  // The capsule centres of links 0 to size - 1 in the base link's frame
  // (x right, y up, z forward) for the chain settled at `input`.
  void Centres(int size, const engine::Vector2& input, std::vector<engine::Vector3>& out) const;

  // The effective input after holding `held` for `t` seconds from `now`.
  engine::Vector2 After(const engine::Vector2& now, const engine::Vector2& held, float t) const;

 private:
  float Weight(int index) const;
  std::vector<float> m_weights;
};

}  // namespace bot
