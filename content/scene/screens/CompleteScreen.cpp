// The complete screen, whose panel slides in with the stars, the closing
// line, the money won and next, and the coin burst that goes with it.
#include "content/scene/screens/Screens.h"

#include <cstddef>
#include <functional>
#include <string>

#include "content/scene/GameTexts.h"
#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/UiMotion.h"
#include "content/scene/screens/ScreenParts.h"
#include "engine/ui/MainButton.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;

// Stores in `ui` the parts that change after building. It has to run before BuildCoinBurst, which
// reads the moneyWonCoin set here.
void BuildCompleteScreen(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& complete = Stretched("CompleteScreen", screens);
  RectTransform& panel = Card("Panel", complete, kCentre, {0, 0}, {880, 1080});
  ui.completePanel = panel;
  ui.levelTexts.emplace_back(Ribbon(panel, LevelLabel(1), p.play));

  // The middle star sits higher and larger, an arc of three.
  constexpr float kX[3] = {-250.0f, 0.0f, 250.0f};
  constexpr float kY[3] = {270.0f, 320.0f, 270.0f};
  constexpr float kSize[3] = {200.0f, 250.0f, 200.0f};
  // Each star is two pictures in the same rectangle, the unlit one first and the yellow one over
  // it. The yellow one is filled around its middle and starts at 0, so the star looks unlit until
  // its fill amount grows.
  for (std::size_t i = 0; i < 3; ++i) {
    RectTransform& star = At("Star" + std::to_string(i), panel, kCentre, {kX[i], kY[i]}, {kSize[i], kSize[i]});
    ui.starImagesBack[i] = Picture(Stretched("Back", star), sprites::kStarOff, Color::White(), false);
    engine::UiImage& yellow = Picture(Stretched("Yellow", star), sprites::kStarOn, Color::White(), false);
    yellow.SetFillMethod(engine::UiImage::FillMethod::Radial360);
    yellow.SetFillOrigin(2);
    yellow.SetFillAmount(0.0f);
    ui.starImagesYellow[i] = yellow;
  }
  RectTransform& line = At("LevelEndText", panel, kCentre, {0, 90}, {820, 150});
  ui.levelEndText = Write(line, Texts().levelEndTexts.back(), 120, p.play);
  // Set after Write, which may already have given a light colour its own rim; this one replaces
  // it.
  ui.levelEndText->SetOutline(0.06f, p.ink);
  const MoneyRow won = Money(panel, {-20, -90}, 120, "+0", 104, p.ink);
  ui.moneyWonText = *won.text;
  ui.moneyWonCoin = *won.coin;
  ButtonParts next = MakeButton("NextButton", panel, kCentre, {0, -340}, {560, 200}, p.play, Texts().next, 104,
                                ui.hooks, [](InterfaceHooks& h) -> std::function<void()>& { return h.next; });
  ui.nextButton = *next.button;
  next.rect->gameObject().AddComponent<engine::MainButton>();
  PlaceScreen(ui, game::MenuScreen::Complete, complete);
}

// Call it after BuildCompleteScreen and BuildMoneyCounter: the two ends of the flight are taken
// from `ui` as they are at this moment.
void BuildCoinBurst(RectTransform& screens, GameInterface& ui) {
  RectTransform& burst = Stretched("CoinBurst", screens);
  CoinBurst& coins = burst.gameObject().AddComponent<CoinBurst>();
  // With CoinBurst's default times the last of the ten coins leaves at 0.8 + 9 * 0.06 = 1.34 s and
  // lands at 1.99 s.
  for (int i = 0; i < 10; ++i) {
    RectTransform& coin = At("Coin" + std::to_string(i), burst, kCentre, {0, 0}, {96, 96});
    Picture(coin, "coin", Color::White(), false);
    // Hidden at first, or all ten would lie stacked in the middle of the screen before the burst
    // moves them.
    coin.gameObject().SetActive(false);
    coins.coins.emplace_back(coin);
  }
  coins.from = ui.moneyWonCoin;
  coins.to = ui.moneyCoin;
  ui.coinBurst = coins;
  PlaceScreen(ui, game::MenuScreen::CoinBurst, burst);
}

}  // namespace content::screens
