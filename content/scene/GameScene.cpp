#include "content/scene/GameScene.h"

#include <string>
#include <utility>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelFile.h"
#include "content/scene/GameInterface.h"
#include "content/scene/Palette.h"
#include "content/templates/ChainTemplates.h"
#include "content/templates/ChainTuning.h"
#include "content/templates/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chain/M_Input.h"
#include "game/core/Holders.h"
#include "game/core/M_Container.h"
#include "game/core/M_Ease.h"
#include "game/core/M_Game.h"
#include "game/core/M_Level.h"
#include "game/core/M_Logic.h"
#include "game/core/M_Pool.h"
#include "game/core/M_Prefabs.h"
#include "game/core/M_References.h"
#include "game/core/M_Screen.h"
#include "game/core/SplashScreen.h"
#include "game/level_objects/BulletThrowerLook.h"
#include "game/economy/M_Earning.h"
#include "game/economy/M_Star.h"
#include "game/menus/M_Haptic.h"
#include "game/menus/M_Menu.h"
#include "game/visuals/CameraRig.h"
#include "game/visuals/M_Color.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using game::LevelObject;

const Color kSky(0.56f, 0.80f, 0.98f, 1.0f);
constexpr float kGroundHeight = -0.6f;  // under the road's drawn slab
constexpr float kGroundSize = 2000.0f;  // metres on each side: every road fits
constexpr float kSplashUnitTime = 0.4f;  // s for a full close or open of the splash
// The splash mask's sprite-layer diameter at scale 1 (the open scale, about
// 1000, makes it cover a portrait screen's corners).
constexpr float kSplashMaskDiameter = 0.015f;

template <typename M>
M& Manager(const char* name = M::kSceneObjectName) {
  return GameObject::Create(name).AddComponent<M>();
}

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
  for (const LevelDescription& level : settings.levels) levels.levelPrefabs.push_back(LevelTemplate(level));
  if (settings.overrideLevel) levels.overridenLevel = LevelTemplate(*settings.overrideLevel);
  levels.LevelTexts = ui.levelTexts;
}

// Every kind has its entry, so its container registers when a level makes one.
void SetUpContainers(game::M_Container& registry) {
  for (LevelObject::Type type : {LevelObject::Type::Example, LevelObject::Type::Blocker,
                                 LevelObject::Type::BlockerHolder, LevelObject::Type::RoadPart,
                                 LevelObject::Type::CollectableLink, LevelObject::Type::Gong}) {
    game::M_Container::ContainerTypeAndObject entry;
    entry.type = type;
    if (type == LevelObject::Type::Example) entry.prefab = ExampleTemplate();
    registry.dictionary.push_back(std::move(entry));
  }
}

// The cover is drawn everywhere except inside the mask, whose scale opens it.
void BuildSplash() {
  game::SplashScreen& splash = Manager<game::SplashScreen>();
  engine::SpriteRenderer& cover = splash.gameObject().AddComponent<engine::SpriteRenderer>();
  cover.SetSize({40.0f, 40.0f});  // past the edges of any screen shape
  cover.SetColor(GamePalette().splash);
  cover.SetSortingOrder(100);
  cover.SetMaskInteraction(engine::MaskInteraction::VisibleOutsideMask);
  GameObject& hole = Child("SplashMask", &splash.transform());
  engine::SpriteMask& mask = hole.AddComponent<engine::SpriteMask>();
  mask.SetSprite("circle");
  mask.SetSize(engine::Vector2(kSplashMaskDiameter));
  splash.sprite = cover;
  splash.mask = mask;
  splash.unitTime = kSplashUnitTime;
}

engine::ParticleSystem& Effect(std::string name, engine::ParticleSettings settings, engine::Transform& parent,
                               const Vector3& localPosition) {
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
  GameObject& ground = Child("Ground", nullptr, {0.0f, kGroundHeight, 0.0f});
  Draw(ground, Share(engine::MeshFactory::Plane({kGroundSize, kGroundSize}, 8)), Paint("Grass", {0.48f, 0.80f, 0.40f, 1.0f}));
  // Pieces that fall off the road land on the grass.
  engine::BoxCollider& floor = ground.AddComponent<engine::BoxCollider>();
  floor.SetSize({kGroundSize, 1.0f, kGroundSize});
  floor.SetCenter({0.0f, -0.5f, 0.0f});
  if (engine::RenderSystem* render = engine::RenderSystem::Current()) render->SetFog({kSky, 60.0f, 160.0f});
}

}  // namespace

std::vector<LevelDescription> LoadLevels(const std::filesystem::path& folder) {
  std::vector<LevelDescription> levels;
  const LevelFileList list = ListLevelFiles(folder);
  for (const std::string& line : list.errors) engine::Log(line);
  for (const std::filesystem::path& file : list.files) {
    LevelFileResult result = LoadLevelFile(file);
    for (const std::string& line : result.errors) engine::Log(line);
    if (result.level) levels.push_back(std::move(*result.level));
  }
  return levels;
}

GameInterface BuildGameScene(const GameSceneSettings& settings) {
  game::M_References& references = Manager<game::M_References>();
  SetUpLogic(Manager<game::M_Logic>(), settings);
  SetUpEase(Manager<game::M_Ease>());
  // Cut-off pieces are made from it by the chain's loss operations.
  game::M_Prefabs& prefabs = Manager<game::M_Prefabs>();
  prefabs.linkContainerPrefab = LinkContainerTemplate();
  prefabs.bulletPrefab = game::BulletTemplate();
  game::M_Screen& screen = Manager<game::M_Screen>();
  Manager<game::M_Materials>();
  Manager<game::M_Feedback>();
  Manager<game::M_Time>();
  Manager<game::M_Game>();
  game::M_Level& levels = Manager<game::M_Level>();
  SetUpContainers(Manager<game::M_Container>());
  Manager<game::M_Pool>();
  BuildSplash();
  Manager<game::M_Input>();
  Manager<game::M_Star>();
  Manager<game::M_Earning>();
  Manager<game::M_Color>();
  game::M_Menu& menu = Manager<game::M_Menu>();
  Manager<game::M_Haptic>();

  game::M_Camera& cameras = game::CameraRig::Build();
  engine::Camera& camera = *cameras.mainCamera;
  camera.SetBackgroundColor(kSky);
  // In front of the camera, so they play in view wherever the level ends.
  references.confettiParticle =
      Effect("Confetti", engine::ParticleSettings::Confetti(), camera.transform(), {0.0f, 2.5f, 8.0f});
  references.coinParticle = Effect("Coins", engine::ParticleSettings::Coins(), camera.transform(), {0.0f, -1.5f, 5.0f});
  BuildWorld();

  references.eventSystem = GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  GameInterface ui = BuildGameInterface();
  references.handScene = ui.handScene;
  screen.canvasRect = ui.canvasRect;
  menu.Scenes_00 = ui.screens;
  SetUpLevels(levels, settings, ui);
  return ui;
}

}  // namespace content
