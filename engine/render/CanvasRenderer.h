#pragma once
// Draws the user interface into the 2D pass: every graphic of every root
// canvas in Canvas::GraphicsInDrawOrder, bottom first. An image becomes a
// quad of its rectangle (placed, scaled and turned by its layout) with its
// sprite, draw colour (colour × tint, so buttons' and sliders' tints show),
// slicing and fill; a text is laid out in its rectangle by its alignment at
// its font size in canvas units.
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Canvas;
class Graphic;
class UiImage;
class Text;

// The lists a frame's drawing fills, kept by the caller from frame to frame so
// a steady interface is drawn without allocating.
struct CanvasDrawLists {
  std::vector<Graphic*> graphics;
  std::vector<Canvas*> canvases;
};

class CanvasRenderer {
 public:
  CanvasRenderer() = delete;

  // Returns the number of graphics drawn.
  static int Draw(Renderer2D& pass, const FontAtlas& font, SpriteLibrary& sprites, CanvasDrawLists& lists);
  // The quad an image draws (exposed for tests).
  static Quad2D ImageQuad(const UiImage& image, SpriteLibrary& sprites);

 private:
  static void DrawText(Renderer2D& pass, const FontAtlas& font, const Text& text);
};

}  // namespace engine
