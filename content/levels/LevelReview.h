#pragma once
// The designer's review of a level that loads: what the loader cannot judge
// field by field, from the room each object takes (ObjectKind::footprint).
//   - an object that reaches past the road's edge;
//   - two objects that take the same room;
//   - obstacles that leave no way past them as wide as the chain needs.
// Each problem is one line "file: field: problem", like the loader's.
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelDescription.h"
#include "content/levels/ObjectKinds.h"

namespace content {

// The chain's links are 0.5 m thick; it needs a little air on each side to
// slip between two obstacles without a touch.
inline constexpr float kChainPassWidth = 0.8f;  // metres

std::vector<std::string> ReviewLevel(const LevelDescription& level, std::string_view fileName,
                                     const ObjectKindRegistry& kinds = BuiltInObjectKinds());

}  // namespace content
