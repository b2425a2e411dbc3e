// The offline earning's welcome: a panel over everything, hidden at start.
#include "content/scene/screens/Screens.h"

#include <functional>

#include "content/scene/GameTexts.h"
#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/screens/ScreenParts.h"
#include "engine/ui/MainButton.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;

void BuildEarningPanel(RectTransform& root, GameInterface& ui) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  EarningPanelParts& parts = ui.earningPanel;
  RectTransform& panel = Stretched("EarningPanel", root);
  // Clear until the panel's open animation darkens it; it takes the touches
  // meant for the scene under it.
  parts.backdrop = Picture(Stretched("Backdrop", panel), "", Color(0, 0, 0, 0));
  RectTransform& card = Card("Container", SafeArea(panel), kCentre, {0, 0}, {860, 1000});
  parts.container = card;
  Ribbon(card, t.welcomeBack, p.gold, 720, 68);
  Icon("Clock", card, sprites::kClock, {0, 250}, 180, p.calm);
  RectTransform& line = At("Line", card, kCentre, {0, 60}, {800, 150});
  Write(line, t.earnedAway, 52, p.ink);
  const MoneyRow sum = Money(card, {10, -120}, 130, "500", 120, p.ink);
  parts.sumText = *sum.text;
  ButtonParts collect = MakeButton("CollectButton", card, kCentre, {0, -340}, {600, 200}, p.go, t.collect, 88,
                                   ui.hooks, [](InterfaceHooks& h) -> std::function<void()>& { return h.collect; });
  parts.collectButton = *collect.button;
  collect.rect->gameObject().AddComponent<engine::MainButton>();
  panel.gameObject().SetActive(false);
  parts.root = panel.gameObject();
}

}  // namespace content::screens
