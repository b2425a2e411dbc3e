// The gear in the top left corner of every set and the settings panel it
// opens: the sound, vibration and motion switches, rate, support and reset.
#include "content/scene/screens/Screens.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "content/scene/GameTexts.h"
#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/UiMotion.h"
#include "content/scene/screens/ScreenParts.h"
#include "engine/core/Transform.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;
using engine::Ref;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// A switch: child 0 the "on" look (green track, knob right), child 1 the
// "off" look (grey track, knob left); the knob carries the icon.
engine::Button& Switch(std::string name, RectTransform& parent, const Vector2& position, const char* iconOn,
                       const char* iconOff, const std::shared_ptr<InterfaceHooks>& hooks,
                       std::function<void()>& (*slot)(InterfaceHooks&)) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  RectTransform& holder = At(std::move(name), parent, kCentre, position, {250, 110});
  // Counting down builds "On" first, so it becomes child 0 and "Off" child 1; turning the loop
  // round would swap the two indices that other code relies on.
  for (int on = 1; on >= 0; --on) {
    RectTransform& look = Stretched(on ? "On" : "Off", holder);
    Shadow(look, 8.0f);
    Picture(Stretched("Track", look), sprites::kPill, on ? p.go : p.off);
    // The caption is 130 wide (250 - 120) and shifts 44 away from the knob. When on it spans 16 to
    // 146 of the holder's width and the knob 150 to 242, so they stay 4 units apart; "Off" mirrors
    // this.
    RectTransform& caption = Box("Caption", look, {0, 0}, {1, 1}, {on ? -44.0f : 44.0f, 0}, {-120, 0});
    Write(caption, on ? t.on : t.off, 44, p.text);
    RectTransform& knob = At("Knob", look, {on ? 1.0f : 0.0f, 0.5f}, {on ? -54.0f : 54.0f, 0}, {92, 92});
    // The knob takes no raycast; the track under it keeps the default and catches the touch.
    Picture(knob, "circle", p.paper, false);
    Icon("Icon", knob, on ? iconOn : iconOff, {0, 0}, 62, on ? p.ink : p.offEdge);
  }
  // Both looks fill the same rectangle, so one must be inactive. A new switch shows "on", and a
  // click here only calls the hook without swapping the looks.
  holder.gameObject().transform().GetChild(1)->gameObject().SetActive(false);
  engine::Button& button = holder.gameObject().AddComponent<engine::Button>();
  // The lambda shares ownership of the hooks and picks the slot at click time, so a hook assigned
  // after the build still works and an empty one does nothing.
  button.onClick.AddListener([hooks, slot] {
    if (InterfaceHooks* h = hooks.get()) {
      if (const std::function<void()>& hook = slot(*h)) hook();
    }
  });
  holder.gameObject().AddComponent<PressScale>();
  return button;
}

}  // namespace

void BuildSettingsCorner(RectTransform& screens, GameInterface& ui) {
  const Palette& p = GamePalette();
  RectTransform& corner = At("SettingsCorner", screens, {0, 1}, {110, -100}, {130, 130});
  ButtonParts gear = MakeButton("SettingsButton", corner, kCentre, {0, 0}, {130, 130}, p.calm, "", 0, ui.hooks,
                                [](InterfaceHooks& h) -> std::function<void()>& { return h.settings; });
  Icon("Gear", *gear.rect, sprites::kGear, {0, 5}, 86, p.text);
  // A list, because the panel's close button joins it as well.
  ui.settingsButtons.emplace_back(*gear.button);
  PlaceScreen(ui, game::MenuScreen::SettingsCorner, corner);
}

void BuildSettingsPanel(RectTransform& root, GameInterface& ui) {
  const Palette& p = GamePalette();
  const GameTexts& t = Texts();
  RectTransform& panel = Stretched("SettingsPanel", root);
  // Built before the card so it draws behind it, and outside the safe area so it reaches the
  // screen's edges. It keeps its raycast, so touches beside the card land on it.
  Picture(Stretched("Backdrop", panel), "", p.backdrop);
  RectTransform& card = Card("Container", SafeArea(panel), kCentre, {0, 0}, {860, 1200});
  Ribbon(card, t.settingsTitle, p.calm, 560);
  // Uses the same hook as the gear, so that hook has to serve both opening and closing. Centred 30
  // units inside the corner, the 120-unit button sticks out 30 past both edges.
  ButtonParts close = MakeButton("CloseButton", card, {1, 1}, {-30, -30}, {120, 120}, p.danger, "", 0, ui.hooks,
                                 [](InterfaceHooks& h) -> std::function<void()>& { return h.settings; });
  Icon("Cross", *close.rect, sprites::kClose, {0, 5}, 70, p.text);
  ui.settingsButtons.emplace_back(*close.button);

  // The references point into the texts and `ui`, so a row must not outlive them. Writing `out`
  // through a const row works because const does not reach through a reference.
  struct Row {
    const char* name;
    const std::string& label;
    float y;
    const char* iconOn;
    const char* iconOff;
    std::function<void()>& (*slot)(InterfaceHooks&);
    Ref<engine::Button>& out;
  };
  const Row rows[3] = {
      {"AudioButton", t.sound, 330, sprites::kSpeaker, sprites::kSpeakerOff,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.audio; }, ui.audioButton},
      {"HapticButton", t.vibration, 190, sprites::kVibrate, sprites::kVibrateOff,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.haptic; }, ui.hapticButton},
      {"MotionButton", t.motion, 50, sprites::kMotion, sprites::kMotionOff,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.motion; }, ui.motionButton},
  };
  for (const Row& row : rows) {
    // The label spans x -370 to 70 and the switch 125 to 375, inside the card's half width of 430.
    // The object's name follows the displayed text, unlike the switch's fixed name.
    RectTransform& label = At(row.label + "Label", card, kCentre, {-150, row.y}, {440, 110});
    Write(label, row.label, 64, p.ink, TextAnchor::MiddleLeft);
    row.out = Switch(row.name, card, {250, row.y}, row.iconOn, row.iconOff, ui.hooks, row.slot);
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
  // Steps of 165 leave 15 units between the 150-high buttons; the last ends at -525, above the
  // card's bottom edge at -600.
  const Action actions[3] = {
      {"RateButton", t.rate, -120, p.gold, sprites::kHeart, [](InterfaceHooks& h) -> std::function<void()>& { return h.rate; },
       ui.rateButton},
      {"SupportButton", t.support, -285, p.calm, sprites::kMail,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.support; }, ui.supportButton},
      {"ResetButton", t.reset, -450, p.danger, sprites::kRetry,
       [](InterfaceHooks& h) -> std::function<void()>& { return h.reset; }, ui.resetButton},
  };
  for (const Action& action : actions) {
    // Each caption must be non-empty, since a button without one has a null label and the label is
    // moved next.
    ButtonParts b = MakeButton(action.name, card, kCentre, {0, action.y}, {680, 150}, action.color, action.caption, 56,
                               ui.hooks, action.slot);
    // The caption makes room for the icon on its left.
    b.label->rectTransform()->SetAnchoredPosition({44, 6});
    Icon("Icon", *b.rect, action.icon, {-265, 6}, 78, p.text);
    action.out = *b.button;
  }
  // Hidden only as a whole: the children keep their own active state for when the panel is shown.
  panel.gameObject().SetActive(false);
  ui.settingsPanel = panel.gameObject();
}

}  // namespace content::screens
