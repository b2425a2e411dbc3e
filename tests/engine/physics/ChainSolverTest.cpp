// The chain solver on its own: the game's chain (capsules 0.5 apart, link k of
// mass 0.5^k, spring 10000, damper 1000, link 0 carried along a road) and a few
// small set-ups whose answers are worked out by hand.
#include "engine/physics/ChainSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kH = 0.02;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ChainConfig {
  int size = 10;
  double spring = 10000;
  double damper = 1000;
  double maxForce = kInf;
  bool heavy = false;  // every link 1 kg instead of 0.5^k
};

// The game's chain: link 0 at the origin, links stacked 0.5 apart along +y.
ChainSolver MakeChain(const ChainConfig& config) {
  ChainSolver chain;
  double mass = 1.0;
  for (int k = 0; k < config.size; ++k) {
    ChainLinkSettings body;
    body.mass = config.heavy ? 1.0 : mass;
    body.inertia = CapsuleInertia(body.mass, 0.2, 0.5);
    ChainJointSettings joint;
    joint.spring = config.spring;
    joint.damper = config.damper;
    joint.maxForce = config.maxForce;
    EXPECT_EQ(chain.AddLink(body, joint), k);
    mass *= 0.5;
  }
  chain.SetCount(config.size);
  return chain;
}

// Every joint's target for the steering input (x, y), as the game computes it.
void SetInput(ChainSolver& chain, double x, double y) {
  const double n = chain.Count();
  const Quaterniond target = ToDouble(Euler(static_cast<float>(150.0 * y / n), 0.0f, static_cast<float>(150.0 * x / n)));
  for (int i = 1; i < chain.Count(); ++i) chain.SetTargetRotation(i, target);
}

Vector3d UpOf(const Quaterniond& q) { return q * Vector3d(0, 1, 0); }

double AngleDeg(const Vector3d& a, const Vector3d& b) {
  const double c = glm::dot(a, b) / std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  return std::acos(std::clamp(c, -1.0, 1.0)) * kRadToDeg;
}

// Angle of the tip link's up from the root's up: the chain's total bend.
double BendDeg(const ChainSolver& chain) {
  return AngleDeg(UpOf(chain.State(chain.Count() - 1).rotation), UpOf(chain.State(0).rotation));
}

// Angle between the root's up and the line from the root to the tip.
double TipOffVerticalDeg(const ChainSolver& chain) {
  if (chain.Count() < 2) return 0.0;
  return AngleDeg(chain.State(chain.Count() - 1).position - chain.State(0).position, UpOf(chain.State(0).rotation));
}

// The tip's offset from the root in the root's frame.
Vector3d TipInRootFrame(const ChainSolver& chain) {
  const ChainLinkState& root = chain.State(0);
  return glm::conjugate(root.rotation) * (chain.State(chain.Count() - 1).position - root.position);
}

// A road for the base: constant speed, a heading that turns at a given rate.
struct Road {
  Vector3d position{0.0};
  double heading = 0.0;  // radians about +y; 0 = along +z, positive turns toward +x
  double speed = 0.0;
  double turnRate = 0.0;

  Quaterniond Rotation() const { return glm::angleAxis(heading, Vector3d(0, 1, 0)); }
  Vector3d Forward() const { return Vector3d(std::sin(heading), 0, std::cos(heading)); }
  void Advance(double h) {
    heading += turnRate * h;
    position += speed * h * Forward();
  }
  // Puts the chain's root here moving at the road's speed, so it starts without a jolt.
  void Place(ChainSolver& chain) const {
    chain.TeleportRoot(position, Rotation());
    chain.SetRootVelocity(speed * Forward(), Vector3d(0, turnRate, 0));
  }
  void Drive(ChainSolver& chain, double h) {
    Advance(h);
    ASSERT_TRUE(chain.SetRootPose(position, Rotation()));
  }
};

void Simulate(ChainSolver& chain, Road& road, double seconds, const std::function<void()>& eachStep = {}) {
  const int steps = static_cast<int>(std::lround(seconds / kH));
  for (int s = 0; s < steps; ++s) {
    road.Drive(chain, kH);
    ASSERT_TRUE(chain.Step(kH));
    if (eachStep) eachStep();
  }
}

double MaxJointGap(const ChainSolver& chain) {
  double gap = 0.0;
  for (int i = 1; i < chain.Count(); ++i) {
    gap = std::max(gap, glm::length(chain.AnchorWorld(i) - chain.ConnectedAnchorWorld(i)));
  }
  return gap;
}

bool StateIsFinite(const ChainSolver& chain) {
  for (int i = 0; i < chain.Count(); ++i) {
    const ChainLinkState& s = chain.State(i);
    if (!IsFinite(s.position) || !IsFinite(s.rotation) || !IsFinite(s.velocity) || !IsFinite(s.angularVelocity)) {
      return false;
    }
  }
  return true;
}

std::uint64_t HashChain(const ChainSolver& chain, std::uint64_t hash = 14695981039346656037ull) {
  auto mix = [&hash](double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  };
  for (int i = 0; i < chain.Count(); ++i) {
    const ChainLinkState& s = chain.State(i);
    for (int k = 0; k < 3; ++k) {
      mix(s.position[k]);
      mix(s.velocity[k]);
      mix(s.angularVelocity[k]);
    }
    for (int k = 0; k < 4; ++k) mix(s.rotation[k]);
  }
  return hash;
}

// ---- The game's chain, for each size -----------------------------------------

class ChainSizes : public ::testing::TestWithParam<int> {
 protected:
  int N() const { return GetParam(); }
  double TargetBend() const { return 150.0 * (N() - 1) / N(); }
  ChainSolver Chain() const { return MakeChain({.size = N()}); }
};

TEST_P(ChainSizes, StaysUprightAtRest) {
  ChainSolver chain = Chain();
  Road road;
  road.Place(chain);
  SetInput(chain, 0, 0);
  Simulate(chain, road, 2.0);
  const double off = TipOffVerticalDeg(chain);
  std::printf("[ table ] N=%2d upright at rest: tip %.2e deg off vertical\n", N(), off);
  EXPECT_LT(off, 2.0);
}

TEST_P(ChainSizes, StaysUprightWhileTheBaseMovesAndTurns) {
  ChainSolver chain = Chain();
  Road road{.speed = 10.0};
  road.Place(chain);
  SetInput(chain, 0, 0);
  double worst = 0.0;
  Simulate(chain, road, 1.0);
  road.turnRate = 0.5;  // a 20 m radius arc at 10 m/s
  Simulate(chain, road, 1.0);
  Simulate(chain, road, 2.0, [&] { worst = std::max(worst, TipOffVerticalDeg(chain)); });
  road.turnRate = -0.5;
  Simulate(chain, road, 2.0, [&] { worst = std::max(worst, TipOffVerticalDeg(chain)); });
  std::printf("[ table ] N=%2d upright at 10 m/s in 20 m arcs: tip at most %.3f deg off vertical\n", N(), worst);
  EXPECT_LT(worst, 2.0);
}

TEST_P(ChainSizes, FullRightInputBendsTowardPlusX) {
  ChainSolver chain = Chain();
  Road road;
  road.Place(chain);
  SetInput(chain, 1, 0);
  Simulate(chain, road, 2.0);
  const double bend = BendDeg(chain);
  std::printf("[ table ] N=%2d input (1,0): bend %.2f deg, target %.2f\n", N(), bend, TargetBend());
  if (N() == 1) {
    EXPECT_LT(bend, 1e-9);
    return;
  }
  EXPECT_NEAR(bend, TargetBend(), 0.15 * TargetBend());
  EXPECT_GT(TipInRootFrame(chain).x, 0.0);
  EXPECT_GT(UpOf(chain.State(N() - 1).rotation).x, 0.0);
  EXPECT_NEAR(TipInRootFrame(chain).z, 0.0, 1e-9);
}

TEST_P(ChainSizes, NegativePitchLeansTowardPlusZ) {
  ChainSolver chain = Chain();
  Road road;
  road.Place(chain);
  SetInput(chain, 0, -1);
  Simulate(chain, road, 2.0);
  const double bend = BendDeg(chain);
  std::printf("[ table ] N=%2d input (0,-1): bend %.2f deg toward z, tip z %.3f\n", N(), bend, TipInRootFrame(chain).z);
  if (N() == 1) return;
  EXPECT_NEAR(bend, TargetBend(), 0.15 * TargetBend());
  EXPECT_GT(TipInRootFrame(chain).z, 0.0);
  EXPECT_NEAR(TipInRootFrame(chain).x, 0.0, 1e-9);
}

TEST_P(ChainSizes, StepChangeReaches63PercentWithin300ms) {
  ChainSolver chain = Chain();
  Road road;
  road.Place(chain);
  SetInput(chain, 0, 0);
  Simulate(chain, road, 1.0);
  SetInput(chain, 1, 0);
  std::vector<double> bends;
  Simulate(chain, road, 3.0, [&] { bends.push_back(BendDeg(chain)); });
  const double final = bends.back();
  if (N() == 1) {
    EXPECT_NEAR(final, 0.0, 1e-9) << "a single link has no joint to bend";
    return;
  }
  int reached = -1;
  for (std::size_t s = 0; s < bends.size(); ++s) {
    if (bends[s] >= 0.63 * final) {
      reached = static_cast<int>(s) + 1;
      break;
    }
  }
  const double overshoot = *std::max_element(bends.begin(), bends.end()) / final - 1.0;
  std::printf("[ table ] N=%2d step to (1,0): 63%% of %.2f deg after %.2f s, overshoot %.1f%%\n", N(), final,
              reached * kH, 100.0 * overshoot);
  ASSERT_GT(reached, 0);
  EXPECT_LE(reached * kH, 0.3 + 1e-9);
}

// Ten minutes of random steering while the base runs at 10 m/s and turns.
TEST_P(ChainSizes, TenMinutesOfRandomInputStayFiniteJoinedAndBounded) {
  ChainSolver chain = Chain();
  Road road{.speed = 10.0};
  road.Place(chain);
  std::mt19937 random(1234u + static_cast<unsigned>(N()));
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  double maxGap = 0.0, maxOmega = 0.0, maxSpeed = 0.0;
  const double maxOmegaAllowed = chain.LinkSettings(0).maxAngularVelocity;
  const int steps = 10 * 60 * 50;
  for (int s = 0; s < steps; ++s) {
    if (s % 25 == 0) {
      SetInput(chain, unit(random), unit(random));
      road.turnRate = 0.7 * unit(random);  // arcs down to ~14 m radius
    }
    road.Drive(chain, kH);
    ASSERT_TRUE(chain.Step(kH));
    ASSERT_TRUE(StateIsFinite(chain)) << "step " << s;
    maxGap = std::max(maxGap, MaxJointGap(chain));
    // The bound: a centre moves at most as fast as the base plus every link
    // below it turning at its clamp, |v_i| <= |v_0| + 0.25 |w_0| + 7 (0.5 i).
    const ChainLinkState& root = chain.State(0);
    double bound = glm::length(root.velocity) + 0.25 * glm::length(root.angularVelocity);
    for (int i = 1; i < chain.Count(); ++i) {
      const ChainLinkState& link = chain.State(i);
      bound += 0.5 * maxOmegaAllowed;
      const double omega = glm::length(link.angularVelocity);
      const double speed = glm::length(link.velocity);
      maxOmega = std::max(maxOmega, omega);
      maxSpeed = std::max(maxSpeed, speed);
      ASSERT_LE(omega, maxOmegaAllowed * (1 + 1e-12)) << "link " << i << " step " << s;
      ASSERT_LE(speed, bound + 1e-9) << "link " << i << " step " << s;
    }
  }
  std::printf("[ table ] N=%2d 10 min random: max gap %.1e m, max |w| %.2f rad/s, max |v| %.2f m/s\n", N(), maxGap,
              maxOmega, maxSpeed);
  EXPECT_LT(maxGap, 0.01);
}

INSTANTIATE_TEST_SUITE_P(GameChain, ChainSizes, ::testing::Values(1, 5, 10, 25, 40),
                         [](const ::testing::TestParamInfo<int>& p) { return "N" + std::to_string(p.param); });

// ---- Soft chain, determinism ---------------------------------------------------

// Spring 100, damper 10: a turn to the right (+x) leans the chain out to the
// left, and it stands up again on the straight.
TEST(ChainSolverSoft, LeansOutOfATurnAndRecoversOnTheStraight) {
  auto leanInTurn = [](double spring, double damper, double* afterStraight) {
    ChainSolver chain = MakeChain({.size = 10, .spring = spring, .damper = damper});
    Road road{.speed = 10.0};
    road.Place(chain);
    SetInput(chain, 0, 0);
    Simulate(chain, road, 2.0);
    road.turnRate = 0.5;
    double lean = 0.0;
    Simulate(chain, road, 3.0, [&] { lean = std::min(lean, TipInRootFrame(chain).x); });
    road.turnRate = 0.0;
    Simulate(chain, road, 3.0);
    *afterStraight = TipInRootFrame(chain).x;
    return lean;
  };
  double softAfter = 0, stiffAfter = 0;
  const double soft = leanInTurn(100, 10, &softAfter);
  const double stiff = leanInTurn(10000, 1000, &stiffAfter);
  std::printf("[ table ] outward lean in a 20 m arc at 10 m/s: soft %.4f m, stiff %.6f m; 3 s later %.1e / %.1e m\n",
              -soft, -stiff, softAfter, stiffAfter);
  EXPECT_LT(soft, -0.02);                  // out of the turn (the turn goes toward +x)
  EXPECT_LT(soft, 20.0 * stiff);           // far more than the stiff chain
  EXPECT_LT(std::abs(softAfter), 0.002);   // upright again
}

// A soft chain lags when its base speeds up: it leans back, then recovers.
TEST(ChainSolverSoft, LagsWhenTheBaseSpeedsUp) {
  ChainSolver chain = MakeChain({.size = 10, .spring = 100, .damper = 10});
  Road road;
  road.Place(chain);
  SetInput(chain, 0, 0);
  Simulate(chain, road, 1.0);
  double back = 0.0;
  for (int s = 0; s < 25; ++s) {  // 0 to 10 m/s in 0.5 s
    road.speed += 20.0 * kH;
    Simulate(chain, road, kH, [&] { back = std::min(back, TipInRootFrame(chain).z); });
  }
  Simulate(chain, road, 3.0);
  EXPECT_LT(back, -0.01);
  EXPECT_LT(std::abs(TipInRootFrame(chain).z), 0.002);
}

std::uint64_t RandomRunHash(unsigned seed, int steps) {
  ChainSolver chain = MakeChain({.size = 25});
  Road road{.speed = 10.0};
  road.Place(chain);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uint64_t hash = 14695981039346656037ull;
  for (int s = 0; s < steps; ++s) {
    if (s % 25 == 0) {
      SetInput(chain, unit(random), unit(random));
      road.turnRate = 0.7 * unit(random);
    }
    road.Drive(chain, kH);
    chain.Step(kH);
    hash = HashChain(chain, hash);
  }
  return hash;
}

TEST(ChainSolverDeterminism, SameSeedAndInputsGiveBitIdenticalResults) {
  const std::uint64_t a = RandomRunHash(7, 3000);
  const std::uint64_t b = RandomRunHash(7, 3000);
  std::printf("[ table ] 3000 steps, N=25, seed 7: hash %016llx\n", static_cast<unsigned long long>(a));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, RandomRunHash(8, 3000));  // the hash does see the state
}

// ---- Free chains ---------------------------------------------------------------

// Semi-implicit Euler under gravity alone, worked out by hand: after n steps
// v = v0 + g n h and x = x0 + v0 n h + g h^2 n (n + 1) / 2. For n = 50:
// v_y = -9.81 m/s exactly and the drop is 9.81 * 0.0004 * 1275 = 5.0031 m.
TEST(ChainSolverFree, FallsUnderGravityWithItsJointsHeld) {
  ChainSolver chain = MakeChain({.size = 5});
  // Bend it (a shape the joints must hold while falling), then cut it free.
  for (int i = 1; i < 5; ++i) chain.SetJointState(i, ToDouble(Euler(10.0f * i, 5.0f, -20.0f)), Vector3d(0.0));
  chain.SetRootPrescribed(false);
  const Vector3d v0(1.0, 2.0, -0.5);
  std::vector<ChainLinkState> states;
  for (int i = 0; i < 5; ++i) {
    ChainLinkState s = chain.State(i);
    s.velocity = v0;
    states.push_back(s);
  }
  ASSERT_TRUE(chain.SetWorldStates(states));
  // The joints start at their targets so the drive exerts nothing.
  for (int i = 1; i < 5; ++i) chain.SetTargetRotation(i, glm::conjugate(chain.JointRotation(i)));
  std::vector<Vector3d> start;
  std::vector<Quaterniond> startRotation;
  for (int i = 0; i < 5; ++i) start.push_back(chain.State(i).position), startRotation.push_back(chain.State(i).rotation);
  const int n = 50;
  for (int s = 0; s < n; ++s) ASSERT_TRUE(chain.Step(kH));
  const double drop = 9.81 * kH * kH * n * (n + 1) / 2.0;
  EXPECT_NEAR(drop, 5.0031, 1e-12);
  for (int i = 0; i < 5; ++i) {
    const ChainLinkState& s = chain.State(i);
    EXPECT_NEAR(s.velocity.x, 1.0, 1e-9);
    EXPECT_NEAR(s.velocity.y, 2.0 - 9.81, 1e-9) << "link " << i;
    EXPECT_NEAR(s.velocity.z, -0.5, 1e-9);
    const Vector3d expected = start[static_cast<std::size_t>(i)] + v0 * (n * kH) - Vector3d(0, drop, 0);
    EXPECT_NEAR(glm::length(s.position - expected), 0.0, 1e-9) << "link " << i;
    EXPECT_NEAR(AngleDeg(UpOf(s.rotation), UpOf(startRotation[static_cast<std::size_t>(i)])), 0.0, 1e-5);
  }
  EXPECT_LT(MaxJointGap(chain), 1e-12);
}

// The four force modes on a free straight chain at rest, gravity off: the
// same push per unit mass on every link moves the chain as one body, so each
// link gains exactly the velocity a free body would.
TEST(ChainSolverFree, EveryForceModeActsAsOnAFreeBody) {
  const Vector3d value(0.3, -1.2, 2.5);
  struct Case {
    ChainForceMode mode;
    bool perMass;  // the value given is per kg
    Vector3d dv;
  };
  const Case cases[] = {{ChainForceMode::Force, true, value * kH},
                        {ChainForceMode::Acceleration, false, value * kH},
                        {ChainForceMode::Impulse, true, value},
                        {ChainForceMode::VelocityChange, false, value}};
  for (const Case& c : cases) {
    ChainSolver chain = MakeChain({.size = 5});
    chain.SetRootPrescribed(false);
    for (int i = 0; i < 5; ++i) {
      ChainLinkSettings body = chain.LinkSettings(i);
      body.useGravity = false;
      chain.SetLinkSettings(i, body);
      ASSERT_TRUE(chain.AddForce(i, c.perMass ? body.mass * value : value, c.mode));
    }
    ASSERT_TRUE(chain.Step(kH));
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(glm::length(chain.State(i).velocity - c.dv), 0.0, 1e-12) << static_cast<int>(c.mode) << " " << i;
      EXPECT_NEAR(glm::length(chain.State(i).angularVelocity), 0.0, 1e-12);
    }
    ASSERT_TRUE(chain.Step(kH));  // forces act for one step only
    EXPECT_NEAR(glm::length(chain.State(4).velocity - c.dv), 0.0, 1e-12);
  }
  // Torques on a lone free link: dw = I^-1 T h, and the velocity change mode gives dw itself.
  ChainSolver body = MakeChain({.size = 1});
  body.SetRootPrescribed(false);
  const Vector3d inertia = body.LinkSettings(0).inertia;
  ASSERT_TRUE(body.AddTorque(0, Vector3d(0.2, 0.0, 0.0)));
  ASSERT_TRUE(body.AddTorque(0, Vector3d(0.0, 0.0, 0.5), ChainForceMode::VelocityChange));
  ASSERT_TRUE(body.Step(kH));
  EXPECT_NEAR(body.State(0).angularVelocity.x, 0.2 / inertia.x * kH, 1e-12);
  EXPECT_NEAR(body.State(0).angularVelocity.z, 0.5, 1e-12);
}

// A push F for one step on one link of a falling piece changes the piece's
// momentum by (F + M g) h. Internal joint forces cancel in the equations, but
// the links' velocities are read from the joint rates on the turned pose, so
// the discrete momentum is off by a first-order term (0.9 % of F h here at
// h = 0.02, halving with h).
TEST(ChainSolverFree, APushChangesTheMomentumByForceTimesStep) {
  ChainSolver source = MakeChain({.size = 8});
  Road road{.speed = 10.0};
  road.Place(source);
  SetInput(source, 1, 0);
  Simulate(source, road, 1.0);
  ChainSolver piece = source.ExtractFreeChain(3, 5);
  ASSERT_EQ(piece.Count(), 5);
  EXPECT_FALSE(piece.IsRootPrescribed());
  for (int i = 0; i < 5; ++i) {  // the piece starts where its links were, as fast as they were
    EXPECT_NEAR(glm::length(piece.State(i).position - source.State(3 + i).position), 0.0, 1e-12);
    EXPECT_NEAR(glm::length(piece.State(i).velocity - source.State(3 + i).velocity), 0.0, 1e-9);
  }
  double mass = 0;
  auto momentum = [&piece, &mass] {
    Vector3d p(0.0);
    mass = 0;
    for (int i = 0; i < piece.Count(); ++i) {
      p += piece.LinkSettings(i).mass * piece.State(i).velocity;
      mass += piece.LinkSettings(i).mass;
    }
    return p;
  };
  const Vector3d before = momentum();
  const Vector3d push(-3.0, 0.5, 2.0);
  ASSERT_TRUE(piece.AddForce(2, push));
  ASSERT_TRUE(piece.Step(kH));
  const Vector3d expected = before + (push + Vector3d(0, mass * -9.81, 0)) * kH;
  EXPECT_LT(glm::length(momentum() - expected), 0.02 * glm::length(push) * kH);
  for (int s = 0; s < 200; ++s) ASSERT_TRUE(piece.Step(kH));
  EXPECT_LT(MaxJointGap(piece), 1e-12);
  EXPECT_TRUE(StateIsFinite(piece));
}

// ---- Worked equilibria -----------------------------------------------------------

// Newton's method on f(x) = 0 from x0.
double Solve(const std::function<double(double)>& f, double x) {
  for (int i = 0; i < 50; ++i) x -= f(x) / ((f(x + 1e-7) - f(x - 1e-7)) / 2e-7);
  return x;
}

// One 1 kg link on a fixed base, target bend 30 deg to +x, spring 10: gravity
// on its centre 0.25 above the pivot sags it to theta with
// 10 (theta - 30 deg) = 9.81 * 0.25 * sin(theta).
TEST(ChainSolverEquilibrium, GravitySagsASoftJointByTheWorkedAngle) {
  ChainSolver chain = MakeChain({.size = 2, .spring = 10, .damper = 2, .heavy = true});
  chain.SetTargetRotation(1, ToDouble(Euler(0, 0, 30)));
  Road road;
  Simulate(chain, road, 20.0);
  const double theta = Solve([](double t) { return 10 * (t - 30 / kRadToDeg) - 9.81 * 0.25 * std::sin(t); }, 0.5);
  EXPECT_NEAR(BendDeg(chain), theta * kRadToDeg, 1e-6);
  EXPECT_GT(chain.State(1).position.x, 0.0);
  EXPECT_NEAR(chain.JointTorque(1).z, 9.81 * 0.25 * std::sin(theta), 1e-6);
}

// The same link driven about x by a drive of its own (spring 10) while the y-z
// drive is stiff (spring 10000): a pitch of -30 deg sags by the x drive's law,
// 10 (theta - 30 deg) = 9.81 * 0.25 * sin(theta), toward +z; a drive with a
// negative spring is refused with one log line.
TEST(ChainSolverEquilibrium, AnXDriveOfItsOwnActsAboutXOnly) {
  ChainSolver chain = MakeChain({.size = 2, .spring = 10000, .damper = 1000, .heavy = true});
  ChainJointSettings joint = chain.JointSettings(1);
  joint.ownXDrive = true;
  joint.xDrive = {10, 2, kInf};
  ASSERT_TRUE(chain.SetJointSettings(1, joint));
  chain.SetTargetRotation(1, ToDouble(Euler(-30, 0, 0)));
  Road road;
  Simulate(chain, road, 20.0);
  const double theta = Solve([](double t) { return 10 * (t - 30 / kRadToDeg) - 9.81 * 0.25 * std::sin(t); }, 0.5);
  EXPECT_NEAR(BendDeg(chain), theta * kRadToDeg, 1e-6);
  EXPECT_GT(chain.State(1).position.z, 0.0);
  EXPECT_NEAR(chain.JointTorque(1).x, -9.81 * 0.25 * std::sin(theta), 1e-6);
  LogCapture log;
  joint.xDrive.spring = -1;
  EXPECT_FALSE(chain.SetJointSettings(1, joint));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(chain.JointSettings(1).ownXDrive);
  EXPECT_EQ(chain.JointSettings(1).xDrive.spring, 10.0);
}

// A base that accelerates at a = 5 m/s^2 along +z, gravity off: the link leans
// back by theta with 10 theta = 1 * 5 * 0.25 * cos(theta).
TEST(ChainSolverEquilibrium, TheBaseAccelerationLeansALinkBackByTheWorkedAngle) {
  ChainSolver chain = MakeChain({.size = 2, .spring = 10, .damper = 2, .heavy = true});
  ChainLinkSettings body = chain.LinkSettings(1);
  body.useGravity = false;
  chain.SetLinkSettings(1, body);
  Road road;
  for (int s = 0; s < 1000; ++s) {
    road.speed += 5.0 * kH;
    road.Drive(chain, kH);
    ASSERT_TRUE(chain.Step(kH));
  }
  const double theta = Solve([](double t) { return 10 * t - 5 * 0.25 * std::cos(t); }, 0.1);
  EXPECT_NEAR(BendDeg(chain), theta * kRadToDeg, 1e-4);
  EXPECT_LT(TipInRootFrame(chain).z, 0.0);
}

// ---- Torque limit ----------------------------------------------------------------

// A maximum force below what holding the bend against gravity takes: the
// lower joints give way at exactly the limit and the chain droops. With the
// game's kind of drag it comes to rest there; without any drag the motors at
// their limit keep it swinging, but it stays bounded and joined.
TEST(ChainSolverTorqueLimit, SaturatesAndStaysStable) {
  const double limit = 0.5;
  for (const double drag : {1.0, 0.0}) {
    ChainSolver limited = MakeChain({.size = 10, .maxForce = limit});
    ChainSolver unlimited = MakeChain({.size = 10});
    for (int i = 0; i < 10; ++i) {
      ChainLinkSettings body = limited.LinkSettings(i);
      body.drag = body.angularDrag = drag;
      limited.SetLinkSettings(i, body);
      unlimited.SetLinkSettings(i, body);
    }
    SetInput(limited, 1, 0);
    SetInput(unlimited, 1, 0);
    double maxTorque = 0, lateOmega = 0;
    int atLimit = 0;
    const int steps = 1500;
    for (int s = 0; s < steps; ++s) {
      ASSERT_TRUE(limited.Step(kH));
      ASSERT_TRUE(unlimited.Step(kH));
      ASSERT_TRUE(StateIsFinite(limited));
      for (int i = 1; i < 10; ++i) {
        const Vector3d t = limited.JointTorque(i);
        const double m = std::max({std::abs(t.x), std::abs(t.y), std::abs(t.z)});
        maxTorque = std::max(maxTorque, m);
        if (m >= limit * (1 - 1e-12)) ++atLimit;
        if (s >= steps - 250) lateOmega = std::max(lateOmega, glm::length(limited.State(i).angularVelocity));
      }
    }
    std::printf("[ table ] max force %.1f N m, drag %.0f: bend %.1f deg (unlimited %.1f), peak torque %.3f, "
                "|w| in the last 5 s %.1e\n",
                limit, drag, BendDeg(limited), BendDeg(unlimited), maxTorque, lateOmega);
    EXPECT_GT(atLimit, 0);
    EXPECT_LE(maxTorque, limit * (1 + 1e-9));
    EXPECT_GT(std::abs(BendDeg(limited) - BendDeg(unlimited)), 10.0);
    EXPECT_LT(lateOmega, drag > 0 ? 1e-3 : 0.9 * limited.LinkSettings(1).maxAngularVelocity);
    EXPECT_LT(MaxJointGap(limited), 1e-9);
  }
}

// Without gravity a limited drive still gets there, only later.
TEST(ChainSolverTorqueLimit, WithoutGravityTheLimitOnlySlowsTheBend) {
  auto build = [](double maxForce) {
    ChainSolver chain = MakeChain({.size = 10, .maxForce = maxForce});
    for (int i = 0; i < 10; ++i) {
      ChainLinkSettings body = chain.LinkSettings(i);
      body.useGravity = false;
      chain.SetLinkSettings(i, body);
    }
    SetInput(chain, 1, 0);
    return chain;
  };
  ChainSolver limited = build(2.0), unlimited = build(kInf);
  double limitedAt = 0, unlimitedAt = 0;
  for (int s = 1; s <= 250; ++s) {  // a root without a given pose holds still
    ASSERT_TRUE(limited.Step(kH));
    ASSERT_TRUE(unlimited.Step(kH));
    if (limitedAt == 0 && BendDeg(limited) > 0.63 * 135) limitedAt = s * kH;
    if (unlimitedAt == 0 && BendDeg(unlimited) > 0.63 * 135) unlimitedAt = s * kH;
  }
  std::printf("[ table ] no gravity, max force 2 N m: 63%% of the bend after %.2f s (unlimited %.2f s)\n", limitedAt,
              unlimitedAt);
  EXPECT_GT(limitedAt, unlimitedAt);
  EXPECT_NEAR(BendDeg(limited), 135.0, 0.5);
  EXPECT_NEAR(BendDeg(unlimited), 135.0, 0.5);
}

// ---- Structure changes ----------------------------------------------------------

TEST(ChainSolverStructure, ActivatedLinksStackAtRestAndDeactivatedOnesStop) {
  ChainSolver chain = MakeChain({.size = 10});
  chain.SetCount(4);
  Road road;
  SetInput(chain, 0, 0);
  Simulate(chain, road, 0.5);
  ASSERT_TRUE(chain.SetCount(6));
  for (int i = 4; i < 6; ++i) {
    EXPECT_NEAR(glm::length(chain.State(i).position - chain.State(i - 1).position - Vector3d(0, 0.5, 0)), 0.0, 1e-9);
    EXPECT_EQ(chain.JointRate(i), Vector3d(0.0));
  }
  EXPECT_FALSE(chain.SetCount(11));
  ASSERT_TRUE(chain.SetCount(3));
  EXPECT_EQ(chain.Count(), 3);
  Simulate(chain, road, 0.5);
  EXPECT_TRUE(StateIsFinite(chain));
}

TEST(ChainSolverStructure, RemovingTheRootJointMakesTheNextLinkTheRoot) {
  ChainSolver chain = MakeChain({.size = 6});
  Road road{.speed = 10.0};
  road.Place(chain);
  SetInput(chain, 1, 0);
  Simulate(chain, road, 1.0);
  const ChainLinkState next = chain.State(2);
  ASSERT_TRUE(chain.RemoveBelow(2));
  EXPECT_EQ(chain.Count(), 4);
  EXPECT_EQ(chain.Capacity(), 4);
  EXPECT_EQ(chain.State(0).position, next.position);
  EXPECT_EQ(chain.State(0).velocity, next.velocity);
  EXPECT_TRUE(chain.IsRootPrescribed());
  // The new root is now carried along: hold it where it is for a second.
  for (int s = 0; s < 50; ++s) {
    ASSERT_TRUE(chain.SetRootPose(next.position, next.rotation));
    ASSERT_TRUE(chain.Step(kH));
  }
  EXPECT_EQ(chain.State(0).position, next.position);
  EXPECT_LT(MaxJointGap(chain), 1e-12);
}

TEST(ChainSolverStructure, TeleportMovesTheChainWithoutAVelocity) {
  ChainSolver chain = MakeChain({.size = 10});
  Road road;
  SetInput(chain, 0.5, 0);
  Simulate(chain, road, 2.0);
  ChainSolver moved = chain;
  const Vector3d offset(100.0, -3.0, 42.0);
  ASSERT_TRUE(moved.Teleport(offset));
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(glm::length(moved.State(i).position - chain.State(i).position - offset), 0.0, 1e-12);
  }
  Road movedRoad = road;
  movedRoad.position += offset;
  Simulate(chain, road, 0.5);
  Simulate(moved, movedRoad, 0.5);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(glm::length(moved.State(i).position - chain.State(i).position - offset), 0.0, 1e-9);
    EXPECT_NEAR(glm::length(moved.State(i).velocity - chain.State(i).velocity), 0.0, 1e-9);
  }
}

TEST(ChainSolverStructure, ResetVelocitiesStopsEveryLink) {
  ChainSolver chain = MakeChain({.size = 10});
  Road road;
  SetInput(chain, 1, 0);
  Simulate(chain, road, 0.1);
  chain.ResetVelocities();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(chain.State(i).velocity, Vector3d(0.0));
    EXPECT_EQ(chain.State(i).angularVelocity, Vector3d(0.0));
  }
}

TEST(ChainSolverStructure, WorldStatesRoundTrip) {
  ChainSolver chain = MakeChain({.size = 10});
  Road road{.speed = 10.0, .turnRate = 0.4};
  road.Place(chain);
  SetInput(chain, 0.7, -0.4);
  Simulate(chain, road, 1.0);
  std::vector<ChainLinkState> states;
  for (int i = 0; i < 10; ++i) states.push_back(chain.State(i));
  ChainSolver copy = MakeChain({.size = 10});
  ASSERT_TRUE(copy.SetWorldStates(states));
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(glm::length(copy.State(i).position - states[i].position), 0.0, 1e-12);
    EXPECT_NEAR(glm::length(copy.State(i).velocity - states[i].velocity), 0.0, 1e-12);
    EXPECT_NEAR(glm::length(copy.State(i).angularVelocity - states[i].angularVelocity), 0.0, 1e-12);
  }
}

// ---- Bad input ------------------------------------------------------------------

TEST(ChainSolverInput, NanTargetIsRejectedWithOneLogLineAndIgnored) {
  ChainSolver chain = MakeChain({.size = 5});
  ChainSolver reference = MakeChain({.size = 5});
  SetInput(chain, 1, 0);
  SetInput(reference, 1, 0);
  LogCapture log;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(chain.SetTargetRotation(2, Quaterniond(nan, 0, 0, 0)));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "ChainSolver: SetTargetRotation rejected: not a finite non-zero quaternion");
  EXPECT_FALSE(chain.SetTargetRotation(2, Quaterniond(0, 0, 0, 0)));
  EXPECT_FALSE(chain.AddForce(3, Vector3d(kInf, 0, 0)));
  EXPECT_FALSE(chain.AddTorque(3, Vector3d(0, nan, 0), ChainForceMode::Impulse));
  EXPECT_FALSE(chain.SetRootPose(Vector3d(nan), Quaterniond(1, 0, 0, 0)));
  EXPECT_FALSE(chain.SetDrive(1, -1, 0, kInf));
  EXPECT_FALSE(chain.SetDrive(1, 1, 1, nan));
  EXPECT_FALSE(chain.Step(nan));
  EXPECT_FALSE(chain.Step(0));
  ChainLinkSettings body;
  body.mass = 0;
  EXPECT_FALSE(chain.SetLinkSettings(1, body));
  EXPECT_EQ(chain.AddLink(body, {}), -1);
  EXPECT_EQ(log.Lines().size(), 11u);
  Road road, road2;
  Simulate(chain, road, 1.0);
  Simulate(reference, road2, 1.0);
  EXPECT_EQ(HashChain(chain), HashChain(reference));
}

TEST(ChainSolverInput, AnAbsurdForceIsDiscardedNotPropagated) {
  ChainSolver chain = MakeChain({.size = 5});
  LogCapture log;
  ASSERT_TRUE(chain.AddForce(4, Vector3d(1e308, 1e308, 0)));
  ASSERT_TRUE(chain.AddForce(4, Vector3d(1e308, 0, 0)));  // sums to infinity inside the solve
  EXPECT_FALSE(chain.Step(kH));
  EXPECT_TRUE(log.Contains("ChainSolver: step discarded: the solve was not finite (joint rates reset)"));
  EXPECT_TRUE(StateIsFinite(chain));
  EXPECT_TRUE(chain.Step(kH));
  EXPECT_TRUE(StateIsFinite(chain));
}

TEST(ChainSolverInput, CapsuleInertiaMatchesTheSolidFormulas) {
  // A sphere: 2/5 m r^2 on every axis.
  const Vector3d sphere = CapsuleInertia(2.0, 0.5, 1.0);
  EXPECT_NEAR(sphere.x, 0.2, 1e-15);
  EXPECT_NEAR(sphere.y, 0.2, 1e-15);
  // A long capsule tends to a rod: m L^2 / 12 across.
  const Vector3d rod = CapsuleInertia(1.0, 1e-4, 10.0);
  EXPECT_NEAR(rod.x, 100.0 / 12.0, 1e-3);
  EXPECT_LT(rod.y, 1e-8);
}

}  // namespace
}  // namespace engine
