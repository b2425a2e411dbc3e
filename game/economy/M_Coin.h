#pragma once
#include "game/base/Accessor.h"

namespace game {

// A coin total kept in the store and the coins of the level being played,
// which can be banked into it. Reached only through bindings.
class M_Coin : public Manager<M_Coin> {
 public:
  static constexpr const char* kSceneObjectName = "M_Coin";

  int levelCoin = 0;  // not stored
  int totalCoin = 0;  // a copy of the stored total, refreshed at start and on every write

  int LevelCoin() const { return levelCoin; }
  void SetLevelCoin(int value) { levelCoin = value; }
  void ResetLevelCoin() { levelCoin = 0; }
  // Adds the level's coins to the total, then empties them.
  void AcquireLevelCoin();

  void Start() override;

 private:
  int TotalCoin() const;
  void SetTotalCoin(int value);
};

}  // namespace game
