#pragma once
#include <vector>

#include "engine/ui/Text.h"
#include "game/base/Accessor.h"

namespace game {

// A gold total kept in the store and shown in any number of labels.
class M_Gold : public Manager<M_Gold> {
 public:
  static constexpr const char* kSceneObjectName = "M_Gold";

  std::vector<engine::Ref<engine::Text>> TotalGoldTexts;  // every label showing the total

  int TotalGold() const;
  // Stores the value and shows it in every label, in list order.
  void SetTotalGold(int value);

 protected:
  void SetUp() override;  // the labels show the stored total from creation on
};

}  // namespace game
