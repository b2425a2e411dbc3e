#include "engine/physics/detail/BulletDynamicsWorld.h"

namespace engine::physics_detail {

void BulletDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  if (body->isKinematicObject()) m_kinematic.push_back(body);
}

void BulletDynamicsWorld::removeRigidBody(btRigidBody* body) {
  m_kinematic.remove(body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

// As Bullet does it, for the awake bodies; a sleeping body's predicted pose
// is where it lies.
void BulletDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (!body->isActive()) {
      body->setInterpolationWorldTransform(body->getWorldTransform());
      continue;
    }
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

// Bullet's island pass (inside its solveConstraints) does the waking; the
// kinematic bodies are shown to it as asleep, which changes nothing else
// there (they belong to no island and are solved as moving walls whatever
// their state), after the bodies they really touch have been woken here.
void BulletDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  WakeTouchedByKinematics();
  for (int i = 0; i < m_kinematic.size(); ++i) m_kinematic[i]->forceActivationState(ISLAND_SLEEPING);
  btDiscreteDynamicsWorld::solveConstraints(solverInfo);
  for (int i = 0; i < m_kinematic.size(); ++i) m_kinematic[i]->forceActivationState(DISABLE_DEACTIVATION);
}

void BulletDynamicsWorld::WakeTouchedByKinematics() {
  btDispatcher& dispatcher = *getDispatcher();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->isKinematicObject() && a->hasContactResponse() && !b->isActive()) b->activate();
    if (b->isKinematicObject() && b->hasContactResponse() && !a->isActive()) a->activate();
  }
}

}  // namespace engine::physics_detail
