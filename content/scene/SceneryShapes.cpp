/*
 * Builds the roadside props, edge posts, fence rails, finish flags and sky as meshes whose colours
 * sit in the vertices. Small helpers make a primitive around its own origin, colour it, stretch or
 * shift it, and append it to the growing mesh; props are built around a foot at y = 0, so Placed
 * can scale, turn and set them down. Flat-shaded pieces go through AddFace, which gives each
 * triangle its own corners and settles its winding. The sky's hills and clouds draw in turn from
 * one dice, so the order and number of draws decide what a seed yields.
 */
#include "content/scene/SceneryShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/MeshFactory.h"

namespace content {
namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshFactory;
using engine::Vector3;

constexpr float kTwoPi = 6.2831853f;

// Only positions change, since a shift leaves normals as they were.
Mesh At(Mesh mesh, const Vector3& offset) {
  for (Vector3& p : mesh.positions) p += offset;
  return mesh;
}

Mesh Stretched(Mesh mesh, const Vector3& scale) {
  for (Vector3& p : mesh.positions) p *= scale;
  // Normals are divided by the scale so they stay square to the stretched surface: with scale (2,
  // 1, 1), a normal of (0.71, 0.71, 0) becomes about (0.45, 0.89, 0). No component of the scale
  // may be zero.
  for (Vector3& n : mesh.normals) n = glm::normalize(n / scale);
  return mesh;
}

// A triangle with its own vertices and face normal, turned to face `outward`.
void AddFace(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, const Color& color) {
  Vector3 normal = glm::cross(b - a, c - a);
  // The cross product's length is twice the triangle's area, so slivers and triangles with
  // coinciding corners are dropped here, before normalize would divide by almost nothing.
  if (glm::dot(normal, normal) < 1e-12f) return;
  // Swapping two corners reverses the winding, and the normal is negated to match it. Callers can
  // thus pass corners in either order, as long as `outward` points to the visible side.
  if (glm::dot(normal, outward) < 0.0f) {
    std::swap(b, c);
    normal = -normal;
  }
  normal = glm::normalize(normal);
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (const Vector3& p : {a, b, c}) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(normal);
    mesh.colors.push_back(color);
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

// A cone on the ground plane of its origin, flat-shaded facets.
Mesh Cone(float radius, float height, int sides, const Color& color) {
  Mesh mesh;
  const Vector3 apex(0.0f, height, 0.0f);
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vector3 p0(radius * std::sin(a0), 0.0f, radius * std::cos(a0));
    const Vector3 p1(radius * std::sin(a1), 0.0f, radius * std::cos(a1));
    const Vector3 mid = (p0 + p1) * 0.5f;
    // The side's outward direction rises by radius squared over height: for radius 1.25 and height
    // 1.7 that is about 0.92. The floor on the height avoids a division by zero for a flat cone.
    AddFace(mesh, p0, p1, apex, Vector3(mid.x, radius * radius / std::max(height, 1e-3f), mid.z), color);
    // The base is closed facing down, because stacked or raised cones show their undersides.
    AddFace(mesh, p0, p1, Vector3(0.0f), Vector3(0, -1, 0), color);
  }
  return mesh;
}

// Every triangle on its own vertices with its face's normal: the faceted look
// of rocks and crystals.
Mesh Faceted(const Mesh& smooth, const Vector3& centre) {
  Mesh mesh;
  // The first vertex's colour is used for the whole result, so a mesh of several colours would
  // lose all but one.
  const Color color = smooth.colors.empty() ? Color::White() : smooth.colors[0];
  for (std::size_t i = 0; i + 2 < smooth.indices.size(); i += 3) {
    const Vector3& a = smooth.positions[smooth.indices[i]];
    const Vector3& b = smooth.positions[smooth.indices[i + 1]];
    const Vector3& c = smooth.positions[smooth.indices[i + 2]];
    // Outward is taken from `centre` to the triangle's middle, which holds only while the surface
    // does not fold back as seen from that centre.
    AddFace(mesh, a, b, c, (a + b + c) / 3.0f - centre, color);
  }
  return mesh;
}

Mesh Ball(float radius, const Color& color, int segments = 8, int rings = 5) {
  return Coloured(MeshFactory::Sphere(radius, segments, rings), color);
}

Mesh Post(float width, float height, const Color& color) {
  // Lifted by half its height, so the post stands on y = 0 instead of being centred there.
  return Coloured(At(MeshFactory::Box({width, height, width}), {0.0f, height * 0.5f, 0.0f}), color);
}

Mesh Column(float radius, float height, const Color& color, int sides = 7) {
  return Coloured(At(MeshFactory::Cylinder(radius, height, sides), {0.0f, height * 0.5f, 0.0f}), color);
}

// A box from `from` to `to` (a rail, an arm), `thickness` across.
Mesh Beam(const Vector3& from, const Vector3& to, float width, float height, const Color& color) {
  const Vector3 along = to - from;
  const float length = glm::length(along);
  // Ends less than 0.1 mm apart give no direction to turn to, so the result is an empty mesh.
  if (length < 1e-4f) return {};
  // Yaw is in degrees, as Placed takes it, and zero along +z: an arm toward +x gives atan2(0.55,
  // 0), or 90. The box is turned about the vertical only, so both ends must be at the same height.
  const float yaw = std::atan2(along.x, along.z) / engine::kDeg2Rad;
  return Placed(Coloured(MeshFactory::Box({width, height, length}), color), (from + to) * 0.5f, yaw, 1.0f);
}

// A ball with its vertices pushed in and out by where they are, so the
// seams of the sphere move together and stay closed.
Mesh Lumpy(float radius, const Color& color) {
  Mesh mesh = MeshFactory::Sphere(radius, 7, 4);
  for (Vector3& p : mesh.positions) {
    const float bump = std::sin(p.x * 7.1f + p.y * 3.3f) * std::cos(p.z * 5.7f - p.y * 2.1f);
    // The bump lies within -1 and 1, so the factor stays between 0.78 and 1.22. Being positive, it
    // keeps the surface facing away from the origin, which Faceted relies on below.
    p *= 1.0f + 0.22f * bump;
  }
  mesh.colors.assign(mesh.positions.size(), color);
  return Faceted(mesh, Vector3(0.0f));
}

Mesh RoundTree(const PropRule& rule) {
  Mesh mesh = Column(0.17f, 1.7f, rule.second, 6);
  // The crown reaches down to 1.25, overlapping the trunk that ends at 1.7. Both balls stay within
  // 1.3 of the middle, the radius Scenery.cpp reserves for this shape; a wider crown needs a
  // larger value there.
  mesh.Append(At(Ball(1.15f, rule.main), {0.0f, 2.4f, 0.0f}));
  const Color lighter = engine::LerpColor(rule.main, Color(1, 1, 0.8f, 1), 0.15f);
  mesh.Append(At(Ball(0.75f, lighter), {0.45f, 3.05f, -0.25f}));
  return mesh;
}

Mesh PineTree(const PropRule& rule) {
  Mesh mesh = Column(0.15f, 0.9f, engine::LerpColor(rule.main, Color(0.4f, 0.25f, 0.15f, 1), 0.7f), 6);
  mesh.Append(At(Cone(1.25f, 1.7f, 7, rule.main), {0.0f, 0.6f, 0.0f}));
  mesh.Append(At(Cone(0.95f, 1.5f, 7, rule.main), {0.0f, 1.5f, 0.0f}));
  mesh.Append(At(Cone(0.65f, 1.3f, 7, rule.main), {0.0f, 2.35f, 0.0f}));
  // This cap has the slope of the tier below it but sits 0.01 farther out: at height 2.95 the
  // tier's radius is 0.35 and the cap's 0.36. A smaller cap would vanish inside the tier.
  mesh.Append(At(Cone(0.36f, 0.72f, 7, rule.second), {0.0f, 2.95f, 0.0f}));
  return mesh;
}

Mesh Bush(const PropRule& rule) {
  // The balls dip below y = 0, here to -0.15, so the bush looks rooted rather than resting on a
  // point.
  Mesh mesh = At(Ball(0.55f, rule.main), {0.0f, 0.4f, 0.0f});
  const Color darker = engine::LerpColor(rule.main, Color(0, 0, 0, 1), 0.12f);
  mesh.Append(At(Ball(0.45f, darker), {0.55f, 0.3f, 0.15f}));
  mesh.Append(At(Ball(0.4f, rule.main), {-0.45f, 0.28f, -0.1f}));
  return mesh;
}

Mesh Rock(const PropRule& rule) {
  // Stretching after faceting is fine because Stretched corrects the face normals too. The lift of
  // 0.3 is less than the rock's usual half height of 0.45, which leaves its base buried.
  return At(Stretched(Lumpy(0.6f, rule.main), {1.25f, 0.75f, 1.0f}), {0.0f, 0.3f, 0.0f});
}

Mesh Cactus(const PropRule& rule) {
  Mesh mesh = Column(0.26f, 2.2f, rule.main);
  mesh.Append(At(Ball(0.26f, rule.main, 7, 4), {0.0f, 2.2f, 0.0f}));
  for (float side : {-1.0f, 1.0f}) {
    // The arms leave the trunk at different heights. For the right one, at 0.9, the upright part
    // runs from 0.8 to 1.5 and the ball rounds off its top at 1.5.
    const float low = side > 0.0f ? 0.9f : 1.25f;
    mesh.Append(Beam({0.0f, low, 0.0f}, {side * 0.55f, low, 0.0f}, 0.3f, 0.3f, rule.main));
    mesh.Append(At(Column(0.15f, 0.7f, rule.main, 6), {side * 0.55f, low - 0.1f, 0.0f}));
    mesh.Append(At(Ball(0.15f, rule.main, 6, 4), {side * 0.55f, low + 0.6f, 0.0f}));
  }
  return mesh;
}

Mesh Crystal(const PropRule& rule) {
  const Color light = engine::LerpColor(rule.main, Color(1, 1, 1, 1), 0.35f);
  Mesh mesh = Cone(0.35f, 2.0f, 5, rule.main);
  // The smaller spires are turned by different angles, so their five facets do not line up with
  // the main one's.
  mesh.Append(Placed(Cone(0.25f, 1.3f, 5, light), {0.45f, 0.0f, 0.1f}, 30.0f, 1.0f));
  mesh.Append(Placed(Cone(0.22f, 1.0f, 5, rule.main), {-0.35f, 0.0f, -0.2f}, 70.0f, 1.0f));
  return mesh;
}

Mesh Snowman(const PropRule& rule) {
  Mesh mesh = At(Ball(0.5f, rule.main), {0.0f, 0.45f, 0.0f});
  mesh.Append(At(Ball(0.36f, rule.main), {0.0f, 1.12f, 0.0f}));
  mesh.Append(At(Ball(0.26f, rule.main), {0.0f, 1.6f, 0.0f}));
  // The brim starts at 1.8, just under the head's top at 1.86, and the crown of the hat starts
  // inside the brim, so no gap shows.
  mesh.Append(At(Column(0.3f, 0.04f, rule.second), {0.0f, 1.8f, 0.0f}));
  mesh.Append(At(Column(0.18f, 0.3f, rule.second), {0.0f, 1.82f, 0.0f}));
  return mesh;
}

Mesh Patch(const PropRule& rule) {
  Mesh mesh;
  constexpr int kSides = 9;
  for (int i = 0; i < kSides; ++i) {
    // Steps of 40 degrees sample the three-lobed radius at 1, 1.13 and 0.87 in turn. The last step
    // ends on a full circle, where the radius is 1 again, so the outline closes.
    const float a0 = kTwoPi * static_cast<float>(i) / kSides;
    const float a1 = kTwoPi * static_cast<float>(i + 1) / kSides;
    // A little oval and uneven, so the patches do not look stamped.
    const float r0 = 1.0f + 0.15f * std::sin(a0 * 3.0f);
    const float r1 = 1.0f + 0.15f * std::sin(a1 * 3.0f);
    AddFace(mesh, Vector3(0.0f), Vector3(r0 * std::sin(a0) * 1.4f, 0.0f, r0 * std::cos(a0)),
            Vector3(r1 * std::sin(a1) * 1.4f, 0.0f, r1 * std::cos(a1)), Vector3(0, 1, 0), rule.main);
  }
  return mesh;
}

// --- the sky ---

float Smooth(float edge0, float edge1, float x) {
  // The edges must differ, or this divides by zero. Values outside them clamp to 0 or 1; between
  // them the curve starts and ends level, so a quarter of the way gives about 0.16.
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

void AddDome(Mesh& mesh, const SkyLook& sky, float radius) {
  Mesh dome = MeshFactory::Sphere(radius, 32, 16);
  dome.colors.resize(dome.positions.size());
  for (std::size_t i = 0; i < dome.positions.size(); ++i) {
    // Fog's colour up to a few degrees over the horizon, where the farthest
    // ground and everything past the fog meet it.
    const float height = dome.positions[i].y / radius;
    dome.colors[i] = engine::LerpColor(sky.horizon, sky.top, Smooth(0.05f, 0.75f, height));
  }
  mesh.Append(dome);
}

// Gives the ridge's height as a share of the peak, between about 0.05 and 1.1. Every wave repeats
// a whole number of times per turn, which makes the ring meet itself without a step; a fractional
// frequency would leave a cliff.
float HillHeight(HillStyle style, float angle, const float phase[3]) {
  switch (style) {
    case HillStyle::Rolling:
      return 0.55f + 0.25f * std::sin(3.0f * angle + phase[0]) + 0.15f * std::sin(7.0f * angle + phase[1]) +
             0.08f * std::sin(13.0f * angle + phase[2]);
    case HillStyle::Mesas: {
      const float v = std::sin(2.0f * angle + phase[0]) + 0.7f * std::sin(5.0f * angle + phase[1]);
      // The narrow band from 0.1 to 0.25 turns the smooth wave into steep walls between a floor
      // near 0.15 and plateaus near 0.9.
      return 0.15f + 0.75f * Smooth(0.1f, 0.25f, v) + 0.05f * std::sin(17.0f * angle + phase[2]);
    }
    case HillStyle::Peaks: {
      // Sharp tops: a triangle wave over the ridge's slower rise and fall.
      const float t = 9.0f * angle / kTwoPi + phase[2];
      // The tooth is 0 at whole values of t, 0.5 at a quarter and 1 halfway between.
      const float tooth = 1.0f - 2.0f * std::abs(t - std::floor(t) - 0.5f);
      return 0.3f + 0.25f * std::sin(2.0f * angle + phase[0]) + 0.55f * tooth * (0.7f + 0.3f * std::sin(5.0f * angle + phase[1]));
    }
  }
  return 0.5f;
}

void AddHills(Mesh& mesh, const SkyLook& sky, float radius, SceneryDice& dice) {
  constexpr int kColumns = 144;
  const float ring = radius * 0.93f;
  const float peak = radius * 0.06f * sky.hillHeight;
  // Braces evaluate left to right, so the draws have a fixed order. The last is only 0 to 1
  // because Peaks adds it to a count of teeth, not to an angle.
  const float phase[3] = {dice.Between(0, kTwoPi), dice.Between(0, kTwoPi), dice.Between(0, 1)};
  const Color foot = engine::LerpColor(sky.hills, sky.horizon, 0.55f);
  const Color crest = sky.hillStyle == HillStyle::Peaks ? engine::LerpColor(sky.hills, Color(1, 1, 1, 1), 0.55f)
                                                         : sky.hills;
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  // One column more than there are gaps: the last repeats the first one's place, so the final
  // quad's indices stay within the vertices added here.
  for (int i = 0; i <= kColumns; ++i) {
    const float angle = kTwoPi * static_cast<float>(i) / kColumns;
    const Vector3 out(std::sin(angle), 0.0f, std::cos(angle));
    const float top = peak * HillHeight(sky.hillStyle, angle, phase);
    // The foot lies below the horizon, so no gap opens under the hills.
    mesh.positions.push_back(out * ring + Vector3(0.0f, -0.04f * radius, 0.0f));
    mesh.positions.push_back(out * ring + Vector3(0.0f, top, 0.0f));
    mesh.normals.insert(mesh.normals.end(), {-out, -out});
    // The floor on the peak keeps a hill height of zero from dividing by zero.
    const float shade = top / std::max(peak, 1e-3f);
    mesh.colors.push_back(foot);
    mesh.colors.push_back(engine::LerpColor(foot, crest, std::clamp(0.45f + 0.6f * shade, 0.0f, 1.0f)));
  }
  for (int i = 0; i < kColumns; ++i) {
    const std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
    mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

void AddClouds(Mesh& mesh, const SkyLook& sky, float radius, SceneryDice& dice) {
  const Color under = engine::LerpColor(sky.clouds, sky.horizon, 0.45f);
  for (int k = 0; k < sky.cloudCount; ++k) {
    const float angle = dice.Between(0.0f, kTwoPi);
    const float elevation = dice.Between(0.07f, 0.38f);
    // The horizontal part has length 1, so using the tangent as y gives exactly the drawn
    // elevation, about 4 to 22 degrees. It is never vertical, which keeps the cross product for
    // `side` usable.
    const Vector3 direction =
        glm::normalize(Vector3(std::sin(angle), std::tan(elevation), std::cos(angle)));
    // Clouds at 0.86 of the radius stand in front of the hills at 0.93 and the sun at 0.98.
    const Vector3 centre = direction * radius * 0.86f;
    const float size = dice.Between(14.0f, 30.0f);
    for (int puff = 0; puff < 4; ++puff) {
      Mesh ball = MeshFactory::Sphere(1.0f, 10, 6);
      ball.colors.resize(ball.positions.size());
      for (std::size_t i = 0; i < ball.positions.size(); ++i) {
        // Shaded from the round ball's normals, before Stretched flattens it and tilts them.
        ball.colors[i] = engine::LerpColor(under, sky.clouds, Smooth(-0.6f, 0.5f, ball.normals[i].y));
      }
      // Four puffs sit evenly about the centre: for size 20 at -16.5, -5.5, 5.5 and 16.5. The
      // inner radii of 12.4 and outer of 9 make neighbours overlap.
      const float across = (static_cast<float>(puff) - 1.5f) * size * 0.55f;
      const Vector3 side = glm::normalize(glm::cross(Vector3(0, 1, 0), direction));
      const float puffSize = size * (puff == 1 || puff == 2 ? 0.62f : 0.45f);
      Mesh placed = Stretched(ball, {puffSize, puffSize * 0.45f, puffSize});
      mesh.Append(At(placed, centre + side * across + Vector3(0.0f, puffSize * 0.1f, 0.0f)));
    }
  }
}

void AddSun(Mesh& mesh, const SkyLook& sky, float radius) {
  // The sun takes nothing from the dice, so switching it on or off leaves the hills and clouds
  // unchanged.
  if (!sky.sun) return;
  const Vector3 direction = glm::normalize(Vector3(0.12f, 0.085f, 1.0f));
  const Vector3 centre = direction * radius * 0.98f;
  const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), direction));
  const Vector3 up = glm::cross(direction, right);
  constexpr int kSides = 28;
  const struct {
    float size;
    Color color;
    float back;
  } discs[] = {{radius * 0.085f, engine::LerpColor(sky.sunColor, sky.horizon, 0.6f), 0.0f},
               {radius * 0.048f, sky.sunColor, 1.0f}};
  for (const auto& disc : discs) {
    // The bright disc is moved one unit toward the viewer, so it does not fight with the larger
    // glow in the same plane.
    const Vector3 middle = centre - direction * disc.back;
    for (int i = 0; i < kSides; ++i) {
      const float a0 = kTwoPi * static_cast<float>(i) / kSides;
      const float a1 = kTwoPi * static_cast<float>(i + 1) / kSides;
      AddFace(mesh, middle, middle + (right * std::cos(a0) + up * std::sin(a0)) * disc.size,
              middle + (right * std::cos(a1) + up * std::sin(a1)) * disc.size, -direction, disc.color);
    }
  }
}

}  // namespace

Mesh Coloured(Mesh mesh, const Color& color) {
  // Replaces every colour, so pieces of different colours must be coloured before they are
  // appended together.
  mesh.colors.assign(mesh.positions.size(), color);
  return mesh;
}

Mesh Placed(Mesh mesh, const Vector3& position, float yaw, float scale) {
  const engine::Quaternion turn = engine::AngleAxis(yaw, Vector3(0, 1, 0));
  // Scaled, then turned, then moved, so the piece turns about its own foot: with yaw 90 and scale
  // 2, (0, 0, 1) lands at `position` plus (2, 0, 0). The even scale leaves normals needing only
  // the turn.
  for (Vector3& p : mesh.positions) p = position + turn * (p * scale);
  for (Vector3& n : mesh.normals) n = turn * n;
  return mesh;
}

Mesh PropMesh(const PropRule& rule) {
  switch (rule.shape) {
    case PropShape::RoundTree: return RoundTree(rule);
    case PropShape::PineTree: return PineTree(rule);
    case PropShape::Bush: return Bush(rule);
    case PropShape::Rock: return Rock(rule);
    case PropShape::Cactus: return Cactus(rule);
    case PropShape::Crystal: return Crystal(rule);
    case PropShape::Snowman: return Snowman(rule);
    case PropShape::Patch: return Patch(rule);
  }
  return Rock(rule);
}

// Only lamps use `towardRoad`, which should be level and of length 1. The direction is built into
// the mesh, so the post must then be placed without a yaw.
Mesh EdgePostMesh(const EdgeRow& row, const Vector3& towardRoad) {
  switch (row.style) {
    case EdgeStyle::Fence: return Post(0.13f, row.height, row.main);
    case EdgeStyle::Poles: {
      Mesh mesh = Post(0.1f, row.height, row.main);
      // The band is slightly wider than the pole, so its colour covers the pole's top 0.28.
      mesh.Append(At(Post(0.12f, 0.28f, row.second), {0.0f, row.height - 0.28f, 0.0f}));
      return mesh;
    }
    case EdgeStyle::Lamps: {
      Mesh mesh = Column(0.07f, row.height, row.main, 6);
      const Vector3 top(0.0f, row.height, 0.0f);
      const Vector3 tip = top + towardRoad * 0.7f;
      mesh.Append(Beam(top, tip, 0.08f, 0.08f, row.main));
      mesh.Append(At(Column(0.16f, 0.08f, row.main, 8), tip - Vector3(0.0f, 0.1f, 0.0f)));
      mesh.Append(At(Ball(0.17f, row.second), tip - Vector3(0.0f, 0.22f, 0.0f)));
      return mesh;
    }
  }
  return Post(0.13f, row.height, row.main);
}

// Unlike the posts, the rails are built right between the two given feet and need no placing
// afterwards. Their heights are shares of the row's height.
Mesh FenceRailsMesh(const EdgeRow& row, const Vector3& from, const Vector3& to) {
  Mesh mesh;
  for (float height : {0.42f, 0.82f}) {
    const Vector3 lift(0.0f, row.height * height, 0.0f);
    mesh.Append(Beam(from + lift, to + lift, 0.06f, 0.09f, row.main));
  }
  return mesh;
}

Mesh FinishFlagMesh(const Color& flag, const Vector3& along) {
  // Flattened so the cloth hangs level even on a slope; `along` must not point straight up or
  // down.
  const Vector3 forward = glm::normalize(Vector3(along.x, 0.0f, along.z));
  Mesh mesh = Column(0.08f, 5.2f, Color(0.97f, 0.97f, 1.0f, 1), 8);
  mesh.Append(At(Ball(0.15f, flag, 8, 5), {0.0f, 5.25f, 0.0f}));
  mesh.Append(Beam(Vector3(0.0f, 4.55f, 0.0f), Vector3(0.0f, 4.55f, 0.0f) + forward * 1.5f, 0.05f, 0.95f, flag));
  return mesh;
}

Mesh SkyMesh(const SkyLook& sky, float radius, unsigned seed) {
  SceneryDice dice(seed);
  Mesh mesh;
  AddDome(mesh, sky, radius);
  AddSun(mesh, sky, radius);
  // Hills draw before clouds; swapping them would change the sky of every seed.
  AddHills(mesh, sky, radius, dice);
  AddClouds(mesh, sky, radius, dice);
  mesh.uvs.clear();
  return mesh;
}

}  // namespace content
