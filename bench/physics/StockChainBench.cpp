// The baseline: the same chain on Bullet's own joints and its stock
// sequential-impulse solver (10 iterations), written directly on Bullet:
// capsules 0.5 apart, link 0 kinematic at 10 m/s, link k of mass 0.5^k,
// one btGeneric6DofSpring2Constraint per link (frames at -0.25 and +0.25
// along the links, translation locked, rotation free) with servo motors on
// the three angular axes: ERP h k / (h k + d) for spring 10000 and damper
// 1000, a high target velocity and the motor force given as an impulse.
// Targets are rewritten before every step. Bullet here is the engine's
// double-precision build. (This set-up gives wrong bends past about 10
// links; it stands here for its cost.)
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace {

constexpr double kH = 0.02;
constexpr double kSpring = 10000.0;
constexpr double kDamper = 1000.0;

struct StockChain {
  explicit StockChain(int links) : shape(0.2, 0.1) {
    world.setGravity(btVector3(0, -9.81, 0));
    world.getSolverInfo().m_numIterations = 10;
    double mass = 1.0;
    for (int k = 0; k < links; ++k, mass *= 0.5) {
      const double m = k == 0 ? 0.0 : mass;
      btVector3 inertia(0, 0, 0);
      if (m > 0) shape.calculateLocalInertia(m, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, &shape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(0, 0.25 + 0.5 * k, 0));
      auto& body = bodies.emplace_back(std::make_unique<btRigidBody>(info));
      if (k == 0) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      world.addRigidBody(body.get());
      body->forceActivationState(DISABLE_DEACTIVATION);
      if (k == 0) continue;
      btTransform top(btQuaternion::getIdentity(), btVector3(0, 0.25, 0));
      btTransform bottom(btQuaternion::getIdentity(), btVector3(0, -0.25, 0));
      auto& joint = joints.emplace_back(std::make_unique<btGeneric6DofSpring2Constraint>(
          *bodies[static_cast<std::size_t>(k) - 1], *body, top, bottom, RO_XYZ));
      for (int axis = 0; axis < 3; ++axis) joint->setLimit(axis, 0, 0);
      for (int axis = 3; axis < 6; ++axis) {
        joint->setLimit(axis, 1, -1);
        joint->enableMotor(axis, true);
        joint->setServo(axis, true);
        joint->setTargetVelocity(axis, 1000.0);
        joint->setMaxMotorForce(axis, 1e6 * kH);
        joint->setParam(BT_CONSTRAINT_ERP, kH * kSpring / (kH * kSpring + kDamper), axis);
      }
      world.addConstraint(joint.get(), true);
    }
  }
  ~StockChain() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void Step(double t, float roll, float pitch) {
    btVector3 angles;
    const engine::Quaternion target = glm::inverse(engine::Euler(pitch, 0.0f, roll));
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(
        btMatrix3x3(btQuaternion(target.x, target.y, target.z, target.w)), angles);
    for (auto& j : joints) {
      for (int axis = 0; axis < 3; ++axis) j->setServoTarget(axis + 3, angles[axis]);
    }
    // The kinematic base: world and interpolation poses for the step.
    btRigidBody& base = *bodies.front();
    btTransform pose = base.getWorldTransform();
    base.setInterpolationWorldTransform(pose);
    pose.setOrigin(btVector3(0, 0.25, 10.0 * t));
    base.setWorldTransform(pose);
    world.stepSimulation(kH, 0, kH);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btCapsuleShape shape;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
};

void BM_StockIterativeChainStep(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  StockChain chain(links);
  double t = 0.0;
  for (auto _ : state) {
    t += kH;
    const auto roll = static_cast<float>(150.0 * std::sin(0.9 * t) / links);
    const auto pitch = static_cast<float>(150.0 * std::cos(0.6 * t) / links);
    chain.Step(t, roll, pitch);
  }
  state.counters["per_link"] = benchmark::Counter(static_cast<double>(state.iterations()) * links,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StockIterativeChainStep)->Arg(5)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
