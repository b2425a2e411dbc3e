/*
 * Stores an object's named values in a list and hands them back by type. The typed readers go
 * through Get, which asserts that the name exists, and then assert the held type before unpacking
 * it. Lookup is a linear search for the exact name.
 */
#include "content/levels/ObjectFields.h"

#include <cmath>

#include "engine/core/Assert.h"

namespace content {

void ObjectFields::Set(std::string_view name, FieldValue value) {
  for (auto& [key, held] : m_values) {
    if (key == name) {
      held = std::move(value);
      return;
    }
  }
  // Equality compares the list in order, so the same values first set in a different order make
  // unequal objects.
  m_values.emplace_back(std::string(name), std::move(value));
}

// The pointer leads into m_values, so a later Set that adds a field can leave it dangling; the
// same holds for the reference Text returns.
const FieldValue* ObjectFields::Find(std::string_view name) const {
  for (const auto& [key, held] : m_values) {
    if (key == name) return &held;
  }
  return nullptr;
}

const FieldValue& ObjectFields::Get(std::string_view name) const {
  const FieldValue* value = Find(name);
  ENGINE_ASSERT(value != nullptr, "the object's kind declares no field of this name");
  return *value;
}

double ObjectFields::Number(std::string_view name) const {
  const FieldValue& value = Get(name);
  ENGINE_ASSERT(std::holds_alternative<double>(value), "the field is not a number");
  return std::get<double>(value);
}

// Rounds to the nearest whole number instead of cutting off: 2.9999 gives 3.
int ObjectFields::Integer(std::string_view name) const { return static_cast<int>(std::lround(Number(name))); }

bool ObjectFields::Flag(std::string_view name) const {
  const FieldValue& value = Get(name);
  ENGINE_ASSERT(std::holds_alternative<bool>(value), "the field is not a flag");
  return std::get<bool>(value);
}

const std::string& ObjectFields::Text(std::string_view name) const {
  const FieldValue& value = Get(name);
  ENGINE_ASSERT(std::holds_alternative<std::string>(value), "the field is not text");
  return std::get<std::string>(value);
}

engine::Vector3 ObjectFields::Vector(std::string_view name) const {
  const FieldValue& value = Get(name);
  ENGINE_ASSERT(std::holds_alternative<engine::Vector3>(value), "the field is not a vector");
  return std::get<engine::Vector3>(value);
}

}  // namespace content
