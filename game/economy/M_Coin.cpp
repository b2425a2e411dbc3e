/*
 * Banks level coins into the stored total; SetTotalCoin writes store and copy together, so the two
 * agree after each write.
 */
#include "game/economy/M_Coin.h"

#include "game/base/PrefKeys.h"
#include "game/economy/SaturatingAdd.h"

namespace game {

int M_Coin::TotalCoin() const { return kTotalCoin.Get(); }

void M_Coin::SetTotalCoin(int value) {
  kTotalCoin.Set(value);
  totalCoin = value;
}

void M_Coin::AcquireLevelCoin() {
  SetTotalCoin(SaturatingAdd(TotalCoin(), levelCoin));
  levelCoin = 0;
}

void M_Coin::Start() { totalCoin = TotalCoin(); }

}  // namespace game
