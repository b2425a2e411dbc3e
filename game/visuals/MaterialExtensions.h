#pragma once
// Switches a standard material between opaque and fading (alpha-blended)
// drawing, and recolours it from M_Color's palettes.
//
//                     ToOpaqueMode   ToFadeMode
//   tag "RenderType"  ""             "Transparent"
//   "_SrcBlend"       1 (One)        5 (SrcAlpha)
//   "_DstBlend"       0 (Zero)       10 (OneMinusSrcAlpha)
//   "_ZWrite"         1              0
//   "_ALPHABLEND_ON"  off            on     (_ALPHATEST_ON, _ALPHAPREMULTIPLY_ON: off)
//   render queue      unchanged      3000   (so a material once faded stays in 3000)
#include <string_view>

#include "engine/render/Material.h"
#include "game/visuals/M_Color.h"

namespace game {

class MaterialExtensions {
 public:
  MaterialExtensions() = delete;

  static void ToOpaqueMode(engine::Material& material);
  static void ToFadeMode(engine::Material& material);
  // M_Color's ChangeMaterialColor with the same arguments.
  static void ChangeColor(engine::Material& _material, M_Color::ColorName _colorName, std::string_view _paletteName,
                          bool _isTween);
};

}  // namespace game
