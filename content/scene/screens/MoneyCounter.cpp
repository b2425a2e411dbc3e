// The money counter, in the top right corner of every set.
#include "content/scene/screens/Screens.h"

#include <string>

#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/screens/ScreenParts.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;

// Sets ui.moneyCoin, where the coin burst lands, so it has to run before BuildCoinBurst.
void BuildMoneyCounter(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& counter = At("MoneyCounter", screens, {1, 1}, {-215, -100}, {360, 96});
  Picture(counter, sprites::kPill, p.hud, false);
  RectTransform& coin = At("Coin", counter, {0, 0.5f}, {14, 0}, {124, 124});
  Picture(coin, "coin", Color::White(), false);
  // The box spans 98 to 358 of the pill's 360 units, which leaves 22 between the text and the
  // coin, whose right edge is at 14 + 62 = 76.
  RectTransform& text = Box("Amount", counter, {0, 0}, {1, 1}, {48, 0}, {-100, 0});
  ui.moneyText = Write(text, "0", 60, p.text);
  ui.moneyCoin = coin;
  PlaceScreen(ui, game::MenuScreen::MoneyCounter, counter);
}

}  // namespace content::screens
