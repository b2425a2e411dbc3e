#pragma once
#include <cstdint>
#include <string>

#include "game/base/Accessor.h"

namespace game {

// The input status the game flow sets as a level starts and ends, and the kind
// of input the build expects.
class M_Input : public Manager<M_Input> {
 public:
  static constexpr const char* kSceneObjectName = "M_Input";
  enum class InputType : std::int32_t { None = 0, PC = 1, Mobile = 2, Everything = -1 };
  enum class InputStatus : std::int32_t { None = 0, Idle = 1, Processing = 2 };

  InputType inputType = InputType::PC;
  InputStatus inputStatus = InputStatus::None;
  bool isDebug = false;

  void SetInputStatus(InputStatus status) { inputStatus = status; }
  bool GetCanGetInput() const { return inputStatus == InputStatus::Idle; }
  bool GetIsInputTypeValid(InputType type) const {
    return inputType == InputType::Everything || inputType == type;
  }
  void DebugToConsole(const std::string& text) const;
  bool ProcessInput() const { return true; }
  void GetPCInput() {}
  void GetMobileInput() {}
};

}  // namespace game
