// Link physics: bodies, joints and drives set up from the tuning curves by
// a link's place in the chain, the targets the steering input gives each
// link, the per-step ease of each joint toward its target, and the chain
// standing and bending on the engine's solver.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/chain/ChainFixture.h"

namespace chain_test {
namespace {

using LinkPhysicsTest = ChainTest;

float AngleDegrees(const Quaternion& a, const Quaternion& b) {
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))) * kRad2Deg;
}

// Size 5 with 8 link objects: links 0-4 active, link 0 kinematic without a
// joint, link k of mass 0.5^k joined to link k-1 with the curves' drives.
TEST_F(LinkPhysicsTest, BodiesAndJointsFollowEachLinksPlace) {
  UseShapedCurves();
  LinkContainer& c = MakePlayer(5, 8);
  ExpectInvariants(c);
  const Link& base = *c.links[0];
  EXPECT_TRUE(base.rb->isKinematic());
  EXPECT_EQ(base.rb->collisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
  EXPECT_EQ(base.configurable.Get(), nullptr);
  EXPECT_EQ(base.gameObject().GetComponent<ConfigurableJoint>(), nullptr) << "gone at the end of the first frame";
  for (std::size_t k = 0; k < c.links.size(); ++k) {
    SCOPED_TRACE("link " + std::to_string(k));
    const Link& link = *c.links[k];
    const float t = static_cast<float>(k) / 25.0f;
    EXPECT_FLOAT_EQ(link.rb->mass(), std::ldexp(1.0f, -static_cast<int>(k)));
    EXPECT_FLOAT_EQ(link.rb->drag(), ease->dragCurve.Evaluate(t));
    if (k == 0) continue;
    EXPECT_FALSE(link.rb->isKinematic());
    const ConfigurableJoint& joint = *link.configurable;
    EXPECT_EQ(joint.connectedBody(), c.links[k - 1]->rb.Get());
    EXPECT_FLOAT_EQ(joint.angularXDrive().positionSpring, ease->springPositionCurve.Evaluate(t) * 10000.0f);
    EXPECT_FLOAT_EQ(joint.angularXDrive().positionDamper, ease->dampingCurve.Evaluate(t) * 1000.0f);
    EXPECT_EQ(joint.angularYZDrive(), joint.angularXDrive());
    if (k < 5) {
      EXPECT_NEAR(glm::length(joint.connectedAnchor() - Vector3(0, 0.5f, 0)), 0.0f, 1e-5f);
    }
  }
  // The base has no joint to drive.
  c.links[0]->AdjustJoint(1.0f, 1.0f);
  EXPECT_EQ(c.links[0]->configurable.Get(), nullptr);
}

TEST_F(LinkPhysicsTest, ATemplateDragOfZeroSwitchesTheDragCurveOff) {
  LinkContainer& c = MakePlayer(5, 8, Vector3(0.0f), Quaternion(1, 0, 0, 0), 0.0f);
  for (const auto& link : c.links) EXPECT_EQ(link->rb->drag(), 0.0f);
}

// A piece has no player: its links keep mass 1 and their kinematic flags,
// are joined one to the next, and its first link loses its joint.
TEST_F(LinkPhysicsTest, APieceKeepsItsMassesAndFlags) {
  for (const bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic template" : "dynamic template");
    ChainTemplateSettings settings;
    settings.links = 6;
    settings.kinematic = kinematic;
    LinkContainer& piece = *Instantiate(ChainTemplate(settings));
    piece.size = 4;
    piece.AdjustLinks(true, true);
    for (std::size_t k = 0; k < piece.links.size(); ++k) {
      const Link& link = *piece.links[k];
      EXPECT_EQ(link.gameObject().activeSelf(), k < 4) << k;
      EXPECT_EQ(link.rb->mass(), 1.0f) << k;
      EXPECT_EQ(link.rb->isKinematic(), kinematic) << k;
      if (k == 0) {
        EXPECT_EQ(link.configurable.Get(), nullptr);
      } else {
        EXPECT_EQ(link.configurable->connectedBody(), piece.links[k - 1]->rb.Get()) << k;
      }
    }
    DestroyImmediate(piece.gameObject());
  }
}

struct Bend {
  const char* name;
  Vector2 input;
  int size;
  bool dependOnSize;
  bool linearTwist;  // twist curve w(t) = t, else 1
  float pitchPerLink, rollPerLink;  // at w = 1
};

// Each link's stored target: roll = 150 x / size w, pitch = 150 y / size w,
// with w read at i / size or i / 25. Spares get theirs too.
TEST_F(LinkPhysicsTest, TheSteeringInputBecomesATargetPerLink) {
  const Bend cases[] = {
      {"right, 10 links", {1, 0}, 10, false, false, 0.0f, 15.0f},
      {"right, 20 links", {1, 0}, 20, false, false, 0.0f, 7.5f},
      {"back, 10 links", {0, -1}, 10, false, false, -15.0f, 0.0f},
      {"diagonal, twist by i / 25", {0.5f, 0.5f}, 10, false, true, 7.5f, 7.5f},
      {"right, twist by i / size", {1, 0}, 10, true, true, 0.0f, 15.0f},
  };
  for (const Bend& b : cases) {
    SCOPED_TRACE(b.name);
    logic->dependOnSize = b.dependOnSize;
    logic->twistCurve = b.linearTwist ? Curve::Linear(0, 0, 1, 1) : Curve::Constant(1);
    LinkContainer& c = MakePlayer(b.size, 30);
    c.SetSpringPosition(b.input);
    NextPhysicsStep();
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      const float t = static_cast<float>(i) / (b.dependOnSize ? static_cast<float>(b.size) : 25.0f);
      const float w = b.linearTwist ? std::min(t, 1.0f) : 1.0f;
      const Quaternion expected = Euler(b.pitchPerLink * w, 0, b.rollPerLink * w);
      if (i == 0) continue;  // the base has no joint: its target is never written
      EXPECT_LT(AngleDegrees(c.links[i]->targetRotation, expected), 1e-3f) << "link " << i;
    }
    if (b.dependOnSize) {
      // Link 10, a spare, is read at t = 1 and link 5 at t = 0.5.
      EXPECT_LT(AngleDegrees(c.links[10]->targetRotation, Euler(0, 0, 15)), 1e-3f);
      EXPECT_LT(AngleDegrees(c.links[5]->targetRotation, Euler(0, 0, 7.5f)), 1e-3f);
    }
    DestroyPlayer();
  }
}

// Until the container writes a target, a link leaves its joint's target as
// it is; then each step eases it by rotationTime at order / 40. A piece's
// links are never eased.
TEST_F(LinkPhysicsTest, EachStepEasesTheJointTowardItsTarget) {
  ease->rotationTime = Curve::Linear(0, 0.5f, 1, 0.1f);
  LinkContainer& c = MakePlayer(10, 30);
  c.SetEnabled(false);  // the container writes no targets
  Link& link = *c.links[8];
  const Quaternion start = Euler(0, 0, 4);
  link.configurable->SetTargetRotation(start);
  link.targetWritten = false;
  link.FixedUpdate();
  EXPECT_EQ(link.configurable->targetRotation(), start);
  link.SetConfigurableTargetRotation({0, 0, 20});
  link.FixedUpdate();
  const float factor = ease->rotationTime.Evaluate(8.0f / 40.0f);
  EXPECT_LT(AngleDegrees(link.configurable->targetRotation(), Slerp(start, Euler(0, 0, 20), factor)), 1e-3f);
  EXPECT_NEAR(AngleDegrees(link.configurable->targetRotation(), start), 16.0f * factor, 1e-2f);

  ChainTemplateSettings settings;
  settings.links = 4;
  LinkContainer& piece = *Instantiate(ChainTemplate(settings));
  piece.size = 3;
  piece.AdjustLinks(true, true);
  Link& loose = *piece.links[2];
  loose.configurable->SetTargetRotation(start);
  loose.SetConfigurableTargetRotation({0, 0, 20});
  loose.FixedUpdate();
  EXPECT_EQ(loose.configurable->targetRotation(), start);
}

TEST_F(LinkPhysicsTest, ASkinnedChainHidesTheMeshesOfItsLinks) {
  logic->isSkinned = true;
  LinkContainer& c = MakePlayer(5, 8);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.links[static_cast<std::size_t>(i)]->meshRenderer->enabled()) << i;
  c.AddPart(1);
  EXPECT_FALSE(c.links[5]->meshRenderer->enabled());
}

// With shaped curves, 2 s at rest leave the chain upright on its base; full
// input to the right bends it toward +x; let go, it is upright again.
TEST_F(LinkPhysicsTest, TheChainStandsUprightAtRestAndBendsWithTheInput) {
  UseShapedCurves();
  LinkContainer& c = MakePlayer(12, 30);
  auto expectUpright = [&](const char* when) {
    SCOPED_TRACE(when);
    const Vector3 base = c.links[0]->transform().position();
    for (int i = 0; i < c.size; ++i) {
      const Transform& t = c.links[static_cast<std::size_t>(i)]->transform();
      EXPECT_NEAR(t.position().x - base.x, 0.0f, 0.01f) << i;
      EXPECT_NEAR(t.position().z - base.z, 0.0f, 0.01f) << i;
      EXPECT_NEAR(t.position().y - base.y, 0.5f * static_cast<float>(i), 0.01f) << i;
      EXPECT_GT(t.up().y, 0.999f) << i;
    }
  };
  Seconds(2.0);
  expectUpright("at rest");
  c.SetSpringPosition(1.0f, 0.0f);
  Seconds(2.0);
  const Transform& top = c.links[11]->transform();
  EXPECT_GT(top.position().x, 2.0f) << "bent to the right";
  EXPECT_LT(top.up().y, 0.5f);
  EXPECT_NEAR(top.position().z, 0.0f, 0.05f);
  c.SetSpringPosition(0.0f, 0.0f);
  Seconds(2.0);
  expectUpright("let go");
}

}  // namespace
}  // namespace chain_test
