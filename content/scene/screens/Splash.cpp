// The splash that covers the view while a level is rebuilt: a cover drawn by
// the world's sprites, not on the canvas, with a round mask as its hole.
#include "content/scene/screens/Screens.h"

#include "content/scene/Palette.h"
#include "content/templates/Shapes.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/menus/SplashScreen.h"

namespace content::screens {
namespace {

constexpr float kSplashUnitTime = 0.4f;  // s for a full close or open of the splash
// The splash mask's sprite-layer diameter at scale 1 (the open scale, about
// 1000, makes it cover a portrait screen's corners).
constexpr float kSplashMaskDiameter = 0.015f;

}  // namespace

// The cover is drawn everywhere except inside the mask, whose scale opens it.
void BuildSplash(game::SplashScreen& splash) {
  engine::SpriteRenderer& cover = splash.gameObject().AddComponent<engine::SpriteRenderer>();
  cover.SetSize({40.0f, 40.0f});  // past the edges of any screen shape
  cover.SetColor(GamePalette().splash);
  cover.SetSortingOrder(100);
  cover.SetMaskInteraction(engine::MaskInteraction::VisibleOutsideMask);
  engine::GameObject& hole = Child("SplashMask", &splash.transform());
  engine::SpriteMask& mask = hole.AddComponent<engine::SpriteMask>();
  mask.SetSprite("circle");
  mask.SetSize(engine::Vector2(kSplashMaskDiameter));
  splash.sprite = cover;
  splash.mask = mask;
  splash.unitTime = kSplashUnitTime;
}

}  // namespace content::screens
