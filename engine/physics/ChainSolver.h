#pragma once
// ChainSolver: the engine's articulated solver for a serial chain of rigid
// links, in double precision, on its own plain data (no engine objects, no
// transforms, no Bullet). A wrapper presents the links to Bullet as kinematic
// bodies and maps Rigidbody / ConfigurableJoint onto the calls below.
//
// The model
// ---------
// Links 0..Count()-1. Link 0 is the root: either prescribed (kinematic: its
// world pose is given every step) or free (a floating rigid body). Link i >= 1
// hangs from link i-1 by a ball joint: the point `anchor` of link i (its own
// frame) coincides with the point `connectedAnchor` of link i-1. Every link's
// centre of mass is its body origin; its inertia is diagonal in its own frame.
//
// Coordinates (the state): the root's world pose and velocity, and per joint
// the quaternion Q_i (the child's rotation relative to its parent: R_i =
// R_{i-1} Q_i) and w_i, the child's angular velocity relative to its parent in
// the child's frame. Positions of links >= 1 are derived from these, so joint
// gaps are zero up to rounding (~1e-13 m), whatever the forces.
//
// Spatial algebra: world-aligned axes, each link referred to its joint pivot
// (the root to its origin), classical (not spatial) accelerations; the joint's
// motion subspace is S = [1; 0] and parent-to-child transforms are pure
// translations. Each step runs Featherstone's articulated-body algorithm,
// O(N): an outward pass (poses, velocities, velocity-product terms, inertias
// about the pivot, bias forces with gravity, drag and accumulated forces), an
// inward pass (articulated inertias with the drive folded in) and an outward
// pass (joint accelerations q''_i, world axes, and link accelerations).
//
// Drive (ConfigurableJoint's angular drives, joint frame = the child's frame):
// the target of Q_i is restRelative * inverse(targetRotation), so with
// targetRotation = Euler(pitch, 0, roll) a positive roll bends toward +x and a
// negative pitch toward +z. With e = log(Q_i^-1 Q_target) (child frame) the
// torque on the child (and its reaction on the parent) is
//     tau = spring * (e - h w+) - damper * w+,   w+ = w + h R_i^T q''
// i.e. the spring-damper evaluated at the end of the step, per component of
// the joint frame (x with its own drive when ConfigurableJoint's
// angularXDrive differs from angularYZDrive). Solved jointly with the
// dynamics (D_i = S^T I^A_i S + R_i diag(h damper + h^2 spring) R_i^T, u_i =
// R_i (spring e - (damper + h spring) w) - S^T p^A_i), it is unconditionally
// stable: with spring 10000, damper 1000, h = 0.02 a light link closes
// h k / (h k + d) = 1/6 of its angle error per step, at any mass (0.5^24 kg
// included).
// Torque limit (maxForce, N m, per component in the joint frame; infinity =
// none) makes the step a box-constrained problem: each component either
// follows the implicit law within +-maxForce, or is saturated, an explicit
// torque of +-maxForce while the law would exceed it. It is solved by a
// primal-dual active set: solve (passes 2-3), saturate the components whose
// implicit torque exceeds the limit, release saturated ones whose law no
// longer reaches it, and solve again, until nothing changes (at most
// kMaxLimitPasses solves; the set starts from the previous step's, so one
// solve is the rule). Saturating them all at once without releases, or
// clamping after the solve, whips light links around. If the set has not
// settled by then, a last solve keeps saturated only the components both of
// the last two sets agree on; the others stay implicit and may exceed the
// limit for that step (stable, merely stronger).
//
// Integration (semi-implicit Euler, step h): w <- w + h R_i^T q''_i, then
// Q_i <- Q_i exp(h w_i). A free root: v <- v + h a, omega <- omega + h alpha,
// x <- x + h v, R <- exp(h omega) R. A prescribed root: the pose given for the
// end of the step is taken as is; its velocity is the pose change over h and
// its acceleration the velocity change over h (so speed changes and turns
// make a soft chain lag). A step without a given pose holds the root still.
//
// Forces: gravity (-9.81 on y, per link useGravity), drag as the engine's
// v <- v / (1 + drag h) folded in as the force -m drag/(1 + drag h) v_centre
// (angular: -I angularDrag/(1 + angularDrag h) omega), and what was added with
// AddForce / AddTorque since the last step, acting at the centre for one step:
// force F, acceleration m a, impulse J / h, velocity change m dv / h (torques
// with the world inertia). A prescribed root ignores forces.
//
// What is clamped: each link's world angular velocity to its
// maxAngularVelocity (default 7 rad/s, the engine's Rigidbody default), by
// scaling that link's world angular velocity and adjusting its own joint rate,
// outward from the root, once before the pose update and once after it (so
// every output obeys it). A free root's angular velocity is clamped too; a
// prescribed root's is whatever its poses say. Linear velocities are not
// clamped. Nothing else is clamped or snapped.
//
// Guards: every input is checked where it enters; NaN / infinity (or a
// negative mass, spring, ...) is rejected with one engine::Log line starting
// "ChainSolver:" and changes nothing. A step whose solve is not finite (only
// possible with absurd finite inputs such as 1e308 N) is discarded with one
// line: the joints keep their rotations with zero rates, a free root stops, a
// prescribed root still takes its given pose. Out-of-range link indices are
// programming errors and trip ENGINE_ASSERT.
//
// Known properties: joint gaps stay at rounding (~1e-13 m over 10 minutes of
// random steering); the same inputs give bit-identical results. Link
// velocities are read from the joint rates on the new pose, so a free chain's
// momentum follows (F + M g) h to first order in h (0.9 % of a one-step push
// at h = 0.02), exactly for pushes that are uniform per unit mass.
// With spring 10000 / damper 1000 a step of input reaches 90 % of its bend in
// 0.26 s without the angular velocity clamp and in 0.34-0.38 s with the
// default 7 rad/s clamp (which the upper links of a fast bend reach).
//
// Cost: O(N), no allocation per step; 0.24-0.25 us per link with a fixed
// cost near zero on the development machine (bench/physics/ChainSolverBench.cpp,
// linear fit over N = 5..40), the torque limit adding a solve in the steps
// where its active set changes.
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/SpatialMath.h"

namespace engine {

// Body properties of one link. All values finite unless said otherwise.
struct ChainLinkSettings {
  double mass = 1.0;                  // kg, > 0
  Vector3d inertia{0.1, 0.1, 0.1};    // kg m^2, principal moments in the link's frame about its centre, > 0
  double drag = 0.0;                  // 1/s, >= 0
  double angularDrag = 0.0;           // 1/s, >= 0
  bool useGravity = true;             // gravity -9.81 m/s^2 on y
  double maxAngularVelocity = 7.0;    // rad/s, > 0; infinity = no clamp
};

// A drive about one joint-frame axis.
struct ChainAxisDrive {
  double spring = 0.0;                                        // N m / rad, >= 0
  double damper = 0.0;                                        // N m s / rad, >= 0
  double maxForce = std::numeric_limits<double>::infinity();  // N m, >= 0
};

// The joint that hangs a link from the previous one (unused while the link is the root).
struct ChainJointSettings {
  Vector3d anchor{0, -0.25, 0};           // m, on this link, in its frame
  Vector3d connectedAnchor{0, 0.25, 0};   // m, on the previous link, in its frame
  Quaterniond restRelative{1, 0, 0, 0};   // this link's rotation relative to the previous one at rest
  // The drive about the joint frame's y and z axes, and about x unless xDrive says otherwise.
  double spring = 0.0;                    // N m / rad, >= 0
  double damper = 0.0;                    // N m s / rad, >= 0
  double maxForce = std::numeric_limits<double>::infinity();  // N m per joint-frame component, >= 0
  // ConfigurableJoint's angularXDrive, when it differs from its angularYZDrive.
  bool ownXDrive = false;
  ChainAxisDrive xDrive;
};

// A link's world state: its centre (body origin), rotation, and their rates.
struct ChainLinkState {
  Vector3d position{0.0};         // m
  Quaterniond rotation{1, 0, 0, 0};
  Vector3d velocity{0.0};         // m/s, of the centre
  Vector3d angularVelocity{0.0};  // rad/s, world axes
};

// How AddForce / AddTorque values act (the engine's four force modes).
enum class ChainForceMode { Force, Acceleration, Impulse, VelocityChange };

// Principal moments of a solid capsule of the given mass (kg), radius (m) and
// total height (m, caps included) along its y axis. A height below 2 radius
// is a sphere.
Vector3d CapsuleInertia(double mass, double radius, double height);

class ChainSolver {
 public:
  static constexpr double kGravityY = -9.81;
  // Solves allowed per step while torque limits switch on or off.
  static constexpr int kMaxLimitPasses = 8;

  // ---- Structure ----------------------------------------------------------
  // Appends a link after the last one as an inactive spare; returns its index,
  // or -1 (and one log line) when the settings are invalid.
  int AddLink(const ChainLinkSettings& body, const ChainJointSettings& joint);
  // Room for this many links in all, so adding them allocates once.
  void ReserveLinks(int links) { m_links.reserve(static_cast<std::size_t>(std::max(links, 0))); }
  int Capacity() const { return static_cast<int>(m_links.size()); }
  int Count() const { return m_count; }
  // Activates or deactivates links at the tip: links [0, count) take part.
  // A link that becomes active starts at rest in its rest relative rotation.
  bool SetCount(int count);
  // Drops links [0, first): link `first` becomes the root (its pose and
  // velocity kept; the root mode, prescribed or free, stays). RemoveBelow(1)
  // removes the root joint so that the next link becomes the root.
  bool RemoveBelow(int first);
  // A new free chain made of active links [first, first + count) with their
  // world poses, velocities, settings and targets; this chain is unchanged.
  // Forces accumulated for the next step are not carried over.
  ChainSolver ExtractFreeChain(int first, int count) const;
  // Prescribed (true) or free-floating (false) root. Switching keeps the
  // root's pose and velocity.
  void SetRootPrescribed(bool prescribed);
  bool IsRootPrescribed() const { return m_rootPrescribed; }

  // ---- Settings (validated; false and one log line on bad input) -----------
  bool SetLinkSettings(int link, const ChainLinkSettings& body);
  bool SetJointSettings(int link, const ChainJointSettings& joint);
  // One drive about all three axes (the x axis's own drive, if any, goes).
  bool SetDrive(int link, double spring, double damper, double maxForce);
  // The joint's targetRotation (ConfigurableJoint convention, see above).
  bool SetTargetRotation(int link, const Quaterniond& target);
  const ChainLinkSettings& LinkSettings(int link) const { return At(link).body; }
  const ChainJointSettings& JointSettings(int link) const { return At(link).joint; }

  // ---- State --------------------------------------------------------------
  // Prescribed root: its world pose at the end of the next step.
  bool SetRootPose(const Vector3d& position, const Quaterniond& rotation);
  // The root's current velocity (prescribed: the velocity the next step's
  // acceleration is measured from).
  bool SetRootVelocity(const Vector3d& velocity, const Vector3d& angularVelocity);
  // Moves the whole chain to put the root at this pose without inferring any
  // velocity; world velocities turn with the chain. A pending SetRootPose
  // moves along.
  bool TeleportRoot(const Vector3d& position, const Quaterniond& rotation);
  bool Teleport(const Vector3d& offset);
  // Every joint rate and the root's velocity to zero (a body reactivated starts at rest).
  void ResetVelocities();
  // The joint's current relative rotation Q_i and rate w_i (child frame, rad/s).
  bool SetJointState(int link, const Quaterniond& rotation, const Vector3d& rate);
  // Rebuilds the state from world states of the active links (states.size()
  // == Count()): the root's pose and velocity from states[0]; each joint's
  // rotation and rate from the rotations and angular velocities. Positions
  // and linear velocities of links >= 1 follow from the joints (a link that
  // is not at its anchor is snapped onto it).
  bool SetWorldStates(std::span<const ChainLinkState> states);

  // ---- Forces (act during the next step only, then clear) ------------------
  bool AddForce(int link, const Vector3d& value, ChainForceMode mode = ChainForceMode::Force);
  bool AddTorque(int link, const Vector3d& value, ChainForceMode mode = ChainForceMode::Force);
  // A force at a world point: the force at the centre plus its moment.
  bool AddForceAtPosition(int link, const Vector3d& force, const Vector3d& point,
                          ChainForceMode mode = ChainForceMode::Force);

  // ---- Stepping and outputs -----------------------------------------------
  // Advances by h seconds (finite, > 0; normally 0.02).
  bool Step(double h);
  // World state of an active link (after the last step or state change).
  const ChainLinkState& State(int link) const { return At(link).out; }
  const Quaterniond& JointRotation(int link) const { return At(link).q; }
  const Vector3d& JointRate(int link) const { return At(link).w; }
  // Drive torque of the last step on link `link` (N m, its own frame).
  const Vector3d& JointTorque(int link) const { return At(link).torque; }
  // World points of the joint: the child's anchor and the parent's connected anchor.
  Vector3d AnchorWorld(int link) const;
  Vector3d ConnectedAnchorWorld(int link) const;

 private:
  struct Link {
    ChainLinkSettings body;
    ChainJointSettings joint;
    Quaterniond driveTarget{1, 0, 0, 0};  // restRelative * inverse(targetRotation)
    Quaterniond targetRotation{1, 0, 0, 0};
    // State.
    Quaterniond q{1, 0, 0, 0};
    Vector3d w{0.0};
    // Accumulated forces: per unit time (force, m a) and per step (impulse, m dv).
    Vector3d forceRate{0.0}, forceStep{0.0}, torqueRate{0.0}, torqueStep{0.0};
    // Kinematics of the current state.
    Quaterniond rotation{1, 0, 0, 0};
    Matrix3d rot{1.0};
    Vector3d pivot{0.0};    // reference point: the joint pivot (the root: its origin)
    Vector3d r{0.0};        // parent's pivot to this pivot
    Vector3d c{0.0};        // pivot to centre
    Vector3d omega{0.0};    // world angular velocity
    Vector3d vPivot{0.0};   // velocity of the pivot
    ChainLinkState out;
    // Step scratch.
    SpatialInertia inertia;  // about the pivot
    SpatialVector bias;      // velocity-product and applied forces, [moment; force]
    Vector3d cAng{0.0}, cLin{0.0};  // velocity-product accelerations
    // Drive per joint-frame component, from the settings (a component with no
    // strength has spring, damper and limit zero); not isotropic when the x
    // drive differs.
    Vector3d springs{0.0}, dampers{0.0}, limits{0.0};
    bool isotropic = true;
    // Torque at w+ = w and h damper + h^2 spring, as the law has them ...
    Vector3d tau0Free{0.0};
    Vector3d gammaFree{0.0};
    // ... and as this solve applies them, per joint-frame component: a
    // saturated component (saturation -1 or +1, kept as the next step's first
    // guess) applies saturation * maxForce and has no implicit part.
    Vector3d saturation{0.0};
    Vector3d tau0{0.0};
    Vector3d gamma{0.0};
    bool limited = false;    // some component saturated
    Matrix3d k{0.0}, l{0.0};  // D^-1 [A B]
    Vector3d du{0.0};        // D^-1 u
    Vector3d qdd{0.0};       // joint acceleration, world axes
    Vector3d alpha{0.0}, accel{0.0};
    Vector3d torque{0.0};    // drive torque, joint frame
  };

  Link& At(int link);
  const Link& At(int link) const;
  void UpdateKinematics();
  void ComputeLinkDynamics(int i, double h);
  void InwardPass();
  void OutwardPass();
  static void CacheDrive(Link& l);
  static void ApplySaturation(Link& l);
  void Solve();
  bool UpdateSaturation(bool keepConsistentOnly);
  void RecordTorques();
  bool SolutionIsFinite() const;
  void Integrate(double h, const Vector3d& rootVelocityNext, const Vector3d& rootOmegaNext);
  void ClearForces();

  std::vector<Link> m_links;
  int m_count = 0;
  bool m_rootPrescribed = true;
  // Root state (link 0): origin, rotation, their rates.
  Vector3d m_rootPosition{0.0};
  Quaterniond m_rootRotation{1, 0, 0, 0};
  Vector3d m_rootVelocity{0.0};
  Vector3d m_rootOmega{0.0};
  bool m_hasRootTarget = false;
  Vector3d m_rootTargetPosition{0.0};
  Quaterniond m_rootTargetRotation{1, 0, 0, 0};
  // Root acceleration of the current step.
  Vector3d m_rootAlpha{0.0}, m_rootAccel{0.0};
};

}  // namespace engine
