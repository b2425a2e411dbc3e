#pragma once
// Private: Bullet's sequential impulse solver, with soft joint rows solved
// exactly. Bullet's joint rows take a softness (cfm) relative to the row's
// own inverse inertia, and its row update is only a convergent iteration for
// cfm < 1 (it leaves out the division by 1 + cfm). The engine's joint drives
// are soft rows of any cfm (JointRows), so rows with a cfm get the exact
// projected Gauss-Seidel update; every other row goes to Bullet's own routine
// unchanged.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class SoftRowConstraintSolver : public btSequentialImpulseConstraintSolver {
 protected:
  // Bullet picks its row routines here; the soft one goes in after.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

}  // namespace engine::physics_detail
