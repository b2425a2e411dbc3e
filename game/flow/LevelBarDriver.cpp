#include "game/flow/LevelBarDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/spline/PathFollower.h"
#include "game/chain/Player.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/economy/LevelBar.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/level_objects/stair/Stair.h"

namespace game {

namespace {

using Splines = std::vector<std::shared_ptr<const engine::RoadSpline>>;

// Metres along the whole road to the start of splines[index].
float StartOf(const Splines& splines, std::size_t index) {
  float start = 0.0f;
  for (std::size_t k = 0; k < index && k < splines.size(); ++k) start += splines[k] ? splines[k]->Length() : 0.0f;
  return start;
}

// The distance along `spline` nearest to `point`: the best of samples every
// half metre, refined by one step along the tangent there.
float NearestDistance(const engine::RoadSpline& spline, const Vector3& point) {
  const float length = spline.Length();
  const int samples = std::max(1, static_cast<int>(std::ceil(length / 0.5f)));
  float best = 0.0f;
  float bestSquared = std::numeric_limits<float>::max();
  for (int k = 0; k <= samples; ++k) {
    const float d = length * static_cast<float>(k) / static_cast<float>(samples);
    const Vector3 offset = point - spline.Position(d);
    const float squared = glm::dot(offset, offset);
    if (squared < bestSquared) {
      bestSquared = squared;
      best = d;
    }
  }
  const engine::RoadSample at = spline.Sample(best);
  return std::clamp(best + glm::dot(point - at.position, at.tangent), 0.0f, length);
}

// The stretch of road a step covers, from its near edge to its far edge.
struct Stretch {
  float from = 0.0f;
  float to = 0.0f;
};

bool StepStretch(const Stair& step, const Splines& splines, Stretch& out) {
  const RoadPart* part = step.roadPart.Get();
  if (!part || !part->spline) return false;
  const auto at = std::find(splines.begin(), splines.end(), part->spline);
  if (at == splines.end()) return false;
  const float middle = StartOf(splines, static_cast<std::size_t>(at - splines.begin())) +
                       NearestDistance(*part->spline, step.transform().position());
  const engine::BoxCollider* box = step.GetComponent<engine::BoxCollider>();
  const float half = box ? box->size().z * 0.5f : 0.0f;
  out = {middle - half, middle + half};
  return true;
}

// Metres along the whole road the player has come.
float RoadDistance(const engine::PathFollower& follower) {
  return StartOf(follower.splines(), follower.splineIndex()) + follower.distance();
}

}  // namespace

void LevelBarDriver::Measure(const Level& level) {
  const float roadLength = StartOf(level.splines, level.splines.size());
  m_foot = roadLength;
  m_top = roadLength;
  bool any = false;
  for (const Stair* step : level.GetComponentsInChildren<Stair>(true)) {
    Stretch stretch;
    if (!StepStretch(*step, level.splines, stretch)) continue;
    m_foot = any ? std::min(m_foot, stretch.from) : stretch.from;
    m_top = any ? std::max(m_top, stretch.to) : stretch.to;
    any = true;
  }
}

float LevelBarDriver::ValueAt(float roadDistance) const {
  if (roadDistance < m_foot) return m_foot > 0.0f ? roadShare * std::max(roadDistance, 0.0f) / m_foot : roadShare;
  if (m_top <= m_foot) return roadShare;
  return std::min(1.0f, roadShare + (1.0f - roadShare) * (roadDistance - m_foot) / (m_top - m_foot));
}

void LevelBarDriver::LateUpdate() {
  M_Level* levels = M_Level::I();
  Level* level = levels ? levels->CurrentLevel.Get() : nullptr;
  LevelBar* bar = LevelBar::I();
  if (!level || !bar) return;
  if (!(m_level == level)) {
    m_level = level;
    m_playing = false;
    Measure(*level);
    bar->Initialize();
  }
  // The frame that ends the level still counts (a chain that reaches the
  // end of the road ends it there); after that the bar stands still, even
  // though the player of a lost chain rolls on.
  const bool playing = level->IsProgression(Level::Progression::LevelStart_Stage_1);
  const bool lastReading = m_playing && level->IsProgression(Level::Progression::LevelEnd);
  m_playing = playing;
  if (!playing && !lastReading) return;
  const Player* player = levels->CurrentPlayer.Get();
  const engine::PathFollower* follower = player ? player->pathFollower.Get() : nullptr;
  if (!follower || follower->splines().empty()) return;
  bar->SetSliderValue(ValueAt(RoadDistance(*follower)));
}

}  // namespace game
