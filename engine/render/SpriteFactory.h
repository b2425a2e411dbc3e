#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Icons and UI shapes painted by code into RGBA textures, anti-aliased by
// their exact distance to the edge. Plain shapes come white (tint them with a
// quad's colour); the coin and the hand carry their own colours. Sizes are
// pixels, clamped to 4..1024.
class SpriteFactory {
 public:
  static Texture Circle(int size);
  // `thickness` as a fraction of the radius (0..1).
  static Texture Ring(int size, float thickness = 0.25f);
  // `innerRatio`: inner to outer radius of the points.
  static Texture Star(int size, int points = 5, float innerRatio = 0.45f);
  // A gold coin: rim, face and an embossed star.
  static Texture Coin(int size);
  // A pointing hand (index finger up), white with a dark outline, for tutorials.
  static Texture Hand(int size);
  // A white rounded rectangle whose nine-slice border is set to the corner
  // radius, so it stretches to any panel without bending its corners.
  static Texture RoundedPanel(int width, int height, int radius);
};

}  // namespace engine
