/*
 * Stores surface settings by name in one map per value type, so one name can hold a colour, a
 * float and an int side by side. The colour, float, int and render queue setters test the value
 * first and return before changing anything when it is refused. The maps compare with std::less<>,
 * so a lookup takes a string_view without building a string.
 */
#include "engine/render/Material.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool Finite(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Why an int cannot be stored under a property the draw reads, or empty.
std::string IntProblem(std::string_view property, int value) {
  // Five names are checked; an int under another name is stored as it is. The check covers ints
  // alone: 11 for "_SrcBlend" is refused here, but SetFloat would put 11.0 under that name in the
  // float map.
  if ((property == "_SrcBlend" || property == "_DstBlend") && (value < 0 || value > 10)) {
    return "is not a blend factor (0..10)";
  }
  if ((property == "_ZWrite" || property == "_Unlit") && value != 0 && value != 1) return "is not 0 or 1";
  if (property == "_Cull" && (value < 0 || value > 2)) return "is not a cull mode (0..2)";
  return {};
}

}  // namespace

Material::Material(std::string name) : m_name(std::move(name)) {
  // One and Zero make the drawn colour replace what is behind it. "_Unlit" is not seeded, so
  // HasInt is false for it while GetInt still reads 0.
  m_colors.emplace("_Color", Color::White());
  m_ints.emplace("_SrcBlend", static_cast<int>(BlendFactor::One));
  m_ints.emplace("_DstBlend", static_cast<int>(BlendFactor::Zero));
  m_ints.emplace("_ZWrite", 1);
  m_ints.emplace("_Cull", static_cast<int>(CullMode::Back));
}

std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>(m_name + " (Instance)");
  // The members are copied one by one over the constructor's defaults; a setting added to the
  // class must be added here too, or clones lose it.
  copy->m_colors = m_colors;
  copy->m_floats = m_floats;
  copy->m_ints = m_ints;
  copy->m_tags = m_tags;
  copy->m_keywords = m_keywords;
  copy->m_renderQueue = m_renderQueue;
  return copy;
}

void Material::SetColor(std::string_view property, const Color& value) {
  if (!Finite(value)) {
    Log("Material '" + m_name + "': " + std::string(property) + " colour is not finite; kept the old value");
    return;
  }
  m_colors.insert_or_assign(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
  const auto it = m_colors.find(property);
  return it == m_colors.end() ? Color::Clear() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  if (!std::isfinite(value)) {
    Log("Material '" + m_name + "': " + std::string(property) + " is not finite; kept the old value");
    return;
  }
  m_floats.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
  const auto it = m_floats.find(property);
  return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetInt(std::string_view property, int value) {
  const std::string problem = IntProblem(property, value);
  if (!problem.empty()) {
    Log("Material '" + m_name + "': " + std::string(property) + " " + std::to_string(value) + " " + problem +
        "; kept the old value");
    return;
  }
  m_ints.insert_or_assign(std::string(property), value);
}

int Material::GetInt(std::string_view property) const {
  const auto it = m_ints.find(property);
  return it == m_ints.end() ? 0 : it->second;
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
  m_tags.insert_or_assign(std::string(tag), std::string(value));
}

std::string Material::GetTag(std::string_view tag, std::string_view fallback) const {
  const auto it = m_tags.find(tag);
  // The result is an owned copy, so it outlives both the map entry and the caller's fallback.
  return std::string(it == m_tags.end() ? fallback : std::string_view(it->second));
}

void Material::EnableKeyword(std::string_view keyword) { m_keywords.emplace(keyword); }

void Material::DisableKeyword(std::string_view keyword) {
  // Erasing by iterator needs no temporary std::string key; a keyword that is not set changes
  // nothing.
  const auto it = m_keywords.find(keyword);
  if (it != m_keywords.end()) m_keywords.erase(it);
}

void Material::SetRenderQueue(int queue) {
  if (queue < 0 || queue > 5000) {
    Log("Material '" + m_name + "': render queue " + std::to_string(queue) + " is outside 0..5000; kept " +
        std::to_string(m_renderQueue));
    return;
  }
  m_renderQueue = queue;
}

}  // namespace engine
