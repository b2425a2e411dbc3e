#pragma once
// The values of one placed object that belong to its kind, by field name, as its kind
// declares them (ObjectKinds.h). The loader fills every declared field, with
// its default where the file leaves it out, so a reader never meets a hole.
// Asking for a field the kind does not declare, or as the wrong type, is our
// own mistake and trips an assert.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace content {

// Number and whole-number fields are both held as double (whole numbers of
// the ranges we allow are exact); flags as bool; text and choices as string.
using FieldValue = std::variant<double, bool, std::string, engine::Vector3>;

class ObjectFields {
 public:
  // Adds the field or replaces its value; the order of first setting is kept.
  void Set(std::string_view name, FieldValue value);
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  double Number(std::string_view name) const;
  int Integer(std::string_view name) const;
  bool Flag(std::string_view name) const;
  const std::string& Text(std::string_view name) const;
  engine::Vector3 Vector(std::string_view name) const;

  const std::vector<std::pair<std::string, FieldValue>>& All() const { return m_values; }
  bool operator==(const ObjectFields&) const = default;

 private:
  const FieldValue* Find(std::string_view name) const;
  const FieldValue& Get(std::string_view name) const;

  std::vector<std::pair<std::string, FieldValue>> m_values;
};

}  // namespace content
