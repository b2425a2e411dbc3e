// The main menu: the title, the play button and the three upgrade cards.
#include "content/scene/screens/Screens.h"

#include <functional>

#include "content/scene/GameTexts.h"
#include "content/scene/Palette.h"
#include "content/scene/screens/ScreenParts.h"
#include "engine/ui/MainButton.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;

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
  BuildUpgradeCards(menu, ui, ui.upgrades, "");
  PlaceScreen(ui, game::MenuScreen::MainMenu, menu);
}

}  // namespace content::screens
