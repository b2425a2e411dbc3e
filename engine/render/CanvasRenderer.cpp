/*
 * Turns each image into one quad and each text into one anchored string for the 2D pass. Draw()
 * has the caller's lists filled in draw order, then picks the path by the graphic's concrete type.
 * Both paths take the rectangle from the graphic's RectTransform and hand localToScreen on to the
 * pass, so positions here stay in the rectangle's own space.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// Maps name by name, so the two enums need not share an order.
FillMethod ToPass(UiImage::FillMethod method) {
  switch (method) {
    case UiImage::FillMethod::None: return FillMethod::None;
    case UiImage::FillMethod::Horizontal: return FillMethod::Horizontal;
    case UiImage::FillMethod::Vertical: return FillMethod::Vertical;
    case UiImage::FillMethod::Radial360: return FillMethod::Radial360;
  }
  return FillMethod::None;
}

// The anchor point inside the rectangle and the alignments that go with it.
Vector2 Anchor(const Rect& r, TextAnchor anchor, TextStyle& style) {
  // Relies on TextAnchor running left to right, then top to bottom, in threes: value 5 gives
  // column 2 and row 1, right and middle.
  const int column = static_cast<int>(anchor) % 3;
  const int row = static_cast<int>(anchor) / 3;
  constexpr HorizontalAlign kAligns[3] = {HorizontalAlign::Left, HorizontalAlign::Centre, HorizontalAlign::Right};
  constexpr VerticalAlign kRows[3] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
  style.align = kAligns[column];
  style.verticalAlign = kRows[row];
  const float x = r.x + r.width * 0.5f * static_cast<float>(column);
  // With y up, row 0 is the top edge: y 10 and height 40 give 50, 30 and 10 for the three rows.
  const float y = r.y + r.height * (1.0f - 0.5f * static_cast<float>(row));
  return {x, y};
}

}  // namespace

Quad2D CanvasRenderer::ImageQuad(const UiImage& image, SpriteLibrary& sprites) {
  Quad2D quad;
  const RectTransform* rt = image.rectTransform();
  if (rt == nullptr) return quad;
  const RectLayout layout = rt->Layout();
  quad.position = layout.rect.min();
  quad.size = layout.rect.size();
  quad.transform = layout.localToScreen;
  quad.color = image.drawColor();
  // The library is asked only when the image has a sprite; otherwise the texture is null.
  quad.texture = image.hasSprite() ? sprites.Find(image.sprite()) : nullptr;
  quad.sliced = image.sliced();
  quad.fillMethod = ToPass(image.fillMethod());
  quad.fillAmount = image.fillAmount();
  quad.fillOrigin = image.fillOrigin();
  quad.fillClockwise = image.fillClockwise();
  return quad;
}

void CanvasRenderer::DrawText(Renderer2D& pass, const FontAtlas& font, const Text& text) {
  const RectTransform* rt = text.rectTransform();
  if (rt == nullptr || text.text().empty()) return;
  const RectLayout layout = rt->Layout();
  TextStyle style;
  style.size = text.fontSize();
  style.color = text.drawColor();
  style.outline = text.outline();
  const Color tint = text.tint();
  const Color outline = text.outlineColor();
  // The draw colour already carries the tint, so the outline is multiplied to match: a tint alpha
  // of 0.5 fades both alike.
  style.outlineColor = Color(outline.r * tint.r, outline.g * tint.g, outline.b * tint.b, outline.a * tint.a);
  // Anchor() also writes both alignments into style, so it must run before style is handed to the
  // pass.
  const Vector2 at = Anchor(layout.rect, text.alignment(), style);
  pass.DrawText(font, text.text(), at, style, layout.localToScreen);
}

int CanvasRenderer::Draw(Renderer2D& pass, const FontAtlas& font, SpriteLibrary& sprites, CanvasDrawLists& lists) {
  int drawn = 0;
  Canvas::GraphicsInDrawOrder(lists.graphics, lists.canvases);
  for (Graphic* graphic : lists.graphics) {
    if (const auto* image = dynamic_cast<const UiImage*>(graphic)) {
      pass.DrawQuad(ImageQuad(*image, sprites));
      ++drawn;
    } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
      DrawText(pass, font, *text);
      ++drawn;
    }
  }
  return drawn;
}

}  // namespace engine
