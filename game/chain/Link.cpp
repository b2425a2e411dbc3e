#include "game/chain/Link.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/chain/LinkContainer.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Logic.h"

namespace game {

namespace {
// The fixed divisors that turn a link's place in the chain into a curve input.
constexpr float kDragDivisor = static_cast<float>(LinkContainer::maxSize);
constexpr float kRotationTimeDivisor = 40.0f;
}  // namespace

// The skinned chain is drawn as one mesh bent along its line, not link by link.
void Link::Awake() {
  const M_Logic* logic = M_Logic::I();
  if (logic && logic->isSkinned && meshRenderer) meshRenderer->SetEnabled(false);
}

void Link::AdjustRigidbody() {
  engine::Rigidbody& body = *rb;
  body.SetMass(1.0f);
  // A drag of 0 switches the curve off for good: cut-off pieces rely on it.
  if (body.drag() != 0.0f) {
    if (const M_Ease* ease = M_Ease::I()) body.SetDrag(ease->dragCurve.Evaluate(static_cast<float>(order) / kDragDivisor));
  }
  const LinkContainer* chain = linkContainer.Get();
  if (!chain || !chain->player) return;  // a piece keeps its template's flags
  if (order == 0) body.SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
  body.SetIsKinematic(order == 0);
  // Each link half as heavy as the one below it.
  float mass = 1.0f;
  for (int k = 0; k < order; ++k) mass *= 0.5f;
  body.SetMass(mass);
}

void Link::AdjustConnectedRigidbody(engine::Rigidbody* connectedBody, bool setConnectedAnchors) {
  if (connectedBody == rb.Get() && configurable) {
    // The base link needs no joint. Disabled first, so that it holds nothing
    // in a physics step before the destruction at the frame's end (a piece's
    // first link would hang from the world meanwhile).
    engine::ConfigurableJoint* joint = configurable.Get();
    joint->SetEnabled(false);
    engine::Destroy(joint);
    configurable = nullptr;
    return;
  }
  engine::ConfigurableJoint* joint = configurable.Get();
  if (!joint || !connectedBody) return;
  joint->SetConnectedBody(connectedBody);
  if (setConnectedAnchors) {
    joint->SetConnectedAnchor(transform().position() - connectedBody->transform().position());
  }
}

void Link::AdjustJoint(float positionSpring, float positionDamper) {
  engine::ConfigurableJoint* joint = configurable.Get();
  if (!joint) return;
  engine::JointDrive drive = joint->angularXDrive();
  drive.positionSpring = positionSpring;
  drive.positionDamper = positionDamper;
  joint->SetAngularXDrive(drive);
  joint->SetAngularYZDrive(drive);
}

void Link::SetConfigurableTargetRotation(const Vector3& targetRotationEuler) {
  if (!configurable) return;
  targetRotation = engine::Euler(targetRotationEuler);
  targetWritten = true;
}

// Eases the joint's target toward the stored one; links higher up read the
// curve further along. Pieces and the base link are not steered.
void Link::FixedUpdate() {
  const LinkContainer* chain = linkContainer.Get();
  engine::ConfigurableJoint* joint = configurable.Get();
  if (!chain || !chain->player || !joint) return;
  // The container's step may not have written a target yet (the order of the
  // two callbacks is not fixed): the joint keeps the one it has.
  if (!targetWritten) return;
  const M_Ease* ease = M_Ease::I();
  if (!ease) return;
  const float t = std::clamp(ease->rotationTime.Evaluate(static_cast<float>(order) / kRotationTimeDivisor), 0.0f, 1.0f);
  joint->SetTargetRotation(engine::Slerp(joint->targetRotation(), targetRotation, t));
}

}  // namespace game
