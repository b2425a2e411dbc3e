// The play screen with the level's label and the hand tutorial, and the
// level bar that goes with it.
#include "content/scene/screens/Screens.h"

#include <string>
#include <vector>

#include "content/scene/Icons.h"
#include "content/scene/Palette.h"
#include "content/scene/screens/ScreenParts.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/Slider.h"

namespace content::screens {

using engine::Color;
using engine::RectTransform;

RectTransform& BuildPlayScreen(RectTransform& screens, GameInterface& ui) {
  RectTransform& play = Stretched("PlayScreen", screens);
  RectTransform& level = At("LevelLabel", play, kTop, {0, -222}, {600, 90});
  ui.levelTexts.emplace_back(Write(level, LevelLabel(1), 64, GamePalette().text));
  ui.shopCards = BuildUpgradeCards(play, ui, ui.shopUpgrades, "Shop");
  PlaceScreen(ui, game::MenuScreen::Play, play);
  return play;
}

// The hand over the joystick's area, pulsing; it never takes a touch. It
// lies on the play screen, so it never shows over another screen, and above
// the shop's cards, pointing at the road a touch starts the level from.
engine::GameObject& BuildHand(RectTransform& playScreen) {
  RectTransform& hand = At("HandScene", playScreen, {0.5f, 0.27f}, {60, -40}, {220, 220});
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
  PlaceScreen(ui, game::MenuScreen::LevelBar, bar);
}

}  // namespace content::screens
