#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Accessor.h"

namespace game {

// Shows the numbered menu screens a stage of play asks for and hides the rest.
class M_Menu : public FoundOnUseManager<M_Menu> {
 public:
  static constexpr const char* kSceneObjectName = "M_Menu";

  std::vector<engine::Ref<engine::GameObject>> screens;  // numbered by their place here

  // Shows the screens given (−1 for none), hides every other one.
  void ChooseScene(int a, int b, int c, int d, int e);
};

}  // namespace game
