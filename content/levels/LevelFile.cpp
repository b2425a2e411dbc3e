/*
 * Turns the JSON text of a level file into a LevelDescription, or into a list of lines that each
 * name the file, the field and the problem. Tables of field rules drive the reading: the same rule
 * tells which keys are known, what type and range a value must have and what stands in for an
 * absent one. Readers pass one Errors collector along and carry on after a bad field, so one run
 * reports many mistakes at once. Checks that need the whole road run last, on options and road
 * parts that were read without an error. A single recorded problem is enough for the caller to get
 * no level.
 */
#include "content/levels/LevelFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "content/levels/LevelThemes.h"
#include "content/levels/RoadLayout.h"
#include "engine/core/RegularFile.h"

namespace content {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Distances a designer adds up by hand meet the road's own within this.
constexpr float kDistanceTolerance = 1e-3f;
// Headings may reach this far from +z either way.
constexpr float kMaxHeading = 90.0f;
// Designer text quoted in a message is cut to this many bytes.
constexpr std::size_t kMaxQuoted = 40;

// The lines of one file, each "file: field: problem", kept to one line each.
class Errors {
 public:
  explicit Errors(std::string_view file) : m_file(file) {}

  // The count goes up before the cap is looked at, so a problem whose line is dropped still makes
  // the level fail and is still counted in the closing line of Take().
  void Add(std::string_view field, std::string_view problem) {
    ++m_count;
    if (m_lines.size() >= kMaxErrorLines) return;
    std::string line = m_file + ": " + std::string(field.empty() ? "(file)" : field) + ": " + std::string(problem);
    for (char& c : line) {
      // Control bytes, line breaks among them, become '?', because keys and messages can carry
      // text from the file. The cast matters where char is signed: without it the bytes of a UTF-8
      // letter would be negative, compare below 0x20 and be replaced as well.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    m_lines.push_back(std::move(line));
  }
  std::size_t Count() const { return m_count; }

  // Call once, at the end: the lines are moved out while the count stays. The closing line comes
  // on top of the cap, so the result can hold kMaxErrorLines + 1 entries.
  std::vector<std::string> Take() {
    if (m_count > m_lines.size()) {
      m_lines.push_back(m_file + ": (file): " + std::to_string(m_count - m_lines.size()) + " more problems not shown");
    }
    return std::move(m_lines);
  }

 private:
  std::string m_file;
  std::vector<std::string> m_lines;
  // Problems added, with or without a line kept for them. Readers compare Count() before and after
  // their work to learn whether they failed, so it must not stop at the cap.
  std::size_t m_count = 0;
};

// Six significant digits without trailing zeros hide float rounding: 0.1f prints as 0.1, where
// std::to_string would give 0.100000. Large values switch to an exponent, 1234567 becoming
// 1.23457e+06.
std::string Number(double value) {
  std::ostringstream out;
  out.precision(6);
  out << value;
  return out.str();
}

// Designer text in quotes, cut short at a character boundary.
std::string Quote(std::string_view text) {
  // The cut counts bytes, so it can split a UTF-8 character. The steps below drop the continuation
  // bytes at the end and then their lead byte: 39 ASCII letters followed by a two-byte letter keep
  // the 39 letters. A longer character that ends exactly at the cut goes too.
  std::string shown(text.substr(0, kMaxQuoted));
  if (text.size() > kMaxQuoted) {
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xc0) == 0x80) shown.pop_back();
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xc0) shown.pop_back();
    shown += "...";
  }
  return "\"" + shown + "\"";
}

std::string Join(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : ", ") + word;
  return joined;
}

// The place of a field as a designer would look for it: "road[2]" and "radius" give
// "road[2].radius". Fields of the top object have an empty parent and stand alone.
std::string Path(std::string_view parent, std::string_view field) {
  if (parent.empty()) return std::string(field);
  return std::string(parent) + "." + std::string(field);
}

std::string Index(std::string_view parent, std::size_t index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

// The library tells signed, unsigned and floating numbers apart; a designer need not, so all three
// read as "a number".
std::string TypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

std::string Range(const FieldRule& rule) {
  return Number(rule.min) + " to " + Number(rule.max) + (rule.unit.empty() ? "" : " " + rule.unit);
}

// One number of a field; false (with its line) when it is no number or out of range.
bool ReadNumber(const Json& value, const FieldRule& rule, bool whole, const std::string& path, Errors& errors,
                double& out) {
  if (!value.is_number()) {
    errors.Add(path, "expected " + std::string(whole ? "a whole number" : "a number") + ", found " + TypeName(value));
    return false;
  }
  const double number = value.get<double>();
  // Judged by value and not by how it is written: 3.0 passes as a whole number, 3.5 does not.
  if (whole && std::isfinite(number) && std::floor(number) != number) {
    errors.Add(path, "expected a whole number, found " + Number(number));
    return false;
  }
  // Written so that a number too large for a double (read as infinity) fails too.
  if (!(number >= rule.min && number <= rule.max)) {
    errors.Add(path, Number(number) + " is out of range (" + Range(rule) + ")");
    return false;
  }
  out = number;
  return true;
}

// Checks one value against its rule and converts it. Each failure adds its own line here, so
// callers only pass the empty result on and add nothing.
std::optional<FieldValue> ReadValue(const Json& value, const FieldRule& rule, const std::string& path, Errors& errors) {
  switch (rule.type) {
    case FieldType::Number:
    case FieldType::Integer: {
      double number = 0;
      if (!ReadNumber(value, rule, rule.type == FieldType::Integer, path, errors, number)) return std::nullopt;
      // Whole numbers are held as double too, so the value's type alone does not tell Integer from
      // Number.
      return number;
    }
    case FieldType::Flag:
      if (!value.is_boolean()) {
        errors.Add(path, "expected true or false, found " + TypeName(value));
        return std::nullopt;
      }
      return value.get<bool>();
    case FieldType::Text: {
      if (!value.is_string()) {
        errors.Add(path, "expected a string, found " + TypeName(value));
        return std::nullopt;
      }
      const std::string& text = value.get_ref<const std::string&>();
      // For text, min and max bound the length in bytes, not in characters: 40 two-byte letters
      // count as 80 and are too long for a limit of 64.
      if (static_cast<double>(text.size()) < rule.min || static_cast<double>(text.size()) > rule.max) {
        errors.Add(path, "is " + std::to_string(text.size()) + " bytes long (" + Number(rule.min) + " to " +
                             Number(rule.max) + ")");
        return std::nullopt;
      }
      return text;
    }
    case FieldType::Choice: {
      if (!value.is_string()) {
        errors.Add(path, "expected a string, found " + TypeName(value));
        return std::nullopt;
      }
      const std::string& word = value.get_ref<const std::string&>();
      if (std::find(rule.choices.begin(), rule.choices.end(), word) == rule.choices.end()) {
        errors.Add(path, "unknown value " + Quote(word) + " (one of: " + Join(rule.choices) + ")");
        return std::nullopt;
      }
      return word;
    }
    case FieldType::Vector3: {
      if (!value.is_array() || value.size() != 3) {
        errors.Add(path, "expected an array of 3 numbers, found " +
                             (value.is_array() ? "an array of " + std::to_string(value.size()) : TypeName(value)));
        return std::nullopt;
      }
      double xyz[3] = {0, 0, 0};
      bool ok = true;
      // ReadNumber stands before && so that it runs for each component even after one has failed;
      // [“a”, 1, "b"] gives a line for [0] and one for [2]. The rule's range applies to each
      // component by itself.
      for (std::size_t i = 0; i < 3; ++i) ok = ReadNumber(value[i], rule, false, Index(path, i), errors, xyz[i]) && ok;
      if (!ok) return std::nullopt;
      return engine::Vector3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
    }
  }
  return std::nullopt;
}

// A field of an object: its value, its fallback when absent, or nothing (with its line).
std::optional<FieldValue> ReadField(const Json& object, const FieldRule& rule, const std::string& parent,
                                    Errors& errors) {
  const std::string path = Path(parent, rule.name);
  const auto found = object.find(rule.name);
  // Only an absent key takes the fallback. A key written with null is present, goes to ReadValue
  // and is reported as the wrong type.
  if (found == object.end()) {
    if (rule.Required()) errors.Add(path, "missing");
    return rule.fallback;
  }
  return ReadValue(*found, rule, path, errors);
}

// Every field of `rules` into `fields`; false when any is missing or bad.
bool ReadFields(const Json& object, const std::vector<FieldRule>& rules, const std::string& parent, Errors& errors,
                ObjectFields& fields) {
  // A bad field does not end the loop, so the remaining ones are still reported. After false,
  // `fields` holds just the good values and the caller must not build anything from it.
  bool ok = true;
  for (const FieldRule& rule : rules) {
    const std::optional<FieldValue> value = ReadField(object, rule, parent, errors);
    if (value) {
      fields.Set(rule.name, *value);
    } else {
      ok = false;
    }
  }
  return ok;
}

// Any key that is neither in `known` nor a "note" is a typo until proved otherwise.
bool CheckKeys(const Json& object, std::vector<std::string> known, const std::string& parent, Errors& errors) {
  bool ok = true;
  for (const auto& [key, value] : object.items()) {
    // A "note" is allowed beside the known keys and is left out of the list the message offers. It
    // must be a string, and its text is not kept.
    if (key == "note") {
      if (!value.is_string()) {
        errors.Add(Path(parent, key), "expected a string, found " + TypeName(value));
        ok = false;
      }
      continue;
    }
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      errors.Add(Path(parent, key), "unknown field (known: " + Join(known) + ")");
      ok = false;
    }
  }
  return ok;
}

// Appends to the names passed in, so calls can be nested. The order is the one the "unknown field"
// message shows: with {"kind"} passed in, "kind" comes first.
std::vector<std::string> NamesOf(const std::vector<FieldRule>& rules, std::vector<std::string> names = {}) {
  for (const FieldRule& rule : rules) names.push_back(rule.name);
  return names;
}

// The member `key` of the top object when it has the right JSON type.
const Json* Member(const Json& root, const std::string& key, Json::value_t type, bool required, Errors& errors) {
  // The pointer returned leads into `root` and is good only while that document lives. Null means
  // either absent or of the wrong type; for an optional member just the second adds a line, so
  // callers tell the two apart by the error count.
  const auto found = root.find(key);
  if (found == root.end()) {
    if (required) errors.Add(key, "missing");
    return nullptr;
  }
  if (found->type() != type) {
    // An empty value of the wanted type, made so that TypeName can word both halves of the message
    // alike.
    const Json example(type);
    errors.Add(key, "expected " + TypeName(example) + ", found " + TypeName(*found));
    return nullptr;
  }
  return &*found;
}

// ---- Options ----

const std::vector<FieldRule>& OptionFields() {
  static const std::vector<FieldRule> fields = {
      FlagField("enemy", false),
      NumberField("speed", 0.5, 20, "m/s", 0.0),  // its fallback is never used: absent means the game's own
      NumberField("roadWidth", 2, 20, "m", LevelOptions{}.roadWidth),
      ChoiceField("theme", ThemeNames(), ThemeNames().front()),  // as speed: absent means the place's own
  };
  return fields;
}

// True when the options hold no mistake, which includes having no options at all: the defaults of
// LevelOptions then stay. On false some options may already be set.
bool ReadOptions(const Json& root, Errors& errors, LevelOptions& options) {
  const std::size_t before = errors.Count();
  const Json* object = Member(root, "options", Json::value_t::object, false, errors);
  if (object == nullptr) return errors.Count() == before;
  // The result is not needed here: an unknown key raises the error count, which the return value
  // is taken from.
  CheckKeys(*object, NamesOf(OptionFields()), "options", errors);
  for (const FieldRule& rule : OptionFields()) {
    // These two stay empty when absent, since empty has its own meaning. Passing them to ReadField
    // would store the table's fallback as if the designer had chosen it.
    if ((rule.name == "speed" || rule.name == "theme") && !object->contains(rule.name)) continue;
    const std::optional<FieldValue> value = ReadField(*object, rule, "options", errors);
    if (!value) continue;
    if (rule.name == "enemy") options.enemy = std::get<bool>(*value);
    if (rule.name == "speed") options.speed = static_cast<float>(std::get<double>(*value));
    if (rule.name == "roadWidth") options.roadWidth = static_cast<float>(std::get<double>(*value));
    if (rule.name == "theme") options.theme = std::get<std::string>(*value);
  }
  return errors.Count() == before;
}

// ---- Road ----

struct RoadKindFields {
  // One row of the table below: a kind of road part and the fields a file may give it, "kind"
  // itself left out.
  RoadPartKind kind;
  std::vector<FieldRule> fields;
};

// The one list of road part kinds a file can use: names are looked up, listed in messages and
// checked through it. Fallbacks fill in what a part leaves out, so stairs with only "steps": 4 get
// steps 0.5 m high and 5 m deep and cover 20 m of road.
const std::vector<RoadKindFields>& RoadKinds() {
  static const std::vector<RoadKindFields> kinds = {
      {RoadPartKind::Straight, {NumberField("length", 0.5, 1000, "m")}},
      {RoadPartKind::Left, {NumberField("angle", 1, 180, "degrees"), NumberField("radius", 1, 1000, "m")}},
      {RoadPartKind::Right, {NumberField("angle", 1, 180, "degrees"), NumberField("radius", 1, 1000, "m")}},
      {RoadPartKind::Hill, {NumberField("length", 1, 1000, "m"), NumberField("rise", -100, 100, "m")}},
      {RoadPartKind::Stairs,
       {IntegerField("steps", 1, 50), NumberField("stepHeight", 0.05, 2, "m", 0.5),
        NumberField("stepDepth", 0.5, 20, "m", 5.0)}},
  };
  return kinds;
}

std::vector<std::string> RoadKindNames() {
  std::vector<std::string> names;
  for (const RoadKindFields& kind : RoadKinds()) names.emplace_back(RoadPartKindName(kind.kind));
  return names;
}

RoadPartDescription RoadPartFrom(RoadPartKind kind, const ObjectFields& fields) {
  RoadPartDescription part;
  part.kind = kind;
  // The names asked for here must match those in RoadKinds(). A field that the kind does not
  // declare is absent and becomes 0, so a name changed in one place only would read as 0 without
  // an error.
  auto number = [&](const char* name) { return fields.Has(name) ? static_cast<float>(fields.Number(name)) : 0.0f; };
  part.length = number("length");
  part.angle = number("angle");
  part.radius = number("radius");
  part.rise = number("rise");
  part.steps = fields.Has("steps") ? fields.Integer("steps") : 0;
  part.stepHeight = number("stepHeight");
  part.stepDepth = number("stepDepth");
  return part;
}

std::optional<RoadPartDescription> ReadRoadPart(const Json& entry, const std::string& path, Errors& errors) {
  if (!entry.is_object()) {
    errors.Add(path, "expected an object, found " + TypeName(entry));
    return std::nullopt;
  }
  // The kind comes first because it decides which other fields are known. Without a usable one the
  // part gets this single line and its other fields are not looked at.
  const auto kindValue = entry.find("kind");
  if (kindValue == entry.end()) {
    errors.Add(Path(path, "kind"), "missing (one of: " + Join(RoadKindNames()) + ")");
    return std::nullopt;
  }
  if (!kindValue->is_string()) {
    errors.Add(Path(path, "kind"), "expected a string, found " + TypeName(*kindValue));
    return std::nullopt;
  }
  const std::optional<RoadPartKind> kind = RoadPartKindFromName(kindValue->get_ref<const std::string&>());
  if (!kind) {
    errors.Add(Path(path, "kind"), "unknown road part kind " + Quote(kindValue->get_ref<const std::string&>()) +
                                       " (one of: " + Join(RoadKindNames()) + ")");
    return std::nullopt;
  }
  const std::vector<FieldRule>& rules = RoadPartFields(*kind);
  bool ok = CheckKeys(entry, NamesOf(rules, {"kind"}), path, errors);
  ObjectFields fields;
  // The call stands before && so that bad values are reported even when CheckKeys has already
  // found an unknown key.
  ok = ReadFields(entry, rules, path, errors, fields) && ok;
  if (!ok) return std::nullopt;
  return RoadPartFrom(*kind, fields);
}

// After false, `road` may lack parts: if road[1] is bad, the part from road[2] sits at index 1.
// Checks that name parts by index must therefore not run on it.
bool ReadRoad(const Json& root, Errors& errors, std::vector<RoadPartDescription>& road) {
  const Json* array = Member(root, "road", Json::value_t::array, true, errors);
  if (array == nullptr) return false;
  if (array->empty()) {
    errors.Add("road", "empty; a road needs at least one part");
    return false;
  }
  // Checked before any part is read, so an oversized list costs one line and no further work.
  if (array->size() > kMaxRoadParts) {
    errors.Add("road", std::to_string(array->size()) + " parts, at most " + std::to_string(kMaxRoadParts));
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < array->size(); ++i) {
    std::optional<RoadPartDescription> part = ReadRoadPart((*array)[i], Index("road", i), errors);
    if (part) {
      road.push_back(*part);
    } else {
      ok = false;
    }
  }
  return ok;
}

// ---- Finish and objects ----

bool ReadFinish(const Json& root, Errors& errors, FinishDescription& finish) {
  const Json* object = Member(root, "finish", Json::value_t::object, true, errors);
  if (object == nullptr) return false;
  // The range here is only the widest any road allows. Whether the finish lies on this road, and
  // before its stairs, is for CheckFinish once the road is laid out.
  const FieldRule distance = NumberField("distance", 0, kMaxRoadLength, "m");
  bool ok = CheckKeys(*object, {"distance"}, "finish", errors);
  const std::optional<FieldValue> value = ReadField(*object, distance, "finish", errors);
  if (!value) return false;
  finish.distance = static_cast<float>(std::get<double>(*value));
  return ok;
}

// Fields shared by every placed object, whatever its kind. The offset range is a coarse first
// limit; CheckObjects narrows it to half the road's width.
const std::vector<FieldRule>& PlacementFields() {
  static const std::vector<FieldRule> fields = {
      NumberField("distance", 0, kMaxRoadLength, "m"),
      NumberField("offset", -50, 50, "m", 0.0),
  };
  return fields;
}

// The kind named by the entry, owned by the registry, or null with one line added. Kinds that the
// road lays by itself are known by name but refused here, with a message of their own.
const ObjectKind* ReadObjectKind(const Json& entry, const std::string& path, const ObjectKindRegistry& kinds,
                                 Errors& errors) {
  const std::string kindPath = Path(path, "kind");
  const std::string known = Join(kinds.Names(false));
  const auto value = entry.find("kind");
  if (value == entry.end()) {
    errors.Add(kindPath, "missing (one of: " + known + ")");
    return nullptr;
  }
  if (!value->is_string()) {
    errors.Add(kindPath, "expected a string, found " + TypeName(*value));
    return nullptr;
  }
  const std::string& name = value->get_ref<const std::string&>();
  const ObjectKind* kind = kinds.Find(name);
  if (kind == nullptr) {
    errors.Add(kindPath, "unknown object kind " + Quote(name) + " (one of: " + known + ")");
    return nullptr;
  }
  if (kind->placedByRoad) {
    errors.Add(kindPath, Quote(name) + " is laid by the road, not placed in objects");
    return nullptr;
  }
  return kind;
}

std::optional<ObjectDescription> ReadObject(const Json& entry, const std::string& path, const ObjectKindRegistry& kinds,
                                            Errors& errors) {
  if (!entry.is_object()) {
    errors.Add(path, "expected an object, found " + TypeName(entry));
    return std::nullopt;
  }
  const ObjectKind* kind = ReadObjectKind(entry, path, kinds, errors);
  if (kind == nullptr) return std::nullopt;
  // Placement and the kind's own fields lie side by side in one JSON object, so the known keys
  // must be both lists together. Checked against either list alone, the fields of the other would
  // be reported as unknown.
  bool ok = CheckKeys(entry, NamesOf(kind->fields, NamesOf(PlacementFields(), {"kind"})), path, errors);
  ObjectFields placement;
  ok = ReadFields(entry, PlacementFields(), path, errors, placement) && ok;
  ObjectDescription object;
  object.kind = kind->name;
  ok = ReadFields(entry, kind->fields, path, errors, object.fields) && ok;
  if (!ok) return std::nullopt;
  object.distance = static_cast<float>(placement.Number("distance"));
  object.offset = static_cast<float>(placement.Number("offset"));
  // The kind's own check runs only after each field has been read without error, so it can count
  // on finding all declared fields with values in range. Its problems name a field, which gets the
  // object's path in front.
  if (kind->check) {
    const std::vector<FieldProblem> problems = kind->check(object.fields);
    for (const FieldProblem& problem : problems) errors.Add(Path(path, problem.field), problem.problem);
    if (!problems.empty()) return std::nullopt;
  }
  return object;
}

bool ReadObjects(const Json& root, const ObjectKindRegistry& kinds, Errors& errors,
                 std::vector<ObjectDescription>& objects) {
  const std::size_t before = errors.Count();
  const Json* array = Member(root, "objects", Json::value_t::array, false, errors);
  if (array == nullptr) return errors.Count() == before;
  if (array->size() > kMaxLevelObjects) {
    errors.Add("objects", std::to_string(array->size()) + " objects, at most " + std::to_string(kMaxLevelObjects));
    return false;
  }
  for (std::size_t i = 0; i < array->size(); ++i) {
    std::optional<ObjectDescription> object = ReadObject((*array)[i], Index("objects", i), kinds, errors);
    // Bad objects are left out, which shifts the later ones. ReadLevel skips CheckObjects in that
    // case, since its index would point at the wrong entry of the file.
    if (object) objects.push_back(std::move(*object));
  }
  return errors.Count() == before;
}

// ---- Checks over the whole road ----

// Checks of single parts against the road's width; false when any fails.
bool CheckParts(const LevelDescription& level, Errors& errors) {
  const std::size_t before = errors.Count();
  const float width = level.options.roadWidth;
  // front() needs a road with at least one part, which ReadRoad makes sure of before it returns
  // true.
  if (level.road.front().kind == RoadPartKind::Stairs) {
    errors.Add("road[0].kind", "stairs cannot be the first road part (steps on the first part never act)");
  }
  float length = 0;
  for (std::size_t i = 0; i < level.road.size(); ++i) {
    const RoadPartDescription& part = level.road[i];
    const std::string path = Index("road", i);
    length += NominalLength(part);
    const bool curve = part.kind == RoadPartKind::Left || part.kind == RoadPartKind::Right;
    // A curve tighter than this would put its centre inside the road. With a road 5 m wide a
    // radius of 2.5 passes and 2 fails.
    if (curve && part.radius < width / 2) {
      errors.Add(Path(path, "radius"),
                 Number(part.radius) + " is tighter than half the road width (" + Number(width / 2) + " m)");
    }
    // Holds uphill and downhill: over 10 m a rise of 5 or -5 passes, 6 or -6 does not.
    if (part.kind == RoadPartKind::Hill && std::abs(part.rise) > part.length / 2) {
      errors.Add(Path(path, "rise"), Number(part.rise) + " is too steep for a length of " + Number(part.length) +
                                         " (at most half the length)");
    }
  }
  if (length > kMaxRoadLength) {
    errors.Add("road", "is " + Number(length) + " m long, at most " + Number(kMaxRoadLength));
  }
  return errors.Count() == before;
}

// The road may not turn back: its heading stays within 90 degrees of +z.
// Since no curve is tighter than half the road's width, this also keeps the
// road a full width away from itself (docs/levels.md).
bool CheckHeading(const RoadLayout& road, Errors& errors) {
  for (const RoadPartLayout& part : road.Parts()) {
    // Looking at the end of each part is enough, since a part turns one way only and begins where
    // the one before ended. Turns add up: 60 degrees right and then 40 right reach 100 and fail,
    // while 90 left and then 180 right end at 90 and pass.
    const float heading = part.end.heading;
    if (std::abs(heading) > kMaxHeading + 1e-3f) {
      errors.Add(Path(Index("road", part.index), "angle"),
                 "the road turns back: its heading reaches " + Number(std::abs(heading)) + " degrees " +
                     (heading > 0 ? "right" : "left") + " of the start direction (at most 90 either way)");
      // Stops at the first part past the limit. That part must be a curve, as nothing else turns
      // the heading, so the "angle" named in the line exists; later parts would only repeat the
      // same mistake.
      return false;
    }
  }
  return true;
}

void CheckFinish(const LevelDescription& level, const RoadLayout& road, Errors& errors) {
  const float distance = level.finish.distance;
  if (distance > road.Length() + kDistanceTolerance) {
    errors.Add("finish.distance",
               Number(distance) + " lies beyond the end of the road (" + Number(road.Length()) + " m)");
    // A finish beyond the road would also lie past any stairs, so one line is enough.
    return;
  }
  if (const std::optional<std::size_t> stairs = road.FirstStairs()) {
    const float start = road.Parts()[*stairs].start;
    // After 100 m of straight road, stairs start at 100: a finish at 100 passes and one at 101
    // fails. The tolerance forgives the rounding of summed lengths.
    if (distance > start + kDistanceTolerance) {
      errors.Add("finish.distance", Number(distance) + " lies past the start of the stairs (road[" +
                                        std::to_string(*stairs) + "] at " + Number(start) +
                                        " m); the finish must be at or before it");
    }
  }
}

// Holds each object against the road that was really laid out. Both limits are tested for each
// object, so one can get two lines. On a road 5 m wide offsets run from -2.5 to 2.5.
void CheckObjects(const LevelDescription& level, const RoadLayout& road, Errors& errors) {
  const float halfWidth = road.Width() / 2;
  for (std::size_t i = 0; i < level.objects.size(); ++i) {
    const ObjectDescription& object = level.objects[i];
    const std::string path = Index("objects", i);
    if (object.distance > road.Length() + kDistanceTolerance) {
      errors.Add(Path(path, "distance"),
                 Number(object.distance) + " lies beyond the end of the road (" + Number(road.Length()) + " m)");
    }
    if (std::abs(object.offset) > halfWidth + kDistanceTolerance) {
      errors.Add(Path(path, "offset"),
                 Number(object.offset) + " lies beyond the road's half-width (" + Number(halfWidth) + " m)");
    }
  }
}

// ---- The file as a whole ----

bool IsBlank(std::string_view text) {
  // True for an empty text too. Such a file is then reported simply as empty and not with a
  // parser's message.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// nlohmann's messages begin with their own tag, "[json.exception.parse_error.101] ".
std::string WithoutTag(const std::exception& error) {
  std::string message = error.what();
  const std::size_t tag = message.find("] ");
  if (message.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) message.erase(0, tag + 2);
  return message;
}

// Returns nothing: success is an error count still at zero, and after any error `level` may be
// half filled.
void ReadLevel(const Json& root, const ObjectKindRegistry& kinds, Errors& errors, LevelDescription& level) {
  if (!root.is_object()) {
    errors.Add("", "expected an object at the top, found " + TypeName(root));
    return;
  }
  CheckKeys(root, {"name", "options", "road", "finish", "objects"}, "", errors);
  if (const std::optional<FieldValue> name = ReadField(root, TextField("name", 1, 64), "", errors)) {
    level.name = std::get<std::string>(*name);
  }
  // All four sections are read before any result is looked at, so a broken road does not hide
  // mistakes in the finish or the objects.
  const bool optionsOk = ReadOptions(root, errors, level.options);
  const bool roadOk = ReadRoad(root, errors, level.road);
  const bool finishOk = ReadFinish(root, errors, level.finish);
  const bool objectsOk = ReadObjects(root, kinds, errors, level.objects);
  // The layout needs a valid width and every part in its place. With either in doubt, later checks
  // would report distances that are wrong only because of the first mistake.
  if (!optionsOk || !roadOk || !CheckParts(level, errors)) return;
  const RoadLayout road(level.road, level.options.roadWidth);
  if (!CheckHeading(road, errors)) return;
  if (finishOk) CheckFinish(level, road, errors);
  if (objectsOk) CheckObjects(level, road, errors);
}

}  // namespace

// The reference leads into a static table and stays good while the program runs. A kind without a
// row gets the fields of the first one, straight.
const std::vector<FieldRule>& RoadPartFields(RoadPartKind kind) {
  for (const RoadKindFields& entry : RoadKinds()) {
    if (entry.kind == kind) return entry.fields;
  }
  return RoadKinds().front().fields;
}

// Matches the whole word, capitals included: "left" is found, "Left" is not.
std::optional<RoadPartKind> RoadPartKindFromName(std::string_view name) {
  for (const RoadKindFields& entry : RoadKinds()) {
    if (RoadPartKindName(entry.kind) == name) return entry.kind;
  }
  return std::nullopt;
}

// All or nothing: the result holds either a level and no errors or errors and no level. `errors`
// is declared outside the try block so that lines gathered before an exception are kept.
LevelFileResult ParseLevelText(std::string_view text, std::string_view fileName, const ObjectKindRegistry& kinds) {
  Errors errors(fileName);
  LevelDescription level;
  try {
    if (IsBlank(text)) {
      errors.Add("", "empty");
    } else {
      const Json root = Json::parse(text);
      ReadLevel(root, kinds, errors, level);
    }
  } catch (const Json::parse_error& error) {
    errors.Add("", "not JSON: " + WithoutTag(error));
  } catch (const Json::out_of_range& error) {
    errors.Add("", WithoutTag(error));
  } catch (const std::exception& error) {
    errors.Add("", std::string("could not be read: ") + error.what());
  }
  LevelFileResult result;
  if (errors.Count() == 0) {
    result.level = std::move(level);
  } else {
    result.errors = errors.Take();
  }
  return result;
}

// Adds the reading of the file to ParseLevelText and reports failures in the same form, with the
// path as given in front of each line. A file that cannot be read gives exactly one line.
LevelFileResult LoadLevelFile(const fs::path& path, const ObjectKindRegistry& kinds) {
  using Problem = engine::RegularFileText::Problem;
  const std::string name = path.string();
  auto fail = [&](const std::string& problem) {
    Errors errors(name);
    errors.Add("", problem);
    return LevelFileResult{std::nullopt, errors.Take()};
  };
  try {
    // One look through one descriptor: a pipe or a device in the file's
    // place is refused at once, never waited on or read for ever.
    const engine::RegularFileText read = engine::ReadRegularFile(name, kMaxLevelFileBytes);
    switch (read.problem) {
      case Problem::None: return ParseLevelText(read.text, name, kinds);
      case Problem::CannotOpen:
        if (read.error == ENOENT) return fail("cannot be opened: no such file");
        if (read.error == ELOOP) return fail("cannot be opened: its links go round in a loop");
        return fail(std::string("cannot be opened: ") + std::strerror(read.error));
      case Problem::NotRegular:
        if (S_ISDIR(read.type)) return fail("cannot be opened: it is a folder");
        return fail("cannot be opened: it is " + std::string(engine::FileTypeName(read.type)) +
                    ", not a regular file");
      case Problem::TooLarge:
        return fail("too large (more than " + std::to_string(kMaxLevelFileBytes) + " bytes)");
      case Problem::CannotRead: return fail("cannot be read");
    }
    // Reached only if the problem is none of the values listed above; the cases themselves all
    // return.
    return fail("cannot be read");
  } catch (const std::exception& error) {
    return fail(std::string("cannot be read: ") + error.what());
  }
}

// Looks at the folder itself, not at folders inside it. Files found before a read error stay in
// the list beside the error, so callers should look at both.
LevelFileList ListLevelFiles(const fs::path& directory) {
  LevelFileList list;
  const std::string name = directory.string();
  try {
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
      list.errors.push_back(name + ": (folder): cannot be read: no such folder");
      return list;
    }
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
      // Kept apart from `error`, which ends the loop: an entry whose type cannot be read is passed
      // over and the rest are still listed.
      std::error_code typeError;
      // The extension must match exactly, so "a.JSON" is left out. A link to a regular file counts
      // as one.
      if (it->path().extension() == ".json" && it->is_regular_file(typeError)) list.files.push_back(it->path());
    }
    if (error) list.errors.push_back(name + ": (folder): cannot be read: " + error.message());
  } catch (const std::exception& error) {
    list.errors.push_back(name + ": (folder): cannot be read: " + error.what());
  }
  // A folder is read in no set order, so sorting makes the list the same each time. Names compare
  // character by character, not by number: "level10.json" comes before "level2.json".
  std::sort(list.files.begin(), list.files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  // An empty folder is an error of its own, but is not added when a read error already explains
  // the empty list.
  if (list.files.empty() && list.errors.empty()) {
    list.errors.push_back(name + ": (folder): holds no level files (*.json)");
  }
  return list;
}

}  // namespace content
