/*
 * Puts the interface together from a few layers of helpers. Box places a rectangle, and At and
 * Stretched are its two usual cases: a fixed size at a point, or the parent's area less an inset.
 * Picture and Write add an image or a text to a rectangle that exists already. Cards, ribbons,
 * buttons and money rows combine these from back to front, shadow before face before caption, so
 * the order of the calls is also the order of the layers.
 */
#include "content/scene/screens/ScreenParts.h"

#include <algorithm>
#include <string>
#include <utility>

#include "content/scene/GameTexts.h"
#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/UiMotion.h"
#include "engine/core/Transform.h"
#include "engine/ui/SafeAreaFitter.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Counts once per side, so Shadow adds it twice to the width and the height.
constexpr float kShadowSpread = 20.0f; // units it reaches past each side
constexpr float kOutline = 0.07f;      // light text's dark rim, in font sizes

// Lists the sprites whose corners keep their size when the picture is stretched. A new sprite of
// that kind has to be added here, or Picture scales it whole.
bool IsSliced(const std::string& sprite) {
  return sprite == "panel" || sprite == sprites::kShadow || sprite == sprites::kPill || sprite == sprites::kCard ||
         sprite == sprites::kButton || sprite == sprites::kBarPill || sprite == sprites::kUpgradeOn ||
         sprite == sprites::kUpgradeOff;
}

}  // namespace

// The size is added to the span between the anchors: with equal anchors it is the size itself,
// with anchors 0 and 1 it is the difference from the parent, so {-24, -12} means 24 narrower and
// 12 lower. The pivot is the middle, so positions refer to the rectangle's centre.
RectTransform& Box(std::string name, RectTransform& parent, const Vector2& anchorMin, const Vector2& anchorMax,
                   const Vector2& position, const Vector2& size) {
  RectTransform& rt = RectTransform::Create(std::move(name), parent);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

RectTransform& At(std::string name, RectTransform& parent, const Vector2& anchor, const Vector2& position,
                  const Vector2& size) {
  return Box(std::move(name), parent, anchor, anchor, position, size);
}

// An inset of 4 becomes a size of -8, which the centred pivot shares out as 4 on each side.
RectTransform& Stretched(std::string name, RectTransform& parent, const Vector2& inset) {
  return Box(std::move(name), parent, {0, 0}, {1, 1}, {0, 0}, -inset * 2.0f);
}

// What a player reads or presses goes under it: the screen less a phone's
// notch, rounded corners and home indicator. Backdrops stay outside it.
RectTransform& SafeArea(RectTransform& parent) {
  RectTransform& safe = Stretched("SafeArea", parent);
  safe.gameObject().AddComponent<engine::SafeAreaFitter>();
  return safe;
}

engine::UiImage& Picture(RectTransform& rt, std::string sprite, const Color& color, bool raycast) {
  engine::UiImage& image = rt.gameObject().AddComponent<engine::UiImage>();
  // Has to come before SetSprite, which moves the name away.
  image.SetSliced(IsSliced(sprite));
  image.SetSprite(std::move(sprite));
  image.SetColor(color);
  image.SetRaycastTarget(raycast);
  return image;
}

engine::UiImage& Icon(std::string name, RectTransform& parent, const std::string& sprite, const Vector2& position,
                      float size, const Color& color) {
  return Picture(At(std::move(name), parent, kCentre, position, {size, size}), sprite, color, false);
}

engine::Text& Write(RectTransform& rt, std::string text, float size, const Color& color, TextAnchor alignment) {
  engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(alignment);
  // Labels let touches through, so a press on a caption reaches the button's face beneath it.
  label.SetRaycastTarget(false);
  const Palette& p = GamePalette();
  // Light means an average channel above 0.8: white sums to 3 and gets the rim, while a yellow of
  // 1.0, 0.82, 0.16 sums to 1.98 and does not.
  if (color.r + color.g + color.b > 2.4f) label.SetOutline(kOutline, Color(p.ink.r, p.ink.g, p.ink.b, 0.85f));
  return label;
}

// With a drop of 22, as for a card, the shadow starts 2 units below the holder's top edge and
// reaches 42 past its bottom.
void Shadow(RectTransform& holder, float drop) {
  RectTransform& shadow = Box("Shadow", holder, {0, 0}, {1, 1}, {0, -drop}, Vector2(kShadowSpread * 2.0f));
  Picture(shadow, sprites::kShadow, GamePalette().shadow, false);
}

// Returns the holder and not the face, so what callers add comes after the face and lies over it.
RectTransform& Card(std::string name, RectTransform& parent, const Vector2& anchor, const Vector2& position,
                    const Vector2& size) {
  RectTransform& holder = At(std::move(name), parent, anchor, position, size);
  Shadow(holder, 22.0f);
  RectTransform& face = Stretched("Face", holder);
  Picture(face, sprites::kCard, GamePalette().paper);
  return holder;
}

// The button and PressScale sit on the holder, so shadow, face and caption shrink together, while
// the tint goes to the face alone. An empty caption makes no text and leaves parts.label unset.
ButtonParts MakeButton(std::string name, RectTransform& parent, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, const Color& color, const std::string& caption, float fontSize,
                       const std::shared_ptr<InterfaceHooks>& hooks, HookSlot slot) {
  const Palette& p = GamePalette();
  ButtonParts parts;
  RectTransform& holder = At(std::move(name), parent, anchor, position, size);
  Shadow(holder);
  RectTransform& faceRect = Stretched("Face", holder);
  parts.face = &Picture(faceRect, sprites::kButton, color);
  if (!caption.empty()) {
    // The caption sits on the face, above the lip.
    RectTransform& text = Box("Caption", holder, {0, 0}, {1, 1}, {0, 6}, {-24, -12});
    parts.label = &Write(text, caption, fontSize, p.text);
  }
  engine::Button& button = holder.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(parts.face);
  engine::ColorBlock colors;
  colors.pressedColor = p.pressed;
  colors.disabledColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
  button.SetColors(colors);
  // The listener holds its own share of the hooks, so they live as long as it does. The slot is
  // looked up at each press, so a hook may be set or replaced after the button is built, and a
  // press on an empty one does nothing.
  button.onClick.AddListener([hooks, slot] {
    if (InterfaceHooks* h = hooks.get()) {
      const std::function<void()>& hook = slot(*h);
      if (hook) hook();
    }
  });
  holder.gameObject().AddComponent<PressScale>();
  parts.button = &button;
  parts.rect = &holder;
  return parts;
}

engine::Text& Ribbon(RectTransform& card, const std::string& title, const Color& color, float width, float fontSize) {
  // Centred 6 units below the card's top edge and 140 tall, the ribbon sticks out 64 above the
  // card.
  RectTransform& ribbon = At("Ribbon", card, kTop, {0, -6}, {width, 140});
  Shadow(ribbon, 8.0f);
  Picture(Stretched("Face", ribbon), sprites::kButton, color, false);
  RectTransform& text = Box("Title", ribbon, {0, 0}, {1, 1}, {0, 6}, {-30, -12});
  return Write(text, title, fontSize, GamePalette().text);
}

MoneyRow Money(RectTransform& parent, const Vector2& position, float coinSize, const std::string& amount,
               float fontSize, const Color& color) {
  // Tall enough for a line of the font, whatever the coin's size.
  RectTransform& row = At("Money", parent, kCentre, position, {coinSize + 420.0f, std::max(coinSize, fontSize * 1.25f)});
  MoneyRow out;
  out.coin = &At("Coin", row, {0, 0.5f}, {coinSize * 0.5f, 0}, {coinSize, coinSize});
  Picture(*out.coin, "coin", Color::White(), false);
  // The text starts 24 units after the coin and ends at the row's right edge: for a coin of 120
  // the row is 540 wide and the text runs from 144 to 540.
  RectTransform& text = Box("Amount", row, {0, 0}, {1, 1}, {coinSize * 0.5f + 12.0f, 0}, {-coinSize - 24.0f, 0});
  out.text = &Write(text, amount, fontSize, color, TextAnchor::MiddleLeft);
  return out;
}

std::string LevelLabel(int level) { return Texts().levelPrefix + std::to_string(level); }

void PlaceScreen(GameInterface& ui, game::MenuScreen which, RectTransform& rect) {
  ui.screens[static_cast<std::size_t>(game::ScreenIndex(which))] = rect.gameObject();
}

}  // namespace content::screens
