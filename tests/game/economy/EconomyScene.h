/*
 * Wires the whole economy together in code and keeps a handle to each widget a test may want to
 * read. Constructing EconomyScene brings up a headless engine on a fixed date; after that a test
 * changes the plan or the stored preferences, and Build or Start creates the objects from them.
 * The building runs as a load callback, so the handles are filled again on each load. Tests then
 * act through buttons or the managers' instances and read the outcome from labels, preferences,
 * recorded haptics and log lines.
 */
#pragma once
// A small scene for the economy, run headless at 120 frames per second on a
// fixed day (7 March 2024): the economy's managers on their named objects,
// with a money label, the complete and fail screens (hidden, as the menu
// switcher leaves them), the level bar with ten steps and three star
// markers, the offline earning panel (inactive) with its upgrade, the coin
// and gold managers and a reset button. Preferences may be seeded before the
// scene is built:
//
//   EconomyScene scene;             // the engine, nothing built yet
//   kTotalMoney.Set(300);           // seed the store
//   scene.Build();                  // build; the first frame starts it
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Bind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/EngineAssembly.h"
#include "engine/tween/Curve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/base/M_Ease.h"
#include "game/base/M_References.h"
#include "game/base/PrefKeys.h"
#include "game/economy/ResultScreens.h"
#include "game/economy/EarningCanvas.h"
#include "game/economy/LevelBar.h"
#include "game/economy/M_Coin.h"
#include "game/economy/M_Earning.h"
#include "game/economy/M_Gold.h"
#include "game/economy/M_Star.h"
#include "game/economy/M_Upgrade.h"
#include "game/economy/UpgradeComponent.h"
#include "game/menus/M_Haptic.h"
#include "tests/support/HeadlessGame.h"

namespace game::test {

// Handed to the engine through Settings, so results that depend on the day are the same on any
// machine; SetDate can move the day later.
inline constexpr engine::CalendarDate kToday{2024, 3, 7};

// What a test may change before Build.
struct EconomyPlan {
  // Indexed by the star count, so no stars pay 10 and three stars pay 40.
  std::vector<int> starToMoney{10, 20, 30, 40};
  std::vector<std::string> levelEndTexts{"Oops", "Good", "Great", "Perfect"};
  std::vector<std::string> humiliationTexts{"So close", "Try again", "Nearly"};
  // The index is the level being bought: entry 0 stands for the free starting level and -1 closes
  // the list. These four entries therefore sell two levels, for 100 and 200.
  std::vector<int> upgradeCosts{0, 100, 200, -1};
  // When false, M_Star gets no money text and money() answers with its fallback string.
  bool moneyLabel = true;
  // Copied to M_Earning::isActive. The earning panel itself is built inactive whatever this says.
  bool earningActive = true;
  int starImages = 3;
  int levelBarSteps = 10;
  int levelBarStars = 3;
  int goldLabels = 3;
  // A pulse that rises and comes back: 0 at both ends, 1 in the middle.
  engine::Curve pulse{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
  Vector3 panelStart{0.0f, -800.0f, 0.0f};
};

// Usable in three steps: construct, adjust the plan and the preferences, then Build or Start. The
// handles are unset until the scene has been built.
class EconomyScene {
 public:
  // Static because the initialiser of game calls it while the scene object is still being
  // constructed.
  static engine::AssemblySettings Settings() {
    engine::AssemblySettings settings = engine::AssemblySettings::Headless();
    settings.date = kToday;
    return settings;
  }

  EconomyScene() = default;

  // Builds the scene as scene 0, so a reload (the reset button) builds it again.
  void Build() {
    // The callback captures this and runs again on a reload, so the scene object must stay at one
    // address and outlive any load.
    game.assembly().LoadScene([this] { BuildScene(); });
  }
  // Builds and runs the first frame: every Start has run.
  void Start() {
    Build();
    game.Step(1);
  }

  // --- what is there ---
  M_Star& star() const { return *M_Star::I(); }
  // Like star above, these dereference the manager's instance straight away, so they may be called
  // only once the scene is built.
  LevelBar& bar() const { return *LevelBar::I(); }
  M_Earning& earning() const { return *M_Earning::I(); }
  M_Upgrade& upgrades() const { return *M_Upgrade::I(); }
  // Goes through the manager's own reference, so a test gets the very component the manager works
  // with.
  UpgradeComponent& upgrade() const { return *upgrades().offlineEarning; }
  M_Coin& coin() const { return *M_Coin::I(); }
  M_Gold& gold() const { return *M_Gold::I(); }
  // The fallback is no number, so comparing it with an amount fails the test instead of
  // dereferencing an unset label.
  std::string money() const { return moneyText ? moneyText->text() : std::string("(no label)"); }
  // The index runs from 0 to plan.starImages - 1 and is not range checked.
  engine::UiImage& starImage(int i) const { return *starImages[static_cast<std::size_t>(i)]; }
  // Changes the clock only. No frame is stepped, so a test that wants the components to react has
  // to advance the game itself.
  void SetDate(engine::CalendarDate date) { game.assembly().fixedClock()->SetDate(date); }
  int Notifications(engine::HapticNotification kind) { return game.assembly().recordedHaptics()->Count(kind); }
  bool Logged(const std::string& line) const { return game.Logged(line); }
  // Counts lines equal to the whole text, not lines containing it. Unlike Logged, it can tell a
  // message written once from one written repeatedly.
  int LinesLike(const std::string& line) const {
    const auto& lines = game.logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  // Declared first so that it is constructed first and destroyed last: the handles below are
  // released while the engine still exists.
  test_support::HeadlessGame game{Settings()};
  // Read while the scene is being built. A change made after Build shows only after the next load.
  EconomyPlan plan;

  // Parts of the scene, taken while it is built.
  engine::Ref<engine::Text> moneyText;
  std::vector<engine::Ref<engine::UiImage>> starImages;
  engine::Ref<engine::GameObject> completeScreen;
  engine::Ref<engine::RectTransform> completePanel;
  engine::Ref<engine::Text> levelEndText;
  engine::Ref<engine::GameObject> failScreen;
  engine::Ref<engine::Text> failText;
  engine::Ref<engine::Slider> slider;
  std::vector<engine::Ref<Step>> steps;
  std::vector<engine::Ref<StarBar>> starMarkers;
  engine::Ref<engine::GameObject> earningPanel;
  engine::Ref<engine::RectTransform> earningBody;
  engine::Ref<engine::UiImage> earningBackdrop;
  engine::Ref<engine::ParticleSystem> coins;
  engine::Ref<engine::Button> upgradeButton;
  engine::Ref<engine::UiImage> upgradeImage;
  engine::Ref<engine::UiImage> upgradeCoin;
  engine::Ref<engine::Text> upgradeLevelText;
  engine::Ref<engine::Text> upgradeCostText;
  std::vector<engine::Ref<engine::Text>> goldTexts;

 private:
  static engine::GameObject& Object(const char* name) { return engine::GameObject::Create(name); }
  static engine::RectTransform& Ui(std::string name, engine::RectTransform& parent) {
    return engine::RectTransform::Create(std::move(name), parent);
  }
  // Labels and pictures that take no touches, so the buttons get them.
  template <typename T>
  static T& UiWith(std::string name, engine::RectTransform& parent) {
    // Returns the component rather than its object, so callers can store its address in a handle.
    // T must offer SetRaycastTarget.
    T& graphic = Ui(std::move(name), parent).gameObject().AddComponent<T>();
    graphic.SetRaycastTarget(false);
    return graphic;
  }

  // The canvas comes first because the widgets made by the later steps hang under its root.
  void BuildScene() {
    // The vectors are appended to below. Without clearing, a reload would leave the previous
    // scene's objects in front, and starImage(0) would return one of them; single handles are
    // simply overwritten.
    starImages.clear();
    steps.clear();
    starMarkers.clear();
    goldTexts.clear();
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    engine::RectTransform& root = *canvas.rectTransform();
    Object("EventSystem").AddComponent<engine::EventSystem>();
    BuildReferences();
    // The same pulse also goes to M_Star::starEase. It ends at 0, so whatever it drives comes back
    // to where it began.
    Object("M_Ease").AddComponent<M_Ease>().easeReturn = plan.pulse;
    Object("M_Haptic").AddComponent<M_Haptic>();
    BuildStar(root);
    BuildFailScreen(root);
    BuildLevelBar(root);
    BuildUpgrade(root);
    BuildEarning(root);
    Object("M_Coin").AddComponent<M_Coin>();
    M_Gold& goldManager = Object("M_Gold").AddComponent<M_Gold>();
    for (int i = 0; i < plan.goldLabels; ++i) {
      goldTexts.emplace_back(&UiWith<engine::Text>("Gold_" + std::to_string(i), root));
      // The manager gets the same reference the test holds, in the same order, so goldTexts[i] is
      // the manager's label i.
      goldManager.TotalGoldTexts.push_back(goldTexts.back());
    }
    // The reset button, the level bar and the upgrade card sit at heights -600, 300 and 600. At
    // 100, 40 and 120 units tall they do not overlap, so a click on one cannot land on another.
    engine::RectTransform& reset = Ui("ResetButton", root);
    reset.SetSizeDelta({200, 100});
    reset.SetAnchoredPosition({0, -600});
    // Added directly rather than through UiWith, so it keeps taking touches and gives the button
    // an area to hit.
    reset.gameObject().AddComponent<engine::UiImage>();
    ResetButton& resetButton = reset.gameObject().AddComponent<ResetButton>();
    // The bound component sits on the same object as the button, so the listener's target lives as
    // long as the button does.
    reset.gameObject().AddComponent<engine::Button>().onClick.AddListener(
        engine::Bind(&resetButton, &ResetButton::ResetScene));
  }

  void BuildReferences() {
    M_References& refs = Object("M_References").AddComponent<M_References>();
    coins = &Object("Coins").AddComponent<engine::ParticleSystem>();
    refs.coinParticle = coins;
  }

  void BuildStar(engine::RectTransform& root) {
    M_Star& stars = Object("M_Star").AddComponent<M_Star>();
    if (plan.moneyLabel) {
      moneyText = &UiWith<engine::Text>("Money", root);
      stars.moneyText = moneyText;
    }
    engine::RectTransform& screen = Ui("CompleteScreen", root);
    completeScreen = &screen.gameObject();
    CompleteCanvas& complete = screen.gameObject().AddComponent<CompleteCanvas>();
    for (int i = 0; i < plan.starImages; ++i) {
      starImages.emplace_back(&UiWith<engine::UiImage>("Star_" + std::to_string(i), screen));
      // Same order as starImages, so starImage(i) is the picture the complete screen holds at
      // index i.
      complete.starImagesYellow.push_back(starImages.back());
    }
    levelEndText = &UiWith<engine::Text>("LevelEndText", screen);
    complete.levelEndTextField = levelEndText;
    completePanel = &Ui("Panel", screen);
    CompleteCanvasTweener& tweener = screen.gameObject().AddComponent<CompleteCanvasTweener>();
    tweener.rectTransform = completePanel;
    tweener.startPos = plan.panelStart;
    // Hidden only after its components are attached and wired. M_Star receives the canvas below
    // although its object is already inactive.
    screen.gameObject().SetActive(false);
    stars.completeCanvas = &complete;
    stars.starEase = plan.pulse;
    stars.starToMoney = plan.starToMoney;
    stars.levelEndTexts = plan.levelEndTexts;
    stars.humiliationTexts = plan.humiliationTexts;
  }

  void BuildFailScreen(engine::RectTransform& root) {
    engine::RectTransform& screen = Ui("FailScreen", root);
    failScreen = &screen.gameObject();
    failText = &UiWith<engine::Text>("Humiliation", screen);
    // This canvas gets only the label. The sentences from plan.humiliationTexts were given to
    // M_Star in BuildStar.
    screen.gameObject().AddComponent<FailCanvas>().humiliationText = failText;
    screen.gameObject().SetActive(false);
  }

  void BuildLevelBar(engine::RectTransform& root) {
    // The LevelBar component lives on its own object, apart from the rectangle that carries the
    // slider, steps and markers.
    LevelBar& levelBar = Object("LevelBar").AddComponent<LevelBar>();
    engine::RectTransform& barRect = Ui("Bar", root);
    barRect.SetSizeDelta({382, 40});
    barRect.SetAnchoredPosition({0, 300});
    slider = &barRect.gameObject().AddComponent<engine::Slider>();
    levelBar.slider = slider;
    for (int i = 0; i < plan.levelBarSteps; ++i) {
      engine::RectTransform& rect = Ui("Step_" + std::to_string(i), barRect);
      Step& step = rect.gameObject().AddComponent<Step>();
      step.image = &rect.gameObject().AddComponent<engine::UiImage>();
      // The image shares the step's object and so cannot come from UiWith; its touches are
      // switched off by hand.
      step.image->SetRaycastTarget(false);
      step.rectTransform = &rect;
      steps.emplace_back(&step);
      levelBar.steps.push_back(steps.back());
    }
    for (int i = 0; i < plan.levelBarStars; ++i) {
      engine::RectTransform& rect = Ui("StarMarker_" + std::to_string(i), barRect);
      StarBar& marker = rect.gameObject().AddComponent<StarBar>();
      marker.rectTransform = &rect;
      marker.imageOn = &UiWith<engine::UiImage>("On", rect);
      marker.imageOff = &UiWith<engine::UiImage>("Off", rect);
      marker.imageOn->SetEnabled(false);  // every marker starts unreached
      starMarkers.emplace_back(&marker);
      levelBar.stars.push_back(starMarkers.back());
    }
  }

  void BuildUpgrade(engine::RectTransform& root) {
    M_Upgrade& manager = Object("M_Upgrade").AddComponent<M_Upgrade>();
    // The enabled and disabled sprites have different names, so a test can tell from sprite()
    // alone which state was chosen.
    manager.coinImageEnabled = "coin";
    manager.coinImageDisabled = "coin-grey";
    // One list for every upgrade type: a card added later by a test pays the same prices.
    manager.upgradeCosts = plan.upgradeCosts;
    engine::RectTransform& rect = Ui("OfflineEarningUpgrade", root);
    rect.SetSizeDelta({300, 120});
    rect.SetAnchoredPosition({0, 600});
    UpgradeComponent& component = rect.gameObject().AddComponent<UpgradeComponent>();
    // The type decides which key the level is stored under, so it has to be set before the card
    // reads or buys a level.
    component.type = UpgradeComponent::UpgradeType::OfflineEarning;
    upgradeImage = &rect.gameObject().AddComponent<engine::UiImage>();
    upgradeButton = &rect.gameObject().AddComponent<engine::Button>();
    // A click ends in the same TryUpgrade that tests call directly. The direct call skips the
    // button's interactable state, which lets a test try a purchase the button would not offer.
    upgradeButton->onClick.AddListener(engine::Bind(&component, &UpgradeComponent::TryUpgrade));
    upgradeCoin = &UiWith<engine::UiImage>("Coin", rect);
    upgradeLevelText = &UiWith<engine::Text>("Level", rect);
    upgradeCostText = &UiWith<engine::Text>("Cost", rect);
    component.upgradeButton = upgradeButton;
    component.upgradeImage = upgradeImage;
    component.upgradeCoinImage = upgradeCoin;
    component.levelText = upgradeLevelText;
    component.costText = upgradeCostText;
    component.spriteEnabled = "button";
    component.spriteDisabled = "button-grey";
    manager.offlineEarning = &component;
  }

  void BuildEarning(engine::RectTransform& root) {
    M_Earning& manager = Object("M_Earning").AddComponent<M_Earning>();
    manager.isActive = plan.earningActive;
    engine::RectTransform& panel = Ui("EarningPanel", root);
    earningPanel = &panel.gameObject();
    EarningCanvas& canvas = panel.gameObject().AddComponent<EarningCanvas>();
    earningBackdrop = &panel.gameObject().AddComponent<engine::UiImage>();
    // Starts fully transparent, so any colour seen later was set after the build.
    earningBackdrop->SetColor(engine::Color::Clear());
    earningBody = &Ui("Body", panel);
    canvas.container = earningBody;
    canvas.image = earningBackdrop;
    // Built closed, so a test that finds the panel active knows that something opened it.
    panel.gameObject().SetActive(false);
    manager.earningCanvas = &canvas;
  }
};

}  // namespace game::test
