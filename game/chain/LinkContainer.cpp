#include "game/chain/LinkContainer.h"

#include "game/chain/LineModifier.h"
#include "game/chain/Player.h"

namespace game {

void LinkContainer::Awake() {}
void LinkContainer::Start() {}
void LinkContainer::FixedUpdate() {}
void LinkContainer::LateUpdate() {}
void LinkContainer::AddPart(int) {}
void LinkContainer::AddPartLoop(int) {}
void LinkContainer::CacheLinks() {}
void LinkContainer::OrderLinks() {}
void LinkContainer::EnableLink(int, bool, bool) {}
void LinkContainer::AdjustLinks(bool, bool) {}
void LinkContainer::SetSpringPositions() {}
void LinkContainer::LosePartsAround(Link&) {}
void LinkContainer::LoseRestPartsFrom(Link&) {}
void LinkContainer::LosePartsBelow(Link&, bool) {}
LinkContainer* LinkContainer::CreateSlave(const std::vector<Link*>&, Link*, bool) { return nullptr; }
void LinkContainer::OnNextSpline() {}
bool LinkContainer::DetachLink(Link&) { return false; }

}  // namespace game
