#include "content/levels/ObjectKinds.h"

#include <algorithm>
#include <string>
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

constexpr float kBarUnit = 0.25f;  // m: a blocker's bar lengths count in these

// The cutter at the tip of a blocker's last bar. Its box's own y runs along
// that bar, out from the tip; its x stands across it.
Footprint BlockerFootprint(const ObjectFields& fields) {
  const float height = kBarUnit * static_cast<float>(fields.Integer("height"));
  const float reach = kBarUnit * static_cast<float>(fields.Integer("width"));
  const engine::Vector3 blade = fields.Vector("blade");
  const float side = fields.Text("reach") == "left" ? -1.0f : 1.0f;
  Footprint f;
  f.obstacle = true;
  f.back = -blade.z / 2;
  f.front = blade.z / 2;
  float from = 0, to = 0;
  if (fields.Text("holder") == "rest-horizontal") {
    // The third bar hangs down from the tip; the cutter hangs under it.
    const float tipHeight = height - kBarUnit * static_cast<float>(fields.Integer("height2"));
    from = reach - blade.x / 2;
    to = reach + blade.x / 2;
    f.bottom = std::max(0.0f, tipHeight - blade.y);
    f.top = std::max(0.0f, tipHeight);
  } else {
    from = reach;
    to = reach + blade.y;
    f.bottom = height - blade.x / 2;
    f.top = height + blade.x / 2;
  }
  f.left = side > 0 ? from : -to;
  f.right = side > 0 ? to : -from;
  return f;
}

Footprint Sphere(float radius, float height) {
  return Footprint{-radius, radius, -radius, radius, height - radius, height + radius, false};
}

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
  // A post at the road's side whose bar reaches over the road, with a cutter
  // at its tip that takes links off a chain touching it. Bar lengths count in
  // units of 0.25 m, the thickness in units of 0.05 m.
  kinds.Register({"blocker",
                  {ChoiceField("holder", {"single", "rest-vertical", "rest-horizontal"}, "single"),
                   ChoiceField("removal", {"single", "rest", "none"}, "single"),
                   IntegerField("height", 1, 50, 12), IntegerField("width", 1, 50, 8),
                   IntegerField("height2", 1, 50, 4), IntegerField("thickness", 1, 20, 4),
                   ChoiceField("reach", {"right", "left"}, "right"),
                   VectorField("blade", 0.05, 10, "m", engine::Vector3(0.4f, 0.5f, 0.4f)), FlagField("vibrate", true)},
                  false,
                  [](const ObjectFields& fields) {
                    std::vector<FieldProblem> problems;
                    if (fields.Text("holder") == "rest-horizontal" && fields.Integer("height2") >= fields.Integer("height")) {
                      problems.push_back({"height2", "reaches the road: it must be below height (" +
                                                         std::to_string(fields.Integer("height")) + ")"});
                    }
                    return problems;
                  },
                  BlockerFootprint});
  // A link lying on the road: the chain that touches it grows by `count`.
  kinds.Register({"link",
                  {IntegerField("count", 1, 25, 1), IntegerField("phase", 0, 20, 0)},
                  false,
                  {},
                  [](const ObjectFields&) { return Sphere(0.55f, 1.0f); }});
  // A star floating over the road: a chain that touches it earns a star.
  kinds.Register({"star", {IntegerField("phase", 0, 20, 0)}, false, {}, [](const ObjectFields&) {
                    return Sphere(0.5f, 1.6f);
                  }});
  // A gong hanging in a frame over the road: the first strike by a chain
  // gives it `count` links, one every 0.1 s, and knocks the disc away.
  kinds.Register({"gong",
                  {IntegerField("count", 0, 25, 5), NumberField("radius", 0.3, 2, "m", 0.9)},
                  false,
                  {},
                  [](const ObjectFields& fields) {
                    const float r = static_cast<float>(fields.Number("radius"));
                    return Footprint{-r, r, -0.1f, 0.1f, 1.6f - r, 1.6f + r, false};
                  }});
  // A cannon on a stand that throws a bullet at its rhythm; a bullet through
  // a chain takes the struck link and all above it. `turn` 180 faces the
  // oncoming chains; 90 throws across the road to the right.
  kinds.Register({"thrower",
                  {FlagField("lob", false), NumberField("start", 0, 30, "s", 0.0),
                   NumberField("every", 0.2, 30, "s", 1.0), NumberField("height", 0.5, 30, "m", 7.0),
                   NumberField("gravity", 1, 500, "m/s2", 50.0), NumberField("range", 0, 100, "m", 15.0),
                   NumberField("pitch", -45, 80, "degrees", 0.0), NumberField("turn", -180, 180, "degrees", 180.0),
                   NumberField("mount", 0.3, 6, "m", 2.0)},
                  false,
                  {},
                  [](const ObjectFields& fields) {
                    const float top = static_cast<float>(fields.Number("mount")) + 0.4f;
                    return Footprint{-0.45f, 0.45f, -0.45f, 0.45f, 0.0f, top, false};
                  }});
  return kinds;
}

}  // namespace

const ObjectKindRegistry& BuiltInObjectKinds() {
  static const ObjectKindRegistry kinds = MakeBuiltInKinds();
  return kinds;
}

}  // namespace content
