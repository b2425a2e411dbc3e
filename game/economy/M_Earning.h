#pragma once
#include "game/core/Accessor.h"

namespace game {

// The earning paid once per calendar day while the player was away.
class M_Earning : public Manager<M_Earning> {
 public:
  static constexpr const char* kSceneObjectName = "M_Earning";

  void CheckOfflineEarning();
};

}  // namespace game
