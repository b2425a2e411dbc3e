#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/base/Accessor.h"
#include "game/base/Types.h"

namespace game {

// The colour settings: the colour lost links fade to, and named palettes of
// colour materials to recolour any material with, at once or by a short
// tween. At most one colour tween runs per material.
class M_Color : public Manager<M_Color> {
 public:
  static constexpr const char* kSceneObjectName = "M_Color";
  static constexpr float kTweenTime = 0.1f;  // s, linear

  enum class ColorName : std::int32_t { Default = 0, Blue = 1, Red = 2, Yellow = 3 };

  struct ToonColor {
    ColorName colorName = ColorName::Default;
    std::shared_ptr<engine::Material> material;  // its "_Color" holds the colour
  };

  struct MultipleToonColor {
    std::string paletteName;
    std::vector<ToonColor> colors;
    // The first entry of that colour name, or nullptr.
    const ToonColor* GetToonColor(ColorName _colorName) const;
  };

  struct MaterialAndTween {
    MaterialAndTween(engine::Material& m, engine::Tween t) : material(m), tween(t) {}
    engine::Ref<engine::Material> material;
    engine::Tween tween;
  };

  // A deep slate blue that lets the road show through, so a cut piece reads
  // as gone, yet dark enough to be told apart from the sky as it tumbles.
  Color deathColor{0.30f, 0.36f, 0.56f, 0.45f};
  float deathColorTime = 0.6f;  // s from the cut to the death colour, the flash included
  // First a cut piece flashes nearly white for an instant, the cut's mark
  // (left out with reduced motion), then it greys.
  Color cutFlashColor{1.0f, 0.97f, 0.9f, 1.0f};
  float cutFlashTime = 0.06f;  // s to the flash
  std::vector<MultipleToonColor> colors;  // the palettes
  std::vector<MaterialAndTween> materialAndTweens;  // the running colour tweens, one per material

  // The material of that colour in that palette (exact names, first match);
  // nullptr, with one log line naming what is missing, when there is none.
  std::shared_ptr<engine::Material> GetColorMaterial(ColorName _colorName, std::string_view _paletteName) const;
  // Recolours `_material` to the palette colour, at once or by the tween;
  // a missing palette or colour logs one line and changes nothing.
  void ChangeMaterialColor(engine::Material& _material, ColorName _colorName, std::string_view _paletteName,
                           bool _isTween);

  static const char* NameOf(ColorName colorName);

 private:
  void TweenColor(engine::Material& m, const std::string& property, const Color& c);
  void KillTween(const engine::Material& m);
};

}  // namespace game
