/*
 * Swaps Bullet's generic joint row routine for SolveRow after each base setup, keeping Bullet's
 * own in a file-level pointer. Rows without softness go back through that pointer, so a setup must
 * have run before any row is solved.
 */
#include "engine/physics/detail/SoftRowConstraintSolver.h"

#include <algorithm>

namespace engine::physics_detail {
namespace {

// SolveRow is installed as a plain function pointer and cannot carry state, so this is shared by
// every solver instance.
btSingleConstraintRowSolver g_bulletRowSolver = nullptr;

// Bullet's row update divided by 1 + cfm: the exact solve of one soft row,
// lambda A (1 + cfm) = rhs A - J dv, clamped to its bounds.
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  if (c.m_cfm == 0) return g_bulletRowSolver(a, b, c);
  const btScalar applied = c.m_appliedImpulse;
  const btScalar dvA = c.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
                       c.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity());
  const btScalar dvB = c.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
                       c.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity());
  // With rhs 1, cfm 3 and nothing applied, the step is 1 / 4 = 0.25. If that impulse brings the
  // velocity term to 0.25, the next step is (1 - 0.75 - 0.25) / 4 = 0: the row has settled.
  const btScalar step = (c.m_rhs - applied * c.m_cfm - (dvA + dvB) * c.m_jacDiagABInv) / (1 + c.m_cfm);
  // The accumulated impulse is clamped, not the step, so a later pass can take back what an
  // earlier one applied.
  const btScalar sum = std::clamp(applied + step, c.m_lowerLimit, c.m_upperLimit);
  const btScalar delta = sum - applied;
  c.m_appliedImpulse = sum;
  a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass(), c.m_angularComponentA, delta);
  b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass(), c.m_angularComponentB, delta);
  return delta / c.m_jacDiagABInv;
}

}  // namespace

btScalar SoftRowConstraintSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                               btPersistentManifold** manifolds, int numManifolds,
                                                               btTypedConstraint** constraints, int numConstraints,
                                                               const btContactSolverInfo& info,
                                                               btIDebugDraw* debugDrawer) {
  const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // The base setup may leave SolveRow in place from an earlier call. Saving it as Bullet's routine
  // would make a row with zero cfm call itself without end.
  if (m_resolveSingleConstraintRowGeneric != &SolveRow) {
    g_bulletRowSolver = m_resolveSingleConstraintRowGeneric;
    m_resolveSingleConstraintRowGeneric = &SolveRow;
  }
  return result;
}

}  // namespace engine::physics_detail
