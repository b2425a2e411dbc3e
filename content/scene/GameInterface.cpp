#include "content/scene/GameInterface.h"

#include <memory>

#include "content/scene/CanvasShape.h"
#include "content/scene/Icons.h"
#include "content/scene/screens/ScreenParts.h"
#include "content/scene/screens/Screens.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "game/flow/M_Game.h"

namespace content {

using engine::Color;
using engine::RectTransform;
using engine::Ref;
using namespace screens;

namespace {

// The touch area takes the lower three quarters of the screen; the base
// appears under the first touch (floating) and hides again on release. Its
// place at rest, where the keys and the bot put their finger down, lies
// above the shop's cards, on the road.
game::JoystickController& BuildJoystick(RectTransform& root) {
  RectTransform& area = Box("JoystickController", root, {0, 0}, {1, 0.75f}, {0, 0}, {0, 0});
  Picture(area, "", Color::Clear());
  RectTransform& base = At("JoystickBase", area, {0.5f, 0.4f}, {0, 0}, {300, 300});
  Picture(base, "circle", {1, 1, 1, 0.25f}, false);
  RectTransform& handle = At("JoystickHandle", base, kCentre, {0, 0}, {130, 130});
  Picture(handle, "circle", {1, 1, 1, 0.85f}, false);
  engine::Joystick& joystick = area.gameObject().AddComponent<engine::Joystick>();
  engine::JoystickSettings settings;
  settings.type = engine::JoystickType::Floating;
  settings.deadZone = 0.05f;
  joystick.SetSettings(settings);
  joystick.SetBackground(&base);
  joystick.SetHandle(&handle);
  game::JoystickController& controller = area.gameObject().AddComponent<game::JoystickController>();
  controller.joystick = joystick;
  return controller;
}

// Looks the game flow up at the time of the call, so the interface can be built before an M_Game
// exists; with none running the click does nothing.
void OnGame(void (game::M_Game::*action)()) {
  if (game::M_Game* flow = game::M_Game::I()) (flow->*action)();
}

void BuildScreens(RectTransform& root, GameInterface& ui) {
  RectTransform& screens = Stretched("Screens", root);
  ui.screens.assign(game::kMenuScreenCount, Ref<engine::GameObject>());
  BuildMainMenu(screens, ui);
  RectTransform& play = BuildPlayScreen(screens, ui);
  BuildMoneyCounter(screens, ui);
  BuildCompleteScreen(screens, ui);
  BuildFailScreen(screens, ui);
  BuildSettingsCorner(screens, ui);
  BuildCoinBurst(screens, ui);
  BuildLevelBar(screens, ui);
  // Screens draw in their number's order, as the menu switcher lays them.
  std::size_t place = 0;
  for (const Ref<engine::GameObject>& screen : ui.screens) {
    if (screen) screen->transform().SetSiblingIndex(place++);
  }
  // Only the play screen shows until the game flow chooses.
  for (const Ref<engine::GameObject>& screen : ui.screens) {
    if (screen && screen.Get() != &play.gameObject()) screen->SetActive(false);
  }
}

// Connects the buttons that need nothing beyond the game flow or the settings panel. The upgrade,
// audio, haptic, rate, support, reset and collect hooks are not set here, so those buttons do
// nothing until their owner fills them in.
void BindDefaultHooks(GameInterface& ui) {
  InterfaceHooks& hooks = *ui.hooks;
  hooks.play = [] { OnGame(&game::M_Game::GameRetry); };
  hooks.next = [] { OnGame(&game::M_Game::GameNextLevel); };
  hooks.retry = [] { OnGame(&game::M_Game::GameRetry); };
  // Captures the panel's reference, not `ui`, which is a local of the caller and is returned from
  // there. If the reference gives no panel, the click is ignored.
  hooks.settings = [panel = ui.settingsPanel] {
    if (engine::GameObject* p = panel.Get()) p->SetActive(!p->activeSelf());
  };
}

}  // namespace

GameInterface BuildGameInterface() {
  if (engine::RenderSystem* render = engine::RenderSystem::Current()) {
    if (!render->sprites().Has(sprites::kGear)) sprites::AddInterfaceSprites(render->sprites());
    render->SetFontFace(engine::FontFace::Bold);
  }
  GameInterface ui;
  ui.hooks = std::make_shared<InterfaceHooks>();
  engine::Canvas& canvas = engine::Canvas::Create("Canvas");
  canvas.gameObject().AddComponent<CanvasShape>();
  RectTransform& root = *canvas.rectTransform();
  ui.canvasRect = &root;
  ui.joystickController = &BuildJoystick(root);
  BuildScreens(SafeArea(root), ui);
  // The hand belongs to play: it never shows over the main menu.
  ui.handScene = &BuildHand(*ui.ScreenObject(game::MenuScreen::Play)->GetComponent<RectTransform>());
  BuildSettingsPanel(root, ui);
  BuildEarningPanel(root, ui);
  BindDefaultHooks(ui);
  return ui;
}

}  // namespace content
