#include "content/scene/GameScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "content/scene/LevelBuilder.h"
#include "content/scene/RoadLook.h"
#include "content/scene/ObjectKindTable.h"
#include "content/levels/LevelFile.h"
#include "content/scene/GameInterface.h"
#include "content/scene/GameTexts.h"
#include "content/scene/Palette.h"
#include "content/scene/ShownLabel.h"
#include "content/scene/screens/Screens.h"
#include "content/templates/ChainTemplates.h"
#include "content/templates/ChainTuning.h"
#include "content/templates/Shapes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/base/GameContext.h"
#include "game/chain/JoystickController.h"
#include "game/chain/M_Input.h"
#include "game/base/Holders.h"
#include "game/base/M_Container.h"
#include "game/base/M_Ease.h"
#include "game/flow/M_Effects.h"
#include "game/flow/M_Game.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/base/M_Pool.h"
#include "game/base/M_Prefabs.h"
#include "game/chain/PieceStock.h"
#include "game/base/M_References.h"
#include "game/base/M_Screen.h"
#include "game/economy/ResultScreens.h"
#include "game/menus/SplashScreen.h"
#include "game/economy/EarningCanvas.h"
#include "game/economy/LevelBar.h"
#include "game/flow/LevelBarDriver.h"
#include "game/economy/M_Coin.h"
#include "game/economy/M_Earning.h"
#include "game/economy/M_Gold.h"
#include "game/economy/M_Star.h"
#include "game/economy/M_Upgrade.h"
#include "game/economy/UpgradeComponent.h"
#include "game/economy/UpgradeShelf.h"
#include "game/menus/M_Audio.h"
#include "game/menus/M_Haptic.h"
#include "game/menus/M_Menu.h"
#include "game/menus/M_Settings.h"
#include "game/visuals/CameraRig.h"
#include "game/visuals/M_Camera.h"
#include "game/visuals/M_Color.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

const Color kSky(0.56f, 0.80f, 0.98f, 1.0f);
constexpr float kGroundSize = 2000.0f;  // metres on each side: every road fits
// Handed to every show and hide of the menu screens; only "not 0" matters
// (screens switch at once, their own components ease what moves).
constexpr float kMenuAnimationTime = 0.1f;

// Each manager on an object of its own, held by the scene's context (the
// ones found on first use join it here; the rest join it themselves too).
template <typename M>
M& Manager(const char* name = M::kSceneObjectName) {
  M& manager = GameObject::Create(name).AddComponent<M>();
  game::GameContext::Ensure().Add(manager);
  return manager;
}

// Every manager the game reaches through its accessor: one line names each
// one this build forgot.
void RequireEveryManager() {
  using namespace game;
  GameContext::Current()->Require<M_References, M_Logic, M_Ease, M_Prefabs, M_Screen, M_Materials, M_Feedback, M_Time,
                                  M_Game, M_Level, M_Container, M_Pool, SplashScreen, JoystickController, M_Input,
                                  M_Star, LevelBar, M_Coin, M_Gold, M_Earning, M_Upgrade, M_Camera, M_Color, M_Menu,
                                  M_Settings, M_Audio, M_Haptic, M_Effects>();
}

// The three switches come from the caller's settings; speed, start size and tuning are the same
// for every scene built here.
void SetUpLogic(game::M_Logic& logic, const GameSceneSettings& settings) {
  logic.isDevelopmentMode = settings.isDevelopmentMode;
  logic.multiPlayer = settings.multiPlayer;
  logic.runOnHold = settings.runOnHold;
  logic.movementSpeed = 10.0f;
  logic.startSize = 8;
  logic.twistCurve = ChainTuning::TwistCurve();
  logic.dependOnSize = ChainTuning::kDependOnSize;
  // The chain is drawn link by link: nothing bends the skin mesh yet.
  logic.isSkinned = false;
}

// Copies the curves and times from ChainTuning, so the feel of the movement is tuned there and not
// in this function.
void SetUpEase(game::M_Ease& ease) {
  ease.easeReturn = ChainTuning::EaseReturn();
  ease.rotationTime = ChainTuning::RotationTime();
  ease.joystickEaseX = ChainTuning::JoystickEaseX();
  ease.joystickEaseY = ChainTuning::JoystickEaseY();
  ease.speedEase = ChainTuning::SpeedEase();
  ease.springPositionCurve = ChainTuning::SpringPositionCurve();
  ease.dampingCurve = ChainTuning::DampingCurve();
  ease.dragCurve = ChainTuning::DragCurve();
  ease.fadeOutEase = ChainTuning::FadeOutEase();
}

void SetUpLevels(game::M_Level& levels, const GameSceneSettings& settings, const GameInterface& ui) {
  levels.playerPrefabs = {PlayerTemplate(), PlayerBesideEnemyTemplate()};
  levels.enemyPrefabs = {EnemyTemplate()};
  for (std::size_t i = 0; i < settings.levels.size(); ++i) levels.levelPrefabs.push_back(LevelTemplate(settings.levels[i], i));
  if (settings.overrideLevel) levels.overridenLevel = LevelTemplate(*settings.overrideLevel);
  levels.LevelTexts = ui.levelTexts;
}

// Every container a level makes has its entry, so it registers when a level makes it.
void SetUpContainers(game::M_Container& registry) {
  for (const KindContainer& container : LevelContainers()) {
    game::M_Container::ContainerTypeAndObject entry;
    entry.type = container.type;
    entry.prefab = container.prefab;
    registry.dictionary.push_back(std::move(entry));
  }
}

engine::ParticleSystem& Effect(std::string name, engine::ParticleSettings settings, engine::Transform& parent,
                               const Vector3& localPosition) {
  // The settings were passed by value, so these two overrides touch this effect alone. It stays
  // quiet until something plays it, and each play ends by itself.
  settings.looping = false;
  settings.playOnAwake = false;
  engine::ParticleSystem& particles = Child(std::move(name), &parent, localPosition).AddComponent<engine::ParticleSystem>();
  particles.SetSettings(settings);
  return particles;
}

void BuildWorld() {
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetRotation(engine::LookRotation(Vector3(0.45f, -1.0f, 0.55f)));
  sun.AddComponent<engine::Light>();
  // Pieces that fall off the road land on the ground; each level draws its
  // own at this height, in its world's colours (LevelBuilder.h).
  GameObject& ground = Child("Ground", nullptr, {0.0f, kGroundLevel, 0.0f});
  engine::BoxCollider& floor = ground.AddComponent<engine::BoxCollider>();
  floor.SetSize({kGroundSize, 1.0f, kGroundSize});
  floor.SetCenter({0.0f, -0.5f, 0.0f});
  if (engine::RenderSystem* render = engine::RenderSystem::Current()) render->SetFog({kSky, 60.0f, 160.0f});
}


// The money, the complete screen with its stars and sliding panel, the fail
// screen and the money won shown on the complete screen.
void SetUpStars(game::M_Star& stars, const GameInterface& ui) {
  const Economy& economy = GameEconomy();
  stars.moneyText = ui.moneyText;
  stars.starEase = ChainTuning::EaseReturn();
  stars.starToMoney = economy.starToMoney;
  stars.levelEndTexts = Texts().levelEndTexts;
  stars.humiliationTexts = Texts().humiliationTexts;

  GameObject& complete = *ui.ScreenObject(game::MenuScreen::Complete);
  game::CompleteCanvas& canvas = complete.AddComponent<game::CompleteCanvas>();
  for (const engine::Ref<engine::UiImage>& star : ui.starImagesYellow) canvas.starImagesYellow.push_back(star);
  for (const engine::Ref<engine::UiImage>& star : ui.starImagesBack) canvas.starImagesTransp.push_back(star);
  canvas.levelEndTextField = ui.levelEndText;
  stars.completeCanvas = canvas;
  game::CompleteCanvasTweener& slide = complete.AddComponent<game::CompleteCanvasTweener>();
  slide.rectTransform = ui.completePanel;
  slide.startPos = Vector3(ui.completeStartPos, 0.0f);
  // The completion bounds the star count before it shows the screen, so the
  // label shows exactly what CollectMoney is about to add.
  ShownLabel& won = complete.AddComponent<ShownLabel>();
  won.label = ui.moneyWonText;
  won.text = [] {
    const game::M_Star* s = game::M_Star::I();
    return "+" + std::to_string(s ? s->LevelAward() : 0);
  };

  ui.ScreenObject(game::MenuScreen::Fail)->AddComponent<game::FailCanvas>().humiliationText = ui.humiliationText;
}

// The bar on screen 8, its markers, and the driver that fills it from the
// player's way along the road.
void SetUpLevelBar(game::LevelBar& bar, const GameInterface& ui) {
  const LevelBarParts& parts = ui.levelBar;
  bar.slider = parts.slider;
  bar.backgroundImage = parts.background;
  for (const StepMarker& marker : parts.steps) {
    // The component goes on the marker's own object, so marker and logic live and die together.
    // Steps are appended in their order along the bar.
    game::Step& step = marker.rect->gameObject().AddComponent<game::Step>();
    step.image = marker.image;
    step.rectTransform = marker.rect;
    bar.steps.emplace_back(step);
  }
  // The stars keep their order too: thresholds 0.3, 0.55 and 0.8 of a bar 382 units long put them
  // at x = 114.6, 210.1 and 305.6.
  for (const StarMarker& marker : parts.stars) {
    game::StarBar& star = marker.rect->gameObject().AddComponent<game::StarBar>();
    star.imageOn = marker.imageOn;
    star.imageOff = marker.imageOff;
    star.rectTransform = marker.rect;
    bar.stars.emplace_back(star);
  }
  bar.gameObject().AddComponent<game::LevelBarDriver>();
}

void SetUpEarning(game::M_Earning& earning, const GameInterface& ui) {
  const EarningPanelParts& parts = ui.earningPanel;
  game::EarningCanvas& canvas = parts.root->AddComponent<game::EarningCanvas>();
  canvas.container = parts.container;
  canvas.image = parts.backdrop;
  earning.earningCanvas = canvas;
  earning.isActive = true;
  ShownLabel& sum = parts.root->AddComponent<ShownLabel>();
  sum.label = parts.sumText;
  // Asks for the sum each time the text is needed, so it is not frozen at the value it had while
  // the scene was being built. With no manager the label falls back to the smallest earning.
  sum.text = [] {
    const game::M_Earning* e = game::M_Earning::I();
    return std::to_string(e ? e->GetOfflineEarningMoneyValue() : game::M_Earning::minEarning);
  };
}

// One card of each upgrade on the main menu, held by the manager by name,
// and one in the shop before each level, held as its more cards; the shop's
// row rises and sinks with the play screen's UpgradeShelf.
std::array<engine::Ref<game::UpgradeComponent>, 3> SetUpUpgrades(game::M_Upgrade& upgrades, const GameInterface& ui) {
  using Type = game::UpgradeComponent::UpgradeType;
  constexpr std::array<Type, 3> kTypes{Type::OfflineEarning, Type::FinishLinks, Type::Income};
  upgrades.upgradeCosts = GameEconomy().upgradeCosts;
  const auto wire = [](const UpgradeSlot& slot, Type type) -> game::UpgradeComponent& {
    game::UpgradeComponent& upgrade = slot.button->gameObject().AddComponent<game::UpgradeComponent>();
    upgrade.type = type;
    upgrade.upgradeButton = slot.button;
    upgrade.upgradeImage = slot.image;
    upgrade.upgradeCoinImage = slot.coinImage;
    upgrade.levelText = slot.levelText;
    upgrade.costText = slot.costText;
    upgrade.spriteEnabled = slot.spriteEnabled;
    upgrade.spriteDisabled = slot.spriteDisabled;
    return upgrade;
  };
  std::array<engine::Ref<game::UpgradeComponent>, 3> components;
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    components[i] = wire(ui.upgrades[i], kTypes[i]);
    upgrades.moreCards.emplace_back(wire(ui.shopUpgrades[i], kTypes[i]));
  }
  upgrades.coinImageEnabled = ui.upgrades[0].coinEnabled;
  upgrades.coinImageDisabled = ui.upgrades[0].coinDisabled;
  upgrades.offlineEarning = components[0];
  upgrades.upgradeComponent_2 = components[1];
  upgrades.upgradeComponent_3 = components[2];
  ui.ScreenObject(game::MenuScreen::Play)->AddComponent<game::UpgradeShelf>().cards = ui.shopCards;
  return components;
}

void SetUpColors(game::M_Color& colors) {
  using Name = game::M_Color::ColorName;
  for (const ToonPalette& palette : ToonPalettes()) {
    // One entry per palette, each with the same four shade names, so a shade can be looked up by
    // name whichever palette is in use.
    game::M_Color::MultipleToonColor entry;
    entry.paletteName = palette.name;
    const std::pair<Name, Color> shades[] = {{Name::Default, palette.defaultColor},
                                             {Name::Blue, palette.blue},
                                             {Name::Red, palette.red},
                                             {Name::Yellow, palette.yellow}};
    for (const auto& [name, color] : shades) {
      // Palette and shade together form the material's name, so Red of one palette and Red of
      // another do not share a name.
      entry.colors.push_back({name, Paint(palette.name + " " + game::M_Color::NameOf(name), color)});
    }
    colors.colors.push_back(std::move(entry));
  }
}

void SetUpFeedback(game::M_Audio& audio, game::M_Haptic& haptic, game::M_Settings& settings, const GameInterface& ui) {
  audio.AudioSource = audio.gameObject().AddComponent<engine::AudioSource>();
  audio.A = game::M_Audio::ClickVariants();
  audio.B = game::M_Audio::PopVariants();
  audio.AudioButtonTransform = ui.audioButton->transform();
  haptic.HapticButtonTransform = ui.hapticButton->transform();
  settings.SettingsButtonCont = ui.settingsPanel;
  settings.MotionButtonTransform = ui.motionButton->transform();
}

// Every press is heard and felt as the switches stand when it is pressed,
// then does what the button is for.
std::function<void()> Pressed(std::function<void()> action) {
  // The returned function owns the action. The feedback runs first, so the press that turns the
  // sound off is still heard. The action is called without a test, so it must not be empty.
  return [action = std::move(action)] {
    if (game::M_Audio* audio = game::M_Audio::I()) audio->ButtonClick();
    if (game::M_Haptic* haptic = game::M_Haptic::I()) haptic->ButtonClick();
    action();
  };
}

// M is deduced from the class that declares the method. Pass a method declared in the manager
// itself; one inherited from a base would make this look for the base's I() instead.
template <typename M>
std::function<void()> On(void (M::*operation)()) {
  return Pressed([operation] {
    if (M* manager = M::I()) (manager->*operation)();
  });
}

// The buy buttons show what the money can buy now: after every change of
// the money while the cards are in view (a purchase, the earning collected).
void RefreshUpgrades() {
  if (game::M_Upgrade* upgrades = game::M_Upgrade::I()) upgrades->RefreshCards();
}

void BindHooks(const GameInterface& ui, const std::array<engine::Ref<game::UpgradeComponent>, 3>& upgrades,
               game::ResetButton& reset) {
  InterfaceHooks& hooks = *ui.hooks;
  // The first level already waits behind the main menu: play shows it.
  hooks.play = Pressed([] {
    if (game::M_Menu* menu = game::M_Menu::I()) menu->ChooseScene(game::ScreenSet::Play);
  });
  hooks.next = On(&game::M_Game::GameNextLevel);
  hooks.retry = On(&game::M_Game::GameRetry);
  hooks.settings = On(&game::M_Settings::SettingPanelToggle);
  hooks.audio = On(&game::M_Audio::AudioToogle);
  hooks.haptic = On(&game::M_Haptic::HapticToogle);
  hooks.motion = On(&game::M_Settings::MotionToggle);
  hooks.rate = On(&game::M_Menu::RateButtonClick);
  hooks.support = On(&game::M_Menu::SendMailClick);
  hooks.reset = Pressed([button = engine::Ref<game::ResetButton>(reset)] {
    if (game::ResetButton* r = button.Get()) r->ResetScene();
  });
  hooks.collect = Pressed([] {
    if (game::M_Earning* earning = game::M_Earning::I()) earning->CollectOfflineEarning();
    RefreshUpgrades();
  });
  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    hooks.upgrade[i] = Pressed([upgrade = upgrades[i]] {
      if (game::UpgradeComponent* u = upgrade.Get()) u->TryUpgrade();
      RefreshUpgrades();
    });
  }
}

}  // namespace

// Keeps the order of the file list. A file that fails leaves no gap: if the second of three fails,
// the third becomes the second level. With no usable file the result is empty.
std::vector<LevelDescription> LoadLevels(const std::filesystem::path& folder) {
  std::vector<LevelDescription> levels;
  const LevelFileList list = ListLevelFiles(folder);
  for (const std::string& line : list.errors) engine::Log(line);
  for (const std::filesystem::path& file : list.files) {
    LevelFileResult result = LoadLevelFile(file);
    // Logged whether or not a level came out, so the lines of a file that did load are not lost.
    for (const std::string& line : result.errors) engine::Log(line);
    if (result.level) levels.push_back(std::move(*result.level));
  }
  return levels;
}

GameInterface BuildGameScene(const GameSceneSettings& settings) {
  game::GameContext::Ensure();
  game::M_References& references = Manager<game::M_References>();
  SetUpLogic(Manager<game::M_Logic>(), settings);
  SetUpEase(Manager<game::M_Ease>());
  // Cut-off pieces are made from it by the chain's loss operations.
  game::M_Prefabs& prefabs = Manager<game::M_Prefabs>();
  prefabs.linkContainerPrefab = LinkContainerTemplate();
  prefabs.pieceContainerPrefab = PieceTemplate();
  prefabs.pieceLinkPrefabs = {PieceLinkTemplate(false), PieceLinkTemplate(true)};
  Manager<game::PieceStock>().linkObjects = ChainTuning::kLinkCount;  // pieces made ahead from them
  // And what the level objects make in play.
  for (const GameKind& kind : GameKinds()) {
    if (kind.prefabs) kind.prefabs(prefabs);
  }
  game::M_Screen& screen = Manager<game::M_Screen>();
  Manager<game::M_Materials>();
  Manager<game::M_Feedback>();
  Manager<game::M_Time>();
  // A launch (or a reset) greets the player with the main menu first.
  Manager<game::M_Game>().openOnMainMenu = true;
  game::M_Level& levels = Manager<game::M_Level>();
  SetUpContainers(Manager<game::M_Container>());
  Manager<game::M_Pool>();
  screens::BuildSplash(Manager<game::SplashScreen>());
  Manager<game::M_Input>();
  game::M_Star& stars = Manager<game::M_Star>();
  game::M_Earning& earning = Manager<game::M_Earning>();
  SetUpColors(Manager<game::M_Color>());
  game::M_Menu& menu = Manager<game::M_Menu>();
  game::M_Haptic& haptic = Manager<game::M_Haptic>();
  game::M_Audio& audio = Manager<game::M_Audio>();
  Manager<game::M_Effects>();
  game::M_Settings& settingsPanel = Manager<game::M_Settings>();
  Manager<game::M_Coin>();
  Manager<game::M_Gold>();
  game::M_Upgrade& upgradeManager = Manager<game::M_Upgrade>();
  game::LevelBar& bar = Manager<game::LevelBar>();

  game::M_Camera& cameras = game::CameraRig::Build();
  game::GameContext::Current()->Add(cameras);
  engine::Camera& camera = *cameras.mainCamera;
  camera.SetBackgroundColor(kSky);
  // In front of the camera, so they play in view wherever the level ends.
  references.confettiParticle =
      Effect("Confetti", engine::ParticleSettings::Confetti(), camera.transform(), {0.0f, 2.5f, 8.0f});
  references.coinParticle = Effect("Coins", engine::ParticleSettings::Coins(), camera.transform(), {0.0f, -1.5f, 5.0f});
  BuildWorld();

  references.eventSystem = GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  GameInterface ui = BuildGameInterface();
  if (ui.joystickController) game::GameContext::Current()->Add(*ui.joystickController);
  references.handScene = ui.handScene;
  screen.canvasRect = ui.canvasRect;
  menu.Scenes_00 = ui.screens;
  menu.animationTime = kMenuAnimationTime;
  SetUpLevels(levels, settings, ui);
  SetUpStars(stars, ui);
  SetUpLevelBar(bar, ui);
  SetUpEarning(earning, ui);
  const auto upgrades = SetUpUpgrades(upgradeManager, ui);
  SetUpFeedback(audio, haptic, settingsPanel, ui);
  game::ResetButton& reset = ui.resetButton->gameObject().AddComponent<game::ResetButton>();
  BindHooks(ui, upgrades, reset);
  RequireEveryManager();
  return ui;
}

}  // namespace content
