#include "content/levels/ObjectKinds.h"

#include <utility>

#include "engine/core/Assert.h"

namespace content {

FieldRule NumberField(std::string name, double min, double max, std::string unit, std::optional<double> fallback) {
  FieldRule rule{std::move(name), FieldType::Number, min, max, std::move(unit), std::nullopt, {}};
  if (fallback) rule.fallback = *fallback;
  return rule;
}

FieldRule IntegerField(std::string name, int min, int max, std::optional<int> fallback) {
  FieldRule rule{std::move(name), FieldType::Integer, double(min), double(max), "", std::nullopt, {}};
  if (fallback) rule.fallback = double(*fallback);
  return rule;
}

FieldRule FlagField(std::string name, bool fallback) {
  return FieldRule{std::move(name), FieldType::Flag, 0, 0, "", FieldValue(fallback), {}};
}

FieldRule TextField(std::string name, int minLength, int maxLength, std::optional<std::string> fallback) {
  FieldRule rule{std::move(name), FieldType::Text, double(minLength), double(maxLength), "", std::nullopt, {}};
  if (fallback) rule.fallback = *fallback;
  return rule;
}

FieldRule ChoiceField(std::string name, std::vector<std::string> choices, std::optional<std::string> fallback) {
  FieldRule rule{std::move(name), FieldType::Choice, 0, 0, "", std::nullopt, std::move(choices)};
  if (fallback) rule.fallback = *fallback;
  return rule;
}

FieldRule VectorField(std::string name, double min, double max, std::string unit,
                      std::optional<engine::Vector3> fallback) {
  FieldRule rule{std::move(name), FieldType::Vector3, min, max, std::move(unit), std::nullopt, {}};
  if (fallback) rule.fallback = *fallback;
  return rule;
}

const FieldRule* ObjectKind::Field(std::string_view fieldName) const {
  for (const FieldRule& rule : fields) {
    if (rule.name == fieldName) return &rule;
  }
  return nullptr;
}

void ObjectKindRegistry::Register(ObjectKind kind) {
  ENGINE_ASSERT(!kind.name.empty(), "an object kind needs a name");
  ENGINE_ASSERT(Find(kind.name) == nullptr, "an object kind of this name is registered already");
  for (const char* reserved : {"kind", "distance", "offset", "note"}) {
    ENGINE_ASSERT(kind.Field(reserved) == nullptr, "the placement itself uses this field name");
  }
  m_kinds.push_back(std::move(kind));
}

const ObjectKind* ObjectKindRegistry::Find(std::string_view name) const {
  for (const ObjectKind& kind : m_kinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

std::vector<std::string> ObjectKindRegistry::Names(bool withPlacedByRoad) const {
  std::vector<std::string> names;
  for (const ObjectKind& kind : m_kinds) {
    if (withPlacedByRoad || !kind.placedByRoad) names.push_back(kind.name);
  }
  return names;
}

namespace {

ObjectKindRegistry MakeBuiltInKinds() {
  ObjectKindRegistry kinds;
  // One box of a staircase: `size` is (width, height, depth) in metres, the
  // height reaching from the road up to the step's top; `step` counts from 0
  // at the foot of its stairs.
  kinds.Register(
      {std::string(kStairKind), {IntegerField("step", 0, 1000), VectorField("size", 0, 1000, "m")}, true, {}, {}});
  // The line across the road that marks the level as won; as wide as the road.
  kinds.Register({std::string(kFinishKind), {NumberField("width", 0, 1000, "m")}, true, {}, {}});
  // A plain box, the smallest placeable object: (width, height, depth) in metres.
  kinds.Register({"example",
                  {VectorField("size", 0.1, 20, "m", engine::Vector3(1, 1, 1))},
                  false,
                  {},
                  [](const ObjectFields& fields) {
                    const engine::Vector3 size = fields.Vector("size");
                    return Footprint{-size.x / 2, size.x / 2, -size.z / 2, size.z / 2, 0, size.y, false};
                  }});
  return kinds;
}

}  // namespace

const ObjectKindRegistry& BuiltInObjectKinds() {
  static const ObjectKindRegistry kinds = MakeBuiltInKinds();
  return kinds;
}

}  // namespace content
