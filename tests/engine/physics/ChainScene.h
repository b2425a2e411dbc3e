#pragma once
// The chain of the game, built only from engine components, for tests and
// benchmarks: N capsules 0.5 apart; link 0 kinematic and carried along a
// road by a PathFollower; link k (k >= 1) of mass 0.5^k joined to link k-1
// by a ConfigurableJoint (translation locked, rotation free, both drives
// with the given spring and damper); every physics step a ChainBender sets
// each joint's target to the bend (pitch, 0, roll), roll = 150 x / N and
// pitch = 150 y / N degrees, for the steering input (x, y).
//
// Links other than the base sit at the scene's root, not under the base, so
// the base drags them through their joints (a soft chain lags in a turn).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/spline/RoadSpline.h"

namespace engine {
class ConfigurableJoint;
class PathFollower;
class Rigidbody;
class Transform;
}  // namespace engine

namespace chain_scene {

using engine::Vector2;
using engine::Vector3;
using RoadList = std::vector<std::shared_ptr<const engine::RoadSpline>>;

// A straight road along +z from the origin.
RoadList StraightRoad(float length);
// Straight along +z for `before`, a turn of `degrees` (positive: to the
// left) on a circle of `radius`, then straight for `after`.
RoadList TurnRoad(float before, float radius, float degrees, float after);
// Knots every 10 m, the heading wandering by up to 25 degrees a knot (a
// seeded random walk), `length` metres long.
RoadList WindingRoad(std::uint32_t seed, float length);

struct ChainSceneSettings {
  int links = 10;
  float spring = 10000.0f;
  float damper = 1000.0f;
  float speed = 10.0f;   // road units per second
  RoadList road;         // empty: a straight road of 10 km
};

// Writes every joint's target from the input, each FixedUpdate.
class ChainBender : public engine::Component {
 public:
  std::vector<engine::ConfigurableJoint*> joints;
  Vector2 input{0.0f};
  int size = 1;
  void FixedUpdate() override;
};

class ChainScene {
 public:
  explicit ChainScene(const ChainSceneSettings& settings);

  void SetInput(Vector2 input);
  int size() const { return static_cast<int>(m_links.size()); }
  engine::Transform& base() const;
  engine::Rigidbody& link(int i) const { return *m_links[static_cast<std::size_t>(i)]; }
  engine::ConfigurableJoint& joint(int i) const { return *m_joints[static_cast<std::size_t>(i)]; }
  engine::PathFollower& follower() const { return *m_follower; }

  // Angle between the base's up and the top link's up: the chain's total bend.
  double BendDegrees() const;
  // Angle between the base's up and the line from the base to the chain's top.
  double TipOffVerticalDegrees() const;
  // The chain's top (the top end of the last link) in the base's frame.
  Vector3 TipInBaseFrame() const;
  // Largest distance between a joint's two anchors in world space.
  double MaxJointGap() const;
  // Fastest link (m/s) and whether every pose and velocity is finite.
  double MaxLinkSpeed() const;
  bool AllFinite() const;
  // FNV-1a over the bits of every link's world position and rotation.
  std::uint64_t Hash() const;

 private:
  std::vector<engine::Rigidbody*> m_links;
  std::vector<engine::ConfigurableJoint*> m_joints;  // [0] is empty
  engine::PathFollower* m_follower = nullptr;
  ChainBender* m_bender = nullptr;
};

}  // namespace chain_scene
