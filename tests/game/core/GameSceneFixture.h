#pragma once
// A small game scene for the game's own flow, run headless at a fixed 120
// frames per second with real physics, tweens, input and user interface:
// every manager the flow reaches, each on the object its accessor looks for;
// a floating joystick on a canvas; the splash; nine menu screens; the camera
// rig; and level, player and enemy templates built from a plan that a test
// may change before it loads the scene. Haptics, analytics, preferences (in
// memory) and the log are recorded.
//
//   ScenePlan plan;       // tweak, then
//   Load();               // build the game scene (nothing has started yet)
//   StartGame();          // Load, then run until the first level is playing
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/PathFollower.h"
#include "engine/spline/RoadSpline.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "game/chain/Feet.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LineModifier.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/M_Input.h"
#include "game/chain/Player.h"
#include "game/base/Container.h"
#include "game/base/GameEvents.h"
#include "game/base/Level.h"
#include "game/base/M_Container.h"
#include "game/base/M_Ease.h"
#include "game/flow/M_Game.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/base/M_References.h"
#include "game/menus/SplashScreen.h"
#include "game/economy/M_Earning.h"
#include "game/economy/M_Star.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/menus/M_Haptic.h"
#include "game/menus/M_Menu.h"
#include "game/visuals/CameraPlayer.h"
#include "game/visuals/CameraRig.h"
#include "tests/support/HeadlessGame.h"

namespace game::test {

// One level template: a straight road along +z made of `roadParts` parts,
// each `partLength` long, registered under the level's RoadPartContainer.
// `extra` adds more objects under the level's root (stairs, a finish line).
struct LevelPlan {
  LevelPlan(std::string levelName = "Level") : name(std::move(levelName)) {}  // NOLINT: a name reads as a plan
  std::string name;
  int roadParts = 2;
  float partLength = 100.0f;
  std::function<void(engine::GameObject& level)> extra;
};

// A chain template: `links` link objects stacked 0.5 apart on the base link,
// which stands 0.25 above the player's root. `extra` adds to the chain object.
struct ChainPlan {
  int links = 10;
  std::function<void(engine::GameObject& chain)> extra;
};

struct ScenePlan {
  std::vector<LevelPlan> levels{LevelPlan("Level_0"), LevelPlan("Level_1"), LevelPlan("Level_2")};
  std::optional<LevelPlan> overridden;
  int playerTemplates = 2;  // entry 0 single-player, entry 1 with multiPlayer
  int enemyTemplates = 1;
  ChainPlan chain;
  bool multiPlayer = false;
  bool runOnHold = false;
  float movementSpeed = 10.0f;
  int startSize = 8;
  bool hapticButton = true;
  engine::Curve joystickEaseX = engine::Curve::Linear(0, 0, 1, 1);
  engine::Curve joystickEaseY = engine::Curve::Linear(0, 0, 1, 1);
  // Ends where it began: a cut's slow-down dips and comes back.
  engine::Curve speedEase{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
};

class GameScene : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 120.0;
  // Frames from the scene's first frame to the one that builds the first level:
  // the routine starts in frame 1, its zero wait ends in frame 2, then 0.15 s.
  static constexpr int kFirstLevelFrame = 20;
  static constexpr float kJoystickRadius = 150.0f;  // canvas units = pixels on a 1080-wide screen

  ~GameScene() override {
    CameraPlayer::SetLookup({});
    GameEvents::SetSink({});
  }

  // --- running ---
  void Load() {
    engine.SetSceneBuilder(0, [this] { BuildScene(); });
    engine.LoadScene(0);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 120.0 + 0.5)); }
  // Loads the scene and runs to the end of the frame that builds the first level.
  void StartGame() {
    Load();
    Frames(kFirstLevelFrame);
  }
  // Runs until the splash has fully opened over the level (0.5 s after the build).
  void StartGameWithSplashOpen() {
    StartGame();
    Seconds(0.5);
  }
  // What the chain does when it has lost its last link, with or without the finish line behind it.
  void EndLevel(bool reachedFinish) {
    Level* current = level();
    ASSERT_NE(current, nullptr);
    current->isSuccess = reachedFinish;
    current->Progress();
  }

  // --- the player's touches, through the user interface ---
  engine::Vector2 JoystickPoint() const { return {540.0f, 500.0f}; }
  void Touch() { ui.InjectPointerDown(0, JoystickPoint()); }
  // Moves the finger `offset` joystick radii from where it touched.
  void Drag(engine::Vector2 offset) { ui.InjectPointerMove(0, JoystickPoint() + offset * kJoystickRadius); }
  void Lift() { ui.InjectPointerUp(0, JoystickPoint()); }

  // --- what is there ---
  Level* level() const { return M_Level::I()->CurrentLevel.Get(); }
  Player* player() const { return M_Level::I()->CurrentPlayer.Get(); }
  Player* enemy() const { return M_Level::I()->CurrentEnemy.Get(); }
  std::string levelName() const { return level() ? level()->gameObject().name() : std::string("none"); }
  // The indices of the menu screens being shown.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (std::size_t i = 0; i < screens.size(); ++i)
      if (screens[i] && screens[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  int LinesLike(const std::string& line) const {
    return static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), line));
  }
  std::vector<engine::HapticEvent> Haptics() const { return haptics.Events(); }

  // The headless game (120 frames per second, a 1080 x 1920 screen, recording
  // services, preferences in memory); its log outlives the engine, so it
  // hears the teardown too.
  test_support::HeadlessGame game;
  engine::LogCapture& log = game.log();
  engine::RecordingHaptics& haptics = *game.assembly().recordedHaptics();
  engine::RecordingAnalytics& analytics = *game.assembly().recordedAnalytics();
  engine::PhysicsWorld& physics = *game.assembly().physics();
  engine::Engine& engine = game.engine();
  engine::TweenSystem& tweens = game.assembly().tweens();
  engine::InputSystem& input = game.assembly().input();
  engine::UiEventSystem& ui = game.assembly().ui();

  ScenePlan plan;

  // Parts of the scene, taken while it is built.
  std::vector<engine::Ref<engine::GameObject>> screens;
  engine::Ref<engine::GameObject> hand;
  engine::Ref<engine::ParticleSystem> confetti;
  engine::Ref<engine::ParticleSystem> coins;
  engine::Ref<engine::Joystick> joystick;
  engine::Ref<engine::Text> levelLabel;
  engine::Ref<engine::SpriteMask> splashMask;
  engine::Ref<engine::Camera> camera;

  // --- templates ---
  static engine::Template<Level> LevelTemplate(const LevelPlan& lp) {
    return {lp.name, [lp]() -> engine::GameObject& {
              engine::GameObject& root = engine::GameObject::Create(lp.name);
              root.AddComponent<Level>();
              engine::GameObject& roads = Child(root, "RoadPartContainer");
              roads.AddComponent<RoadPartContainer>().type = LevelObject::Type::RoadPart;
              for (int k = 0; k < lp.roadParts; ++k) {
                engine::GameObject& part = Child(root, "RoadPart_" + std::to_string(k));
                const float z0 = static_cast<float>(k) * lp.partLength;
                part.AddComponent<RoadPart>().spline = std::make_shared<const engine::RoadSpline>(
                    std::vector<engine::Vector3>{{0, 0, z0}, {0, 0, z0 + lp.partLength * 0.5f}, {0, 0, z0 + lp.partLength}});
              }
              if (lp.extra) lp.extra(root);
              return root;
            }};
  }

  static engine::Template<Player> PlayerTemplate(std::string name, Player::Owner owner, ChainPlan cp) {
    return {name, [name, owner, cp]() -> engine::GameObject& {
              engine::GameObject& root = engine::GameObject::Create(name);
              Player& p = root.AddComponent<Player>();
              p.owner = owner;
              p.pathFollower = &root.AddComponent<engine::PathFollower>();
              engine::GameObject& chainObject = Child(root, "Chain");
              LinkContainer& chain = chainObject.AddComponent<LinkContainer>();
              p.linkContainer = &chain;
              for (int i = 0; i < cp.links; ++i) MakeLink(chain, i);
              chain.lineModifier = &MakeLine(chainObject, chain);
              if (cp.extra) cp.extra(chainObject);
              return root;
            }};
  }

  // A trigger box under the level: the stair steps and the finish line.
  static engine::GameObject& TriggerBox(engine::GameObject& parent, const std::string& name, engine::Vector3 position,
                                        engine::Vector3 size) {
    engine::GameObject& box = Child(parent, name);
    box.transform().SetPosition(position);
    engine::BoxCollider& collider = box.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    collider.SetIsTrigger(true);
    return box;
  }

  static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetParent(&parent.transform(), false);
    return go;
  }

 private:
  // A link as the chain template carries it. Kinematic and already joined to
  // its chain until the chain takes its links up itself, so a chain that is
  // not simulated stands where it was built and is known by its links.
  static void MakeLink(LinkContainer& chain, int i) {
    engine::GameObject& go = Child(chain.gameObject(), "Link_" + std::to_string(i));
    go.transform().SetLocalPosition({0.0f, 0.25f + 0.5f * static_cast<float>(i), 0.0f});
    engine::Rigidbody& body = go.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetDrag(1.0f);
    engine::CapsuleCollider& capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(0.5f);
    engine::ConfigurableJoint& joint = go.AddComponent<engine::ConfigurableJoint>();
    joint.SetXMotion(engine::ConfigurableJointMotion::Locked);
    joint.SetYMotion(engine::ConfigurableJointMotion::Locked);
    joint.SetZMotion(engine::ConfigurableJointMotion::Locked);
    joint.SetAnchor({0.0f, -0.25f, 0.0f});
    Link& link = go.AddComponent<Link>();
    link.linkContainer = &chain;
    link.order = i;
    chain.links.emplace_back(&link);
    link.rb = &body;
    link.capsuleCollider = &capsule;
    link.configurable = &joint;
    engine::GameObject& bottom = Child(go, "Bottom");
    bottom.transform().SetLocalPosition({0.0f, -0.25f, 0.0f});
    link.bottomTransform = &bottom.transform();
  }

  static LineModifier& MakeLine(engine::GameObject& chainObject, LinkContainer& chain) {
    engine::GameObject& lineObject = Child(chainObject, "Line");
    LineModifier& line = lineObject.AddComponent<LineModifier>();
    line.linkContainer = &chain;
    engine::GameObject& shape = Child(lineObject, "Shape");
    engine::GameObject& deform = Child(lineObject, "Deform");
    shape.SetActive(false);
    deform.SetActive(false);
    line.line = &shape;
    line.worldPathDeform = &deform;
    engine::GameObject& feetObject = Child(lineObject, "Feet");
    Feet& feet = feetObject.AddComponent<Feet>();
    engine::Animator& animator = feetObject.AddComponent<engine::Animator>();
    animator.AddFloat("speed");
    animator.AddBool("run");
    feet.animator = &animator;
    line.feet = &feet;
    return line;
  }

  engine::GameObject& SceneObject(const char* name) { return engine::GameObject::Create(name); }

  void BuildScene() {
    screens.clear();
    M_Logic& logic = SceneObject("M_Logic").AddComponent<M_Logic>();
    logic.multiPlayer = plan.multiPlayer;
    logic.runOnHold = plan.runOnHold;
    logic.movementSpeed = plan.movementSpeed;
    logic.startSize = plan.startSize;
    logic.twistCurve = engine::Curve::Constant(1.0f);

    M_Ease& ease = SceneObject("M_Ease").AddComponent<M_Ease>();
    ease.joystickEaseX = plan.joystickEaseX;
    ease.joystickEaseY = plan.joystickEaseY;
    ease.speedEase = plan.speedEase;
    ease.rotationTime = engine::Curve::Constant(0.2f);
    ease.springPositionCurve = engine::Curve::Constant(1.0f);
    ease.dampingCurve = engine::Curve::Constant(0.5f);
    ease.dragCurve = engine::Curve::Constant(1.0f);

    M_Container& registry = SceneObject("M_Container").AddComponent<M_Container>();
    registry.dictionary.push_back({LevelObject::Type::RoadPart, {}, {}});

    SceneObject("M_Input").AddComponent<M_Input>();
    SceneObject("M_Star").AddComponent<M_Star>();
    SceneObject("M_Earning").AddComponent<M_Earning>();
    camera = CameraRig::Build().mainCamera;

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    engine::GameObject& eventSystem = SceneObject("EventSystem");
    M_References& refs = SceneObject("M_References").AddComponent<M_References>();
    refs.eventSystem = &eventSystem.AddComponent<engine::EventSystem>();
    engine::GameObject& effects = SceneObject("Effects");
    confetti = &Child(effects, "Confetti").AddComponent<engine::ParticleSystem>();
    coins = &Child(effects, "Coins").AddComponent<engine::ParticleSystem>();
    refs.confettiParticle = confetti;
    refs.coinParticle = coins;
    engine::RectTransform& handRect = engine::RectTransform::Create("Hand", *canvas.rectTransform());
    handRect.gameObject().SetActive(false);
    hand = &handRect.gameObject();
    refs.handScene = hand;

    M_Menu& menu = SceneObject("M_Menu").AddComponent<M_Menu>();
    for (int i = 0; i < 9; ++i) {
      engine::RectTransform& screen = engine::RectTransform::Create("Screen_" + std::to_string(i), *canvas.rectTransform());
      screens.emplace_back(&screen.gameObject());
      menu.Scenes_00.emplace_back(&screen.gameObject());
    }
    engine::RectTransform& label = engine::RectTransform::Create("LevelText", *canvas.rectTransform());
    levelLabel = &label.gameObject().AddComponent<engine::Text>();

    BuildJoystick(canvas);
    BuildSplash();

    engine::GameObject& hapticObject = SceneObject("M_Haptic");
    M_Haptic& hapticManager = hapticObject.AddComponent<M_Haptic>();
    if (plan.hapticButton) {
      engine::GameObject& button = SceneObject("HapticButton");
      Child(button, "On");
      Child(button, "Off");
      hapticManager.HapticButtonTransform = &button.transform();
    }

    M_Level& levels = SceneObject("M_Level").AddComponent<M_Level>();
    for (const LevelPlan& lp : plan.levels) levels.levelPrefabs.push_back(LevelTemplate(lp));
    if (plan.overridden) levels.overridenLevel = LevelTemplate(*plan.overridden);
    const char* playerNames[] = {"Player", "Player (two chains)"};
    for (int i = 0; i < plan.playerTemplates; ++i)
      levels.playerPrefabs.push_back(PlayerTemplate(playerNames[std::min(i, 1)], Player::Owner::Player_1, plan.chain));
    for (int i = 0; i < plan.enemyTemplates; ++i)
      levels.enemyPrefabs.push_back(PlayerTemplate("Enemy", Player::Owner::Player_2, plan.chain));
    levels.LevelTexts.emplace_back(levelLabel);

    SceneObject("M_Game").AddComponent<M_Game>();
  }

  // A floating joystick over the whole screen: its base appears under the touch.
  void BuildJoystick(engine::Canvas& canvas) {
    engine::RectTransform& area = engine::RectTransform::Create("Joystick", *canvas.rectTransform());
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    area.gameObject().AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    engine::Joystick& stick = area.gameObject().AddComponent<engine::Joystick>();
    engine::RectTransform& background = engine::RectTransform::Create("Background", area);
    background.SetSizeDelta({2 * kJoystickRadius, 2 * kJoystickRadius});
    background.gameObject().AddComponent<engine::UiImage>();
    engine::RectTransform& handle = engine::RectTransform::Create("Handle", background);
    handle.SetSizeDelta({100, 100});
    stick.SetBackground(&background);
    stick.SetHandle(&handle);
    engine::JoystickSettings settings;
    settings.type = engine::JoystickType::Floating;
    stick.SetSettings(settings);
    joystick = &stick;
    SceneObject("JoystickController").AddComponent<JoystickController>().joystick = &stick;
  }

  void BuildSplash() {
    engine::GameObject& splashObject = SceneObject("SplashScreen");
    SplashScreen& splash = splashObject.AddComponent<SplashScreen>();
    engine::SpriteRenderer& cover = Child(splashObject, "Cover").AddComponent<engine::SpriteRenderer>();
    cover.SetMaskInteraction(engine::MaskInteraction::VisibleOutsideMask);
    engine::SpriteMask& mask = Child(splashObject, "Hole").AddComponent<engine::SpriteMask>();
    splash.sprite = &cover;
    splash.mask = &mask;
    splashMask = &mask;
  }
};

}  // namespace game::test
