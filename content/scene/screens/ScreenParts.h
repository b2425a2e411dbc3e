#pragma once
// The widgets every screen of the interface is made of: rectangles placed by
// anchor, pictures, outlined text, shadowed cards, toon buttons bound to a
// hook, ribbons and money rows. Positions and sizes are canvas units of the
// 1080 x 1920 layout; later children draw on top.
#include <functional>
#include <memory>
#include <string>

#include "content/scene/GameInterface.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/menus/MenuScreen.h"

namespace content::screens {

inline const engine::Vector2 kCentre{0.5f, 0.5f};
inline const engine::Vector2 kTop{0.5f, 1.0f};
inline const engine::Vector2 kBottom{0.5f, 0.0f};
inline constexpr float kShadowDrop = 14.0f;  // units the soft shadow falls below its panel

// A rectangle with its pivot at its centre.
engine::RectTransform& Box(std::string name, engine::RectTransform& parent, const engine::Vector2& anchorMin,
                           const engine::Vector2& anchorMax, const engine::Vector2& position,
                           const engine::Vector2& size);
// A rectangle of a fixed size at one anchor.
engine::RectTransform& At(std::string name, engine::RectTransform& parent, const engine::Vector2& anchor,
                          const engine::Vector2& position, const engine::Vector2& size);
// A rectangle over the whole parent, less `inset` on every side.
engine::RectTransform& Stretched(std::string name, engine::RectTransform& parent, const engine::Vector2& inset = {0, 0});
// What a player reads or presses goes under it; backdrops stay outside it.
engine::RectTransform& SafeArea(engine::RectTransform& parent);

// The interface's rounded sprites are drawn sliced, so they stretch without
// blurring their corners.
engine::UiImage& Picture(engine::RectTransform& rt, std::string sprite, const engine::Color& color,
                         bool raycast = true);
// A square picture that never takes a touch.
engine::UiImage& Icon(std::string name, engine::RectTransform& parent, const std::string& sprite,
                      const engine::Vector2& position, float size, const engine::Color& color);
// Light text gets a dark rim so it reads over the scene and on any button.
engine::Text& Write(engine::RectTransform& rt, std::string text, float size, const engine::Color& color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A soft shadow under a rectangle: drawn first, so put it before the face.
void Shadow(engine::RectTransform& holder, float drop = kShadowDrop);
// A rounded paper card with its shadow; children go on the returned holder.
engine::RectTransform& Card(std::string name, engine::RectTransform& parent, const engine::Vector2& anchor,
                            const engine::Vector2& position, const engine::Vector2& size);

// Picks the hook a button calls out of the shared hooks.
using HookSlot = std::function<std::function<void()>&(InterfaceHooks&)>;

struct ButtonParts {
  engine::Button* button = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::UiImage* face = nullptr;
  engine::Text* label = nullptr;  // none without a caption
};

// A toon button: shadow, a face over a darker lip, a caption, a pressed tint
// and a sink while held. Its click calls the hook `slot` picks, if set.
ButtonParts MakeButton(std::string name, engine::RectTransform& parent, const engine::Vector2& anchor,
                       const engine::Vector2& position, const engine::Vector2& size, const engine::Color& color,
                       const std::string& caption, float fontSize, const std::shared_ptr<InterfaceHooks>& hooks,
                       HookSlot slot);

// A ribbon across the top edge of a card, with the card's title.
engine::Text& Ribbon(engine::RectTransform& card, const std::string& title, const engine::Color& color,
                     float width = 640.0f, float fontSize = 76.0f);

// A money amount: a coin with a number to its right.
struct MoneyRow {
  engine::RectTransform* coin = nullptr;
  engine::Text* text = nullptr;
};
MoneyRow Money(engine::RectTransform& parent, const engine::Vector2& position, float coinSize,
               const std::string& amount, float fontSize, const engine::Color& color);

// "level N", as every level label shows it.
std::string LevelLabel(int level);

// Makes `rect`'s object the menu's screen of that number.
void PlaceScreen(GameInterface& ui, game::MenuScreen which, engine::RectTransform& rect);

}  // namespace content::screens
