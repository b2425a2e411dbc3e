#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// Blend factors by their usual numbers, as stored in "_SrcBlend" / "_DstBlend".
enum class BlendFactor : int {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

// Face culling by the usual numbers, as stored in "_Cull".
enum class CullMode : int { Off = 0, Front = 1, Back = 2 };

inline constexpr int kRenderQueueGeometry = 2000;
// From this queue on, items draw after the opaque ones, sorted far to near.
inline constexpr int kRenderQueueTransparent = 3000;

// Surface settings by property name. The 3D pass reads "_Color" (main colour,
// white by default), "_SrcBlend" (One), "_DstBlend" (Zero), "_ZWrite" (1),
// "_Cull" (Back), "_Unlit" (0: lit and fogged; 1: the colour as it is) and
// the render queue (2000); every other property, tag and
// keyword is stored for the game to read back. Materials are engine Objects,
// so Ref<Material> handles compare by identity and read empty once deleted.
//
// Values that cannot be drawn (a blend factor outside 0..10, "_ZWrite" or
// "_Unlit" not 0 or 1, a non-finite number) are refused with one log line; the old value
// stays.
class Material : public Object {
 public:
  explicit Material(std::string name = "Material");

  // A separate instance with the same values (the per-renderer copy).
  std::unique_ptr<Material> Clone() const;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  void SetColor(std::string_view property, const Color& value);
  // Missing properties read as transparent black (colours) or zero.
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const { return m_colors.count(property) != 0; }
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  bool HasFloat(std::string_view property) const { return m_floats.count(property) != 0; }
  void SetInt(std::string_view property, int value);
  int GetInt(std::string_view property) const;
  bool HasInt(std::string_view property) const { return m_ints.count(property) != 0; }

  // "_Color".
  Color MainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& value) { SetColor("_Color", value); }

  void SetOverrideTag(std::string_view tag, std::string_view value);
  // The tag's value, or `fallback` when it was never set.
  std::string GetTag(std::string_view tag, std::string_view fallback = "") const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return m_keywords.count(keyword) != 0; }
  const std::set<std::string, std::less<>>& Keywords() const { return m_keywords; }

  int RenderQueue() const { return m_renderQueue; }
  // 0..5000; anything else is refused with a log line.
  void SetRenderQueue(int queue);

 private:
  std::string m_name;
  std::map<std::string, Color, std::less<>> m_colors;
  std::map<std::string, float, std::less<>> m_floats;
  std::map<std::string, int, std::less<>> m_ints;
  std::map<std::string, std::string, std::less<>> m_tags;
  std::set<std::string, std::less<>> m_keywords;
  int m_renderQueue = kRenderQueueGeometry;
};

}  // namespace engine
