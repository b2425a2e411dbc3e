#pragma once
// The shared toolbox of small helpers: no part of the game calls it yet;
// it is kept, with its tests, for the parts that will.
#include "engine/core/Component.h"

namespace game {

// Groups small shared value types; the component itself holds nothing.
class PublicClasses : public engine::Component {
 public:
  struct MinMaxValue {
    float min = 0.0f;  // 0 to 1
    float max = 0.0f;  // 0 to 1
  };
};

}  // namespace game
