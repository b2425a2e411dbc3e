#include "tools/bot/LookAhead.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathFollower.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/core/Level.h"
#include "game/core/LevelObject.h"
#include "game/level_objects/FinishCollider.h"
#include "game/level_objects/Stair.h"

namespace bot {

using engine::Vector2;
using engine::Vector3;

Role Classify(const engine::Collider& collider) {
  using Type = game::LevelObject::Type;
  for (const engine::Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
    const engine::GameObject& go = t->gameObject();
    if (go.GetComponent<game::Link>() || go.GetComponent<game::LinkContainer>()) return Role::Ignore;
    if (go.GetComponent<game::Stair>() || go.GetComponent<game::FinishCollider>()) return Role::Ignore;
    if (const game::LevelObject* object = go.GetComponent<game::LevelObject>()) {
      switch (object->type) {
        case Type::Blocker:
        case Type::BlockerHolder:
        case Type::Example: return Role::Avoid;
        case Type::CollectableLink:
        case Type::Gong: return Role::Reach;
        case Type::RoadPart: return Role::Ignore;
        case Type::None: break;  // a kind of its own: look further up
      }
    }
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
    size[std::clamp(shape.direction, 0, 2)] = std::max(shape.height, 2.0f * shape.radius);
  }
  const engine::Matrix4& m = collider.transform().localToWorldMatrix();
  Box box;
  box.centre = Vector3(m * engine::Vector4(shape.center, 1.0f));
  for (int k = 0; k < 3; ++k) {
    const Vector3 column(m[k]);
    const float length = glm::length(column);
    box.axes[k] = length > 0.0f ? column / length : Vector3(0.0f);
    box.half[k] = 0.5f * size[k] * length;
  }
  if (const engine::Rigidbody* body = collider.attachedRigidbody()) box.velocity = body->velocity();
  return box;
}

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
  const bool sameLevel = level != nullptr && m_level.Get() == level;
  if (sameLevel && now - m_gatheredAt < kRefreshSeconds) return;
  m_gathered.clear();
  m_level = level;
  m_gatheredAt = now;
  if (!level) return;
  for (engine::Collider* collider : level->GetComponentsInChildren<engine::Collider>(false)) {
    if (!collider->enabled()) continue;
    const Role role = Classify(*collider);
    if (role != Role::Ignore) m_gathered.push_back({engine::Ref<engine::Collider>(*collider), role});
  }
}

std::size_t LookAhead::BoxesNear(const Vector3& from, const Vector3& forward, float reach) {
  m_near.clear();
  for (const Gathered& g : m_gathered) {
    const engine::Collider* collider = g.collider.Get();
    if (!collider || !collider->isActiveAndEnabled()) continue;
    Box box = Box::Of(*collider);
    box.role = g.role;
    // Wholly behind the chain, and not coming after it: passed.
    float front = glm::dot(box.centre - from, forward);
    for (int k = 0; k < 3; ++k) front += std::abs(box.half[k] * glm::dot(box.axes[k], forward));
    if (front < -kBehind && glm::dot(box.velocity, forward) <= 0.0f) continue;
    // A moving box is judged where it will be at the horizon's end too.
    const float near = std::min(box.Distance(from), box.Distance(from - box.velocity * kHorizon));
    if (near < reach) m_near.push_back(box);
  }
  return m_near.size();
}

void LookAhead::Prepare(const ChainNow& chain, const engine::PathFollower& follower) {
  m_places.clear();
  for (int s = 1; s <= kSamples; ++s) {
    const float t = kHorizon * static_cast<float>(s) / static_cast<float>(kSamples);
    m_places.push_back(PlaceAhead(follower, chain.speed * t));
  }
  model.Centres(chain.size, chain.effectiveInput, m_shapeNow);
  m_anyCost = false;
}

LookAhead::Outcome LookAhead::Predict(const ChainNow& chain, const Vector2& input) {
  Outcome outcome;
  const int size = std::min({chain.size, static_cast<int>(chain.centres.size()), static_cast<int>(m_shapeNow.size())});
  if (size <= 0 || m_near.empty() || m_places.empty()) return outcome;
  constexpr float kNever = std::numeric_limits<float>::infinity();
  // Per box: the first sample a link enters it, the lowest link then, the closest pass.
  m_hitTime.assign(m_near.size(), kNever);
  m_hitLink.assign(m_near.size(), size);
  m_clearance.assign(m_near.size(), kNever);
  for (std::size_t s = 0; s < m_places.size(); ++s) {
    const float t = kHorizon * static_cast<float>(s + 1) / static_cast<float>(m_places.size());
    model.Centres(size, model.After(chain.effectiveInput, input, t), m_shape);
    const RoadPlace& place = m_places[s];
    for (int i = 0; i < size; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const Vector3 offset = chain.centres[k] + (m_shape[k] - m_shapeNow[k]);
      const Vector3 at = place.position + place.right * offset.x + place.up * offset.y + place.forward * offset.z;
      for (std::size_t b = 0; b < m_near.size(); ++b) {
        const Box& box = m_near[b];
        const float clearance = box.Distance(at - box.velocity * t) - ChainModel::kLinkRadius;
        m_clearance[b] = std::min(m_clearance[b], clearance);
        if (clearance > 0.0f) continue;
        if (m_hitTime[b] == kNever) m_hitTime[b] = t;
        if (m_hitTime[b] == t) m_hitLink[b] = std::min(m_hitLink[b], i);
      }
    }
  }
  for (std::size_t b = 0; b < m_near.size(); ++b) {
    const bool hit = m_hitTime[b] != kNever;
    if (m_near[b].role == Role::Reach) {
      if (hit) outcome.cost -= kReachGain;
      continue;
    }
    if (hit) {
      const int lost = size - m_hitLink[b];
      outcome.lost += lost;
      outcome.cost += kCutCost * static_cast<float>(lost) * (1.0f - 0.5f * m_hitTime[b] / kHorizon);
    } else if (m_clearance[b] < kNearMargin) {
      outcome.cost += kNearCost * (1.0f - m_clearance[b] / kNearMargin);
    }
  }
  return outcome;
}

float LookAhead::Score(const ChainNow& chain, const Vector2& input, const Vector2& lastInput) {
  const float effort = kEffortCost * glm::dot(input, input) + kSwitchCost * glm::length(input - lastInput);
  const float cost = Predict(chain, input).cost;
  m_anyCost = m_anyCost || cost != 0.0f;
  return cost + effort;
}

int LookAhead::LinksLost(const ChainNow& chain, const Vector2& input) { return Predict(chain, input).lost; }

}  // namespace bot
