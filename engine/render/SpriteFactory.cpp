/*
 * Paints sprites on the CPU from signed distance functions. Each public method clamps its
 * arguments, starts a fully transparent Canvas, fills shapes from back to front and turns the
 * result into a Texture. A shape gives the distance from a point to its edge, negative inside, so
 * shapes are joined with min, cut with max and a negated distance, and thickened by subtracting a
 * number.
 */
#include "engine/render/SpriteFactory.h"

#include "engine/render/SignedDistance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

using sdf::Circle;
using sdf::Polygon;
using sdf::RoundedBox;
using sdf::Segment;
using sdf::Shape;

// The upper bound also limits the work, since Fill calls its shape for every pixel: about a
// million calls at 1024 x 1024.
int ClampSize(int size) { return std::clamp(size, 4, 1024); }

std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner, int points) {
  std::vector<Vector2> v;
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and alternates tips with inner corners. With 5 points the step is 36
    // degrees: tips at 90, 162, 234 and so on, inner corners halfway between.
    const float angle = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    v.push_back(centre + Vector2(std::cos(angle), std::sin(angle)) * r);
  }
  return v;
}

// A picture painted back to front. Points are in pixels, y up (bottom-left
// origin), matching texture coordinates.
class Canvas {
 public:
  // Pixels start at alpha 0 but already hold the given colour, so filtering across a soft edge
  // mixes in that colour and not black.
  Canvas(int width, int height, Color first)
      : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), Color(first.r, first.g, first.b, 0.0f)) {}

  // Paints `color` over the shape with a one-pixel soft edge.
  void Fill(const Shape& shape, const Color& color) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        // A distance of -0.5 or less gives full cover, 0 gives half and 0.5 or more gives none.
        const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
        // Also keeps a above zero for the division below.
        if (coverage <= 0.0f) continue;
        Color& dst = m_pixels[static_cast<std::size_t>(y * m_width + x)];
        // Half cover of white over opaque black gives alpha 1 and grey 0.5; over an empty pixel it
        // gives alpha 0.5 and pure white.
        const float a = coverage + dst.a * (1.0f - coverage);
        // Straight-alpha "over"; a fully transparent pixel takes the new colour whole.
        auto mix = [&](float src, float under) { return (src * coverage + under * dst.a * (1.0f - coverage)) / a; };
        dst = Color(mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), a);
      }
    }
  }

  Texture ToTexture() const {
    Image image(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        // The canvas counts rows from the bottom and the image from the top, so rows are flipped
        // here.
        image.Set(x, m_height - 1 - y, ToColor32(m_pixels[static_cast<std::size_t>(y * m_width + x)]));
      }
    }
    return Texture(std::move(image));
  }

 private:
  int m_width;
  int m_height;
  std::vector<Color> m_pixels;
};

}  // namespace

Texture SpriteFactory::Circle(int size) {
  size = ClampSize(size);
  const float s = static_cast<float>(size);
  Canvas canvas(size, size, Color::White());
  // The qualified name is needed because a bare Circle would find this method. The radius stops
  // one pixel short of the border to leave room for the soft edge.
  canvas.Fill([&](Vector2 p) { return engine::Circle(p, Vector2(s * 0.5f), s * 0.5f - 1.0f); }, Color::White());
  return canvas.ToTexture();
}

Texture SpriteFactory::Ring(int size, float thickness) {
  size = ClampSize(size);
  const float s = static_cast<float>(size);
  const float outer = s * 0.5f - 1.0f;
  // std::clamp passes NaN through, so a value that is not finite is replaced first.
  const float width = std::clamp(std::isfinite(thickness) ? thickness : 0.25f, 0.02f, 1.0f) * outer;
  Canvas canvas(size, size, Color::White());
  // Distance to the band's middle line minus half its width. At size 256 and thickness 0.22 the
  // outer radius is 127 and the band about 28 wide, so it runs from about 99 to 127.
  canvas.Fill([&](Vector2 p) { return std::abs(glm::length(p - Vector2(s * 0.5f)) - (outer - width * 0.5f)) - width * 0.5f; },
              Color::White());
  return canvas.ToTexture();
}

Texture SpriteFactory::Star(int size, int points, float innerRatio) {
  size = ClampSize(size);
  points = std::clamp(points, 3, 16);
  const float s = static_cast<float>(size);
  const float ratio = std::clamp(std::isfinite(innerRatio) ? innerRatio : 0.45f, 0.1f, 1.0f);
  // Nudged down a little so a five-pointed star sits centred by eye.
  const std::vector<Vector2> star = StarPoints(Vector2(s * 0.5f, s * 0.47f), s * 0.5f - 1.5f, (s * 0.5f - 1.5f) * ratio, points);
  Canvas canvas(size, size, Color::White());
  // Taking off half a pixel grows the star slightly and rounds its tips.
  canvas.Fill([&](Vector2 p) { return Polygon(p, star) - 0.5f; }, Color::White());
  return canvas.ToTexture();
}

Texture SpriteFactory::Coin(int size) {
  size = ClampSize(size);
  const float s = static_cast<float>(size);
  const Vector2 c(s * 0.5f);
  const float r = s * 0.5f - 1.0f;
  // The shine is painted last: the face disc cut by the same disc moved down and right, which
  // leaves a crescent.
  const Color rim(0.80f, 0.50f, 0.08f), face(1.0f, 0.80f, 0.20f), inner(0.95f, 0.68f, 0.12f), shine(1.0f, 0.93f, 0.60f);
  Canvas canvas(size, size, rim);
  canvas.Fill([&](Vector2 p) { return engine::Circle(p, c, r); }, rim);
  canvas.Fill([&](Vector2 p) { return engine::Circle(p, c, r * 0.84f); }, face);
  // The absolute value turns the disc's edge into a thin ring, 0.035 r to each side of radius 0.68
  // r.
  canvas.Fill([&](Vector2 p) { return std::abs(engine::Circle(p, c, r * 0.68f)) - r * 0.035f; }, inner);
  const std::vector<Vector2> star = StarPoints(c - Vector2(0.0f, r * 0.03f), r * 0.45f, r * 0.2f, 5);
  canvas.Fill([&](Vector2 p) { return Polygon(p, star); }, inner);
  // A soft highlight on the upper left of the face.
  canvas.Fill([&](Vector2 p) { return std::max(engine::Circle(p, c, r * 0.84f), -engine::Circle(p, c + Vector2(r * 0.12f, -r * 0.12f), r * 0.84f)); },
              Color(shine.r, shine.g, shine.b, 0.8f));
  return canvas.ToTexture();
}

Texture SpriteFactory::Hand(int size) {
  size = ClampSize(size);
  const float s = static_cast<float>(size);
  const float k = s / 100.0f;  // the drawing is laid out on a 100 x 100 grid
  auto at = [k](float x, float y) { return Vector2(x, y) * k; };
  const Shape hand = [&](Vector2 p) {
    float d = RoundedBox(p, at(52, 34), at(20, 18), 12 * k);  // palm
    d = std::min(d, Segment(p, at(40, 40), at(40, 88), 8 * k));  // index finger, pointing up
    d = std::min(d, Segment(p, at(55, 48), at(55, 58), 7.5f * k));  // folded fingers
    d = std::min(d, Segment(p, at(68, 45), at(68, 54), 7 * k));
    d = std::min(d, Segment(p, at(79, 40), at(79, 48), 6.5f * k));
    d = std::min(d, Segment(p, at(32, 30), at(20, 46), 7 * k));  // thumb
    return d;
  };
  const Shape cuff = [&](Vector2 p) { return RoundedBox(p, at(54, 9), at(19, 7), 3 * k); };
  const Color outline(0.16f, 0.17f, 0.22f);
  Canvas canvas(size, size, outline);
  // Scales with the drawing, but below about 47 pixels the floor of 1.5 takes over so the outline
  // stays visible.
  const float stroke = std::max(1.5f, 3.2f * k);
  // The joined shape grown by the stroke goes down first; the hand and cuff painted over it leave
  // only the outline showing.
  canvas.Fill([&](Vector2 p) { return std::min(hand(p), cuff(p)) - stroke; }, outline);
  canvas.Fill(hand, Color(1.0f, 0.95f, 0.90f));
  canvas.Fill(cuff, Color(0.25f, 0.55f, 0.95f));
  // Knuckle creases between the folded fingers.
  for (float x : {61.5f, 73.5f}) {
    canvas.Fill([&](Vector2 p) { return Segment(p, at(x, 42), at(x, 52), 0.9f * k); }, Color(outline.r, outline.g, outline.b, 0.6f));
  }
  return canvas.ToTexture();
}

Texture SpriteFactory::RoundedPanel(int width, int height, int radius) {
  width = ClampSize(width);
  height = ClampSize(height);
  // At most half the shorter side less one, so the borders set below, one pixel wider than the
  // radius, never overlap.
  radius = std::clamp(radius, 0, std::min(width, height) / 2 - 1);
  const float w = static_cast<float>(width), h = static_cast<float>(height), r = static_cast<float>(radius);
  Canvas canvas(width, height, Color::White());
  // The box reaches the picture's edge, so straight sides are fully opaque to the last pixel.
  canvas.Fill([&](Vector2 p) { return RoundedBox(p, Vector2(w, h) * 0.5f, Vector2(w, h) * 0.5f, r); },
              Color::White());
  Texture texture = canvas.ToTexture();
  // The extra pixel keeps the whole corner out of the stretched part. A 96 pixel panel with radius
  // 32 gets borders of 33 and a middle of 30.
  const float border = r + 1.0f;
  texture.border = Vector4(border, border, border, border);
  return texture;
}

}  // namespace engine
