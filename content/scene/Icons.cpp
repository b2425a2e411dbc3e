/*
 * Paints the interface's pictures from signed distance functions and stores them as textures in
 * the sprite library. AddInterfaceSprites runs the makers; apart from the grey coin's, each
 * creates a Painter, fills and erases shapes, and converts the result to a Texture. A shape
 * returns its distance in pixels, negative inside, so min joins two shapes, subtracting a length
 * grows one and abs turns one into an outline. Later calls paint over or cut into earlier ones, so
 * their order is part of the picture. Icon makers work on a 100-unit grid, which At and U turn
 * into pixels.
 */
#include "content/scene/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "content/scene/Palette.h"
#include "engine/render/SignedDistance.h"
#include "engine/render/SpriteFactory.h"

namespace content::sprites {
namespace {

using engine::Color;
using engine::Texture;
using engine::Vector2;

constexpr float kPi = 3.14159265f;

using engine::sdf::Circle;
using engine::sdf::Polygon;
using engine::sdf::Segment;
using engine::sdf::Shape;
// Rounded boxes are this file's most common shape.
constexpr auto Box = engine::sdf::RoundedBox;

// An arc of a ring about c: radius r, half width w, within `half` radians of `facing`.
float Arc(Vector2 p, Vector2 c, float r, float w, float facing, float half) {
  const Vector2 d = p - c;
  // The angle is measured from the facing direction and wrapped to -pi..pi, so an arc that crosses
  // atan2's jump at pi stays in one piece.
  float angle = std::atan2(d.y, d.x) - facing;
  while (angle > kPi) angle -= 2.0f * kPi;
  while (angle < -kPi) angle += 2.0f * kPi;
  if (std::abs(angle) <= half) return std::abs(glm::length(d) - r) - w;
  // Beyond the arc's span the nearest part is the end on the same side. The distance to that end
  // point, less w, gives the arc round caps.
  const float end = facing + (angle > 0.0f ? half : -half);
  const Vector2 tip = c + Vector2(std::cos(end), std::sin(end)) * r;
  return glm::length(p - tip) - w;
}

// A picture painted back to front on a 100 x 100 grid scaled to its size,
// y up; "over" with straight alpha, a one-pixel soft edge.
class Painter {
 public:
  // Pixels start as white at alpha 0 rather than black, so filtering at the edge of a white icon
  // blends in no dark fringe.
  Painter(int width, int height) : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), Color(1, 1, 1, 0)) {}

  void Fill(const Shape& shape, const Color& color) {
    // Turns distance into coverage: 0.5 pixels inside the edge is full, on the edge is half, 0.5
    // outside is none. This holds only for distances in pixels, so shapes given in grid units must
    // be scaled first.
    Cover([&](Vector2 p) { return std::clamp(0.5f - shape(p), 0.0f, 1.0f); }, color);
  }
  // Paints `color` by a coverage function (0..1) of the pixel centre.
  void Cover(const std::function<float(Vector2)>& coverage, const Color& color) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        const float c = coverage({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) * color.a;
        // Also keeps the division in mix defined: with c above 0 the resulting alpha is above 0
        // too.
        if (c <= 0.0f) continue;
        Color& dst = m_pixels[static_cast<std::size_t>(y * m_width + x)];
        const float a = c + dst.a * (1.0f - c);
        // Weighs each colour by its share of the final alpha. White at half coverage over an empty
        // pixel gives a = 0.5 and stays pure white, since the colour underneath counts for
        // nothing.
        auto mix = [&](float src, float under) { return (src * c + under * dst.a * (1.0f - c)) / a; };
        dst = Color(mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), a);
      }
    }
  }
  // Cuts the shape out of what is painted.
  void Erase(const Shape& shape) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        const float c = std::clamp(0.5f - shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 0.0f, 1.0f);
        // Only alpha shrinks and the colour stays. A later Fill can paint into the hole again, so
        // cuts come after the fills they go through.
        m_pixels[static_cast<std::size_t>(y * m_width + x)].a *= 1.0f - c;
      }
    }
  }

  Texture ToTexture() const {
    engine::Image image(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        // The painter's y points up while the image's rows run down, so row 0 here becomes the
        // image's last row.
        image.Set(x, m_height - 1 - y, engine::ToColor32(m_pixels[static_cast<std::size_t>(y * m_width + x)]));
      }
    }
    return Texture(std::move(image));
  }

 private:
  int m_width;
  int m_height;
  std::vector<Color> m_pixels;
};

constexpr int kIcon = 128;
constexpr float kGrid = static_cast<float>(kIcon) / 100.0f;  // pixels per grid unit
// At scales a position and U a length, both by 1.28: At(50, 50) is pixel (64, 64), the middle of
// an icon.
Vector2 At(float x, float y) { return Vector2(x, y) * kGrid; }
float U(float v) { return v * kGrid; }

// Makes a white rounded rectangle that fills the texture, to be stretched by its border. With a
// blur above 0 the box is first shrunk by the blur on each side, so that the fade ends at the
// texture's edge and is not cut off.
Texture Sliced(int size, float radius, float blur) {
  Painter painter(size, size);
  const float s = static_cast<float>(size);
  const Vector2 half(s * 0.5f - blur);
  if (blur <= 0.0f) {
    painter.Fill([&](Vector2 p) { return Box(p, Vector2(s * 0.5f), Vector2(s * 0.5f), radius); }, Color::White());
  } else {
    painter.Cover(
        [&](Vector2 p) {
          // Runs from 1 at blur pixels inside the box's edge, through 0.5 on it, to 0 at blur
          // pixels outside. The next line smooths both ends of that ramp.
          const float t = std::clamp((blur - Box(p, Vector2(s * 0.5f), half, radius)) / (2.0f * blur), 0.0f, 1.0f);
          return t * t * (3.0f - 2.0f * t);
        },
        Color::White());
  }
  Texture texture = painter.ToTexture();
  // Must clear the corner's curve, which ends blur + radius from the texture's edge, and the fade,
  // 2 * blur deep, or stretching would distort them. For the shadow (160, radius 36, blur 16) it
  // is 69, which leaves 22 pixels to stretch.
  const float border = radius + 2.0f * blur + 1.0f;
  texture.border = engine::Vector4(border);
  return texture;
}

// A two-tone button face (the face over a darker lip), baked in colour.
Texture ButtonFace(const Color& face, const Color& edge) {
  constexpr int kW = 128, kH = 128;
  constexpr float kRadius = 40.0f, kLip = 12.0f;
  Painter painter(kW, kH);
  const float w = static_cast<float>(kW), h = static_cast<float>(kH);
  painter.Fill([&](Vector2 p) { return Box(p, Vector2(w, h) * 0.5f, Vector2(w, h) * 0.5f, kRadius); }, edge);
  // The face covers y from 12 to 128, so the edge colour painted before it shows only as a
  // 12-pixel lip along the bottom.
  painter.Fill([&](Vector2 p) { return Box(p, Vector2(w * 0.5f, (h + kLip) * 0.5f), Vector2(w, h - kLip) * 0.5f, kRadius); }, face);
  // A soft shine along the top.
  painter.Fill([&](Vector2 p) { return Box(p, Vector2(w * 0.5f, h - 22.0f), Vector2(w * 0.5f - 26.0f, 6.0f), 6.0f); },
               Color(1, 1, 1, 0.28f));
  Texture texture = painter.ToTexture();
  // The larger second value, 52, takes in the lip and the face's lower corners above it. The
  // shine, at y 100 to 112, lies within the top 42 pixels, so it stretches in width but not in
  // height.
  texture.border = engine::Vector4(kRadius + 2.0f, kRadius + kLip, kRadius + 2.0f, kRadius + 2.0f);
  return texture;
}

Texture Gear() {
  Painter painter(kIcon, kIcon);
  const Vector2 c = At(50, 50);
  painter.Fill(
      [&](Vector2 p) {
        const Vector2 d = p - c;
        const float angle = std::atan2(d.y, d.x);
        // The cosine has eight peaks in a turn, one per tooth. Scaling by 2.5 and clamping
        // flattens the peaks and valleys, and the result, 0 to 1, moves the rim between 34 and 45
        // grid units. On the teeth's flanks this only approximates a true distance.
        const float tooth = std::clamp(std::cos(8.0f * angle) * 2.5f, -1.0f, 1.0f) * 0.5f + 0.5f;
        return glm::length(d) - U(34.0f + 11.0f * tooth);
      },
      Color::White());
  painter.Erase([&](Vector2 p) { return Circle(p, c, U(15)); });
  return painter.ToTexture();
}

Shape SpeakerBody() {
  return [](Vector2 p) {
    const float box = Box(p, At(24, 50), At(10, 13), U(3));
    // Subtracting U(2) grows the polygon by two grid units and rounds its corners. The cone starts
    // at x 28, inside the box, which ends at 34, so the two join without a gap.
    const float cone = Polygon(p, {At(28, 37), At(52, 16), At(52, 84), At(28, 63)}) - U(2);
    return std::min(box, cone);
  };
}

Texture Speaker(bool on) {
  Painter painter(kIcon, kIcon);
  painter.Fill(SpeakerBody(), Color::White());
  if (on) {
    // Both waves are centred on the cone's wide end and open about 49 degrees to each side. The
    // outer one reaches x = 52 + 32 + 4 = 88, still inside the grid.
    painter.Fill([](Vector2 p) { return Arc(p, At(52, 50), U(16), U(4), 0.0f, 0.85f); }, Color::White());
    painter.Fill([](Vector2 p) { return Arc(p, At(52, 50), U(32), U(4), 0.0f, 0.85f); }, Color::White());
  } else {
    painter.Fill([](Vector2 p) { return std::min(Segment(p, At(64, 36), At(88, 64), U(5)), Segment(p, At(64, 64), At(88, 36), U(5))); },
                 Color::White());
  }
  return painter.ToTexture();
}

Texture Vibrate(bool on) {
  Painter painter(kIcon, kIcon);
  // The absolute distance leaves a frame 8 grid units thick, centred on the box's edge, with an
  // empty inside.
  painter.Fill([](Vector2 p) { return std::abs(Box(p, At(50, 50), At(16, 30), U(6))) - U(4); }, Color::White());
  painter.Fill([](Vector2 p) { return Box(p, At(50, 30), At(5, 2.5f), U(2)); }, Color::White());
  if (on) {
    for (float side : {-1.0f, 1.0f}) {
      // Mirrors the zigzag about the middle: x and x2 are 23 and 14 on the left, 77 and 86 on the
      // right.
      const float x = 50.0f + side * 27.0f, x2 = 50.0f + side * 36.0f;
      painter.Fill([=](Vector2 p) {
        return std::min({Segment(p, At(x, 30), At(x2, 40), U(3.5f)), Segment(p, At(x2, 40), At(x, 50), U(3.5f)),
                         Segment(p, At(x, 50), At(x2, 60), U(3.5f)), Segment(p, At(x2, 60), At(x, 70), U(3.5f))});
      }, Color::White());
    }
  } else {
    // Cuts a band twice as wide as the bar painted next, which leaves a clear gap on both sides.
    // Without it a white bar would merge with the white frame.
    painter.Erase([](Vector2 p) { return Segment(p, At(18, 86), At(82, 14), U(9)); });
    painter.Fill([](Vector2 p) { return Segment(p, At(20, 84), At(80, 16), U(4.5f)); }, Color::White());
  }
  return painter.ToTexture();
}

// A ball flying right, three speed lines trailing it; at rest the lines are
// gone and a bar strikes it through, as the vibration's off picture does.
Texture Motion(bool on) {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) { return Circle(p, At(66, 50), U(18)); }, Color::White());
  if (on) {
    for (const float y : {34.0f, 50.0f, 66.0f}) {
      // The middle line starts further left. All three end at x = 40, and their caps at 44, four
      // units short of the ball's edge at 48.
      const float from = y == 50.0f ? 12.0f : 20.0f;
      painter.Fill([=](Vector2 p) { return Segment(p, At(from, y), At(40, y), U(4)); }, Color::White());
    }
  } else {
    painter.Erase([](Vector2 p) { return Segment(p, At(18, 86), At(82, 14), U(9)); });
    painter.Fill([](Vector2 p) { return Segment(p, At(20, 84), At(80, 16), U(4.5f)); }, Color::White());
  }
  return painter.ToTexture();
}

std::vector<Vector2> StarPoints() {
  std::vector<Vector2> v;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and goes counterclockwise in steps of 36 degrees, with outer tips at even
    // i and inner corners at odd i. The centre sits at y = 47, so the star spans about 9 to 94 in
    // height.
    const float angle = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
    const float r = i % 2 == 0 ? 47.0f : 21.0f;
    v.push_back(At(50, 47) + Vector2(std::cos(angle), std::sin(angle)) * U(r));
  }
  return v;
}

Texture StarOutline() {
  Painter painter(kIcon, kIcon);
  const std::vector<Vector2> star = StarPoints();
  // The band covers distances from -7 to 0 grid units, so the outline lies wholly inside the
  // star's edge and its outer size matches the plain polygon.
  painter.Fill([&](Vector2 p) { return std::abs(Polygon(p, star) + U(3.5f)) - U(3.5f); }, Color::White());
  return painter.ToTexture();
}

Texture RimmedStar(const Color& rim, const Color& face) {
  Painter painter(kIcon, kIcon);
  const std::vector<Vector2> star = StarPoints();
  // The rim is grown by 0.5 and the face shrunk by 5, which leaves 5.5 grid units of rim around
  // the face.
  painter.Fill([&](Vector2 p) { return Polygon(p, star) - U(0.5f); }, rim);
  painter.Fill([&](Vector2 p) { return Polygon(p, star) + U(5.0f); }, face);
  return painter.ToTexture();
}

Texture Check() {
  Painter painter(kIcon, kIcon);
  // Both strokes share the point (40, 30), so their round ends form a smooth corner.
  painter.Fill([](Vector2 p) { return std::min(Segment(p, At(20, 52), At(40, 30), U(8)), Segment(p, At(40, 30), At(80, 72), U(8))); },
               Color::White());
  return painter.ToTexture();
}

Texture Close() {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) { return std::min(Segment(p, At(24, 24), At(76, 76), U(8)), Segment(p, At(24, 76), At(76, 24), U(8))); },
               Color::White());
  return painter.ToTexture();
}

Texture Lock() {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) { return Arc(p, At(50, 52), U(18), U(6), kPi * 0.5f, kPi * 0.5f); }, Color::White());
  // Continues the half ring's two ends straight down to y = 44, below the body's top at 54, so
  // that no gap shows where they meet.
  painter.Fill([](Vector2 p) { return std::min(Segment(p, At(32, 52), At(32, 44), U(6)), Segment(p, At(68, 52), At(68, 44), U(6))); },
               Color::White());
  painter.Fill([](Vector2 p) { return Box(p, At(50, 32), At(30, 22), U(7)); }, Color::White());
  // Comes last, because the keyhole has to go through the finished body.
  painter.Erase([](Vector2 p) { return std::min(Circle(p, At(50, 36), U(6)), Box(p, At(50, 26), At(2.5f, 8), U(2))); });
  return painter.ToTexture();
}

Texture Clock() {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) { return Circle(p, At(50, 50), U(44)); }, Color::White());
  painter.Erase([](Vector2 p) { return Circle(p, At(50, 50), U(35)); });
  // The hands are painted after the inner disc is cut out, since the cut would remove them.
  painter.Fill([](Vector2 p) { return std::min(Segment(p, At(50, 50), At(50, 76), U(5)), Segment(p, At(50, 50), At(68, 40), U(5))); },
               Color::White());
  return painter.ToTexture();
}

// Painted in the chain's own colours (drawn untinted): three links stacked,
// orange and gold, with the dark rings between them.
Texture Links(const Color& orange, const Color& gold, const Color& ring) {
  Painter painter(kIcon, kIcon);
  const float ys[3] = {20.0f, 48.0f, 76.0f};
  for (int i = 0; i < 3; ++i) {
    const float y = ys[i];
    // The links are 28 units high and 28 apart, so they just touch at y = 34 and 62. The rings,
    // painted last, cover those seams.
    painter.Fill([y](Vector2 p) { return Box(p, At(46, y), At(33, 14), U(13)); }, i % 2 == 0 ? orange : gold);
    // A soft shine on each link's upper left.
    painter.Fill([y](Vector2 p) { return Box(p, At(32, y + 5), At(11, 4), U(4)); }, Color(1, 1, 1, 0.45f));
  }
  for (float y : {34.0f, 62.0f}) {
    painter.Fill([y](Vector2 p) { return Box(p, At(46, y), At(28, 3), U(3)); }, ring);
  }
  return painter.ToTexture();
}

// A small round badge for a card's icon, in colour with a white rim so it
// reads over any picture: a plus, or a rising arrow.
Texture Badge(bool arrow, const Color& fill) {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) { return Circle(p, At(50, 50), U(48)); }, Color::White());
  // The smaller disc leaves the white one visible as a rim 8 units wide.
  painter.Fill([](Vector2 p) { return Circle(p, At(50, 50), U(40)); }, fill);
  if (arrow) {
    painter.Fill([](Vector2 p) { return Segment(p, At(50, 24), At(50, 58), U(8)); }, Color::White());
    // The head's base at y = 52 overlaps the shaft, which runs up to 58, so the arrow is one solid
    // shape.
    painter.Fill([](Vector2 p) { return Polygon(p, {At(28, 52), At(72, 52), At(50, 80)}) - U(2); }, Color::White());
  } else {
    painter.Fill([](Vector2 p) { return std::min(Segment(p, At(50, 28), At(50, 72), U(8)), Segment(p, At(28, 50), At(72, 50), U(8))); },
                 Color::White());
  }
  return painter.ToTexture();
}

Texture Mail() {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) { return Box(p, At(50, 50), At(40, 28), U(7)); }, Color::White());
  // The flap's lines are cut out rather than painted: in a one-colour icon only transparency can
  // show them.
  painter.Erase([](Vector2 p) { return std::min(Segment(p, At(14, 74), At(50, 46), U(4)), Segment(p, At(50, 46), At(86, 74), U(4))); });
  return painter.ToTexture();
}

Texture Heart() {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) {
    const float lobes = std::min(Circle(p, At(33, 62), U(20)), Circle(p, At(67, 62), U(20)));
    // The outer corners at x = 15.5 and 84.5 lie almost exactly on the two circles, so the sides
    // run on from the lobes without a step. The top corner at (50, 62) fills the space between
    // them.
    const float point = Polygon(p, {At(15.5f, 52), At(50, 14), At(84.5f, 52), At(50, 62)});
    return std::min(lobes, point);
  }, Color::White());
  return painter.ToTexture();
}

Texture Retry() {
  Painter painter(kIcon, kIcon);
  painter.Fill([](Vector2 p) { return Arc(p, At(50, 50), U(30), U(7), -kPi * 0.15f, kPi * 0.75f); }, Color::White());
  // The arc runs from -162 to 108 degrees and leaves a quarter turn open at the upper left. This
  // is its clockwise end, at about (21, 41).
  const float end = -kPi * 0.15f - kPi * 0.75f;
  const Vector2 tip = At(50, 50) + Vector2(std::cos(end), std::sin(end)) * U(30);
  const Vector2 along(-std::sin(end), std::cos(end));  // the arc's direction at its end, going on
  const Vector2 out(std::cos(end), std::sin(end));
  // The base is 34 units wide across a stroke of 14. Its point goes against `along`, clockwise
  // into the opening, so the arrow turns clockwise.
  painter.Fill([=](Vector2 p) {
    return Polygon(p, {tip + out * U(17), tip - out * U(17), tip - along * U(20)}) - U(1.5f);
  }, Color::White());
  return painter.ToTexture();
}

// The built-in coin, drained of its colour: a price out of reach.
Texture GreyCoin() {
  Texture coin = engine::SpriteFactory::Coin(128);
  engine::Image image = coin.GetImage();
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      engine::Color32 p = image.At(x, y);
      // Weighs the channels by perceived brightness, then darkens by 15 percent: (255, 200, 0)
      // becomes grey 165, with blue raised to 175 for a cool tint. Alpha is kept, so the outline
      // stays the coin's.
      const auto grey = static_cast<std::uint8_t>(std::clamp(0.30f * p.r + 0.59f * p.g + 0.11f * p.b, 0.0f, 255.0f) * 0.85f);
      image.Set(x, y, {grey, grey, static_cast<std::uint8_t>(std::min(255, grey + 10)), p.a});
    }
  }
  return Texture(std::move(image));
}

}  // namespace

void AddInterfaceSprites(engine::SpriteLibrary& library) {
  const Palette& colours = GamePalette();
  library.Add(kShadow, Sliced(160, 36.0f, 16.0f));
  library.Add(kPill, Sliced(128, 48.0f, 0.0f));
  library.Add(kCard, Sliced(160, 56.0f, 0.0f));
  // Painted in greys so that one tint can colour face and lip together, the lip staying darker.
  library.Add(kButton, ButtonFace(Color(0.92f, 0.92f, 0.92f, 1.0f), Color(0.66f, 0.66f, 0.66f, 1.0f)));
  library.Add(kBarPill, Sliced(36, 17.0f, 0.0f));
  library.Add(kStarOn, RimmedStar(Color(0.95f, 0.55f, 0.10f, 1.0f), colours.gold));
  // Both colours are translucent, so the light rim's fill shows faintly through the dark face;
  // together they reach an alpha of about 0.97.
  library.Add(kStarOff, RimmedStar(Color(1.0f, 1.0f, 1.0f, 0.85f), Color(0.30f, 0.20f, 0.34f, 0.80f)));
  library.Add(kGear, Gear());
  library.Add(kSpeaker, Speaker(true));
  library.Add(kSpeakerOff, Speaker(false));
  library.Add(kVibrate, Vibrate(true));
  library.Add(kVibrateOff, Vibrate(false));
  library.Add(kMotion, Motion(true));
  library.Add(kMotionOff, Motion(false));
  library.Add(kStarOutline, StarOutline());
  library.Add(kCheck, Check());
  library.Add(kClose, Close());
  library.Add(kLock, Lock());
  library.Add(kClock, Clock());
  library.Add(kLinks, Links(colours.play, colours.gold, Color(0.36f, 0.20f, 0.12f, 1.0f)));
  library.Add(kPlusBadge, Badge(false, colours.go));
  library.Add(kRiseBadge, Badge(true, colours.go));
  library.Add(kMail, Mail());
  library.Add(kHeart, Heart());
  library.Add(kRetry, Retry());
  library.Add(kCoinGrey, GreyCoin());
  library.Add(kUpgradeOn, ButtonFace(colours.go, colours.goEdge));
  library.Add(kUpgradeOff, ButtonFace(colours.off, colours.offEdge));
}

}  // namespace content::sprites
