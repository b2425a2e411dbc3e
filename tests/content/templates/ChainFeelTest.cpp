// The feel of the chain's tuning (docs/tuning.md, "Chain"): a chain of the
// template's bodies, joints and drives on the engine's solver, carried along a
// straight road at 10 m/s, its joints driven each physics step by the
// chain's documented law with the content's curves:
//   target_i = Euler(150 y w / size, 0, 150 x w / size), w = twistCurve(i / size),
//   joint target <- Slerp(joint target, target_i, rotationTime(i / 40)),
//   spring = springPositionCurve(i / 25) x 10000, damper = dampingCurve(i / 25) x 1000,
//   drag = dragCurve(i / 25), mass = 0.5^i, link 0 kinematic.
// What a player sees is the lean of the chain's top, sideways from the base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/templates/ChainTuning.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathFollower.h"
#include "tests/support/HeadlessGame.h"

namespace content::test {
namespace {

using namespace engine;
using T = ChainTuning;

class SteeringLaw : public Component {
 public:
  std::vector<Rigidbody*> links;
  std::vector<ConfigurableJoint*> joints;  // [0] is empty: the base has none
  Vector2 input{0.0f, 0.0f};

  void FixedUpdate() override {
    const float size = static_cast<float>(links.size());
    for (std::size_t i = 1; i < links.size(); ++i) {
      const float order = static_cast<float>(i);
      const float w = m_twist.Evaluate(T::kDependOnSize ? order / size : order / 25.0f);
      const Quaternion goal = Euler(150.0f * input.y / size * w, 0.0f, 150.0f * input.x / size * w);
      const float ease = std::clamp(m_rotationTime.Evaluate(order / 40.0f), 0.0f, 1.0f);
      joints[i]->SetTargetRotation(Slerp(joints[i]->targetRotation(), goal, ease));
    }
  }

 private:
  Curve m_twist = T::TwistCurve();
  Curve m_rotationTime = T::RotationTime();
};

class ChainFeelTest : public ::testing::TestWithParam<int> {
 protected:
  ChainFeelTest() { Build(GetParam()); }

  void Build(int size) {
    GameObject& root = GameObject::Create("Runner");
    PathFollower& follower = root.AddComponent<PathFollower>();
    follower.SetSplines({std::make_shared<RoadSpline>(std::vector<Vector3>{{0, 0, 0}, {0, 0, 5000}, {0, 0, 10000}})});
    follower.SetSpeed(10.0f);
    GameObject& chain = GameObject::Create("Chain");
    chain.transform().SetParent(&root.transform(), false);
    law = &chain.AddComponent<SteeringLaw>();
    const Curve spring = T::SpringPositionCurve(), damper = T::DampingCurve(), drag = T::DragCurve();
    float mass = 1.0f;
    for (int i = 0; i < size; ++i, mass *= 0.5f) {
      const float at = static_cast<float>(i) / 25.0f;
      GameObject& go = GameObject::Create("Link_" + std::to_string(i));
      go.transform().SetParent(&chain.transform(), false);
      go.transform().SetLocalPosition({0.0f, T::kBaseHeight + T::kLinkSpacing * static_cast<float>(i), 0.0f});
      CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
      capsule.SetRadius(T::kCapsuleRadius);
      capsule.SetHeight(T::kCapsuleHeight);
      capsule.SetCenter({0.0f, T::kCapsuleCenter, 0.0f});
      Rigidbody& rb = go.AddComponent<Rigidbody>();
      rb.SetMass(mass);
      rb.SetIsKinematic(i == 0);
      rb.SetDrag(drag.Evaluate(at));
      rb.SetAngularDrag(T::kAngularDrag);
      rb.SetMaxAngularVelocity(T::kMaxAngularVelocity);
      law->links.push_back(&rb);
      if (i == 0) {
        law->joints.push_back(nullptr);
        continue;
      }
      ConfigurableJoint& joint = go.AddComponent<ConfigurableJoint>();
      joint.SetXMotion(ConfigurableJointMotion::Locked);
      joint.SetYMotion(ConfigurableJointMotion::Locked);
      joint.SetZMotion(ConfigurableJointMotion::Locked);
      joint.SetConnectedBody(law->links[static_cast<std::size_t>(i) - 1]);
      joint.SetConnectedAnchor({0.0f, T::kLinkSpacing, 0.0f});
      const JointDrive drive{spring.Evaluate(at) * 10000.0f, damper.Evaluate(at) * 1000.0f, T::kDriveMaximumForce};
      joint.SetAngularXDrive(drive);
      joint.SetAngularYZDrive(drive);
      law->joints.push_back(&joint);
    }
  }

  // Metres the top of the chain stands to the right of its base, every frame for `seconds`.
  std::vector<float> Lean(Vector2 input, float seconds) {
    law->input = input;
    std::vector<float> lean;
    const Transform& base = law->links.front()->transform();
    for (int f = 0; f < static_cast<int>(seconds * 120.0f); ++f) {
      engine.Frame();
      const Vector3 top = law->links.back()->transform().TransformPoint({0.0f, T::kLinkSpacing, 0.0f});
      lean.push_back(base.InverseTransformPoint(top).x);
    }
    return lean;
  }

  float FastestSpin() const {
    float spin = 0.0f;
    for (const Rigidbody* rb : law->links) spin = std::max(spin, glm::length(rb->angularVelocity()));
    return spin;
  }

  static float Seconds(std::size_t frames) { return static_cast<float>(frames + 1) / 120.0f; }
  // The first frame from which the lean stays within `fraction` of `target` (of `scale`).
  static float SettledAfter(const std::vector<float>& lean, float target, float scale, float fraction) {
    std::size_t last = 0;
    for (std::size_t f = 0; f < lean.size(); ++f) {
      if (std::abs(lean[f] - target) > fraction * scale) last = f + 1;
    }
    return Seconds(last);
  }

  // The headless game at its 120 frames per second; its log outlives the engine.
  test_support::HeadlessGame game;
  LogCapture& log = game.log();
  PhysicsWorld& physics = *game.assembly().physics();
  Engine& engine = game.engine();
  SteeringLaw* law = nullptr;
};

// Full right from upright, then let go: it leans within a fraction of a
// second, swings a little past and settles, and stands still again.
TEST_P(ChainFeelTest, LeansIntoAStepOfInputOvershootsALittleAndSettles) {
  Lean({0.0f, 0.0f}, 0.5f);
  const std::vector<float> lean = Lean({1.0f, 0.0f}, 2.0f);
  const float held = lean.back();
  ASSERT_GT(held, 1.0f) << "a full push leans the top well to the right";
  const auto rise = std::find_if(lean.begin(), lean.end(), [&](float x) { return x >= 0.632f * held; });
  EXPECT_LE(Seconds(static_cast<std::size_t>(rise - lean.begin())), 0.3f) << "63 % of the lean";
  const float overshoot = *std::max_element(lean.begin(), lean.end()) / held - 1.0f;
  EXPECT_GT(overshoot, 0.01f);
  EXPECT_LT(overshoot, 0.10f);
  EXPECT_LE(SettledAfter(lean, held, held, 0.02f), 0.8f) << "within 2 % of the lean";

  const std::vector<float> back = Lean({0.0f, 0.0f}, 2.0f);
  const float swing = -*std::min_element(back.begin(), back.end()) / held;
  EXPECT_GT(swing, 0.02f) << "it swings back past upright";
  EXPECT_LT(swing, 0.20f);
  EXPECT_LE(SettledAfter(back, 0.0f, held, 0.02f), 1.0f);
  EXPECT_LT(FastestSpin(), 1e-3f) << "at rest it does not jitter";
}

// A thumb that jumps about for ten seconds: the chain stays whole and calm.
TEST_P(ChainFeelTest, StaysBoundedUnderInputThatJumpsAbout) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  float fastest = 0.0f;
  for (int k = 0; k < 100; ++k) {
    Lean({axis(random), axis(random)}, 0.1f);
    fastest = std::max(fastest, FastestSpin());
    for (const Rigidbody* rb : law->links) ASSERT_TRUE(std::isfinite(rb->transform().position().x));
  }
  EXPECT_LE(fastest, T::kMaxAngularVelocity * 1.01f);
  Lean({0.0f, 0.0f}, 2.0f);
  EXPECT_LT(FastestSpin(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChainFeelTest, ::testing::Values(5, 8, 16, 25),
                         [](const auto& sizes) { return "Links" + std::to_string(sizes.param); });

}  // namespace
}  // namespace content::test
