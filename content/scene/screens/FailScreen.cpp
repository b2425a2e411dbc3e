// The fail screen: the taunt and retry.
#include "content/scene/screens/Screens.h"

#include <functional>

#include "content/scene/GameTexts.h"
#include "content/scene/Palette.h"
#include "content/scene/screens/ScreenParts.h"
#include "engine/ui/MainButton.h"

namespace content::screens {

using engine::RectTransform;

// Keeps the taunt's label and the retry button in `ui`, so that both can be reached after
// building.
void BuildFailScreen(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& fail = Stretched("FailScreen", screens);
  RectTransform& panel = Card("Panel", fail, kCentre, {0, 0}, {880, 760});
  Ribbon(panel, Texts().failTitle, p.danger, 520);
  RectTransform& taunt = At("HumiliationText", panel, kCentre, {0, 90}, {800, 260});
  // The list of taunts needs at least one entry, since front() on an empty vector is undefined.
  ui.humiliationText = Write(taunt, Texts().humiliationTexts.front(), 68, p.ink);
  ButtonParts retry = MakeButton("RetryButton", panel, kCentre, {0, -200}, {560, 200}, p.go, Texts().retry, 104,
                                 ui.hooks, [](InterfaceHooks& h) -> std::function<void()>& { return h.retry; });
  ui.retryButton = *retry.button;
  retry.rect->gameObject().AddComponent<engine::MainButton>();
  // Registers the full-screen rectangle and not the panel, so the panel, its ribbon and the button
  // show and hide as one.
  PlaceScreen(ui, game::MenuScreen::Fail, fail);
}

}  // namespace content::screens
