#pragma once
// One builder for each part of the interface, a file each (GameInterface.h
// shows the whole tree). A numbered screen is built under `screens`, the
// "Screens" rectangle, and placed in ui.screens by its game::MenuScreen; the
// two panels are built over everything, under the canvas's root. Each
// builder fills in the parts of `ui` the managers drive.
#include <array>
#include <string>

#include "content/scene/GameInterface.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {
class SplashScreen;
}  // namespace game

namespace content::screens {

void BuildMainMenu(engine::RectTransform& screens, GameInterface& ui);  // with the three upgrade cards
// With the shop: the three upgrade cards again, in the same place.
engine::RectTransform& BuildPlayScreen(engine::RectTransform& screens, GameInterface& ui);
// A row of the three upgrade cards along the bottom of `parent` (named
// `prefix`, or "Upgrades" without one): the cards are prefix + "UpgradeSlot0"
// to 2, their buy buttons prefix + "UpgradeButton0" to 2, each calling its
// upgrade's hook. Fills `slots` and returns the row.
engine::RectTransform& BuildUpgradeCards(engine::RectTransform& parent, GameInterface& ui,
                                         std::array<UpgradeSlot, 3>& slots, const std::string& prefix);
void BuildLevelBar(engine::RectTransform& screens, GameInterface& ui);
// The hand tutorial on the play screen, hidden until a level is ready.
engine::GameObject& BuildHand(engine::RectTransform& playScreen);
void BuildMoneyCounter(engine::RectTransform& screens, GameInterface& ui);
void BuildCompleteScreen(engine::RectTransform& screens, GameInterface& ui);
// Its coins fly from the complete screen's money to the counter: build both first.
void BuildCoinBurst(engine::RectTransform& screens, GameInterface& ui);
void BuildFailScreen(engine::RectTransform& screens, GameInterface& ui);
void BuildSettingsCorner(engine::RectTransform& screens, GameInterface& ui);  // the gear
void BuildSettingsPanel(engine::RectTransform& root, GameInterface& ui);
void BuildEarningPanel(engine::RectTransform& root, GameInterface& ui);

// The splash's cover and mask, on the SplashScreen manager's object (it is
// drawn by the world's sprites, not on the canvas).
void BuildSplash(game::SplashScreen& splash);

}  // namespace content::screens
