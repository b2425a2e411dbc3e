/*
 * Builds an upright column of jointed capsules whose base is carried along a spline road, then
 * measures how it bends and moves. The road functions turn lengths, angles or a seed into spline
 * lists, which the constructor hands to the base's follower before stacking the links on it.
 * Steering only stores an input; the bender component turns it into joint targets at the next
 * fixed step. The measurements keep no results and read the links' current state, relying on the
 * link and joint lists sharing one index.
 */
#include "tests/engine/physics/ChainScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathFollower.h"
#include "tests/support/VectorMath.h"

namespace chain_scene {

using namespace engine;

namespace {

// Both a capsule's height and the distance between link origins, so the top of one link is the
// origin of the next.
constexpr float kSpacing = 0.5f;

std::shared_ptr<const RoadSpline> Spline(const std::vector<Vector3>& knots) {
  return std::make_shared<RoadSpline>(knots);
}

using test_support::AngleDegrees;
using test_support::IsFinite;

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
}

Vector3 TipOf(const Rigidbody& last) { return last.transform().TransformPoint({0, kSpacing, 0}); }

}  // namespace

RoadList StraightRoad(float length) { return {Spline({{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}})}; }

RoadList TurnRoad(float before, float radius, float degrees, float after) {
  RoadList road;
  road.push_back(Spline({{0, 0, 0}, {0, 0, before * 0.5f}, {0, 0, before}}));
  // Centre of the turn to the left (-x) for positive degrees.
  const float side = degrees >= 0 ? -1.0f : 1.0f;
  // The arc starts where the straight ends, since at angle 0 the side terms cancel. With before
  // 30, radius 15 and 90 degrees, the centre is (-15, 0, 30) and the arc runs from (0, 0, 30) to
  // (-15, 0, 45).
  const Vector3 centre(side * radius, 0, before);
  std::vector<Vector3> arc;
  // Truncated, but never under two pieces: 90 degrees gives 6 pieces and 7 knots, 20 degrees gives
  // 2.
  const int pieces = std::max(2, static_cast<int>(std::abs(degrees) / 15.0f));
  for (int i = 0; i <= pieces; ++i) {
    const float a = std::abs(degrees) * kDeg2Rad * static_cast<float>(i) / static_cast<float>(pieces);
    arc.push_back(centre + Vector3(-side * radius * std::cos(a), 0, radius * std::sin(a)));
  }
  road.push_back(Spline(arc));
  const float heading = std::abs(degrees) * kDeg2Rad;
  // The arc's tangent at its last knot, so the closing straight leaves without a kink.
  const Vector3 direction(side * std::sin(heading), 0, std::cos(heading));
  const Vector3 end = arc.back();
  road.push_back(Spline({end, end + direction * (after * 0.5f), end + direction * after}));
  return road;
}

RoadList WindingRoad(std::uint32_t seed, float length) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> turn(-25.0f, 25.0f);
  std::vector<Vector3> knots{{0, 0, 0}};
  float heading = 0.0f;
  // The road grows in whole 10-unit pieces, so a length of 25 gives three pieces, 30 in all.
  for (float covered = 0.0f; covered < length; covered += 10.0f) {
    heading += turn(random) * kDeg2Rad;
    knots.push_back(knots.back() + 10.0f * Vector3(std::sin(heading), 0, std::cos(heading)));
  }
  return {Spline(knots)};
}

void ChainBender::FixedUpdate() {
  const float n = static_cast<float>(size);
  // Each target is relative to the link below, so equal bends add up: with 10 links and x = 1,
  // each of the nine joints gets 15 degrees, 135 in total.
  const Quaternion target = Euler(150.0f * input.y / n, 0.0f, 150.0f * input.x / n);
  for (ConfigurableJoint* j : joints) j->SetTargetRotation(target);
}

ChainScene::ChainScene(const ChainSceneSettings& settings) {
  const int n = std::max(1, settings.links);
  GameObject& base = GameObject::Create("Link0");
  m_follower = &base.AddComponent<PathFollower>();
  m_follower->SetSplines(settings.road.empty() ? StraightRoad(10000.0f) : settings.road);
  m_follower->SetSpeed(settings.speed);
  m_follower->SetPosition(0, 0.0f);
  // Read only after the follower has its road and start, because every link is placed from this
  // pose.
  const Vector3 start = base.transform().position();
  const Quaternion heading = base.transform().rotation();
  float mass = 1.0f;
  for (int k = 0; k < n; ++k, mass *= 0.5f) {
    GameObject& go = k == 0 ? base : GameObject::Create("Link" + std::to_string(k));
    go.transform().SetPositionAndRotation(start + heading * Vector3(0, kSpacing * static_cast<float>(k), 0), heading);
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(kSpacing);
    capsule.SetCenter({0, kSpacing * 0.5f, 0});
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetIsKinematic(k == 0);
    m_links.push_back(&rb);
    if (k == 0) {
      // The empty entry keeps joint k at the index of link k; code walking the joints must start
      // at 1.
      m_joints.push_back(nullptr);
      continue;
    }
    auto& joint = go.AddComponent<ConfigurableJoint>();
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    joint.SetConnectedBody(m_links[static_cast<std::size_t>(k) - 1]);
    joint.SetConnectedAnchor({0, kSpacing, 0});
    const JointDrive drive{settings.spring, settings.damper, std::numeric_limits<float>::infinity()};
    joint.SetAngularXDrive(drive);
    joint.SetAngularYZDrive(drive);
    m_joints.push_back(&joint);
  }
  m_bender = &base.AddComponent<ChainBender>();
  m_bender->size = n;
  // With a single link this range is empty and the bender has nothing to drive.
  m_bender->joints.assign(m_joints.begin() + 1, m_joints.end());
}

void ChainScene::SetInput(Vector2 input) { m_bender->input = input; }

Transform& ChainScene::base() const { return m_links[0]->transform(); }

double ChainScene::BendDegrees() const { return AngleDegrees(base().up(), m_links.back()->transform().up()); }

double ChainScene::TipOffVerticalDegrees() const {
  return AngleDegrees(base().up(), TipOf(*m_links.back()) - base().position());
}

Vector3 ChainScene::TipInBaseFrame() const { return base().InverseTransformPoint(TipOf(*m_links.back())); }

double ChainScene::MaxJointGap() const {
  double gap = 0.0;
  for (std::size_t k = 1; k < m_links.size(); ++k) {
    const Vector3 own = m_links[k]->transform().TransformPoint(m_joints[k]->anchor());
    const Vector3 other = m_links[k - 1]->transform().TransformPoint(m_joints[k]->connectedAnchor());
    gap = std::max(gap, static_cast<double>(glm::length(own - other)));
  }
  return gap;
}

double ChainScene::MaxLinkSpeed() const {
  double speed = 0.0;
  // A NaN speed loses the comparison inside max and vanishes here, so this result means little
  // unless AllFinite also holds.
  for (const Rigidbody* rb : m_links) speed = std::max(speed, static_cast<double>(glm::length(rb->velocity())));
  return speed;
}

bool ChainScene::AllFinite() const {
  for (const Rigidbody* rb : m_links) {
    const Transform& t = rb->transform();
    const Quaternion q = t.rotation();
    if (!IsFinite(t.position()) || !IsFinite(Vector3(q.x, q.y, q.z)) || !std::isfinite(q.w)) return false;
    if (!IsFinite(rb->velocity()) || !IsFinite(rb->angularVelocity())) return false;
  }
  return true;
}

std::uint64_t ChainScene::Hash() const {
  std::uint64_t h = 1469598103934665603ull;
  for (const Rigidbody* rb : m_links) {
    const Vector3 p = rb->transform().position();
    const Quaternion q = rb->transform().rotation();
    // Raw bytes are hashed, so even 0.0 and -0.0 differ; velocities are left out.
    Mix(h, &p, sizeof p);
    Mix(h, &q, sizeof q);
  }
  return h;
}

}  // namespace chain_scene
