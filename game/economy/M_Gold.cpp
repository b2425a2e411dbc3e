/*
 * Keeps the gold total only in the store; creation writes the stored value back through the
 * setter, which also fills the labels.
 */
#include "game/economy/M_Gold.h"

#include <string>

#include "game/base/PrefKeys.h"

namespace game {

void M_Gold::SetUp() { SetTotalGold(TotalGold()); }

int M_Gold::TotalGold() const { return kTotalGold.Get(); }

void M_Gold::SetTotalGold(int value) {
  kTotalGold.Set(value);
  const std::string shown = std::to_string(value);
  for (const engine::Ref<engine::Text>& label : TotalGoldTexts) {
    if (engine::Text* text = label.Get()) text->SetText(shown);
  }
}

}  // namespace game
