#pragma once
// The kinds of object a level can hold, by name, each with the fields it
// reads from a level file. A new kind of level object (a blocker, a gong, a
// thrower) becomes placeable by registering it in BuiltInObjectKinds(): the
// loader then checks its fields, fills their defaults and hands them on in
// ObjectFields, and the documentation of the level format lists them.
//
// Kinds marked placedByRoad (the stair steps and the finish line) are laid by
// the road itself; a level's object list may not name them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/ObjectFields.h"

namespace content {

enum class FieldType { Number, Integer, Flag, Text, Choice, Vector3 };

struct FieldRule {
  std::string name;
  FieldType type = FieldType::Number;
  // Number, Integer and each Vector3 component: the allowed range, inclusive.
  // Text: the allowed length in bytes.
  double min = 0;
  double max = 0;
  std::string unit;                    // "m", "degrees": shown with the range in messages
  std::optional<FieldValue> fallback;  // the value when the file leaves it out; none: required
  std::vector<std::string> choices;    // Choice: the allowed words

  bool Required() const { return !fallback.has_value(); }
};

// Without a fallback the field is required.
FieldRule NumberField(std::string name, double min, double max, std::string unit,
                      std::optional<double> fallback = std::nullopt);
FieldRule IntegerField(std::string name, int min, int max, std::optional<int> fallback = std::nullopt);
FieldRule FlagField(std::string name, bool fallback);
FieldRule TextField(std::string name, int minLength, int maxLength, std::optional<std::string> fallback = std::nullopt);
FieldRule ChoiceField(std::string name, std::vector<std::string> choices,
                      std::optional<std::string> fallback = std::nullopt);
FieldRule VectorField(std::string name, double min, double max, std::string unit,
                      std::optional<engine::Vector3> fallback = std::nullopt);

// One problem with one field of an object, by the field's name ("" for the
// object as a whole); the loader adds the file and the path in front.
struct FieldProblem {
  std::string field;
  std::string problem;
};

// The room an object takes on the road, for the level checker: metres
// across the road relative to its offset (left is negative), metres along the
// road relative to its distance, and metres above the road. An obstacle is
// something the chain must keep clear of, so it narrows the way past it.
struct Footprint {
  float left = 0;
  float right = 0;
  float back = 0;
  float front = 0;
  float bottom = 0;
  float top = 0;
  bool obstacle = false;
};

struct ObjectKind {
  std::string name;
  std::vector<FieldRule> fields;
  bool placedByRoad = false;
  // Checks between fields, run once every field has passed on its own.
  std::function<std::vector<FieldProblem>(const ObjectFields&)> check;
  // The room the object takes, from its fields; none: it takes no room.
  std::function<Footprint(const ObjectFields&)> footprint;

  const FieldRule* Field(std::string_view fieldName) const;
};

class ObjectKindRegistry {
 public:
  // A second kind of a registered name, or a field name the placement itself
  // uses (kind, distance, offset, note), is our mistake and trips an assert.
  void Register(ObjectKind kind);
  const ObjectKind* Find(std::string_view name) const;
  // Names in registration order; the road's own kinds only when asked for.
  std::vector<std::string> Names(bool withPlacedByRoad) const;
  const std::vector<ObjectKind>& Kinds() const { return m_kinds; }

 private:
  std::vector<ObjectKind> m_kinds;
};

// Names of the kinds the road places.
inline constexpr std::string_view kStairKind = "stair";
inline constexpr std::string_view kFinishKind = "finish";

// Every kind the game knows, built once.
const ObjectKindRegistry& BuiltInObjectKinds();

}  // namespace content
