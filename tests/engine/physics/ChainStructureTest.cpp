// Chains of ConfigurableJoints on the engine's articulated solver, as the
// game sees them: links are bodies like any other (triggers see them, they
// push dynamic bodies, forces and velocities work), solid surfaces do not
// stop them, and every change of joints, kinematic flags or activation
// rebuilds the structure before the next step. A free piece (no kinematic
// root) goes to Bullet's joints instead, and lands on what it falls onto.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class ChainStructureTest : public PhysicsTest {
 protected:
  struct Chain {
    std::vector<GameObject*> links;
    std::vector<Rigidbody*> bodies;
    std::vector<ConfigurableJoint*> joints;  // [0] empty
  };

  // n capsules stacked 0.5 apart from `base` (local to `parent` if given),
  // link k of mass 0.5^k, link 0 kinematic, each joined to the one below.
  Chain MakeChain(int n, const Vector3& base, Transform* parent = nullptr) {
    Chain c;
    for (int k = 0; k < n; ++k) {
      GameObject& go = Object("Link" + std::to_string(k), base + Vector3(0, 0.5f * static_cast<float>(k), 0), parent);
      Rigidbody& rb = Body(go, std::ldexp(1.0f, -k));
      rb.SetIsKinematic(k == 0);
      Capsule(go, 0.2f, 0.5f).SetCenter({0, 0.25f, 0});
      c.links.push_back(&go);
      c.bodies.push_back(&rb);
      if (k == 0) {
        c.joints.push_back(nullptr);
        continue;
      }
      auto& joint = go.AddComponent<ConfigurableJoint>();
      joint.SetXMotion(ConfigurableJointMotion::Locked);
      joint.SetYMotion(ConfigurableJointMotion::Locked);
      joint.SetZMotion(ConfigurableJointMotion::Locked);
      joint.SetConnectedBody(c.bodies[static_cast<std::size_t>(k) - 1]);
      joint.SetConnectedAnchor({0, 0.5f, 0});
      const JointDrive drive{10000, 1000, std::numeric_limits<float>::infinity()};
      joint.SetAngularXDrive(drive);
      joint.SetAngularYZDrive(drive);
      c.joints.push_back(&joint);
    }
    return c;
  }

  // Moves the base along +x at `speed` m/s, every FixedUpdate.
  void Drive(Transform& base, float speed) {
    auto steps = std::make_shared<int>(0);
    const Vector3 start = base.position();
    base.gameObject().AddComponent<FixedHook>([&base, steps, start, speed] {
      base.SetPosition(start + Vector3(speed * 0.02f * static_cast<float>(++*steps), 0, 0));
    });
  }

  static double Gap(const Chain& c) {
    double gap = 0.0;
    for (std::size_t k = 1; k < c.links.size(); ++k) {
      if (!c.links[k]->activeInHierarchy() || !c.joints[k]) continue;
      const Vector3 own = c.links[k]->transform().TransformPoint(c.joints[k]->anchor());
      const Vector3 other = c.links[k - 1]->transform().TransformPoint(c.joints[k]->connectedAnchor());
      gap = std::max(gap, static_cast<double>(glm::length(own - other)));
    }
    return gap;
  }
};

TEST_F(ChainStructureTest, AChainOnAKinematicRootIsSolvedByTheEngine) {
  Chain c = MakeChain(5, {0, 0, 0});
  for (GameObject* link : c.links) Recorder(*link);
  Step(50);
  EXPECT_TRUE(contacts.lines.empty()) << "links of one chain never meet each other";
  const PhysicsStats s = physics.stats();
  EXPECT_EQ(s.chains, 1);
  EXPECT_EQ(s.chainLinks, 4);
  EXPECT_EQ(s.bulletJoints, 0);
  EXPECT_FALSE(c.bodies[0]->isChainLink());
  for (int k = 1; k < 5; ++k) EXPECT_TRUE(c.bodies[static_cast<std::size_t>(k)]->isChainLink());
  EXPECT_NEAR(c.links[4]->transform().position().x, 0.0f, 1e-4);
  EXPECT_NEAR(c.links[4]->transform().position().y, 2.0f, 1e-4);
  EXPECT_LT(Gap(c), 1e-5);
}

// The chain runs at 5 m/s through a tall trigger (each link enters once)
// and into a small dynamic box beside link 2, which it knocks ahead.
TEST_F(ChainStructureTest, TriggersSeeTheLinksAndTheChainPushesADynamicBody) {
  Chain c = MakeChain(5, {0, 0, 0});
  Drive(c.links[0]->transform(), 5.0f);
  GameObject& gate = Object("Gate", {3, 0, 0});
  Box(gate, {0.2f, 10, 1}, true);
  Recorder(gate);
  GameObject& gong = Object("Gong", {6, 1.25f, 0});
  Rigidbody& gongBody = Body(gong, 1.0f, false);
  Box(gong, {0.3f, 0.3f, 0.3f});
  ContactRecorder& gongLog = Recorder(gong);
  Step(150);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(contacts.Count("Gate trigger Link" + std::to_string(k)), 1u) << k;
  EXPECT_EQ(contacts.Count("Gong collision Link2"), 1u);
  EXPECT_EQ(contacts.Count("Gong collision Link1") + contacts.Count("Gong collision Link3"), 0u);
  ASSERT_NE(gongLog.lastCollision.rigidbody, nullptr);
  EXPECT_EQ(gongLog.lastCollision.rigidbody, c.bodies[2]);
  EXPECT_NEAR(gongLog.lastCollision.relativeVelocity.x, 5.0f, 0.3f);
  EXPECT_GT(gongBody.velocity().x, 4.0f);
  EXPECT_GT(gong.transform().position().x, c.links[2]->transform().position().x);
}

// Contacts are one-way: a wall reports the links that meet it, and they go
// through it as if it were not there.
TEST_F(ChainStructureTest, SolidSurfacesDoNotStopTheChain) {
  Chain c = MakeChain(5, {0, 0, 0});
  Drive(c.links[0]->transform(), 5.0f);
  GameObject& wall = Object("Wall", {3, 0, 0});
  Box(wall, {0.5f, 10, 10});
  Recorder(wall);
  Step(100);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(contacts.Count("Wall collision Link" + std::to_string(k)), 1u) << k;
  EXPECT_EQ(contacts.Count("Wall collision Link0"), 0u) << "a kinematic body and a static one never pair";
  EXPECT_NEAR(c.links[4]->transform().position().x, 10.0f, 0.01f);
  EXPECT_NEAR(c.bodies[4]->velocity().x, 5.0f, 0.01f);
}

TEST_F(ChainStructureTest, StructureFollowsActivationJointsAndKinematicFlags) {
  Chain c = MakeChain(5, {0, 0, 0});
  Step();
  EXPECT_EQ(physics.stats().chainLinks, 4);
  c.links[4]->SetActive(false);  // the chain shrinks
  Step();
  EXPECT_EQ(physics.stats().chainLinks, 3);
  c.links[4]->SetActive(true);  // and grows again
  Step();
  EXPECT_EQ(physics.stats().chainLinks, 4);
  EXPECT_LT(Gap(c), 1e-5);

  // A new base: the old one is lost, link 1 loses its joint and turns kinematic.
  c.links[0]->SetActive(false);
  Destroy(*c.joints[1]);
  c.joints[1] = nullptr;
  c.bodies[1]->SetIsKinematic(true);
  Step(2);
  EXPECT_EQ(physics.stats().chains, 1);
  EXPECT_EQ(physics.stats().chainLinks, 3);
  EXPECT_FALSE(c.bodies[1]->isChainLink());
  EXPECT_NEAR(c.links[3]->transform().position().y, 1.5f, 1e-3) << "the chain stands on its new base";

  // A cut above link 2: links 3 and 4 come away as a free piece, which goes
  // to Bullet's joints and stands on the rest of the chain (solid for it).
  Destroy(*c.joints[3]);
  c.joints[3] = nullptr;
  Step(2);
  EXPECT_EQ(physics.stats().chains, 1);
  EXPECT_EQ(physics.stats().chainLinks, 1);
  EXPECT_EQ(physics.stats().bulletJoints, 1);
  EXPECT_FALSE(c.bodies[3]->isChainLink());
  Step(25);
  EXPECT_NEAR(c.links[3]->transform().position().y, 1.5f, 0.01f) << "the piece rests on link 2";
  EXPECT_NEAR(c.links[2]->transform().position().y, 1.0f, 1e-4) << "the rest stands";

  // Without the rest under it, falling freely: v gains g h a step, y follows semi-implicit Euler.
  c.links[1]->SetActive(false);
  c.links[2]->SetActive(false);
  Step();
  const double y0 = c.links[3]->transform().position().y;
  const double v0 = c.bodies[3]->velocity().y;
  Step(25);
  EXPECT_NEAR(c.bodies[3]->velocity().y, v0 - 9.81 * 0.5, 1e-3);
  EXPECT_NEAR(c.links[3]->transform().position().y, y0 + 25 * 0.02 * v0 - 9.81 * 0.02 * 0.02 * 325, 1e-3);
  EXPECT_LT(Gap(c), 1e-5);
}

// A cut-off piece of the game's chain: 5 links of 1 kg, capsules of radius
// 0.25 and height 1 on pivots 0.5 apart, soft drives (1000, 1000), no root
// of its own. Dropped from 2 m onto a static floor (tilted, or thrown
// tumbling), it lands, tips over and lies on it, never sinking more than a
// radius into it, and comes to rest (a lying capsule does not roll away).
TEST_F(ChainStructureTest, AFreePieceFallsOntoAStaticFloorAndLiesOnIt) {
  constexpr float kRadius = 0.25f;
  struct Drop {
    const char* name;
    float tiltDegrees;
    Vector3 velocity;
    Vector3 spin;
  };
  const Drop drops[] = {
      {"tilted", 30.0f, {0, 0, 0}, {0, 0, 0}},
      {"thrown tumbling", 0.0f, {0, 2, -6}, {4, 1, 0}},
  };
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.name);
    GameObject& floor = Object(std::string("Floor ") + drop.name, {0, -0.5f, 0});
    Box(floor, {40, 1, 40});
    Recorder(floor);
    const Quaternion tilt = Euler(0, 0, drop.tiltDegrees);
    std::vector<GameObject*> links;
    std::vector<Rigidbody*> bodies;
    for (int k = 0; k < 5; ++k) {
      GameObject& go = Object("Piece" + std::to_string(k), Vector3(0, 2, 0) + tilt * Vector3(0, 0.5f * k, 0));
      go.transform().SetRotation(tilt);
      Rigidbody& rb = Body(go);
      rb.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
      rb.SetVelocity(drop.velocity);
      rb.SetAngularVelocity(drop.spin);
      Capsule(go, kRadius, 1.0f);
      if (k > 0) {
        auto& joint = go.AddComponent<ConfigurableJoint>();
        joint.SetXMotion(ConfigurableJointMotion::Locked);
        joint.SetYMotion(ConfigurableJointMotion::Locked);
        joint.SetZMotion(ConfigurableJointMotion::Locked);
        joint.SetConnectedBody(bodies.back());
        joint.SetConnectedAnchor({0, 0.5f, 0});
        const JointDrive drive{1000, 1000, std::numeric_limits<float>::infinity()};
        joint.SetAngularXDrive(drive);
        joint.SetAngularYZDrive(drive);
      }
      links.push_back(&go);
      bodies.push_back(&rb);
    }
    Step();
    EXPECT_EQ(physics.stats().chains, 0);
    EXPECT_EQ(physics.stats().bulletJoints, 4);
    float lowest = 10.0f;
    for (int i = 0; i < 500; ++i) {  // 10 s
      Step();
      for (GameObject* link : links) lowest = std::min(lowest, link->transform().position().y);
    }
    EXPECT_GT(lowest, -kRadius) << "no link sinks more than its radius into the floor";
    for (int k = 0; k < 5; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      EXPECT_NEAR(links[i]->transform().position().y, kRadius, 0.05f) << "lying, link " << k;
      EXPECT_LT(glm::length(bodies[i]->velocity()), 0.01f) << "at rest, link " << k;
      EXPECT_GE(contacts.Count(floor.name() + " collision Piece" + std::to_string(k)), 1u) << k;
      if (k > 0) {
        const Vector3 below = links[i - 1]->transform().TransformPoint({0, 0.5f, 0});
        EXPECT_LT(glm::length(links[i]->transform().position() - below), 0.01f) << "joined, link " << k;
      }
    }
    DestroyImmediate(floor);
    for (GameObject* link : links) DestroyImmediate(*link);
  }
}

// Growing and shrinking inside a trigger: only the links that newly enter
// report, however the chain's structure is rebuilt around the others.
TEST_F(ChainStructureTest, RebuildsDoNotRepeatEnters) {
  GameObject& room = Object("Room", {0, 2, 0});
  Box(room, {4, 6, 4}, true);
  Recorder(room);
  Chain c = MakeChain(5, {0, 0, 0});
  c.links[4]->SetActive(false);
  Step(5);
  EXPECT_EQ(contacts.lines.size(), 4u);  // links 0 to 3
  c.links[4]->SetActive(true);
  Step(5);
  EXPECT_EQ(contacts.Count("Room trigger Link4"), 1u);
  EXPECT_EQ(contacts.lines.size(), 5u);
  c.bodies[2]->SetMass(0.1f);
  c.joints[3]->SetConnectedBody(nullptr);  // link 3 hangs from the world now
  c.joints[3]->SetConnectedBody(c.bodies[2]);
  Step(5);
  EXPECT_EQ(contacts.lines.size(), 5u);
  EXPECT_GE(physics.stats().structureBuilds, 3);
}

TEST_F(ChainStructureTest, KinematicLinkSplitsTheChain) {
  Chain c = MakeChain(5, {0, 0, 0});
  Step();
  c.bodies[2]->SetIsKinematic(true);
  Step();
  EXPECT_EQ(physics.stats().chains, 2);
  EXPECT_EQ(physics.stats().chainLinks, 3);  // link 1 on the base, links 3 and 4 on link 2
}

TEST_F(ChainStructureTest, ForcesAndVelocitiesOnLinksAct) {
  // A free pair without gravity (on Bullet's joints), both links given 1 m/s along x.
  GameObject& a = Object("A");
  Rigidbody& ra = Body(a, 1.0f, false);
  Sphere(a, 0.2f);
  GameObject& b = Object("B", {0, 0.5f, 0});
  Rigidbody& rb = Body(b, 1.0f, false);
  Sphere(b, 0.2f);
  auto& joint = b.AddComponent<ConfigurableJoint>();
  joint.SetXMotion(ConfigurableJointMotion::Locked);
  joint.SetYMotion(ConfigurableJointMotion::Locked);
  joint.SetZMotion(ConfigurableJointMotion::Locked);
  joint.SetConnectedBody(&ra);
  joint.SetConnectedAnchor({0, 0.5f, 0});
  ra.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  rb.SetVelocity({1, 0, 0});
  Step();
  EXPECT_FALSE(ra.isChainLink() || rb.isChainLink());
  EXPECT_EQ(physics.stats().bulletJoints, 1);
  EXPECT_NEAR(ra.velocity().x, 1.0f, 1e-5);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5);
  Step(49);
  EXPECT_NEAR(a.transform().position().x, 1.0f, 1e-4);
  EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-4);

  // A steady push at the top of a rooted chain bends it that way, through the solver.
  Chain c = MakeChain(5, {10, 0, 0});
  for (int i = 0; i < 50; ++i) {
    c.bodies[4]->AddForce({0, 0, 200});
    Step();
  }
  EXPECT_TRUE(c.bodies[4]->isChainLink());
  EXPECT_GT(c.links[4]->transform().position().z, 0.05f);
}

TEST_F(ChainStructureTest, ALinksVelocityMatchesItsMotion) {
  Chain c = MakeChain(5, {0, 0, 0});
  Drive(c.links[0]->transform(), 3.0f);
  for (int k = 1; k < 5; ++k) c.joints[static_cast<std::size_t>(k)]->SetTargetRotation(Euler(0, 0, 20));
  Step(10);
  for (int i = 0; i < 10; ++i) {
    const Vector3 before = c.bodies[4]->worldCenterOfMass();
    Step();
    const Vector3 moved = (c.bodies[4]->worldCenterOfMass() - before) / 0.02f;
    EXPECT_LT(glm::length(moved - c.bodies[4]->velocity()), 0.05f * glm::length(moved) + 0.01f) << i;
  }
}

// Moving every link and the base by the same offset is a teleport of the
// whole chain: it keeps its bend and gains no speed.
TEST_F(ChainStructureTest, TeleportingTheWholeChainKeepsItsShape) {
  Chain c = MakeChain(5, {0, 0, 0});
  for (int k = 1; k < 5; ++k) c.joints[static_cast<std::size_t>(k)]->SetTargetRotation(Euler(0, 0, 10));
  Step(100);
  const Vector3 tip = c.links[4]->transform().position();
  for (GameObject* link : c.links) link->transform().Translate({100, 0, 0});
  Step();
  EXPECT_NEAR(c.links[4]->transform().position().x, tip.x + 100.0f, 1e-3);
  EXPECT_NEAR(c.links[4]->transform().position().y, tip.y, 1e-3);
  for (Rigidbody* rb : c.bodies) EXPECT_LT(glm::length(rb->velocity()), 0.01f);
}

// The game's hierarchy: links under a container that its follower moves.
// The chain is carried along rigidly, every frame, upright and joined.
TEST_F(ChainStructureTest, AChainUnderAMovingParentIsCarriedAlongRigidly) {
  GameObject& container = Object("Container");
  Chain c = MakeChain(5, {0, 0, 0}, &container.transform());
  int steps = 0;
  container.AddComponent<FixedHook>([&] {
    const float t = 0.02f * static_cast<float>(++steps);
    container.transform().SetPositionAndRotation({10.0f * t, 0, 0}, Euler(0, 20.0f * t, 0));
  });
  for (int i = 0; i < 100; ++i) {
    Step();
    EXPECT_LT(Gap(c), 1e-4) << i;
  }
  const Vector3 top = container.transform().InverseTransformPoint(c.links[4]->transform().position());
  EXPECT_NEAR(top.x, 0.0f, 1e-3);
  EXPECT_NEAR(top.y, 2.0f, 1e-3);
  EXPECT_NEAR(top.z, 0.0f, 1e-3);
  EXPECT_EQ(physics.stats().chainLinks, 4);
  // Teleported with the carry, not dragged: the links have no speed of their own.
  for (int k = 1; k < 5; ++k) EXPECT_LT(glm::length(c.bodies[static_cast<std::size_t>(k)]->velocity()), 0.01f);
}

// Carried at 5 m/s into a small box beside link 2: the box leaves at the
// chain's speed, as if the chain had been driven from its root.
TEST_F(ChainStructureTest, ACarriedChainPushesWithItsCarriedSpeed) {
  GameObject& container = Object("Container");
  Chain c = MakeChain(5, {0, 0, 0}, &container.transform());
  Drive(container.transform(), 5.0f);
  GameObject& box = Object("Box", {3, 1.25f, 0});
  Rigidbody& rb = Body(box, 1.0f, false);
  Box(box, {0.3f, 0.3f, 0.3f});
  Recorder(box);
  Step(100);
  EXPECT_EQ(contacts.Count("Box collision Link2"), 1u);
  EXPECT_GT(rb.velocity().x, 4.0f);
  EXPECT_GT(box.transform().position().x, c.links[2]->transform().position().x);
  EXPECT_LT(glm::length(c.bodies[2]->velocity()), 0.1f) << "the component keeps the solver's own velocity";
}

}  // namespace
}  // namespace physics_test
