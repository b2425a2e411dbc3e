/*
 * Simulates a chain of rigid links joined by rotating joints with spring drives. The state is the
 * root's pose and velocity plus each joint's rotation and rate; UpdateKinematics derives world
 * poses from it, so joints cannot drift apart. Step gathers each link's forces, sweeps tip to root
 * for inertias and root to tip for accelerations, repeats this while drive limits switch on or
 * off, then integrates. Code that alters the state calls UpdateKinematics afterwards, because the
 * sweeps and force calls read the derived values. Link 0 is the root, either prescribed by the
 * host or free.
 */
#include "engine/physics/ChainSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// As a drive's maxForce this means no limit; the limit code tests for values below it.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One log line per rejected call: "ChainSolver: <call> rejected: <reason>".
bool Reject(std::string_view call, std::string_view reason) {
  std::string line = "ChainSolver: ";
  line.append(call).append(" rejected: ").append(reason);
  Log(line);
  return false;
}

bool IsNonNegative(double v) { return IsFinite(v) && v >= 0; }
bool IsPositive(double v) { return IsFinite(v) && v > 0; }
// A quaternion that can be normalised into a rotation.
bool IsRotation(const Quaterniond& q) { return IsFinite(q) && glm::dot(q, q) > 1e-12; }

// The first problem with a body's settings, or nullptr.
const char* CheckBody(const ChainLinkSettings& b) {
  if (!IsPositive(b.mass)) return "mass must be finite and > 0";
  if (!IsPositive(b.inertia.x) || !IsPositive(b.inertia.y) || !IsPositive(b.inertia.z)) {
    return "inertia must be finite and > 0";
  }
  if (!IsNonNegative(b.drag) || !IsNonNegative(b.angularDrag)) return "drag must be finite and >= 0";
  // Infinity is allowed here and switches the clamp off; the negated comparison also refuses NaN.
  if (!(b.maxAngularVelocity > 0)) return "maxAngularVelocity must be > 0";
  return nullptr;
}

const char* CheckDrive(double spring, double damper, double maxForce) {
  if (!IsNonNegative(spring) || !IsNonNegative(damper)) return "spring and damper must be finite and >= 0";
  if (!(maxForce >= 0)) return "maxForce must be >= 0";
  return nullptr;
}

const char* CheckJoint(const ChainJointSettings& j) {
  if (!IsFinite(j.anchor) || !IsFinite(j.connectedAnchor)) return "anchors must be finite";
  if (!IsRotation(j.restRelative)) return "restRelative must be a finite non-zero quaternion";
  // The separate x drive is checked only when it is in use, so unused values in it do no harm.
  if (j.ownXDrive) {
    if (const char* problem = CheckDrive(j.xDrive.spring, j.xDrive.damper, j.xDrive.maxForce)) return problem;
  }
  return CheckDrive(j.spring, j.damper, j.maxForce);
}

// With an identity target the drive pulls toward restRelative. The target enters inverted, so a
// turn given as +30 degrees about an axis is driven as -30 degrees from rest.
Quaterniond DriveTarget(const ChainJointSettings& joint, const Quaterniond& targetRotation) {
  return joint.restRelative * glm::conjugate(targetRotation);  // unit times unit
}

// Normalises only what is not already unit to rounding: a joint rotation after
// its exp step usually is; a target made by the float Euler() is not.
Quaterniond Normalized(const Quaterniond& q) {
  const double n2 = glm::dot(q, q);
  return std::abs(n2 - 1.0) < 1e-14 ? q : q * (1.0 / std::sqrt(n2));
}

// Scales omega down to maxOmega if it is faster; true if it did.
bool ClampSpeed(Vector3d& omega, double maxOmega) {
  const double speed2 = glm::dot(omega, omega);
  // An infinite limit squares to infinity, so nothing is clamped. With a limit of 25, (30, 40, 0)
  // has speed 50 and is halved to (15, 20, 0), keeping its axis.
  if (speed2 <= maxOmega * maxOmega) return false;
  omega *= maxOmega / std::sqrt(speed2);
  return true;
}

}  // namespace

// Splits the mass between cylinder and caps by volume and adds their moments, for a capsule along
// y. Radius 0.5 and height 2 give a cylinder of length 1 that holds 0.6 of the mass. At height 1
// the length is 0 and all three results are a sphere's 2/5 m r^2. The radius has to be above 0,
// since the split divides by the total volume.
Vector3d CapsuleInertia(double mass, double radius, double height) {
  const double length = std::max(0.0, height - 2.0 * radius);  // of the cylinder between the caps
  const double cylinderVolume = std::numbers::pi * radius * radius * length;
  const double capsVolume = 4.0 / 3.0 * std::numbers::pi * radius * radius * radius;  // both caps
  const double mc = mass * cylinderVolume / (cylinderVolume + capsVolume);
  const double ms = mass - mc;
  const double r2 = radius * radius;
  const double axial = mc * r2 / 2.0 + ms * 2.0 * r2 / 5.0;
  // Each hemisphere's own moment, moved to the capsule's centre.
  const double transverse =
      mc * (length * length / 12.0 + r2 / 4.0) + ms * (2.0 * r2 / 5.0 + length * length / 4.0 + 3.0 * length * radius / 8.0);
  return {transverse, axial, transverse};
}

// The range is Capacity(), not the active count, so inactive links can be configured ahead of use.
// The reference does not survive adding or erasing links.
ChainSolver::Link& ChainSolver::At(int link) {
  ENGINE_ASSERT(link >= 0 && link < Capacity(), "chain link index out of range");
  return m_links[static_cast<std::size_t>(link)];
}

const ChainSolver::Link& ChainSolver::At(int link) const {
  ENGINE_ASSERT(link >= 0 && link < Capacity(), "chain link index out of range");
  return m_links[static_cast<std::size_t>(link)];
}

// ---- Structure ---------------------------------------------------------------

int ChainSolver::AddLink(const ChainLinkSettings& body, const ChainJointSettings& joint) {
  const char* problem = CheckBody(body);
  if (!problem) problem = CheckJoint(joint);
  if (problem) {
    Reject("AddLink", problem);
    return -1;
  }
  // The link is appended beyond the active part; m_count stays as it is, so the link joins the
  // simulation only through SetCount.
  Link& link = m_links.emplace_back();
  link.body = body;
  link.joint = joint;
  // Stored as a unit quaternion, because the joint rotation starts from it and DriveTarget
  // multiplies by it without normalising.
  link.joint.restRelative = glm::normalize(joint.restRelative);
  link.q = link.joint.restRelative;
  link.driveTarget = link.joint.restRelative;
  CacheDrive(link);
  return Capacity() - 1;
}

bool ChainSolver::SetCount(int count) {
  if (count < 0 || count > Capacity()) return Reject("SetCount", "count outside [0, Capacity()]");
  // Only links that become active are reset: going from 3 to 5 puts links 3 and 4 at rest and
  // leaves 0 to 2 moving. Shrinking resets nothing; a dropped link is reset when it is activated
  // again.
  for (int i = m_count; i < count; ++i) {
    Link& link = At(i);
    link.q = link.joint.restRelative;
    link.w = Vector3d(0.0);
    link.forceRate = link.forceStep = link.torqueRate = link.torqueStep = Vector3d(0.0);
    link.torque = link.saturation = Vector3d(0.0);
  }
  // A target set while the chain was empty does not apply to the newly started chain.
  if (m_count == 0 && count > 0) m_hasRootTarget = false;
  m_count = count;
  UpdateKinematics();
  return true;
}

// Cuts links off the root end and makes link `first` the new root without changing its world
// motion. With 5 active links and first = 2, the old links 2, 3 and 4 become 0, 1 and 2. The new
// root's joint values no longer matter, since kinematics takes link 0 from the root fields.
bool ChainSolver::RemoveBelow(int first) {
  if (first < 1 || first >= m_count) return Reject("RemoveBelow", "first must be in [1, Count())");
  const ChainLinkState root = At(first).out;
  m_rootPosition = root.position;
  m_rootRotation = root.rotation;
  m_rootVelocity = root.velocity;
  m_rootOmega = root.angularVelocity;
  m_hasRootTarget = false;
  m_links.erase(m_links.begin(), m_links.begin() + first);
  m_count -= first;
  UpdateKinematics();
  return true;
}

// Copies a run of links into a separate chain with a free root that carries on with the first
// link's motion. This chain is left as it was, so removing the same links here is up to the
// caller.
ChainSolver ChainSolver::ExtractFreeChain(int first, int count) const {
  ENGINE_ASSERT(first >= 0 && count >= 1 && first + count <= m_count, "ExtractFreeChain range outside the active links");
  ChainSolver piece;
  piece.m_links.assign(m_links.begin() + first, m_links.begin() + first + count);
  piece.m_count = count;
  piece.m_rootPrescribed = false;
  const ChainLinkState& root = At(first).out;
  piece.m_rootPosition = root.position;
  piece.m_rootRotation = root.rotation;
  piece.m_rootVelocity = root.velocity;
  piece.m_rootOmega = root.angularVelocity;
  // Pending forces came along with the copied links but remain in this chain too; the piece starts
  // without them.
  piece.ClearForces();
  piece.UpdateKinematics();
  return piece;
}

void ChainSolver::SetRootPrescribed(bool prescribed) {
  m_rootPrescribed = prescribed;
  m_hasRootTarget = false;
}

// ---- Settings ----------------------------------------------------------------

bool ChainSolver::SetLinkSettings(int link, const ChainLinkSettings& body) {
  Link& l = At(link);
  if (const char* problem = CheckBody(body)) return Reject("SetLinkSettings", problem);
  // Step reads mass, inertia and drag directly from the body settings, so no cached value needs
  // refreshing.
  l.body = body;
  return true;
}

bool ChainSolver::SetJointSettings(int link, const ChainJointSettings& joint) {
  Link& l = At(link);
  if (const char* problem = CheckJoint(joint)) return Reject("SetJointSettings", problem);
  l.joint = joint;
  l.joint.restRelative = glm::normalize(joint.restRelative);
  // The drive target is measured from the rest rotation, so it is rebuilt from the stored target
  // whenever the rest rotation may have changed. The joint's current rotation stays.
  l.driveTarget = DriveTarget(l.joint, l.targetRotation);
  CacheDrive(l);
  UpdateKinematics();  // the anchors may have moved
  return true;
}

bool ChainSolver::SetDrive(int link, double spring, double damper, double maxForce) {
  Link& l = At(link);
  if (const char* problem = CheckDrive(spring, damper, maxForce)) return Reject("SetDrive", problem);
  l.joint.spring = spring;
  l.joint.damper = damper;
  l.joint.maxForce = maxForce;
  // The new values cover all three axes, so a separate x drive from earlier settings is dropped.
  l.joint.ownXDrive = false;
  CacheDrive(l);
  return true;
}

bool ChainSolver::SetTargetRotation(int link, const Quaterniond& target) {
  Link& l = At(link);
  if (!IsRotation(target)) return Reject("SetTargetRotation", "not a finite non-zero quaternion");
  l.targetRotation = Normalized(target);
  l.driveTarget = DriveTarget(l.joint, l.targetRotation);
  return true;
}

// ---- State -------------------------------------------------------------------

bool ChainSolver::SetRootPose(const Vector3d& position, const Quaterniond& rotation) {
  if (!IsFinite(position) || !IsRotation(rotation)) return Reject("SetRootPose", "pose not finite");
  if (!m_rootPrescribed) return Reject("SetRootPose", "the root is free (use TeleportRoot)");
  // Only records the goal. The next Step turns the distance to it into a velocity, reaches it and
  // then forgets it, so a moving root needs a new pose before each step.
  m_hasRootTarget = true;
  m_rootTargetPosition = position;
  m_rootTargetRotation = glm::normalize(rotation);
  return true;
}

// For a prescribed root this sets the velocity the next step starts from; that step still takes
// its end velocity from the target pose.
bool ChainSolver::SetRootVelocity(const Vector3d& velocity, const Vector3d& angularVelocity) {
  if (!IsFinite(velocity) || !IsFinite(angularVelocity)) return Reject("SetRootVelocity", "velocity not finite");
  m_rootVelocity = velocity;
  m_rootOmega = angularVelocity;
  UpdateKinematics();
  return true;
}

bool ChainSolver::TeleportRoot(const Vector3d& position, const Quaterniond& rotation) {
  if (!IsFinite(position) || !IsRotation(rotation)) return Reject("TeleportRoot", "pose not finite");
  const Quaterniond newRotation = glm::normalize(rotation);
  // The world rotation from the old pose to the new one. Joint rotations and rates are relative,
  // so turning the root's velocities with it moves the whole chain as one rigid piece.
  const Quaterniond turn = newRotation * glm::conjugate(m_rootRotation);
  m_rootVelocity = turn * m_rootVelocity;
  m_rootOmega = turn * m_rootOmega;
  // A pending target moves along, so the next step covers the same distance as before: root at 0
  // with target x = 1, teleported to x = 10, gets target x = 11. This reads the old root position
  // and so comes before the assignments below.
  if (m_hasRootTarget) {
    m_rootTargetPosition = position + turn * (m_rootTargetPosition - m_rootPosition);
    m_rootTargetRotation = glm::normalize(turn * m_rootTargetRotation);
  }
  m_rootPosition = position;
  m_rootRotation = newRotation;
  UpdateKinematics();
  return true;
}

bool ChainSolver::Teleport(const Vector3d& offset) {
  if (!IsFinite(offset)) return Reject("Teleport", "offset not finite");
  return TeleportRoot(m_rootPosition + offset, m_rootRotation);
}

void ChainSolver::ResetVelocities() {
  for (Link& link : m_links) link.w = Vector3d(0.0);
  m_rootVelocity = m_rootOmega = Vector3d(0.0);
  UpdateKinematics();
}

// For link 0 the stored values do not affect the pose, which comes from the root fields.
bool ChainSolver::SetJointState(int link, const Quaterniond& rotation, const Vector3d& rate) {
  Link& l = At(link);
  if (!IsRotation(rotation) || !IsFinite(rate)) return Reject("SetJointState", "state not finite");
  l.q = glm::normalize(rotation);
  l.w = rate;
  UpdateKinematics();
  return true;
}

// Converts world states into root and joint values. Everything is checked before the first write,
// so a refused call changes nothing. Positions and linear velocities of links after the first are
// checked but not used: the joints determine them.
bool ChainSolver::SetWorldStates(std::span<const ChainLinkState> states) {
  if (static_cast<int>(states.size()) != m_count) return Reject("SetWorldStates", "one state per active link needed");
  for (const ChainLinkState& s : states) {
    if (!IsFinite(s.position) || !IsRotation(s.rotation) || !IsFinite(s.velocity) || !IsFinite(s.angularVelocity)) {
      return Reject("SetWorldStates", "state not finite");
    }
  }
  if (m_count == 0) return true;
  m_rootPosition = states[0].position;
  m_rootRotation = glm::normalize(states[0].rotation);
  m_rootVelocity = states[0].velocity;
  m_rootOmega = states[0].angularVelocity;
  Quaterniond parentRotation = m_rootRotation;
  for (int i = 1; i < m_count; ++i) {
    const ChainLinkState& s = states[static_cast<std::size_t>(i)];
    const Quaterniond rotation = glm::normalize(s.rotation);
    Link& l = At(i);
    l.q = glm::normalize(glm::conjugate(parentRotation) * rotation);
    // The rate is the angular velocity relative to the parent, expressed in the link's own axes;
    // UpdateKinematics performs the reverse.
    l.w = glm::conjugate(rotation) * (s.angularVelocity - states[static_cast<std::size_t>(i) - 1].angularVelocity);
    parentRotation = rotation;
  }
  UpdateKinematics();
  return true;
}

// ---- Forces ------------------------------------------------------------------

bool ChainSolver::AddForce(int link, const Vector3d& value, ChainForceMode mode) {
  Link& l = At(link);
  if (!IsFinite(value)) return Reject("AddForce", "force not finite");
  // Rates act over the whole step, while step amounts are divided by h in ComputeLinkDynamics. An
  // impulse of 2 on a mass of 4 with h = 0.02 acts as a force of 100 for that step, changing an
  // unattached link's velocity by 0.5.
  switch (mode) {
    case ChainForceMode::Force: l.forceRate += value; break;
    case ChainForceMode::Acceleration: l.forceRate += l.body.mass * value; break;
    case ChainForceMode::Impulse: l.forceStep += value; break;
    case ChainForceMode::VelocityChange: l.forceStep += l.body.mass * value; break;
  }
  return true;
}

bool ChainSolver::AddTorque(int link, const Vector3d& value, ChainForceMode mode) {
  Link& l = At(link);
  if (!IsFinite(value)) return Reject("AddTorque", "torque not finite");
  switch (mode) {
    case ChainForceMode::Force: l.torqueRate += value; break;
    // Inertia is stored along the link's own axes, so it is rotated into world axes before it
    // multiplies a world vector.
    case ChainForceMode::Acceleration: l.torqueRate += RotateDiagonal(l.rot, l.body.inertia) * value; break;
    case ChainForceMode::Impulse: l.torqueStep += value; break;
    case ChainForceMode::VelocityChange: l.torqueStep += RotateDiagonal(l.rot, l.body.inertia) * value; break;
  }
  return true;
}

bool ChainSolver::AddForceAtPosition(int link, const Vector3d& force, const Vector3d& point, ChainForceMode mode) {
  Link& l = At(link);
  if (!IsFinite(force) || !IsFinite(point)) return Reject("AddForceAtPosition", "force or point not finite");
  const bool perStep = mode == ChainForceMode::Impulse || mode == ChainForceMode::VelocityChange;
  const bool massScaled = mode == ChainForceMode::Acceleration || mode == ChainForceMode::VelocityChange;
  const Vector3d applied = massScaled ? l.body.mass * force : force;
  // The moment is taken about the link's centre, the same point AddForce acts through, and uses
  // the mass-scaled force.
  const Vector3d moment = glm::cross(point - l.out.position, applied);
  (perStep ? l.forceStep : l.forceRate) += applied;
  (perStep ? l.torqueStep : l.torqueRate) += moment;
  return true;
}

// ---- Stepping ----------------------------------------------------------------

bool ChainSolver::Step(double h) {
  if (!IsPositive(h)) return Reject("Step", "h must be finite and > 0");
  if (m_count == 0) {
    m_hasRootTarget = false;
    return true;
  }
  Vector3d rootVelocityNext = m_rootVelocity;
  Vector3d rootOmegaNext = m_rootOmega;
  if (m_rootPrescribed) {
    // Without a new target the prescribed root aims at its current pose, so it comes to a stop.
    if (!m_hasRootTarget) {
      m_rootTargetPosition = m_rootPosition;
      m_rootTargetRotation = m_rootRotation;
    }
    rootVelocityNext = (m_rootTargetPosition - m_rootPosition) / h;
    rootOmegaNext = QuatLog(m_rootTargetRotation * glm::conjugate(m_rootRotation)) / h;
    // The acceleration that carries the old velocity to the new one within the step, so the links
    // feel the root's jerk. From rest with h = 0.02 and a target 0.01 away, the velocity is 0.5
    // and the acceleration 25.
    m_rootAccel = (rootVelocityNext - m_rootVelocity) / h;
    m_rootAlpha = (rootOmegaNext - m_rootOmega) / h;
  }
  // A prescribed root's accelerations are already known, and InwardPass returns before it would
  // read the root's inertia.
  for (int i = m_rootPrescribed ? 1 : 0; i < m_count; ++i) ComputeLinkDynamics(i, h);
  Solve();
  // The first solve starts from the limits that held in the previous step. Each change to the
  // saturated set calls for another solve, because holding one drive at its limit shifts the load
  // on the others.
  for (int pass = 1; UpdateSaturation(false); ++pass) {
    if (pass == kMaxLimitPasses) {
      // The set may keep alternating, so the last pass keeps just the saturations both sets agree
      // on and solves once more, giving accelerations that match the final set.
      UpdateSaturation(true);
      Solve();
      break;
    }
    Solve();
  }
  // Has to follow the last solve, since it combines that solve's accelerations with the drive
  // terms used in it.
  RecordTorques();

  bool finite = SolutionIsFinite();
  if (finite) {
    Integrate(h, rootVelocityNext, rootOmegaNext);
  } else {
    Log("ChainSolver: step discarded: the solve was not finite (joint rates reset)");
    // A failed step leaves the joint rotations alone and zeroes the rates. A prescribed root still
    // moves to its target, so it does not fall behind the host.
    for (int i = 1; i < m_count; ++i) At(i).w = Vector3d(0.0);
    if (m_rootPrescribed) {
      m_rootPosition = m_rootTargetPosition;
      m_rootRotation = m_rootTargetRotation;
    }
    m_rootVelocity = m_rootOmega = Vector3d(0.0);
  }
  // Forces last for one step, including a discarded one.
  ClearForces();
  m_hasRootTarget = false;
  UpdateKinematics();
  return finite;
}

// Rebuilds the world values of the active links, parents before children, as each link starts from
// its parent's finished result. Inactive links keep stale values.
void ChainSolver::UpdateKinematics() {
  if (m_count == 0) return;
  Link& root = m_links[0];
  root.rotation = m_rootRotation;
  root.rot = glm::mat3_cast(m_rootRotation);
  root.pivot = m_rootPosition;
  // The root's pivot is its own centre, so both offsets are zero. For other links, r runs from the
  // parent's pivot to this pivot and c from this pivot to the link's centre.
  root.r = root.c = Vector3d(0.0);
  root.omega = m_rootOmega;
  root.vPivot = m_rootVelocity;
  root.out = {m_rootPosition, m_rootRotation, m_rootVelocity, m_rootOmega};
  for (int i = 1; i < m_count; ++i) {
    const Link& parent = m_links[static_cast<std::size_t>(i) - 1];
    Link& l = m_links[static_cast<std::size_t>(i)];
    l.rotation = glm::normalize(parent.rotation * l.q);
    l.rot = glm::mat3_cast(l.rotation);
    l.r = parent.c + parent.rot * l.joint.connectedAnchor;
    l.pivot = parent.pivot + l.r;
    l.omega = parent.omega + l.rot * l.w;
    // The joint rate is rewritten to fit the clamped speed, so the stored state and the derived
    // velocities agree.
    if (ClampSpeed(l.omega, l.body.maxAngularVelocity)) l.w = glm::transpose(l.rot) * (l.omega - parent.omega);
    l.vPivot = parent.vPivot + glm::cross(parent.omega, l.r);
    // The anchor is the pivot as seen from the centre, so its negative leads from pivot to centre.
    l.c = -(l.rot * l.joint.anchor);
    l.out = {l.pivot + l.c, l.rotation, l.vPivot + glm::cross(l.omega, l.c), l.omega};
  }
}

// Inertia about the pivot, bias force and drive terms of one link (pass 1).
void ChainSolver::ComputeLinkDynamics(int i, double h) {
  Link& l = m_links[static_cast<std::size_t>(i)];
  const ChainLinkSettings& body = l.body;
  const double m = body.mass;
  const Vector3d& c = l.c;
  const Matrix3d ic = RotateDiagonal(l.rot, body.inertia);
  // The parallel-axis shift from centre to pivot. With mass 2 and c = (0, -0.5, 0) it adds 2 *
  // 0.25 = 0.5 about x and z and nothing about y.
  l.inertia.a = ic + m * (AddDiagonal(Matrix3d(0.0), glm::dot(c, c)) - glm::outerProduct(c, c));
  l.inertia.b = m * Skew(c);
  l.inertia.m = Matrix3d(m);

  const Vector3d& omega = l.omega;
  const Vector3d wc = glm::cross(omega, c);
  const Vector3d wwc = glm::cross(omega, wc);
  const Vector3d icOmega = ic * omega;
  // Drag is implicit: on its own it scales the velocity by 1 / (1 + drag * h) per step, so even a
  // very large drag slows a link without reversing it. The angular drag below has the same form.
  Vector3d force = l.forceRate + l.forceStep / h - (m * body.drag / (1.0 + body.drag * h)) * (l.vPivot + wc);
  if (body.useGravity) force.y += m * kGravityY;
  const Vector3d moment = l.torqueRate + l.torqueStep / h - (body.angularDrag / (1.0 + body.angularDrag * h)) * icOmega;
  // The bias is the force and moment needed at the pivot for zero acceleration: the terms due to
  // rotation minus the applied loads.
  l.bias.ang = glm::cross(omega, icOmega) + m * glm::cross(c, wwc) - glm::cross(c, force) - moment;
  l.bias.lin = m * wwc - force;
  if (i == 0) return;  // a free root has no joint

  const Link& parent = m_links[static_cast<std::size_t>(i) - 1];
  // Acceleration the link has even if its joint rate stays constant: the joint's rotation is
  // carried round by the parent, and the pivot circles the parent's pivot.
  l.cAng = glm::cross(parent.omega, omega - parent.omega);
  l.cLin = glm::cross(parent.omega, glm::cross(parent.omega, l.r));
  const Vector3d& k = l.springs;
  const Vector3d& d = l.dampers;
  const Vector3d error = QuatLog(glm::conjugate(l.q) * l.driveTarget);
  // The drive acts on the rotation and rate expected at the end of the step, which keeps stiff
  // springs stable. Its torque is tau0 - gamma * acceleration. With spring 100, damper 10 and h =
  // 0.02, the rate factor is 10 + 2 = 12 and gamma is 0.2 + 0.04 = 0.24.
  l.tau0Free = k * error - (d + h * k) * l.w;
  l.gammaFree = h * d + h * h * k;
  for (int j = 0; j < 3; ++j) {
    // Clears a saturation left from earlier drive settings; with an infinite limit it would put an
    // infinite torque into tau0.
    if (!(l.limits[j] < kInfinity) || l.gammaFree[j] == 0.0) l.saturation[j] = 0.0;
  }
  ApplySaturation(l);
}

// Pass 2: articulated inertias and bias forces, tip to root, with the implicit
// drive in D; a free root's acceleration at the end.
void ChainSolver::InwardPass() {
  // Inertia and bias that the links further out pass inward, expressed at the pivot of the link
  // being worked on.
  SpatialInertia carry;
  SpatialVector carryBias;
  for (int i = m_count - 1; i >= 1; --i) {
    Link& l = m_links[static_cast<std::size_t>(i)];
    const Matrix3d a = l.inertia.a + carry.a;
    const Matrix3d b = l.inertia.b + carry.b;
    const Matrix3d m = l.inertia.m + carry.m;
    const Vector3d pn = l.bias.ang + carryBias.ang;
    const Vector3d pf = l.bias.lin + carryBias.lin;
    // Equal gammas on all axes look the same from any direction, so they can go straight onto the
    // diagonal. A saturated component has gamma 0, which breaks that symmetry and needs the
    // rotated form.
    const Matrix3d d = l.limited || !l.isotropic ? a + RotateDiagonal(l.rot, l.gamma) : AddDiagonal(a, l.gamma.x);
    const Matrix3d dInv = InverseSymmetric(d);
    // These three are kept for OutwardPass, which completes the joint acceleration once the
    // parent's is known.
    l.k = dInv * a;
    l.l = dInv * b;
    l.du = dInv * (l.rot * l.tau0 - pn);
    // I^a = I^A - U D^-1 U^T with U = [a; b^T]: a - a D^-1 a, b - a D^-1 b, m - b^T D^-1 b.
    const Matrix3d aa = a - SymmetricColumnDots(a, l.k);
    const Matrix3d ab = b - a * l.l;
    const Matrix3d am = m - SymmetricColumnDots(b, l.l);
    const Vector3d pan = pn + aa * l.cAng + ab * l.cLin + a * l.du;
    const Vector3d paf = pf + glm::transpose(ab) * l.cAng + am * l.cLin + glm::transpose(b) * l.du;
    // To the parent's pivot: X^T I^a X and X^T p^a with X = [1 0; -r~ 1].
    const Matrix3d rm = CrossLeft(l.r, am);
    const Matrix3d br = CrossRight(ab, l.r);
    carry.a = aa - br - glm::transpose(br) - CrossRight(rm, l.r);
    carry.b = ab + rm;
    carry.m = am;
    carryBias.ang = pan + glm::cross(l.r, paf);
    carryBias.lin = paf;
  }
  // A prescribed root's acceleration was set in Step and must not be overwritten.
  if (m_rootPrescribed) return;
  const Link& root = m_links[0];
  SpatialInertia total;
  total.a = root.inertia.a + carry.a;
  total.b = root.inertia.b + carry.b;
  total.m = root.inertia.m + carry.m;
  // No joint holds a free root, so its acceleration is the one at which the whole chain's inertia
  // balances the total bias.
  const SpatialVector accel = SolveSpatial(total, {-(root.bias.ang + carryBias.ang), -(root.bias.lin + carryBias.lin)});
  m_rootAlpha = accel.ang;
  m_rootAccel = accel.lin;
}

// Pass 3: joint and link accelerations, root to tip.
void ChainSolver::OutwardPass() {
  Vector3d alpha = m_rootAlpha;
  Vector3d accel = m_rootAccel;
  m_links[0].alpha = alpha;
  m_links[0].accel = accel;
  for (int i = 1; i < m_count; ++i) {
    Link& l = m_links[static_cast<std::size_t>(i)];
    const Vector3d alphaIn = alpha + l.cAng;
    // Uses the parent's angular acceleration, so it has to come before alpha is replaced by this
    // link's own.
    accel = accel + glm::cross(alpha, l.r) + l.cLin;
    // The joint acceleration is in world axes; code that compares it with drive values rotates it
    // into the link's axes first.
    l.qdd = l.du - l.k * alphaIn - l.l * accel;
    alpha = alphaIn + l.qdd;
    l.alpha = alpha;
    l.accel = accel;
  }
}

// The drive per joint-frame component: x from its own drive if it has one,
// and a drive without strength (maxForce 0) as no drive at all.
void ChainSolver::CacheDrive(Link& l) {
  const ChainJointSettings& j = l.joint;
  const ChainAxisDrive yz{j.spring, j.damper, j.maxForce};
  const ChainAxisDrive x = j.ownXDrive ? j.xDrive : yz;
  const ChainAxisDrive* axes[3] = {&x, &yz, &yz};
  for (int a = 0; a < 3; ++a) {
    // Zeroed gains make gamma 0, and the limit code skips such components.
    const bool strong = axes[a]->maxForce != 0.0;
    l.springs[a] = strong ? axes[a]->spring : 0.0;
    l.dampers[a] = strong ? axes[a]->damper : 0.0;
    l.limits[a] = axes[a]->maxForce;
  }
  // Comparing x with y is enough, as y and z share one drive.
  l.isotropic = l.springs.x == l.springs.y && l.dampers.x == l.dampers.y && l.limits.x == l.limits.y;
}

// The drive terms this solve applies, from the law and the saturation set.
void ChainSolver::ApplySaturation(Link& l) {
  l.limited = false;
  for (int j = 0; j < 3; ++j) {
    const bool saturated = l.saturation[j] != 0.0;
    // A saturated component applies a constant torque of limit times sign. Its gamma is 0 because
    // that torque no longer responds to acceleration.
    l.tau0[j] = saturated ? l.saturation[j] * l.limits[j] : l.tau0Free[j];
    l.gamma[j] = saturated ? 0.0 : l.gammaFree[j];
    l.limited = l.limited || saturated;
  }
}

void ChainSolver::Solve() {
  InwardPass();
  OutwardPass();
}

// One active-set update from the last solve: saturate components whose law
// exceeds the limit, release saturated ones whose law stays within it. With
// keepConsistentOnly, only saturations both sets agree on are kept. True when
// the set changed.
bool ChainSolver::UpdateSaturation(bool keepConsistentOnly) {
  bool changed = false;
  for (int i = 1; i < m_count; ++i) {
    Link& l = m_links[static_cast<std::size_t>(i)];
    bool anyLimit = false;
    for (int j = 0; j < 3; ++j) anyLimit = anyLimit || (l.limits[j] < kInfinity && l.gammaFree[j] != 0.0);
    if (!anyLimit) continue;
    // The torque the drive would give without a limit, at the acceleration just solved.
    const Vector3d law = l.tau0Free - l.gammaFree * (glm::transpose(l.rot) * l.qdd);
    for (int j = 0; j < 3; ++j) {
      const double limit = l.limits[j];
      if (!(limit < kInfinity) || l.gammaFree[j] == 0.0) continue;
      const double current = l.saturation[j];
      double next = 0.0;
      // With a limit of 10, a free component whose law is -14 saturates at -1. It stays there
      // while the law is -10 or beyond and is released at -8. A law of +12 also releases it first;
      // it can saturate on the other side after the next solve.
      if (current == 0.0) {
        if (std::abs(law[j]) > limit) next = std::copysign(1.0, law[j]);
      } else if (current * law[j] >= limit) {
        next = current;
      }
      // In this mode saturations can be dropped but not added.
      if (keepConsistentOnly && next != current) next = 0.0;
      if (next != current) {
        l.saturation[j] = next;
        changed = true;
      }
    }
    ApplySaturation(l);
  }
  return changed;
}

void ChainSolver::RecordTorques() {
  for (int i = 1; i < m_count; ++i) {
    Link& l = m_links[static_cast<std::size_t>(i)];
    // The torque applied over the step, in the link's axes; for a saturated component it equals
    // the limit with its sign.
    l.torque = l.tau0 - l.gamma * (glm::transpose(l.rot) * l.qdd);
  }
}

bool ChainSolver::SolutionIsFinite() const {
  // A sum is finite only if every term is (an overflow counts as not finite).
  Vector3d sum = m_rootAlpha + m_rootAccel;
  for (int i = 1; i < m_count; ++i) sum += m_links[static_cast<std::size_t>(i)].qdd;
  return IsFinite(sum);
}

// Velocities first (clamped with the start-of-step rotations), then poses.
void ChainSolver::Integrate(double h, const Vector3d& rootVelocityNext, const Vector3d& rootOmegaNext) {
  // Saved before it is overwritten, since the first link's relative velocity needs the root's
  // velocity from the start of the step.
  const Vector3d rootOmega = m_rootOmega;
  if (m_rootPrescribed) {
    m_rootVelocity = rootVelocityNext;
    m_rootOmega = rootOmegaNext;
  } else {
    // Velocities are updated before the poses that use them (semi-implicit Euler), which behaves
    // better with springs than stepping poses by the old velocities.
    m_rootVelocity += h * m_rootAccel;
    m_rootOmega += h * m_rootAlpha;
    ClampSpeed(m_rootOmega, m_links[0].body.maxAngularVelocity);
  }
  // World angular velocities at the end of the step: the parent's plus the
  // relative one, R w + h q'' (R the start-of-step rotation).
  Vector3d parentOmegaBefore = rootOmega;
  Vector3d parentOmega = m_rootOmega;
  for (int i = 1; i < m_count; ++i) {
    Link& l = m_links[static_cast<std::size_t>(i)];
    const Vector3d omegaBefore = l.omega;
    Vector3d omega = parentOmega + (omegaBefore - parentOmegaBefore) + h * l.qdd;
    if (ClampSpeed(omega, l.body.maxAngularVelocity)) {
      // After a clamp the rate follows from the limited world velocity, so the excess does not
      // return in the next step.
      l.w = glm::transpose(l.rot) * (omega - parentOmega);
    } else {
      l.w += h * (glm::transpose(l.rot) * l.qdd);
    }
    // The rate is in the link's own axes, so its turn multiplies on the right; the root's world
    // angular velocity multiplies on the left.
    l.q = Normalized(l.q * QuatExp(h * l.w));
    parentOmegaBefore = omegaBefore;
    parentOmega = omega;
  }
  if (m_rootPrescribed) {
    // The target is copied exactly, so rounding in velocity times h does not build up.
    m_rootPosition = m_rootTargetPosition;
    m_rootRotation = m_rootTargetRotation;
  } else {
    m_rootPosition += h * m_rootVelocity;
    m_rootRotation = glm::normalize(QuatExp(h * m_rootOmega) * m_rootRotation);
  }
}

void ChainSolver::ClearForces() {
  for (Link& l : m_links) l.forceRate = l.forceStep = l.torqueRate = l.torqueStep = Vector3d(0.0);
}

// For a jointed active link this matches ConnectedAnchorWorld up to rounding, because the link was
// placed from that shared pivot.
Vector3d ChainSolver::AnchorWorld(int link) const {
  const Link& l = At(link);
  return l.out.position + l.out.rotation * l.joint.anchor;
}

Vector3d ChainSolver::ConnectedAnchorWorld(int link) const {
  ENGINE_ASSERT(link >= 1, "the root has no connected anchor");
  const Link& parent = At(link - 1);
  return parent.out.position + parent.out.rotation * At(link).joint.connectedAnchor;
}

}  // namespace engine
