#pragma once
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/base/Types.h"

namespace game {

class LinkContainer;

// One link of a chain: a rigid body with a capsule, joined by a 6-DOF joint to
// the link below it (the base link has none and is carried kinematically).
class Link : public engine::Component {
 public:
  // Cached references
  engine::Ref<engine::MeshRenderer> meshRenderer;
  engine::Ref<engine::CapsuleCollider> capsuleCollider;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::ConfigurableJoint> configurable;  // empty once removed (the base link)
  engine::Ref<engine::Transform> bottomTransform;       // marker at the link's bottom end
  engine::Ref<engine::GameObject> capDown;
  engine::Ref<engine::GameObject> capUp;
  engine::Ref<engine::ParticleSystem> onEnableParticle;  // played when growth adds the link

  engine::Ref<LinkContainer> linkContainer;
  Quaternion targetRotation{1, 0, 0, 0};  // where the joint's target is eased toward
  bool targetWritten = false;             // the container has written targetRotation at least once
  int order = 0;                          // index in the chain; 0 is the base link

  void AdjustRigidbody();
  void AdjustConnectedRigidbody(engine::Rigidbody* connectedBody, bool setConnectedAnchors);
  void AdjustJoint(float positionSpring, float positionDamper);
  // Euler angles in degrees (about z, then x, then y).
  void SetConfigurableTargetRotation(const Vector3& targetRotationEuler);

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
