#include "game/chain/Link.h"

#include "game/chain/LinkContainer.h"

namespace game {

void Link::Awake() {}
void Link::FixedUpdate() {}
void Link::AdjustRigidbody() {}
void Link::AdjustConnectedRigidbody(engine::Rigidbody*, bool) {}
void Link::AdjustJoint(float, float) {}
void Link::SetConfigurableTargetRotation(const Vector3&) {}

}  // namespace game
