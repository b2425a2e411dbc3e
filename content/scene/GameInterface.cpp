#include "content/scene/GameInterface.h"

#include <string>
#include <utility>

#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiImage.h"
#include "game/core/M_Game.h"

namespace content {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

RectTransform& Box(std::string name, RectTransform& parent, const Vector2& anchorMin, const Vector2& anchorMax,
                   const Vector2& position, const Vector2& size) {
  RectTransform& rt = RectTransform::Create(std::move(name), parent);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

RectTransform& Stretched(std::string name, RectTransform& parent) {
  return Box(std::move(name), parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

engine::UiImage& Picture(RectTransform& rt, std::string sprite, const Color& color) {
  engine::UiImage& image = rt.gameObject().AddComponent<engine::UiImage>();
  image.SetSprite(std::move(sprite));
  image.SetColor(color);
  image.SetSliced(image.sprite() == "panel");
  return image;
}

engine::Text& Label(RectTransform& parent, std::string text, float size) {
  engine::Text& label = Stretched("Text", parent).gameObject().AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(size);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  return label;
}

// A panel with a title across the middle of the screen.
RectTransform& Panel(std::string name, RectTransform& parent, const std::string& title) {
  RectTransform& panel = Box(std::move(name), parent, {0.08f, 0.55f}, {0.92f, 0.75f}, {0, 0}, {0, 0});
  Picture(panel, "panel", {0.10f, 0.12f, 0.30f, 0.6f});
  Label(panel, title, 90);
  return panel;
}

template <typename OnClick>
void AddButton(RectTransform& parent, const std::string& caption, OnClick onClick) {
  RectTransform& rt = Box(caption + "Button", parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, -160}, {420, 150});
  Picture(rt, "panel", {1.0f, 0.55f, 0.25f, 1.0f});
  Label(rt, caption, 64);
  rt.gameObject().AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));
}

// The touch area takes the lower three quarters of the screen; the base
// appears under the first touch (floating) and hides again on release.
game::JoystickController& BuildJoystick(RectTransform& root) {
  RectTransform& area = Box("JoystickController", root, {0, 0}, {1, 0.75f}, {0, 0}, {0, 0});
  Picture(area, "", Color::Clear());
  RectTransform& base = Box("JoystickBase", area, {0.5f, 0.25f}, {0.5f, 0.25f}, {0, 0}, {300, 300});
  Picture(base, "circle", {1, 1, 1, 0.25f}).SetRaycastTarget(false);
  RectTransform& handle = Box("JoystickHandle", base, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
  Picture(handle, "circle", {1, 1, 1, 0.85f}).SetRaycastTarget(false);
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

void OnGame(void (game::M_Game::*action)()) {
  if (game::M_Game* flow = game::M_Game::I()) (flow->*action)();
}

void BuildScreens(RectTransform& root, GameInterface& ui) {
  RectTransform& screens = Stretched("Screens", root);
  ui.screens.assign(9, engine::Ref<engine::GameObject>());
  auto add = [&](int number, RectTransform& screen) { ui.screens[static_cast<std::size_t>(number)] = screen.gameObject(); };

  RectTransform& main = Stretched("MainMenu", screens);
  AddButton(Panel("Title", main, "Swaystack"), "Play", [] { OnGame(&game::M_Game::GameRetry); });
  add(0, main);

  RectTransform& play = Stretched("PlayScreen", screens);
  RectTransform& levelLabel = Box("LevelLabel", play, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -260}, {600, 90});
  ui.levelTexts.emplace_back(Label(levelLabel, "level 1", 64));
  add(1, play);

  RectTransform& complete = Stretched("CompleteScreen", screens);
  RectTransform& done = Panel("Result", complete, "Completed!");
  RectTransform& doneLevel = Box("LevelLabel", done, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 60}, {600, 80});
  ui.levelTexts.emplace_back(Label(doneLevel, "level 1", 56));
  AddButton(done, "Next", [] { OnGame(&game::M_Game::GameNextLevel); });
  add(2, complete);

  RectTransform& fail = Stretched("FailScreen", screens);
  AddButton(Panel("Result", fail, "Failed"), "Retry", [] { OnGame(&game::M_Game::GameRetry); });
  add(3, fail);

  RectTransform& top = Box("TopBar", screens, {0, 1}, {1, 1}, {0, -80}, {-60, 120});
  Picture(top, "panel", {0.10f, 0.12f, 0.30f, 0.45f});
  Label(top, "0", 56);
  add(4, top);

  RectTransform& settings = Box("SettingsCorner", screens, {0, 1}, {0, 1}, {110, -240}, {130, 130});
  Picture(settings, "circle", {1, 1, 1, 0.5f});
  add(6, settings);

  RectTransform& stars = Box("CompleteStars", screens, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {540, 160});
  for (int k = -1; k <= 1; ++k) {
    Picture(Box("Star", stars, {0.5f, 0.5f}, {0.5f, 0.5f}, {180.0f * static_cast<float>(k), 0}, {150, 150}), "star",
            {1.0f, 0.85f, 0.2f, 1.0f});
  }
  add(7, stars);

  RectTransform& bar = Box("LevelBar", screens, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -180}, {800, 40});
  Picture(bar, "panel", {0.10f, 0.10f, 0.25f, 0.5f});
  add(8, bar);

  // Only the play screen shows until the game flow chooses.
  for (const engine::Ref<engine::GameObject>& screen : ui.screens) {
    if (screen && screen.Get() != &play.gameObject()) screen->SetActive(false);
  }
}

// The hand over the joystick's area, pulsing; it never takes a touch.
engine::GameObject& BuildHand(RectTransform& root) {
  RectTransform& hand = Box("HandScene", root, {0.5f, 0.2f}, {0.5f, 0.2f}, {60, -40}, {220, 220});
  Picture(hand, "hand", Color::White()).SetRaycastTarget(false);
  engine::Animator& animator = hand.gameObject().AddComponent<engine::Animator>();
  engine::AnimatorMotion pulse;
  pulse.kind = engine::MotionKind::Pulse;
  pulse.amplitude = 0.12f;
  pulse.period = kHandPulsePeriod;
  animator.AddMotion(pulse);
  hand.gameObject().SetActive(false);
  return hand.gameObject();
}

}  // namespace

GameInterface BuildGameInterface() {
  GameInterface ui;
  engine::Canvas& canvas = engine::Canvas::Create("Canvas");
  RectTransform& root = *canvas.rectTransform();
  ui.canvasRect = &root;
  ui.joystickController = &BuildJoystick(root);
  BuildScreens(root, ui);
  ui.handScene = &BuildHand(root);
  return ui;
}

}  // namespace content
