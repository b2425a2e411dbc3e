// The row of the three upgrade cards, on the main menu and in the shop
// before a level's first touch: the same place on both, so pressing play
// leaves the cards where they are.
#include "content/scene/screens/Screens.h"

#include <cstddef>
#include <functional>
#include <string>

#include "content/scene/GameTexts.h"
#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/screens/ScreenParts.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;

namespace {

struct CardLook {
  const std::string* name;
  const char* icon;
  Color iconColor;      // white for a picture painted in colour
  const char* badge;    // a small sign on the icon's corner, or nullptr
};

// The chain's feet stand about 360 units up the screen: the cards stay
// below them, so the whole chain shows over the shop.
constexpr engine::Vector2 kCardSize{320.0f, 290.0f};
constexpr float kCardBottom = 40.0f;
constexpr float kCardSpacing = 350.0f;

void BuildCard(RectTransform& row, GameInterface& ui, UpgradeSlot& slot, const CardLook& look, std::size_t index,
               const std::string& prefix) {
  const Palette& p = GamePalette();
  const float x = kCardSpacing * (static_cast<float>(index) - 1.0f);
  RectTransform& card = Card(prefix + "UpgradeSlot" + std::to_string(index), row, kBottom,
                             {x, kCardBottom + kCardSize.y * 0.5f}, kCardSize);
  slot.icon = Icon("Icon", card, look.icon, {-100, 84}, 88, look.iconColor);
  if (look.badge) Icon("Badge", *slot.icon->rectTransform(), look.badge, {30, 28}, 46, Color::White());
  RectTransform& name = At("Name", card, kCentre, {52, 82}, {188, 90});
  slot.nameText = Write(name, *look.name, 35, p.ink, engine::TextAnchor::MiddleLeft);
  // Between the name and the buy button, touching neither.
  RectTransform& level = At("Level", card, kCentre, {0, 10}, {280, 48});
  slot.levelText = Write(level, Texts().upgradeLevel + "1", 38, p.ink);

  ButtonParts buy = MakeButton(prefix + "UpgradeButton" + std::to_string(index), card, kBottom, {0, 74},
                               {280, 112}, Color::White(), "", 0, ui.hooks,
                               [index](InterfaceHooks& h) -> std::function<void()>& { return h.upgrade[index]; });
  slot.spriteEnabled = sprites::kUpgradeOn;
  slot.spriteDisabled = sprites::kUpgradeOff;
  slot.coinEnabled = "coin";
  slot.coinDisabled = sprites::kCoinGrey;
  // A fresh game cannot buy yet: the cards start as the upgrade manager will
  // draw them with no money.
  buy.face->SetSprite(slot.spriteDisabled);
  buy.button->SetInteractable(false);
  RectTransform& coin = At("Coin", *buy.rect, {0, 0.5f}, {52, 6}, {72, 72});
  slot.coinImage = Picture(coin, slot.coinDisabled, Color::White(), false);
  // On the face, above its lip, like a caption.
  RectTransform& cost = Box("Cost", *buy.rect, {0, 0}, {1, 1}, {40, 6}, {-110, -12});
  const int price = GameEconomy().upgradeCosts.size() > 1 ? GameEconomy().upgradeCosts[1] : 0;
  slot.costText = Write(cost, std::to_string(price), 52, p.text);
  slot.button = *buy.button;
  slot.image = *buy.face;
}

}  // namespace

RectTransform& BuildUpgradeCards(RectTransform& parent, GameInterface& ui, std::array<UpgradeSlot, 3>& slots,
                                 const std::string& prefix) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  const CardLook looks[3] = {
      {&t.offlineEarning, sprites::kClock, p.calm, nullptr},
      {&t.finishLinks, sprites::kLinks, Color::White(), sprites::kPlusBadge},
      {&t.income, "coin", Color::White(), sprites::kRiseBadge},
  };
  // The row takes no touch itself: between the cards a touch reaches the road.
  RectTransform& row = Box(prefix.empty() ? std::string("Upgrades") : prefix, parent, {0, 0}, {1, 0},
                           {0, (kCardBottom + kCardSize.y) * 0.5f}, {0, kCardBottom + kCardSize.y});
  for (std::size_t i = 0; i < slots.size(); ++i) BuildCard(row, ui, slots[i], looks[i], i, prefix);
  return row;
}

}  // namespace content::screens
