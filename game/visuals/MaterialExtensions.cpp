/*
 * Rewrites a material's render state in place, so that it either replaces what is behind it or
 * mixes with it by alpha. Both modes share SetKeywords, while recolouring is handed to M_Color.
 */
#include "game/visuals/MaterialExtensions.h"

namespace game {

namespace {
void SetKeywords(engine::Material& material, bool alphaBlend) {
  material.DisableKeyword("_ALPHATEST_ON");
  if (alphaBlend) {
    material.EnableKeyword("_ALPHABLEND_ON");
  } else {
    material.DisableKeyword("_ALPHABLEND_ON");
  }
  material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
}
}  // namespace

void MaterialExtensions::ToOpaqueMode(engine::Material& material) {
  material.SetOverrideTag("RenderType", "");
  material.SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::One));
  material.SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::Zero));
  material.SetInt("_ZWrite", 1);
  SetKeywords(material, false);
}

void MaterialExtensions::ToFadeMode(engine::Material& material) {
  material.SetOverrideTag("RenderType", "Transparent");
  // With alpha 0.35 the result is 0.35 of the material's colour plus 0.65 of what was drawn
  // before.
  material.SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::SrcAlpha));
  material.SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::OneMinusSrcAlpha));
  // Without depth writes, a faded surface does not hide things drawn after it.
  material.SetInt("_ZWrite", 0);
  SetKeywords(material, true);
  material.SetRenderQueue(engine::kRenderQueueTransparent);
}

void MaterialExtensions::ChangeColor(engine::Material& _material, M_Color::ColorName _colorName,
                                     std::string_view _paletteName, bool _isTween) {
  // With no M_Color instance the material keeps its colour.
  if (M_Color* colors = M_Color::I()) colors->ChangeMaterialColor(_material, _colorName, _paletteName, _isTween);
}

}  // namespace game
