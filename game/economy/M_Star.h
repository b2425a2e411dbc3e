#pragma once
#include <string>

#include "game/core/Accessor.h"

namespace game {

// The stars of the level being played and the money they turn into.
class M_Star : public Manager<M_Star> {
 public:
  static constexpr const char* kSceneObjectName = "M_Star";

  int currentLevelStarCount = 0;  // written by the game flow, star pick-ups and the level bar

  void FillStars();
  void CollectMoney();
  std::string GetRandomHumiliationText() const;
};

}  // namespace game
