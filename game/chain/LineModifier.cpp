#include "game/chain/LineModifier.h"

namespace game {

void LineModifier::Awake() {}
void LineModifier::Start() {}
void LineModifier::CreateKnots(const std::vector<Vector3>&) {}
void LineModifier::AddKnot(const Vector3&) {}
void LineModifier::RemoveKnots(int) {}
void LineModifier::SetKnotPositions(const std::vector<engine::Ref<Link>>&) {}

}  // namespace game
