/*
 * Copies the owner's two input axes into the chain's spring rotation on each update while control
 * is enabled.
 */
#include "game/chain/LinkController.h"

#include <string>

#include "engine/input/Input.h"
#include "game/chain/LinkContainer.h"

namespace game {

void LinkController::Awake() { linkContainer = GetComponent<LinkContainer>(); }

void LinkController::Update() {
  if (owner == Player::Owner::None || !useController) return;
  const std::string number = std::to_string(static_cast<int>(owner));
  const float h = engine::Input::GetAxis("Horizontal_" + number);
  const float v = engine::Input::GetAxis("Vertical_" + number);
  horizontal = h;
  vertical = -v;
  // The stored vertical is already negated, so this second negation restores the raw axis: 1
  // becomes -1, then 1.
  if (LinkContainer* chain = linkContainer.Get()) chain->springRotation = {horizontal, -vertical};
}

}  // namespace game
