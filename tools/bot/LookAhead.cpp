/*
 * Turns the level's colliders and lines of fire into boxes and runs the chain past them for one
 * held input at a time. The calls lean on what earlier ones left in the members: Gather keeps the
 * colliders, BoxesNear makes m_near from them, Prepare fills m_places and m_shapeNow, and Score
 * and LinksLost read all three through Predict. Boxes are measured afresh in BoxesNear, so an
 * older gathered list still gives present positions and velocities. Predict overwrites its per-box
 * vectors on each run, so nothing in them outlasts one input.
 */
#include "tools/bot/LookAhead.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathFollower.h"
#include "game/base/Level.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/level_objects/road/RoadPart.h"

namespace bot {

using engine::Vector2;
using engine::Vector3;

namespace {

// Something a kind throws, looked for every frame.
bool Thrown(const engine::GameObject& go) {
  for (const content::GameKind& kind : content::GameKinds()) {
    if (kind.bot.thrown && kind.bot.thrown(go)) return true;
  }
  return false;
}

}  // namespace

// The walk goes upward, so the nearest object that answers wins over its parents. On one object
// the chain and road tests come before the kinds, and among the kinds the first in table order to
// give a role decides.
Role Classify(const engine::Collider& collider) {
  for (const engine::Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
    const engine::GameObject& go = t->gameObject();
    if (go.GetComponent<game::Link>() || go.GetComponent<game::LinkContainer>()) return Role::Ignore;
    if (go.GetComponent<game::RoadPart>()) return Role::Ignore;
    for (const content::GameKind& kind : content::GameKinds()) {
      if (!kind.bot.roleOf) continue;
      // An empty result means the kind does not claim this object, and the next kind is asked.
      if (const std::optional<Role> role = kind.bot.roleOf(go)) return *role;
    }
    // Tested last, so the level object itself can still be claimed but nothing above it is looked
    // at.
    if (go.GetComponent<game::Level>()) break;
  }
  return Role::Avoid;
}

Box Box::Of(const engine::Collider& collider) {
  const engine::ColliderShape shape = collider.shape();
  Vector3 size = shape.size;
  if (shape.kind == engine::ColliderShape::Kind::Sphere) size = Vector3(2.0f * shape.radius);
  if (shape.kind == engine::ColliderShape::Kind::Capsule) {
    size = Vector3(2.0f * shape.radius);
    // The height includes the round ends, so it is never less than the diameter: radius 0.2 and
    // height 0.5 along y give 0.4 x 0.5 x 0.4.
    size[std::clamp(shape.direction, 0, 2)] = std::max(shape.height, 2.0f * shape.radius);
  }
  const engine::Matrix4& m = collider.transform().localToWorldMatrix();
  Box box;
  box.centre = Vector3(m * engine::Vector4(shape.center, 1.0f));
  // Each matrix column is a local axis stretched by the object's scale. Its length goes into the
  // half extent (size 2 at scale 3 gives 3) and is divided out of the axis; a zero length is kept
  // out of the division.
  for (int k = 0; k < 3; ++k) {
    const Vector3 column(m[k]);
    const float length = glm::length(column);
    box.axes[k] = length > 0.0f ? column / length : Vector3(0.0f);
    box.half[k] = 0.5f * size[k] * length;
  }
  if (const engine::Rigidbody* body = collider.attachedRigidbody()) box.velocity = body->velocity();
  return box;
}

// Adds up only the overshoot past each pair of faces: 0.3 beyond one and 0.4 beyond another gives
// 0.5. This relies on the axes being unit length and at right angles.
float Box::Distance(const Vector3& point) const {
  const Vector3 d = point - centre;
  float outside = 0.0f;
  for (int k = 0; k < 3; ++k) {
    const float along = std::abs(glm::dot(d, axes[k])) - half[k];
    if (along > 0.0f) outside += along * along;
  }
  return std::sqrt(outside);
}

RoadPlace PlaceAhead(const engine::PathFollower& follower, float ahead) {
  const auto& splines = follower.splines();
  RoadPlace place;
  if (splines.empty()) return place;
  std::size_t index = std::min(follower.splineIndex(), splines.size() - 1);
  float distance = follower.distance() + std::max(0.0f, ahead);
  // Carries the distance over from spline to spline: 8 m along a 10 m spline with 5 m ahead ends 3
  // m into the next. On the last spline the remainder goes to Sample as it is, even past the end.
  while (index + 1 < splines.size() && distance > splines[index]->Length()) {
    distance -= splines[index]->Length();
    ++index;
  }
  const engine::RoadSample s = splines[index]->Sample(distance);
  place.position = s.position;
  place.right = engine::Right(s.rotation);
  place.up = engine::Up(s.rotation);
  place.forward = engine::Forward(s.rotation);
  return place;
}

void LookAhead::Gather(engine::GameObject* level, double now) {
  // Worked out before m_level is overwritten below; a new level is therefore gathered at once,
  // whatever the time.
  const bool sameLevel = level != nullptr && m_level.Get() == level;
  // Bullets are thrown all the time and fly fast: they are looked for every
  // frame, among the level's own children (where throwers put them), which
  // costs little beside the whole level's search.
  m_bullets.clear();
  if (level) {
    for (const engine::Transform* child : level->transform().children()) {
      const engine::GameObject& go = child->gameObject();
      if (!go.activeInHierarchy() || !Thrown(go)) continue;
      if (engine::Collider* collider = go.GetComponent<engine::Collider>(); collider && collider->enabled()) {
        m_bullets.push_back({engine::Ref<engine::Collider>(*collider), Role::Avoid});
      }
    }
  }
  // The bullets above are already fresh at this point; only the full search and the lines of fire
  // wait for the interval.
  if (sameLevel && now - m_gatheredAt < kRefreshSeconds) return;
  m_gathered.clear();
  m_level = level;
  m_gatheredAt = now;
  if (!level) return;
  for (engine::Collider* collider : level->GetComponentsInChildren<engine::Collider>(false)) {
    // Thrown objects are left to m_bullets, since BoxesNear goes through both lists and would
    // count a bullet twice.
    if (!collider->enabled() || Thrown(collider->gameObject())) continue;
    const Role role = Classify(*collider);
    if (role != Role::Ignore) m_gathered.push_back({engine::Ref<engine::Collider>(*collider), role});
  }
  m_fireLines.clear();
  m_shotLines.clear();
  for (const content::GameKind& kind : content::GameKinds()) {
    if (kind.bot.shotLines) kind.bot.shotLines(*level, m_shotLines);
  }
  for (const content::ShotLine& line : m_shotLines) m_fireLines.push_back(FireLine(line));
}

// Where a kind's shots fly: a straight shot from the muzzle out to its
// range; a lob out to where it turns and back past the muzzle to its range.
Box LookAhead::FireLine(const content::ShotLine& line) {
  const float range = line.reach ? std::min(*line.reach, kFireLineLongest) : kFireLineLongest;
  float from = 0.0f, to = range;
  // With reach 12 and a turn at 5 the line runs from -12 to 5, so its centre lies 3.5 behind the
  // muzzle and its half length is 8.5.
  if (line.turnsBack) {
    to = std::min(range, *line.turnsBack);
    from = -range;
  }
  const Vector3 f = line.direction;
  // Close to vertical, the cross product with the up axis shrinks towards zero and cannot be
  // normalized reliably, so the x axis stands in.
  const Vector3 side = std::abs(f.y) < 0.9f ? glm::normalize(glm::cross(Vector3(0, 1, 0), f)) : Vector3(1, 0, 0);
  Box box;
  box.centre = line.origin + f * (0.5f * (from + to));
  box.axes[0] = side;
  box.axes[1] = glm::cross(f, side);
  box.axes[2] = f;
  box.half = Vector3(kFireLineRadius, kFireLineRadius, 0.5f * (to - from));
  box.role = Role::Avoid;
  box.weight = kFireLineWeight;
  return box;
}

std::size_t LookAhead::BoxesNear(const Vector3& from, const Vector3& forward, float reach) {
  m_near.clear();
  for (const std::vector<Gathered>* list : {&m_gathered, &m_bullets}) {
    for (const Gathered& g : *list) {
      const engine::Collider* collider = g.collider.Get();
      // The list can be up to a refresh old, so a collider may have gone or been switched off
      // since.
      if (!collider || !collider->isActiveAndEnabled()) continue;
      Box box = Box::Of(*collider);
      box.role = g.role;
      // Wholly behind the chain, and not coming after it: passed.
      float front = glm::dot(box.centre - from, forward);
      // Moves from the box's centre to its foremost extent along the heading. A box centred 3 m
      // behind that reaches 1.5 m forward has its front at -1.5, which counts as passed unless it
      // moves forward.
      for (int k = 0; k < 3; ++k) front += std::abs(box.half[k] * glm::dot(box.axes[k], forward));
      if (front < -kBehind && glm::dot(box.velocity, forward) <= 0.0f) continue;
      // A moving box is judged where it will be at the horizon's end too.
      const float near = std::min(box.Distance(from), box.Distance(from - box.velocity * kHorizon));
      if (near < reach) m_near.push_back(box);
    }
  }
  for (const Box& line : m_fireLines) {
    float front = glm::dot(line.centre - from, forward) + std::abs(line.half.z * glm::dot(line.axes[2], forward));
    front += std::abs(line.half.x * glm::dot(line.axes[0], forward));
    if (front >= -kBehind && line.Distance(from) < reach) m_near.push_back(line);
  }
  return m_near.size();
}

void LookAhead::Prepare(const ChainNow& chain, const engine::PathFollower& follower) {
  m_places.clear();
  for (int s = 1; s <= kSamples; ++s) {
    const float t = kHorizon * static_cast<float>(s) / static_cast<float>(kSamples);
    m_places.push_back(PlaceAhead(follower, chain.speed * t));
  }
  // The modelled shape for the present bend, from which Predict measures change. It must come from
  // the same model as the later shapes, or the difference would be no movement of the chain.
  model.Centres(chain.size, chain.effectiveInput, m_shapeNow);
  m_anyCost = false;
}

LookAhead::Outcome LookAhead::Predict(const ChainNow& chain, const Vector2& input) {
  Outcome outcome;
  // The smallest of the three sizes keeps every link index valid in both the measured centres and
  // the modelled shape.
  const int size = std::min({chain.size, static_cast<int>(chain.centres.size()), static_cast<int>(m_shapeNow.size())});
  if (size <= 0 || m_near.empty() || m_places.empty()) return outcome;
  constexpr float kNever = std::numeric_limits<float>::infinity();
  // Per box: the first sample a link enters it, the lowest link then, the closest pass.
  m_hitTime.assign(m_near.size(), kNever);
  m_hitLink.assign(m_near.size(), size);
  m_clearance.assign(m_near.size(), kNever);
  // The finger's way to the input, counted as half its time of delay.
  const float delay =
      chain.fingerSpeed > 0.0f ? 0.5f * glm::length(input - chain.fingerInput) / chain.fingerSpeed : 0.0f;
  // No link stands further than this from the player's place, however it bends.
  const float chainReach = ChainModel::kLinkSpacing * static_cast<float>(size) + ChainModel::kLinkRadius + kNearMargin;
  for (std::size_t s = 0; s < m_places.size(); ++s) {
    // Must match the times Prepare used, since m_places[s] is the road place for exactly this
    // moment: 0.05 s for the first of 20, 1 s for the last.
    const float t = kHorizon * static_cast<float>(s + 1) / static_cast<float>(m_places.size());
    const RoadPlace& place = m_places[s];
    // Only the boxes within the chain's reach at this moment are looked at,
    // and the chain's shape only worked out when there are some.
    m_active.clear();
    for (std::size_t b = 0; b < m_near.size(); ++b) {
      // Shifting the point back by the box's travel gives the same distance as moving the box
      // forward, without changing m_near.
      if (m_near[b].Distance(place.position - m_near[b].velocity * t) <= chainReach) m_active.push_back(b);
    }
    if (m_active.empty()) continue;
    // Until the delay has passed the chain keeps its present bend: an input 1 unit away at finger
    // speed 5 costs 0.1 s, so the sample at 0.15 s has bent for only 0.05 s.
    model.Centres(size, model.After(chain.effectiveInput, input, std::max(0.0f, t - delay)), m_shape);
    for (int i = 0; i < size; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // Only the modelled change is added to the measured offset, so a chain that stands
      // differently from the model still starts from its real place.
      const Vector3 offset = chain.centres[k] + (m_shape[k] - m_shapeNow[k]);
      const Vector3 at = place.position + place.right * offset.x + place.up * offset.y + place.forward * offset.z;
      for (const std::size_t b : m_active) {
        const Box& box = m_near[b];
        const float clearance = box.Distance(at - box.velocity * t) - ChainModel::kLinkRadius;
        m_clearance[b] = std::min(m_clearance[b], clearance);
        if (clearance > 0.0f) continue;
        if (m_hitTime[b] == kNever) m_hitTime[b] = t;
        // Exact comparison works because t is the very value stored at the first touch. Links
        // touching in a later sample leave the result alone, so the loss is that of the first
        // contact.
        if (m_hitTime[b] == t) m_hitLink[b] = std::min(m_hitLink[b], i);
      }
    }
  }
  for (std::size_t b = 0; b < m_near.size(); ++b) {
    const bool hit = m_hitTime[b] != kNever;
    if (m_near[b].role == Role::Take) {
      if (hit) outcome.cost -= kReachGain;
      continue;
    }
    const float weight = m_near[b].weight;
    if (hit) {
      // With 8 links and link 5 touched, 3 are lost. A touch at 0.5 s then costs 10 x 3 x 0.75 =
      // 22.5 at full weight; a line of fire costs half that and adds nothing to the lost count.
      const int lost = size - m_hitLink[b];
      if (weight >= 1.0f) outcome.lost += lost;
      outcome.cost += weight * kCutCost * static_cast<float>(lost) * (1.0f - 0.5f * m_hitTime[b] / kHorizon);
    } else if (m_clearance[b] < kNearMargin) {
      // Falls evenly from the full cost at contact to nothing at the margin: 0.07 m of clearance
      // costs 3 x 0.8 = 2.4.
      outcome.cost += weight * kNearCost * (1.0f - m_clearance[b] / kNearMargin);
    }
  }
  return outcome;
}

float LookAhead::Score(const ChainNow& chain, const Vector2& input, const Vector2& lastInput) {
  const float effort = kEffortCost * glm::dot(input, input) + kSwitchCost * glm::length(input - lastInput);
  const float cost = Predict(chain, input).cost;
  // Looks at the predicted cost without the effort, so leaning or switching alone does not count
  // as meeting something.
  m_anyCost = m_anyCost || cost != 0.0f;
  return cost + effort;
}

// Runs the whole prediction again and leaves m_anyCost as the scores set it.
int LookAhead::LinksLost(const ChainNow& chain, const Vector2& input) { return Predict(chain, input).lost; }

}  // namespace bot
