#pragma once
#include <cstdint>

#include "engine/core/Transform.h"
#include "game/base/Container.h"
#include "game/base/LevelObject.h"
#include "game/base/Types.h"
#include "game/level_objects/blocker/Blocker.h"

namespace game {

// One bar of a blocker holder; its long axis is its local up axis.
class HolderPart : public engine::Component {
 public:
  // A marker at the bar's far end, under the bar so that it follows its scale.
  engine::Ref<engine::Transform> endPos;
};

// A post of two or three straight bars (up, across, optionally down again)
// with a blocker at the end of the last one. Its shape comes from whole
// numbers of units; Layout builds it from them once, when the holder is made.
class BlockerHolder : public LevelObject {
 public:
  // Only says which bars a holder has; nothing ties it to the blocker's removal type.
  enum class HolderType : std::int32_t { None = 0, Single = 1, Rest_Vertical = 2, Rest_Horizontal = 3 };

  static constexpr int kMaxLength = 50;     // units, for height, width and height_2
  static constexpr int kMaxThickness = 20;  // units

  BlockerHolder() { type = Type::BlockerHolder; }

  // Holder parameters
  HolderType holderType = HolderType::None;
  // Cached references
  engine::Ref<HolderPart> partVertical;    // stands up from the holder's base
  engine::Ref<HolderPart> partHorizontal;  // starts at the end of the first bar
  engine::Ref<HolderPart> partVertical_2;  // optional third bar (Rest_Horizontal holders)
  engine::Ref<Blocker> blocker;            // optional, at the end of the last bar
  int height = 1;     // units, 1..50: the first bar
  int width = 1;      // units, 1..50: the second bar
  int height_2 = 1;   // units, 1..50: the third bar
  int thickness = 1;  // units, 1..20: every bar's cross-section
  // The size of one unit along a bar's local axes; fixed.
  const Vector3 units{0.05f, 0.25f, 0.05f};

  // Scales the bars, joins each to the end of the one before and puts the
  // blocker at the last end, turned along it. Values out of range are
  // brought into it with one log line each; without the first two bars
  // nothing is laid out.
  void Layout();
  // A bar of `n` units' local scale.
  Vector3 BarScale(int n) const;
};

class BlockerHolderContainer : public TypedContainer<BlockerHolderContainer> {
 public:
  static constexpr const char* kSceneObjectName = "BlockerHolderContainer";
};

}  // namespace game
