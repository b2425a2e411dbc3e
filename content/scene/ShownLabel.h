#pragma once
// A label that takes its text each time its object shows: the money won on
// the complete screen, the sum on the earning panel. The text is read from
// the game when the screen appears, so it never shows last time's number.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace content {

class ShownLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  std::function<std::string()> text;  // empty: the label is left as it is

  void OnEnable() override;
};

}  // namespace content
