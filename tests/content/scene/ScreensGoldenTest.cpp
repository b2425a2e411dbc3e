// Every screen of the interface, drawn offscreen as the game's first frame of
// play is (540 x 960, 4 samples, fixed 1/120 s frames, seed 1, a fresh
// store): the level is built and the splash open, then each case shows its
// screens with the values a manager would have written, and the frame two
// frames later is compared with golden/<case>.png (tolerance:
// tests/support/GoldenImage.h).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>

#include "content/scene/GameScene.h"
#include "content/scene/GameTexts.h"
#include "content/scene/UiMotion.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/economy/ResultScreens.h"
#include "game/menus/SplashScreen.h"
#include "game/economy/EarningCanvas.h"
#include "game/economy/LevelBar.h"
#include "game/flow/LevelBarDriver.h"
#include "game/economy/UpgradeShelf.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsApis.h"
#include "tests/support/HeadlessGame.h"

namespace content::test {
namespace {

constexpr int kStartFrame = 100;  // the level was built at frame 20; the splash has opened

// Shows exactly the numbered screens given and hides the hand and the shop
// (a picture of a level under way; "play-shop" shows them).
void Show(GameInterface& ui, std::initializer_list<int> numbers) {
  for (std::size_t i = 0; i < ui.screens.size(); ++i) {
    engine::GameObject* screen = ui.screens[i].Get();
    if (screen == nullptr) continue;
    bool shown = false;
    for (int n : numbers) shown = shown || n == static_cast<int>(i);
    screen->SetActive(shown);
  }
  ui.handScene->SetActive(false);
  ui.ScreenObject(game::MenuScreen::Play)->GetComponent<game::UpgradeShelf>()->SetEnabled(false);
  ui.shopCards->gameObject().SetActive(false);
}

// A card as the upgrade manager draws it at a level, a price and whether the money reaches it.
void ShowCard(UpgradeSlot& slot, const char* level, const char* cost, bool affordable) {
  slot.levelText->SetText(level);
  slot.costText->SetText(cost);
  slot.image->SetSprite(affordable ? slot.spriteEnabled : slot.spriteDisabled);
  slot.coinImage->SetSprite(affordable ? slot.coinEnabled : slot.coinDisabled);
  slot.button->SetInteractable(affordable);
}

struct ScreenCase {
  const char* name;
  std::function<void(GameInterface&)> arrange;
};
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

void SetSwitch(engine::Button& button, bool on) {
  button.transform().GetChild(0)->gameObject().SetActive(on);
  button.transform().GetChild(1)->gameObject().SetActive(!on);
}

const ScreenCase kCases[] = {
    {"main-menu", [](GameInterface& ui) { Show(ui, {0, 4, 6}); }},
    {"main-menu-upgrades",
     [](GameInterface& ui) {
       Show(ui, {0, 4, 6});
       ui.moneyText->SetText("1240");
       ShowCard(ui.upgrades[0], "Lv 4", "320", true);
       ShowCard(ui.upgrades[1], "Lv 2", "200", true);
       ShowCard(ui.upgrades[2], "Lv MAX", "", false);
       ui.upgrades[2].coinImage->SetSprite("");
       ui.upgrades[2].coinImage->SetEnabled(false);
     }},
    {"play-shop",
     [](GameInterface& ui) {
       // A level waiting for its first touch, after next: the hand and the
       // shop's cards, two of them within the money's reach.
       // The cards start with this frame and draw themselves from the store.
       engine::Prefs::SetInt("TotalMoney", 480);
       engine::Prefs::SetInt("OfflineEarningUpgradeLevel", 4);
       engine::Prefs::SetInt("FinishLinksUpgradeLevel", 2);
       engine::Prefs::SetInt("IncomeUpgradeLevel", 6);
       Show(ui, {1, 4, 6, 8});
       ui.handScene->SetActive(true);
       ui.shopCards->gameObject().SetActive(true);
       ui.moneyText->SetText("480");
     }},
    {"play-level-bar",
     [](GameInterface& ui) {
       // The picture stages a bar part way up: the driver would follow the
       // standing chain instead.
       game::LevelBar::I()->GetComponent<game::LevelBarDriver>()->SetEnabled(false);
       Show(ui, {1, 4, 6, 8});
       ui.moneyText->SetText("350");
       ui.levelBar.slider->SetValue(0.62f);
       for (std::size_t i = 0; i < 2; ++i) {
         ui.levelBar.stars[i].imageOn->SetEnabled(true);
         ui.levelBar.stars[i].imageOff->SetEnabled(false);
       }
     }},
    {"complete",
     [](GameInterface& ui) {
       // The picture stages the screen at rest with three stars: the panel's
       // slide, the stars' fill and the money label are held where they end.
       engine::GameObject& complete = *ui.screens[2];
       complete.GetComponent<game::CompleteCanvas>()->SetEnabled(false);
       Show(ui, {2, 4, 6, 7});
       complete.GetComponent<game::CompleteCanvasTweener>()->appearTween.Kill(false);
       ui.completePanel->SetAnchoredPosition({0.0f, 0.0f});
       for (const auto& star : ui.starImagesYellow) star->SetFillAmount(1.0f);
       ui.levelEndText->SetText(Texts().levelEndTexts[3]);
       ui.moneyWonText->SetText("+100");
       ui.moneyText->SetText("450");
       ui.coinBurst->Seek(ui.coinBurst->delay + 0.5f);
     }},
    {"fail",
     [](GameInterface& ui) {
       ui.screens[3]->GetComponent<game::FailCanvas>()->SetEnabled(false);  // it would draw a line of its own
       Show(ui, {3, 4, 6});
       ui.humiliationText->SetText(Texts().humiliationTexts[4]);
     }},
    {"settings-open",
     [](GameInterface& ui) {
       Show(ui, {1, 4, 6, 8});
       ui.settingsPanel->SetActive(true);
       SetSwitch(*ui.hapticButton, false);
     }},
    {"earning-open",
     [](GameInterface& ui) {
       Show(ui, {0, 4, 6});
       // Staged fully open: the panel's own open animation is held.
       ui.earningPanel.root->GetComponent<game::EarningCanvas>()->SetEnabled(false);
       ui.earningPanel.root->SetActive(true);
       ui.earningPanel.backdrop->SetColor({0.0f, 0.0f, 0.0f, 0.75f});
       ui.earningPanel.sumText->SetText("800");
     }},
    {"splash-half",
     [](GameInterface& ui) {
       Show(ui, {1, 4, 6, 8});
       game::SplashScreen& splash = *game::SplashScreen::I();
       const float half = static_cast<float>(splash.maxScale) * 0.5f;
       splash.mask->transform().SetLocalScale({half, half, half});
     }},
};

// Every screen on both APIs the renderer draws with, each against the one
// golden picture of its screen.
class ScreensGolden : public ::testing::TestWithParam<std::tuple<ScreenCase, engine::GraphicsApi>> {};

TEST_P(ScreensGolden, TheScreenMatchesItsReferencePicture) {
  const ScreenCase& screen = std::get<0>(GetParam());
  const engine::GraphicsApi api = std::get<1>(GetParam());
  SWAYSTACK_SKIP_UNLESS_BUILT_IN(api);
  engine::RenderDevice device;  // outlives the game that draws into it
  ASSERT_TRUE(device.CreateOffscreen(test_support::OffscreenSettings(api, 540, 960, 4)))
      << "no offscreen " << engine::GraphicsApiName(api) << " context";
  engine::AssemblySettings settings = engine::AssemblySettings::Headless();
  settings.device = &device;
  settings.targetFrameRate = 120;
  settings.seed = 1;
  GameSceneSettings scene;
  scene.levels = LoadLevels(SWAYSTACK_LEVELS_DIR);
  GameInterface ui;
  test_support::HeadlessGame game([scene, &ui] { ui = BuildGameScene(scene); }, settings);
  engine::RenderSystem& render = *game.assembly().render();
  game.SetDrawing(false);  // only the compared frame is drawn
  game.Step(kStartFrame - 1);
  screen.arrange(ui);
  game.Step();
  game.SetDrawing(true);
  render.CaptureNextFrame();
  game.Step();
  const engine::Image actual = render.CapturedFrame();
  ASSERT_EQ(actual.Width(), 540);
  ASSERT_EQ(actual.Height(), 960);
  const std::string name = screen.name;
  const std::string apiName = api == engine::GraphicsApi::OpenGLES30 ? "es" : "gl";
  test_support::ExpectMatchesGolden(actual, std::string(SWAYSTACK_GOLDEN_DIR) + "/" + name + ".png",
                                    std::string(SWAYSTACK_BUILD_DIR) + "/" + name + "-" + apiName + "-");
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<ScreenCase, engine::GraphicsApi>>& param) {
  std::string name = std::get<0>(param.param).name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  const bool es = std::get<1>(param.param) == engine::GraphicsApi::OpenGLES30;
  return name + (es ? "_OpenGLES30" : "_OpenGL33Core");
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreensGolden,
                         ::testing::Combine(::testing::ValuesIn(kCases), test_support::kGraphicsApis), CaseName);

}  // namespace
}  // namespace content::test
