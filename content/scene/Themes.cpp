/*
 * Fills one plain record of colours, distances and scatter rules per world and hands the records
 * out by reference. The builder functions run once, when ThemeLooks is first called, and their
 * results stay in one constant vector until the program ends, so a reference to a look can be
 * kept. ThemeLookOf searches that vector by name, and StepColor mixes a stair colour from
 * whichever look it is given. A field that a builder leaves out keeps its default from Themes.h,
 * so changing a default there recolours some worlds and not others.
 */
#include "content/scene/Themes.h"

#include <algorithm>


namespace content {
namespace {

using engine::Color;

// Green grass under a high blue sky: round trees, bushes, grey rocks and a
// white fence; soft hills far off.
ThemeLook Meadow() {
  ThemeLook look;
  // The key that ThemeLookOf compares letter for letter, case included.
  look.name = "meadow";
  // Designated initialisers must follow the order in which SkyLook declares its fields; a field
  // left out would take its default without a warning.
  look.sky = {.top = {0.30f, 0.58f, 0.94f, 1},
              .horizon = {0.76f, 0.89f, 0.99f, 1},
              .hills = {0.50f, 0.70f, 0.62f, 1},
              .hillStyle = HillStyle::Rolling,
              .hillHeight = 1.0f,
              .clouds = {1.0f, 1.0f, 1.0f, 1},
              .cloudCount = 12,
              .sun = false,
              .sunColor = {1, 1, 1, 1},
              .fogStart = 60.0f,
              .fogEnd = 160.0f};
  // No light or ambient colours are set in this look, so it takes the defaults of ThemeLook. The
  // other three set their own, so changing those defaults changes the light of this world alone.
  look.ground = {0.47f, 0.77f, 0.38f, 1};
  look.asphalt = {0.36f, 0.40f, 0.52f, 1};
  look.edgeLine = {0.97f, 0.97f, 1.0f, 1};
  look.kerbs[0] = {0.97f, 0.97f, 0.95f, 1};
  look.kerbs[1] = {0.26f, 0.50f, 0.34f, 1};
  look.bank = {0.40f, 0.66f, 0.32f, 1};
  look.stepFoot = {0.66f, 0.88f, 0.50f, 1};
  look.stepTop = {0.45f, 0.82f, 0.88f, 1};
  look.flag = {1.0f, 0.82f, 0.16f, 1};
  // The row stands 0.7 m beyond the foot of the bank, and the smallest `nearest` among the props
  // below is 1.0 m, so the scatter begins behind the posts.
  look.edge = {.style = EdgeStyle::Fence,
               .main = {0.97f, 0.96f, 0.92f, 1},
               .second = {0.97f, 0.96f, 0.92f, 1},
               .every = 2.5f,
               .beyond = 0.7f,
               .height = 1.0f};
  // The values go by position: shape, main, second, every, nearest, farthest, smallest, largest.
  // The first row reads as one tree per 9 m of road on each side, 4 to 26 m beyond the bank, at
  // 0.8 to 1.4 times its own size. The last five are all floats, so swapping two of them or adding
  // a field in the middle of PropRule still compiles and gives wrong scenery.
  look.props = {
      {PropShape::RoundTree, {0.30f, 0.62f, 0.28f, 1}, {0.48f, 0.32f, 0.20f, 1}, 9.0f, 4.0f, 26.0f, 0.8f, 1.4f},
      {PropShape::RoundTree, {0.45f, 0.72f, 0.26f, 1}, {0.48f, 0.32f, 0.20f, 1}, 14.0f, 8.0f, 34.0f, 0.9f, 1.6f},
      {PropShape::Bush, {0.34f, 0.64f, 0.30f, 1}, {0.34f, 0.64f, 0.30f, 1}, 11.0f, 1.5f, 12.0f, 0.7f, 1.2f},
      {PropShape::Rock, {0.64f, 0.64f, 0.66f, 1}, {0.64f, 0.64f, 0.66f, 1}, 17.0f, 1.5f, 20.0f, 0.5f, 1.2f},
      {PropShape::Patch, {0.41f, 0.70f, 0.33f, 1}, {0.41f, 0.70f, 0.33f, 1}, 6.0f, 1.0f, 30.0f, 1.0f, 2.5f},
      {PropShape::Patch, {0.95f, 0.93f, 0.60f, 1}, {0.95f, 0.93f, 0.60f, 1}, 23.0f, 2.0f, 25.0f, 0.5f, 1.0f},
  };
  return look;
}

// Pale sand in a warm haze: cacti, red boulders and wooden posts, with flat
// topped red rocks on the horizon under a pale sun.
ThemeLook Desert() {
  ThemeLook look;
  look.name = "desert";
  look.sky = {.top = {0.36f, 0.62f, 0.92f, 1},
              .horizon = {0.99f, 0.89f, 0.72f, 1},
              .hills = {0.80f, 0.52f, 0.40f, 1},
              .hillStyle = HillStyle::Mesas,
              .hillHeight = 1.0f,
              .clouds = {1.0f, 0.98f, 0.94f, 1},
              .cloudCount = 4,
              .sun = true,
              .sunColor = {1.0f, 0.98f, 0.86f, 1},
              .fogStart = 70.0f,
              .fogEnd = 170.0f};
  // The colour of the light changes here but its strength does not: lightIntensity keeps its
  // default of 1.0.
  look.light = {1.0f, 0.95f, 0.84f, 1};
  look.ambientSky = {0.72f, 0.72f, 0.80f, 1};
  look.ambientGround = {0.56f, 0.46f, 0.38f, 1};
  look.ground = {0.93f, 0.82f, 0.60f, 1};
  look.asphalt = {0.40f, 0.37f, 0.40f, 1};
  look.edgeLine = {0.99f, 0.96f, 0.86f, 1};
  look.kerbs[0] = {0.99f, 0.97f, 0.90f, 1};
  look.kerbs[1] = {0.46f, 0.40f, 0.40f, 1};
  look.bank = {0.86f, 0.72f, 0.52f, 1};
  look.stepFoot = {0.96f, 0.84f, 0.58f, 1};
  look.stepTop = {0.36f, 0.76f, 0.72f, 1};
  look.flag = {0.24f, 0.70f, 0.66f, 1};
  look.edge = {.style = EdgeStyle::Poles,
               .main = {0.58f, 0.42f, 0.28f, 1},
               .second = {0.99f, 0.97f, 0.90f, 1},
               .every = 5.0f,
               .beyond = 0.8f,
               .height = 1.1f};
  // Two rules share the rock shape. The second makes boulders of 2.5 to 4.5 times the shape's
  // size, one per 30 m and no nearer than 14 m, which keeps them away from the strip beside the
  // road where the small ones start at 1.5 m.
  look.props = {
      {PropShape::Cactus, {0.36f, 0.62f, 0.38f, 1}, {0.36f, 0.62f, 0.38f, 1}, 9.0f, 3.0f, 24.0f, 0.8f, 1.5f},
      {PropShape::Rock, {0.78f, 0.54f, 0.42f, 1}, {0.78f, 0.54f, 0.42f, 1}, 10.0f, 1.5f, 26.0f, 0.6f, 1.8f},
      {PropShape::Rock, {0.70f, 0.46f, 0.36f, 1}, {0.70f, 0.46f, 0.36f, 1}, 30.0f, 14.0f, 40.0f, 2.5f, 4.5f},
      {PropShape::Bush, {0.68f, 0.64f, 0.38f, 1}, {0.68f, 0.64f, 0.38f, 1}, 12.0f, 1.5f, 18.0f, 0.5f, 0.9f},
      {PropShape::Patch, {0.89f, 0.75f, 0.52f, 1}, {0.89f, 0.75f, 0.52f, 1}, 6.0f, 1.0f, 30.0f, 1.2f, 3.0f},
  };
  return look;
}

// Snow under a cold pale sky: pines capped white, snowy rocks, snowmen and
// black and white poles, with sharp peaks far off.
ThemeLook Snow() {
  ThemeLook look;
  look.name = "snow";
  look.sky = {.top = {0.44f, 0.64f, 0.90f, 1},
              .horizon = {0.88f, 0.93f, 0.98f, 1},
              .hills = {0.78f, 0.84f, 0.94f, 1},
              .hillStyle = HillStyle::Peaks,
              .hillHeight = 1.0f,
              .clouds = {0.97f, 0.98f, 1.0f, 1},
              .cloudCount = 14,
              .sun = false,
              .sunColor = {1, 1, 1, 1},
              .fogStart = 50.0f,
              .fogEnd = 150.0f};
  look.light = {0.98f, 0.98f, 1.0f, 1};
  look.ambientSky = {0.70f, 0.76f, 0.90f, 1};
  look.ambientGround = {0.52f, 0.54f, 0.62f, 1};
  look.ground = {0.92f, 0.95f, 0.99f, 1};
  look.asphalt = {0.30f, 0.33f, 0.42f, 1};
  look.edgeLine = {0.95f, 0.97f, 1.0f, 1};
  look.kerbs[0] = {0.96f, 0.97f, 1.0f, 1};
  look.kerbs[1] = {0.24f, 0.27f, 0.36f, 1};
  look.bank = {0.86f, 0.90f, 0.97f, 1};
  look.stepFoot = {0.62f, 0.86f, 0.96f, 1};
  look.stepTop = {0.72f, 0.66f, 0.96f, 1};
  look.flag = {0.20f, 0.66f, 0.52f, 1};
  // For poles `second` is the band at the top, so it has to contrast with `main` to be seen: near
  // black on near white here.
  look.edge = {.style = EdgeStyle::Poles,
               .main = {0.97f, 0.97f, 1.0f, 1},
               .second = {0.16f, 0.18f, 0.24f, 1},
               .every = 4.0f,
               .beyond = 0.7f,
               .height = 1.4f};
  // What `second` colours depends on the shape: the white cap of a pine, but the dark hat of the
  // snowman. At one per 60 m on average the snowman is the rarest prop of this look.
  look.props = {
      {PropShape::PineTree, {0.16f, 0.42f, 0.36f, 1}, {0.97f, 0.98f, 1.0f, 1}, 7.0f, 4.0f, 28.0f, 0.8f, 1.5f},
      {PropShape::PineTree, {0.22f, 0.48f, 0.40f, 1}, {0.97f, 0.98f, 1.0f, 1}, 12.0f, 10.0f, 36.0f, 1.0f, 1.8f},
      {PropShape::Rock, {0.66f, 0.70f, 0.78f, 1}, {0.66f, 0.70f, 0.78f, 1}, 16.0f, 1.5f, 22.0f, 0.5f, 1.3f},
      {PropShape::Snowman, {0.97f, 0.98f, 1.0f, 1}, {0.20f, 0.22f, 0.30f, 1}, 60.0f, 2.5f, 8.0f, 0.9f, 1.1f},
      {PropShape::Patch, {0.82f, 0.88f, 0.97f, 1}, {0.82f, 0.88f, 0.97f, 1}, 6.0f, 1.0f, 30.0f, 1.2f, 3.0f},
  };
  return look;
}

// Evening: a violet sky going pink at a low sun, dark teal grass, lamps
// glowing along the road, crystals and dark trees.
ThemeLook Dusk() {
  ThemeLook look;
  look.name = "dusk";
  look.sky = {.top = {0.26f, 0.22f, 0.50f, 1},
              .horizon = {0.98f, 0.72f, 0.62f, 1},
              .hills = {0.42f, 0.32f, 0.52f, 1},
              .hillStyle = HillStyle::Rolling,
              .hillHeight = 1.4f,
              .clouds = {0.92f, 0.62f, 0.70f, 1},
              .cloudCount = 9,
              .sun = true,
              .sunColor = {1.0f, 0.93f, 0.70f, 1},
              .fogStart = 55.0f,
              .fogEnd = 150.0f};
  look.light = {1.0f, 0.86f, 0.74f, 1};
  // The one look that sets the strength of its light, a little under the default.
  look.lightIntensity = 0.95f;
  look.ambientSky = {0.56f, 0.52f, 0.74f, 1};
  look.ambientGround = {0.44f, 0.34f, 0.42f, 1};
  look.ground = {0.30f, 0.46f, 0.42f, 1};
  look.asphalt = {0.27f, 0.27f, 0.36f, 1};
  look.edgeLine = {1.0f, 0.90f, 0.64f, 1};
  look.kerbs[0] = {0.99f, 0.90f, 0.62f, 1};
  look.kerbs[1] = {0.30f, 0.28f, 0.40f, 1};
  look.bank = {0.27f, 0.41f, 0.38f, 1};
  look.stepFoot = {0.98f, 0.84f, 0.56f, 1};
  look.stepTop = {0.90f, 0.56f, 0.84f, 1};
  look.flag = {1.0f, 0.86f, 0.30f, 1};
  // Lamps stand 12 m apart and 3.2 m tall, much sparser and higher than the fence and poles of the
  // other looks. Clamping `second` to 1 on its way to the mesh would lose the glow.
  look.edge = {.style = EdgeStyle::Lamps,
               .main = {0.22f, 0.22f, 0.30f, 1},
               .second = {1.6f, 1.45f, 0.95f, 1},  // past white: the lamp glows whatever the light
               .every = 12.0f,
               .beyond = 1.0f,
               .height = 3.2f};
  // The patch is a slightly darker ground, 0.27, 0.42, 0.39 against 0.30, 0.46, 0.42, so a change
  // to `ground` needs the same change here.
  look.props = {
      {PropShape::RoundTree, {0.20f, 0.36f, 0.34f, 1}, {0.30f, 0.22f, 0.24f, 1}, 9.0f, 4.0f, 28.0f, 0.9f, 1.5f},
      {PropShape::Crystal, {0.50f, 0.86f, 0.86f, 1}, {0.50f, 0.86f, 0.86f, 1}, 14.0f, 2.0f, 20.0f, 0.6f, 1.3f},
      {PropShape::Rock, {0.40f, 0.38f, 0.50f, 1}, {0.40f, 0.38f, 0.50f, 1}, 13.0f, 1.5f, 22.0f, 0.5f, 1.4f},
      {PropShape::Bush, {0.24f, 0.40f, 0.38f, 1}, {0.24f, 0.40f, 0.38f, 1}, 12.0f, 1.5f, 14.0f, 0.6f, 1.1f},
      {PropShape::Patch, {0.27f, 0.42f, 0.39f, 1}, {0.27f, 0.42f, 0.39f, 1}, 6.0f, 1.0f, 30.0f, 1.2f, 3.0f},
  };
  return look;
}

}  // namespace

const std::vector<ThemeLook>& ThemeLooks() {
  // The first entry is also the fallback of ThemeLookOf, so reordering this list changes what an
  // unknown name gets.
  static const std::vector<ThemeLook> looks = {Meadow(), Desert(), Snow(), Dusk()};
  return looks;
}

const ThemeLook& ThemeLookOf(std::string_view name) {
  for (const ThemeLook& look : ThemeLooks()) {
    if (look.name == name) return look;
  }
  // The list is never empty, so front() is valid here.
  return ThemeLooks().front();
}

engine::Color StepColor(const ThemeLook& look, int step) {
  // Clamped so that a step outside the range takes the colour of the nearest end: step 10 gives
  // 10/19, about 0.53, while 19 and 25 both give 1. The division needs kShadedSteps to be at least
  // 2.
  const float t = static_cast<float>(std::clamp(step, 0, kShadedSteps - 1)) / static_cast<float>(kShadedSteps - 1);
  // In the meadow, step 1 has t of about 0.05 and a red of 0.65, which the mix with white below
  // raises to about 0.73. That choice uses the unclamped step, so steps past the last shade still
  // alternate.
  const engine::Color shade = engine::LerpColor(look.stepFoot, look.stepTop, t);
  // Every other step a little lighter, so each edge reads even where the shade hardly moves.
  return step % 2 == 0 ? shade : engine::LerpColor(shade, {1.0f, 1.0f, 1.0f, 1.0f}, 0.22f);
}

}  // namespace content
