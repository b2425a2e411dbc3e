/*
 * Looks up a colour by palette and name and copies it onto a given material, at once or through a
 * linear tween. ChangeMaterialColor resolves the source first, so a failed lookup leaves the
 * material untouched. On the tween path, TweenColor replaces the tween the material already had.
 * The methods share materialAndTweens: TweenColor adds an entry, and KillTween removes it, either
 * for a newer tween or when the tween completes.
 */
#include "game/visuals/M_Color.h"

#include <algorithm>
#include <array>

#include "engine/core/Refuse.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
// The colour properties a recolour copies from the palette's material.
constexpr std::array<const char*, 1> kColorProperties{"_Color"};
}  // namespace

const char* M_Color::NameOf(ColorName colorName) {
  switch (colorName) {
    case ColorName::Default: return "Default";
    case ColorName::Blue: return "Blue";
    case ColorName::Red: return "Red";
    case ColorName::Yellow: return "Yellow";
  }
  // Reached by a value outside the enumerators, such as 4, so a refusal message still has text to
  // print.
  return "(unknown)";
}

const M_Color::ToonColor* M_Color::MultipleToonColor::GetToonColor(ColorName _colorName) const {
  const auto it = std::find_if(colors.begin(), colors.end(), [&](const ToonColor& c) { return c.colorName == _colorName; });
  // The pointer leads into the vector, so it holds only until colors is changed.
  return it == colors.end() ? nullptr : &*it;
}

std::shared_ptr<engine::Material> M_Color::GetColorMaterial(ColorName _colorName, std::string_view _paletteName) const {
  const auto palette = std::find_if(colors.begin(), colors.end(),
                                    [&](const MultipleToonColor& p) { return p.paletteName == _paletteName; });
  if (palette == colors.end()) {
    engine::Refuse("M_Color.colors", gameObject().name(), engine::RefusedText(_paletteName), "the name of a palette",
                   "no colour changes");
    return nullptr;
  }
  const ToonColor* entry = palette->GetToonColor(_colorName);
  // A listed colour without a material is refused just like an absent one.
  if (!entry || !entry->material) {
    engine::Refuse("M_Color.colors", gameObject().name(), NameOf(_colorName),
                   "a colour with a material in palette \"" + palette->paletteName + "\"", "no colour changes");
    return nullptr;
  }
  return entry->material;
}

// An instant recolour leaves a running tween alone: it keeps writing until it ends.
void M_Color::ChangeMaterialColor(engine::Material& _material, ColorName _colorName, std::string_view _paletteName,
                                  bool _isTween) {
  const std::shared_ptr<engine::Material> source = GetColorMaterial(_colorName, _paletteName);
  if (!source) return;
  for (const char* property : kColorProperties) {
    const Color c = source->GetColor(property);
    if (_isTween) {
      TweenColor(_material, property, c);
    } else {
      _material.SetColor(property, c);
    }
  }
}

void M_Color::TweenColor(engine::Material& m, const std::string& property, const Color& c) {
  // Entries are keyed by material, not by property: a second name in kColorProperties would make
  // its tween kill the first one's.
  KillTween(m);
  const engine::Ref<engine::Material> material(m);
  engine::Tween tween =
      engine::Tweens::To<Color>(
          [material, property] {
            // Once the material is gone, the getter answers with a clear colour and the setter
            // writes nothing.
            const engine::Material* target = material.Get();
            return target ? target->GetColor(property) : Color::Clear();
          },
          [material, property](Color v) {
            if (engine::Material* target = material.Get()) target->SetColor(property, v);
          },
          c, kTweenTime)
          .SetEase(engine::Ease::Linear)
          .SetTarget(m);
  // Completion drops the tween's own entry, so the list holds no finished tweens for live
  // materials. Both references are checked because either object may be gone by then.
  tween.OnComplete([self = engine::Ref<M_Color>(this), material] {
    M_Color* manager = self.Get();
    const engine::Material* target = material.Get();
    if (manager && target) manager->KillTween(*target);
  });
  materialAndTweens.emplace_back(m, tween);
}

// Kills without completing, so the colour stays where the tween left it.
// Entries of materials that are gone (their tweens died with them) go too.
void M_Color::KillTween(const engine::Material& m) {
  std::erase_if(materialAndTweens, [](const MaterialAndTween& e) { return !e.material; });
  const auto it = std::find_if(materialAndTweens.begin(), materialAndTweens.end(),
                               [&](const MaterialAndTween& e) { return e.material.Get() == &m; });
  if (it == materialAndTweens.end()) return;
  // Copied out first because the erase invalidates the iterator. The entry is already off the list
  // when Kill runs.
  engine::Tween tween = it->tween;
  materialAndTweens.erase(it);
  tween.Kill(false);
}

}  // namespace game
