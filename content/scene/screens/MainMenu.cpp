// The main menu: the title, the play button and the three upgrade slots.
#include "content/scene/screens/Screens.h"

#include <cstddef>
#include <functional>
#include <string>

#include "content/scene/GameTexts.h"
#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/screens/ScreenParts.h"
#include "engine/ui/MainButton.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;

namespace {

void BuildUpgradeSlot(RectTransform& menu, GameInterface& ui, std::size_t index, float x) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  const bool soon = index != 0;
  UpgradeSlot& slot = ui.upgrades[index];
  RectTransform& card = Card("UpgradeSlot" + std::to_string(index), menu, kBottom, {x, 360}, {310, 440});
  RectTransform& name = At("Name", card, kTop, {0, -64}, {290, 110});
  slot.nameText = Write(name, soon ? t.comingSoon : t.offlineEarning, 42, soon ? p.offEdge : p.ink);
  slot.icon = Icon("Icon", card, soon ? sprites::kLock : sprites::kClock, {0, 50}, 100, soon ? p.off : p.calm);
  RectTransform& level = At("Level", card, kCentre, {0, -40}, {280, 60});
  slot.levelText = Write(level, t.upgradeLevel + "1", 44, soon ? p.offEdge : p.ink);

  ButtonParts buy = MakeButton("UpgradeButton" + std::to_string(index), card, kBottom, {0, 80}, {270, 120},
                               Color::White(), "", 0, ui.hooks,
                               [index](InterfaceHooks& h) -> std::function<void()>& { return h.upgrade[index]; });
  slot.spriteEnabled = sprites::kUpgradeOn;
  slot.spriteDisabled = sprites::kUpgradeOff;
  slot.coinEnabled = "coin";
  slot.coinDisabled = sprites::kCoinGrey;
  // A fresh game cannot buy yet: the slots start as the upgrade manager will
  // draw them with no money.
  buy.face->SetSprite(slot.spriteDisabled);
  buy.button->SetInteractable(false);
  RectTransform& coin = At("Coin", *buy.rect, {0, 0.5f}, {54, 6}, {76, 76});
  slot.coinImage = Picture(coin, slot.coinDisabled, Color::White(), false);
  RectTransform& cost = Box("Cost", *buy.rect, {0, 0}, {1, 1}, {40, 6}, {-110, 0});
  const int price = GameEconomy().upgradeCosts.size() > 1 ? GameEconomy().upgradeCosts[1] : 0;
  slot.costText = Write(cost, soon ? "\u2014" : std::to_string(price), 54, p.text);
  slot.button = *buy.button;
  slot.image = *buy.face;
  slot.comingSoon = soon;
}

}  // namespace

void BuildMainMenu(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& menu = Stretched("MainMenu", screens);
  // Touches on the menu's empty space stay off the joystick under it: the
  // level waiting behind the menu starts only with play.
  Picture(menu, "", Color::Clear());
  RectTransform& title = At("Title", menu, kTop, {0, -470}, {1040, 240});
  ui.titleText = Write(title, Texts().title, 156, p.text);
  ui.titleText->SetOutline(0.09f, p.ink);
  ButtonParts play = MakeButton("PlayButton", menu, kBottom, {0, 780}, {600, 220}, p.play, Texts().play, 116, ui.hooks,
                                [](InterfaceHooks& h) -> std::function<void()>& { return h.play; });
  ui.playButton = *play.button;
  play.rect->gameObject().AddComponent<engine::MainButton>();
  for (std::size_t i = 0; i < 3; ++i) BuildUpgradeSlot(menu, ui, i, -345.0f + 345.0f * static_cast<float>(i));
  PlaceScreen(ui, game::MenuScreen::MainMenu, menu);
}

}  // namespace content::screens
