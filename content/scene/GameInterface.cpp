#include "content/scene/GameInterface.h"

#include <algorithm>
#include <string>
#include <utility>

#include "content/scene/CanvasShape.h"
#include "content/scene/GameTexts.h"
#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/UiMotion.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/SafeAreaFitter.h"
#include "game/flow/M_Game.h"

namespace content {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Ref;
using engine::TextAnchor;
using engine::Vector2;

const Vector2 kCentre{0.5f, 0.5f};
const Vector2 kTop{0.5f, 1.0f};
const Vector2 kBottom{0.5f, 0.0f};
constexpr float kShadowDrop = 14.0f;   // units the soft shadow falls below its panel
constexpr float kShadowSpread = 20.0f; // units it reaches past each side
constexpr float kOutline = 0.07f;      // light text's dark rim, in font sizes

RectTransform& Box(std::string name, RectTransform& parent, const Vector2& anchorMin, const Vector2& anchorMax,
                   const Vector2& position, const Vector2& size) {
  RectTransform& rt = RectTransform::Create(std::move(name), parent);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

RectTransform& At(std::string name, RectTransform& parent, const Vector2& anchor, const Vector2& position,
                  const Vector2& size) {
  return Box(std::move(name), parent, anchor, anchor, position, size);
}

RectTransform& Stretched(std::string name, RectTransform& parent, const Vector2& inset = {0, 0}) {
  return Box(std::move(name), parent, {0, 0}, {1, 1}, {0, 0}, -inset * 2.0f);
}

// What a player reads or presses goes under it: the screen less a phone's
// notch, rounded corners and home indicator. Backdrops stay outside it.
RectTransform& SafeArea(RectTransform& parent) {
  RectTransform& safe = Stretched("SafeArea", parent);
  safe.gameObject().AddComponent<engine::SafeAreaFitter>();
  return safe;
}

bool IsSliced(const std::string& sprite) {
  return sprite == "panel" || sprite == sprites::kShadow || sprite == sprites::kPill || sprite == sprites::kCard ||
         sprite == sprites::kButton || sprite == sprites::kBarPill || sprite == sprites::kUpgradeOn ||
         sprite == sprites::kUpgradeOff;
}

engine::UiImage& Picture(RectTransform& rt, std::string sprite, const Color& color, bool raycast = true) {
  engine::UiImage& image = rt.gameObject().AddComponent<engine::UiImage>();
  image.SetSliced(IsSliced(sprite));
  image.SetSprite(std::move(sprite));
  image.SetColor(color);
  image.SetRaycastTarget(raycast);
  return image;
}

engine::UiImage& Icon(std::string name, RectTransform& parent, const std::string& sprite, const Vector2& position,
                      float size, const Color& color) {
  return Picture(At(std::move(name), parent, kCentre, position, {size, size}), sprite, color, false);
}

// Light text gets a dark rim so it reads over the scene and on any button.
engine::Text& Write(RectTransform& rt, std::string text, float size, const Color& color,
                    TextAnchor alignment = TextAnchor::MiddleCenter) {
  engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(alignment);
  label.SetRaycastTarget(false);
  const Palette& p = GamePalette();
  if (color.r + color.g + color.b > 2.4f) label.SetOutline(kOutline, Color(p.ink.r, p.ink.g, p.ink.b, 0.85f));
  return label;
}

// A soft shadow under a rectangle: drawn first, so put it before the face.
void Shadow(RectTransform& holder, float drop = kShadowDrop) {
  RectTransform& shadow = Box("Shadow", holder, {0, 0}, {1, 1}, {0, -drop}, Vector2(kShadowSpread * 2.0f));
  Picture(shadow, sprites::kShadow, GamePalette().shadow, false);
}

// A rounded paper card with its shadow; children go on the returned face.
RectTransform& Card(std::string name, RectTransform& parent, const Vector2& anchor, const Vector2& position,
                    const Vector2& size) {
  RectTransform& holder = At(std::move(name), parent, anchor, position, size);
  Shadow(holder, 22.0f);
  RectTransform& face = Stretched("Face", holder);
  Picture(face, sprites::kCard, GamePalette().paper);
  return holder;
}

struct ButtonParts {
  engine::Button* button = nullptr;
  RectTransform* rect = nullptr;
  engine::UiImage* face = nullptr;
  engine::Text* label = nullptr;
};

// A toon button: shadow, a face over a darker lip, a caption, a pressed tint
// and a sink while held. Its click calls the hook `slot` picks, if set.
template <typename Slot>
ButtonParts MakeButton(std::string name, RectTransform& parent, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, const Color& color, const std::string& caption, float fontSize,
                       const std::shared_ptr<InterfaceHooks>& hooks, Slot slot) {
  const Palette& p = GamePalette();
  ButtonParts parts;
  RectTransform& holder = At(std::move(name), parent, anchor, position, size);
  Shadow(holder);
  RectTransform& faceRect = Stretched("Face", holder);
  parts.face = &Picture(faceRect, sprites::kButton, color);
  if (!caption.empty()) {
    // The caption sits on the face, above the lip.
    RectTransform& text = Box("Caption", holder, {0, 0}, {1, 1}, {0, 6}, {-24, -12});
    parts.label = &Write(text, caption, fontSize, p.text);
  }
  engine::Button& button = holder.gameObject().AddComponent<engine::Button>();
  button.SetTargetGraphic(parts.face);
  engine::ColorBlock colors;
  colors.pressedColor = p.pressed;
  colors.disabledColor = Color(0.85f, 0.85f, 0.85f, 1.0f);
  button.SetColors(colors);
  button.onClick.AddListener([hooks, slot] {
    if (InterfaceHooks* h = hooks.get()) {
      const std::function<void()>& hook = slot(*h);
      if (hook) hook();
    }
  });
  holder.gameObject().AddComponent<PressScale>();
  parts.button = &button;
  parts.rect = &holder;
  return parts;
}

// A ribbon across the top edge of a card, with the card's title.
engine::Text& Ribbon(RectTransform& card, const std::string& title, const Color& color, float width = 640.0f,
                     float fontSize = 76.0f) {
  RectTransform& ribbon = At("Ribbon", card, kTop, {0, -6}, {width, 140});
  Shadow(ribbon, 8.0f);
  Picture(Stretched("Face", ribbon), sprites::kButton, color, false);
  RectTransform& text = Box("Title", ribbon, {0, 0}, {1, 1}, {0, 6}, {-30, -12});
  return Write(text, title, fontSize, GamePalette().text);
}

// A money amount: a coin with a number to its right.
struct MoneyRow {
  RectTransform* coin = nullptr;
  engine::Text* text = nullptr;
};

MoneyRow Money(RectTransform& parent, const Vector2& position, float coinSize, const std::string& amount,
               float fontSize, const Color& color) {
  // Tall enough for a line of the font, whatever the coin's size.
  RectTransform& row = At("Money", parent, kCentre, position, {coinSize + 420.0f, std::max(coinSize, fontSize * 1.25f)});
  MoneyRow out;
  out.coin = &At("Coin", row, {0, 0.5f}, {coinSize * 0.5f, 0}, {coinSize, coinSize});
  Picture(*out.coin, "coin", Color::White(), false);
  RectTransform& text = Box("Amount", row, {0, 0}, {1, 1}, {coinSize * 0.5f + 12.0f, 0}, {-coinSize - 24.0f, 0});
  out.text = &Write(text, amount, fontSize, color, TextAnchor::MiddleLeft);
  return out;
}

// The touch area takes the lower three quarters of the screen; the base
// appears under the first touch (floating) and hides again on release.
game::JoystickController& BuildJoystick(RectTransform& root) {
  RectTransform& area = Box("JoystickController", root, {0, 0}, {1, 0.75f}, {0, 0}, {0, 0});
  Picture(area, "", Color::Clear());
  RectTransform& base = At("JoystickBase", area, {0.5f, 0.25f}, {0, 0}, {300, 300});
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

void OnGame(void (game::M_Game::*action)()) {
  if (game::M_Game* flow = game::M_Game::I()) (flow->*action)();
}

std::string LevelLabel(int level) { return Texts().levelPrefix + std::to_string(level); }

void BuildMoneyCounter(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& counter = At("MoneyCounter", screens, {1, 1}, {-215, -100}, {360, 96});
  Picture(counter, sprites::kPill, p.hud, false);
  RectTransform& coin = At("Coin", counter, {0, 0.5f}, {14, 0}, {124, 124});
  Picture(coin, "coin", Color::White(), false);
  RectTransform& text = Box("Amount", counter, {0, 0}, {1, 1}, {48, 0}, {-100, 0});
  ui.moneyText = Write(text, "0", 60, p.text);
  ui.moneyCoin = coin;
  ui.screens[4] = counter.gameObject();
}

void BuildSettingsCorner(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& corner = At("SettingsCorner", screens, {0, 1}, {110, -100}, {130, 130});
  ButtonParts gear = MakeButton("SettingsButton", corner, kCentre, {0, 0}, {130, 130}, p.calm, "", 0, ui.hooks,
                                [](InterfaceHooks& h) -> std::function<void()>& { return h.settings; });
  Icon("Gear", *gear.rect, sprites::kGear, {0, 5}, 86, p.text);
  ui.settingsButtons.emplace_back(*gear.button);
  ui.screens[6] = corner.gameObject();
}

void BuildUpgradeSlot(RectTransform& menu, GameInterface& ui, std::size_t index, float x) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  const bool soon = index != 0;
  UpgradeSlot& slot = ui.upgrades[index];
  RectTransform& card = Card("UpgradeSlot" + std::to_string(index), menu, kBottom, {x, 360}, {310, 440});
  RectTransform& name = At("Name", card, kTop, {0, -64}, {290, 110});
  slot.nameText = Write(name, soon ? t.comingSoon : t.offlineEarning, 42, soon ? p.offEdge : p.ink);
  slot.icon = Icon("Icon", card, soon ? sprites::kLock : sprites::kClock, {0, 50}, 100, soon ? p.off : p.calm);
  RectTransform& level = At("Level", card, kCentre, {0, -40}, {280, 60});
  slot.levelText = Write(level, t.upgradeLevel + "1", 44, soon ? p.offEdge : p.ink);

  ButtonParts buy = MakeButton("UpgradeButton" + std::to_string(index), card, kBottom, {0, 80}, {270, 120},
                               Color::White(), "", 0, ui.hooks,
                               [index](InterfaceHooks& h) -> std::function<void()>& { return h.upgrade[index]; });
  slot.spriteEnabled = sprites::kUpgradeOn;
  slot.spriteDisabled = sprites::kUpgradeOff;
  slot.coinEnabled = "coin";
  slot.coinDisabled = sprites::kCoinGrey;
  // A fresh game cannot buy yet: the slots start as the upgrade manager will
  // draw them with no money.
  buy.face->SetSprite(slot.spriteDisabled);
  buy.button->SetInteractable(false);
  RectTransform& coin = At("Coin", *buy.rect, {0, 0.5f}, {54, 6}, {76, 76});
  slot.coinImage = Picture(coin, slot.coinDisabled, Color::White(), false);
  RectTransform& cost = Box("Cost", *buy.rect, {0, 0}, {1, 1}, {40, 6}, {-110, 0});
  const int price = GameEconomy().upgradeCosts.size() > 1 ? GameEconomy().upgradeCosts[1] : 0;
  slot.costText = Write(cost, soon ? "\u2014" : std::to_string(price), 54, p.text);
  slot.button = *buy.button;
  slot.image = *buy.face;
  slot.comingSoon = soon;
}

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
  for (std::size_t i = 0; i < 3; ++i) BuildUpgradeSlot(menu, ui, i, -345.0f + 345.0f * static_cast<float>(i));
  ui.screens[0] = menu.gameObject();
}

RectTransform& BuildPlayScreen(RectTransform& screens, GameInterface& ui) {
  RectTransform& play = Stretched("PlayScreen", screens);
  RectTransform& level = At("LevelLabel", play, kTop, {0, -222}, {600, 90});
  ui.levelTexts.emplace_back(Write(level, LevelLabel(1), 64, GamePalette().text));
  ui.screens[1] = play.gameObject();
  return play;
}

void BuildCompleteScreen(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& complete = Stretched("CompleteScreen", screens);
  RectTransform& panel = Card("Panel", complete, kCentre, {0, 0}, {880, 1080});
  ui.completePanel = panel;
  ui.levelTexts.emplace_back(Ribbon(panel, LevelLabel(1), p.play));

  // The middle star sits higher and larger, an arc of three.
  constexpr float kX[3] = {-250.0f, 0.0f, 250.0f};
  constexpr float kY[3] = {270.0f, 320.0f, 270.0f};
  constexpr float kSize[3] = {200.0f, 250.0f, 200.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    RectTransform& star = At("Star" + std::to_string(i), panel, kCentre, {kX[i], kY[i]}, {kSize[i], kSize[i]});
    ui.starImagesBack[i] = Picture(Stretched("Back", star), sprites::kStarOff, Color::White(), false);
    engine::UiImage& yellow = Picture(Stretched("Yellow", star), sprites::kStarOn, Color::White(), false);
    yellow.SetFillMethod(engine::UiImage::FillMethod::Radial360);
    yellow.SetFillOrigin(2);
    yellow.SetFillAmount(0.0f);
    ui.starImagesYellow[i] = yellow;
  }
  RectTransform& line = At("LevelEndText", panel, kCentre, {0, 90}, {820, 150});
  ui.levelEndText = Write(line, Texts().levelEndTexts.back(), 120, p.play);
  ui.levelEndText->SetOutline(0.06f, p.ink);
  const MoneyRow won = Money(panel, {-20, -90}, 120, "+0", 104, p.ink);
  ui.moneyWonText = *won.text;
  ui.moneyWonCoin = *won.coin;
  ButtonParts next = MakeButton("NextButton", panel, kCentre, {0, -340}, {560, 200}, p.play, Texts().next, 104,
                                ui.hooks, [](InterfaceHooks& h) -> std::function<void()>& { return h.next; });
  ui.nextButton = *next.button;
  next.rect->gameObject().AddComponent<engine::MainButton>();
  ui.screens[2] = complete.gameObject();
}

void BuildCoinBurst(RectTransform& screens, GameInterface& ui) {
  RectTransform& burst = Stretched("CoinBurst", screens);
  CoinBurst& coins = burst.gameObject().AddComponent<CoinBurst>();
  for (int i = 0; i < 10; ++i) {
    RectTransform& coin = At("Coin" + std::to_string(i), burst, kCentre, {0, 0}, {96, 96});
    Picture(coin, "coin", Color::White(), false);
    coin.gameObject().SetActive(false);
    coins.coins.emplace_back(coin);
  }
  coins.from = ui.moneyWonCoin;
  coins.to = ui.moneyCoin;
  ui.coinBurst = coins;
  ui.screens[7] = burst.gameObject();
}

void BuildFailScreen(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& fail = Stretched("FailScreen", screens);
  RectTransform& panel = Card("Panel", fail, kCentre, {0, 0}, {880, 760});
  Ribbon(panel, Texts().failTitle, p.danger, 520);
  RectTransform& taunt = At("HumiliationText", panel, kCentre, {0, 90}, {800, 260});
  ui.humiliationText = Write(taunt, Texts().humiliationTexts.front(), 68, p.ink);
  ButtonParts retry = MakeButton("RetryButton", panel, kCentre, {0, -200}, {560, 200}, p.go, Texts().retry, 104,
                                 ui.hooks, [](InterfaceHooks& h) -> std::function<void()>& { return h.retry; });
  ui.retryButton = *retry.button;
  retry.rect->gameObject().AddComponent<engine::MainButton>();
  ui.screens[3] = fail.gameObject();
}

// The bar is laid out in its own 382 units and drawn at twice that size.
void BuildLevelBar(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  constexpr float kLength = LevelBarParts::kLength;
  RectTransform& bar = At("LevelBar", screens, kTop, {0, -312}, {kLength, 36});
  bar.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  LevelBarParts& parts = ui.levelBar;
  parts.background = Picture(Stretched("Background", bar), sprites::kBarPill, p.hud, false);
  RectTransform& area = Stretched("FillArea", bar, {4, 4});
  RectTransform& fill = Box("Fill", area, {0, 0}, {0, 1}, {0, 0}, {0, 0});
  Picture(fill, sprites::kBarPill, p.barFill, false);
  parts.fill = fill;
  engine::Slider& slider = bar.gameObject().AddComponent<engine::Slider>();
  slider.SetFillRect(&fill);
  slider.SetInteractable(false);
  engine::ColorBlock colors;
  colors.disabledColor = Color::White();
  slider.SetColors(colors);
  slider.SetTargetGraphic(nullptr);
  parts.slider = slider;
  for (int k = 0; k < 10; ++k) {
    const float x = kLength * (static_cast<float>(k) + 0.5f) / 10.0f;
    RectTransform& step = At("Step" + std::to_string(k), bar, {0, 0.5f}, {x, 0}, {7, 7});
    parts.steps.push_back({Picture(step, "circle", Color(1, 1, 1, 0.7f), false), step});
  }
  constexpr float kRatios[3] = {0.3f, 0.55f, 0.8f};
  for (std::size_t i = 0; i < 3; ++i) {
    RectTransform& marker = At("StarMarker" + std::to_string(i), bar, {0, 0.5f}, {kLength * kRatios[i], 2}, {50, 50});
    StarMarker& star = parts.stars[i];
    star.rect = marker;
    star.imageOff = Picture(Stretched("Off", marker), sprites::kStarOff, Color::White(), false);
    star.imageOn = Picture(Stretched("On", marker), sprites::kStarOn, Color::White(), false);
    star.imageOn->SetEnabled(false);
  }
  ui.screens[8] = bar.gameObject();
}

void BuildScreens(RectTransform& root, GameInterface& ui) {
  RectTransform& screens = Stretched("Screens", root);
  ui.screens.assign(9, Ref<engine::GameObject>());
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

// A switch: child 0 the "on" look (green track, knob right), child 1 the
// "off" look (grey track, knob left); the knob carries the icon.
engine::Button& Switch(std::string name, RectTransform& parent, const Vector2& position, const char* iconOn,
                       const char* iconOff, const std::shared_ptr<InterfaceHooks>& hooks,
                       std::function<void()>& (*slot)(InterfaceHooks&)) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  RectTransform& holder = At(std::move(name), parent, kCentre, position, {250, 110});
  for (int on = 1; on >= 0; --on) {
    RectTransform& look = Stretched(on ? "On" : "Off", holder);
    Shadow(look, 8.0f);
    Picture(Stretched("Track", look), sprites::kPill, on ? p.go : p.off);
    RectTransform& caption = Box("Caption", look, {0, 0}, {1, 1}, {on ? -44.0f : 44.0f, 0}, {-120, 0});
    Write(caption, on ? t.on : t.off, 44, p.text);
    RectTransform& knob = At("Knob", look, {on ? 1.0f : 0.0f, 0.5f}, {on ? -54.0f : 54.0f, 0}, {92, 92});
    Picture(knob, "circle", p.paper, false);
    Icon("Icon", knob, on ? iconOn : iconOff, {0, 0}, 62, on ? p.ink : p.offEdge);
  }
  holder.gameObject().transform().GetChild(1)->gameObject().SetActive(false);
  engine::Button& button = holder.gameObject().AddComponent<engine::Button>();
  button.onClick.AddListener([hooks, slot] {
    if (InterfaceHooks* h = hooks.get()) {
      if (const std::function<void()>& hook = slot(*h)) hook();
    }
  });
  holder.gameObject().AddComponent<PressScale>();
  return button;
}

void BuildSettingsPanel(RectTransform& root, GameInterface& ui) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  RectTransform& panel = Stretched("SettingsPanel", root);
  Picture(Stretched("Backdrop", panel), "", p.backdrop);
  RectTransform& card = Card("Container", SafeArea(panel), kCentre, {0, 0}, {860, 1120});
  Ribbon(card, t.settingsTitle, p.calm, 560);
  ButtonParts close = MakeButton("CloseButton", card, {1, 1}, {-30, -30}, {120, 120}, p.danger, "", 0, ui.hooks,
                                 [](InterfaceHooks& h) -> std::function<void()>& { return h.settings; });
  Icon("Cross", *close.rect, sprites::kClose, {0, 5}, 70, p.text);
  ui.settingsButtons.emplace_back(*close.button);

  struct Row {
    const std::string& label;
    float y;
    const char* iconOn;
    const char* iconOff;
    std::function<void()>& (*slot)(InterfaceHooks&);
    Ref<engine::Button>& out;
  };
  const Row rows[2] = {
      {t.sound, 290, sprites::kSpeaker, sprites::kSpeakerOff, [](InterfaceHooks& h) -> std::function<void()>& { return h.audio; },
       ui.audioButton},
      {t.vibration, 130, sprites::kVibrate, sprites::kVibrateOff,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.haptic; }, ui.hapticButton},
  };
  for (const Row& row : rows) {
    RectTransform& label = At(row.label + "Label", card, kCentre, {-150, row.y}, {440, 110});
    Write(label, row.label, 64, p.ink, TextAnchor::MiddleLeft);
    row.out = Switch(row.label == t.sound ? "AudioButton" : "HapticButton", card, {250, row.y}, row.iconOn,
                     row.iconOff, ui.hooks, row.slot);
  }

  struct Action {
    const char* name;
    const std::string& caption;
    float y;
    Color color;
    const char* icon;
    std::function<void()>& (*slot)(InterfaceHooks&);
    Ref<engine::Button>& out;
  };
  const Action actions[3] = {
      {"RateButton", t.rate, -60, p.gold, sprites::kHeart, [](InterfaceHooks& h) -> std::function<void()>& { return h.rate; },
       ui.rateButton},
      {"SupportButton", t.support, -230, p.calm, sprites::kMail,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.support; }, ui.supportButton},
      {"ResetButton", t.reset, -400, p.danger, sprites::kRetry,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.reset; }, ui.resetButton},
  };
  for (const Action& action : actions) {
    ButtonParts b = MakeButton(action.name, card, kCentre, {0, action.y}, {680, 150}, action.color, action.caption, 56,
                               ui.hooks, action.slot);
    // The caption makes room for the icon on its left.
    b.label->rectTransform()->SetAnchoredPosition({44, 6});
    Icon("Icon", *b.rect, action.icon, {-265, 6}, 78, p.text);
    action.out = *b.button;
  }
  panel.gameObject().SetActive(false);
  ui.settingsPanel = panel.gameObject();
}

void BuildEarningPanel(RectTransform& root, GameInterface& ui) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  EarningPanelParts& parts = ui.earningPanel;
  RectTransform& panel = Stretched("EarningPanel", root);
  // Clear until the panel's open animation darkens it; it takes the touches
  // meant for the scene under it.
  parts.backdrop = Picture(Stretched("Backdrop", panel), "", Color(0, 0, 0, 0));
  RectTransform& card = Card("Container", SafeArea(panel), kCentre, {0, 0}, {860, 1000});
  parts.container = card;
  Ribbon(card, t.welcomeBack, p.gold, 720, 68);
  Icon("Clock", card, sprites::kClock, {0, 250}, 180, p.calm);
  RectTransform& line = At("Line", card, kCentre, {0, 60}, {800, 150});
  Write(line, t.earnedAway, 52, p.ink);
  const MoneyRow sum = Money(card, {10, -120}, 130, "500", 120, p.ink);
  parts.sumText = *sum.text;
  ButtonParts collect = MakeButton("CollectButton", card, kCentre, {0, -340}, {600, 200}, p.go, t.collect, 88,
                                   ui.hooks, [](InterfaceHooks& h) -> std::function<void()>& { return h.collect; });
  parts.collectButton = *collect.button;
  collect.rect->gameObject().AddComponent<engine::MainButton>();
  panel.gameObject().SetActive(false);
  parts.root = panel.gameObject();
}

// The hand over the joystick's area, pulsing; it never takes a touch. It
// lies on the play screen, so it never shows over another screen.
engine::GameObject& BuildHand(RectTransform& playScreen) {
  RectTransform& hand = At("HandScene", playScreen, {0.5f, 0.2f}, {60, -40}, {220, 220});
  Picture(hand, "hand", Color::White(), false);
  engine::Animator& animator = hand.gameObject().AddComponent<engine::Animator>();
  engine::AnimatorMotion pulse;
  pulse.kind = engine::MotionKind::Pulse;
  pulse.amplitude = 0.12f;
  pulse.period = kHandPulsePeriod;
  animator.AddMotion(pulse);
  hand.gameObject().SetActive(false);
  return hand.gameObject();
}

void BindDefaultHooks(GameInterface& ui) {
  InterfaceHooks& hooks = *ui.hooks;
  hooks.play = [] { OnGame(&game::M_Game::GameRetry); };
  hooks.next = [] { OnGame(&game::M_Game::GameNextLevel); };
  hooks.retry = [] { OnGame(&game::M_Game::GameRetry); };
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
  ui.handScene = &BuildHand(*ui.screens[1]->GetComponent<RectTransform>());
  BuildSettingsPanel(root, ui);
  BuildEarningPanel(root, ui);
  BindDefaultHooks(ui);
  return ui;
}

}  // namespace content
