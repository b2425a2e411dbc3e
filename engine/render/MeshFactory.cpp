/*
 * Builds basic solids, flat patches and swept strips as indexed triangle meshes. A generator first
 * replaces unusable sizes, then adds vertices with normals and uvs, and last joins them, mostly as
 * a grid through JoinRows, AddQuad and AddTriangle. AddTriangle picks the winding from the vertex
 * normals, so the vertices must already be in the mesh with normals pointing out of the surface.
 * The part builders note the vertex count on entry and index from there, which lets several parts
 * share one mesh.
 */
#include "engine/render/MeshFactory.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kHalfPi = 1.5707963f;

std::string Number(float value) {
  char text[32];
  // %g keeps log lines short: 0.5 prints as 0.5, not 0.500000. Its longest float output fits well
  // within the 32 bytes.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float PositiveOr(const char* what, float value, float fallback) {
  // Zero, negative, infinite and NaN sizes all fail this test and get the fallback.
  if (std::isfinite(value) && value > 0.0f) return value;
  Log(std::string("MeshFactory: ") + what + " " + Number(value) + " is not a positive size; using " + Number(fallback));
  return fallback;
}


// Counts that are too small are raised without a log line, unlike sizes.
int AtLeast(int value, int minimum) { return value < minimum ? minimum : value; }

// Fills the three lists together so they stay equally long, and returns the new vertex's index for
// use in triangles.
std::uint32_t AddVertex(Mesh& mesh, const Vector3& position, const Vector3& normal, const Vector2& uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Adds triangle (a, b, c) turned so that it faces the side its vertex normals
// point to; degenerate slivers (at poles) are left out.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vector3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
  // The cross product is twice the triangle's area in length, so this drops areas below about
  // 5e-8.
  if (glm::dot(face, face) < 1e-14f) return;
  const Vector3 hint = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
  // Swapping two corners reverses the face. Callers can therefore pass corners in either
  // direction.
  if (glm::dot(face, hint) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Quad a-b-c-d around its edge, split along a-c.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // Each half is tested on its own, so a quad with one edge shrunk to a point at a pole still
  // yields one triangle.
  AddTriangle(mesh, a, b, c);
  AddTriangle(mesh, a, c, d);
}

// Joins ring rows of a grid: row j has `columns` vertices starting at
// first + j * columns.
void JoinRows(Mesh& mesh, std::uint32_t first, int rows, int columns) {
  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i + 1 < columns; ++i) {
      // With first 0 and 4 columns, j = 1 and i = 2 give a = 6 and the quad 6, 7, 11, 10. Fewer
      // than two rows or columns add nothing.
      const std::uint32_t a = first + static_cast<std::uint32_t>(j * columns + i);
      const std::uint32_t up = static_cast<std::uint32_t>(columns);
      AddQuad(mesh, a, a + 1, a + 1 + up, a + up);
    }
  }
}

// Around y: the ring direction at angle theta.
Vector3 RingDirection(float theta) { return {std::cos(theta), 0.0f, std::sin(theta)}; }

// A flat patch centred on `centre`, spanned by half-extents u and v.
void AddPatch(Mesh& mesh, const Vector3& centre, const Vector3& u, const Vector3& v, int divisions) {
  // The order of u and v decides which side the patch faces. They must be neither zero nor
  // parallel, or there is no normal to normalise.
  const Vector3 normal = glm::normalize(glm::cross(u, v));
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
  const int columns = divisions + 1;
  for (int j = 0; j <= divisions; ++j) {
    for (int i = 0; i <= divisions; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(divisions);
      const float t = static_cast<float>(j) / static_cast<float>(divisions);
      // Maps 0..1 to -1..1 along each span: with 2 divisions the factors are -1, 0 and 1, from one
      // edge through the centre to the other.
      AddVertex(mesh, centre + u * (2.0f * s - 1.0f) + v * (2.0f * t - 1.0f), normal, {s, t});
    }
  }
  JoinRows(mesh, first, columns, columns);
}

// A round disc (cap) of `ring` points around `centre`, facing `normal`.
void AddCap(Mesh& mesh, const Vector3& centre, const std::vector<Vector3>& ring, const Vector3& normal) {
  // The cap gets its own vertices even where it meets a wall, because its normals differ and
  // sharing would smooth the rim.
  const std::uint32_t middle = AddVertex(mesh, centre, normal, {0.5f, 0.5f});
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // The uvs trace a circle inside the unit square, which assumes the ring points are evenly
    // spaced.
    const float theta = kTwoPi * static_cast<float>(i) / static_cast<float>(ring.size());
    AddVertex(mesh, ring[i], normal, {0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
  }
  const std::uint32_t count = static_cast<std::uint32_t>(ring.size());
  // The modulo closes the fan: with 8 points the last triangle joins point 7 to point 0. The ring
  // must not repeat its first point.
  for (std::uint32_t i = 0; i < count; ++i) AddTriangle(mesh, middle, first + i, first + (i + 1) % count);
}

// Rows of a surface of revolution around y: each row is (radius, y, normal
// elevation), from the bottom up.
struct RevolutionRow {
  // Near 0 at a pole, where the whole row falls on one point.
  float radius;
  float y;
  float elevation;  // angle of the normal above the xz plane
  // Texture v, shared by the whole row.
  float v;
};

void AddRevolution(Mesh& mesh, const std::vector<RevolutionRow>& rows, int segments) {
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
  const int columns = segments + 1;  // the seam is doubled so uvs wrap cleanly
  for (const RevolutionRow& row : rows) {
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const Vector3 around = RingDirection(kTwoPi * u);
      // Elevation 0 gives a horizontal normal, as on a cylinder wall; plus or minus a quarter turn
      // gives a vertical one.
      const Vector3 normal = around * std::cos(row.elevation) + Vector3(0.0f, std::sin(row.elevation), 0.0f);
      AddVertex(mesh, around * row.radius + Vector3(0.0f, row.y, 0.0f), normal, {u, row.v});
    }
  }
  JoinRows(mesh, first, static_cast<int>(rows.size()), columns);
}

// Leaves out the repeated closing point, as AddCap needs. The angles match those of AddRevolution,
// so a cap's rim lies on the wall's edge.
std::vector<Vector3> Ring(const Vector3& centre, float radius, int segments) {
  std::vector<Vector3> ring;
  for (int i = 0; i < segments; ++i) {
    ring.push_back(centre + RingDirection(kTwoPi * static_cast<float>(i) / static_cast<float>(segments)) * radius);
  }
  return ring;
}

// Central-difference tangents of a polyline (one-sided at the ends).
std::vector<Vector3> Tangents(const std::vector<Vector3>& points) {
  std::vector<Vector3> tangents(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The neighbours are clamped to the list, so the first tangent runs from point 0 to point 1
    // and the last one ends at the last point. A lone point would have no direction, which is why
    // DistinctFrames demands two.
    const Vector3& before = points[i == 0 ? 0 : i - 1];
    const Vector3& after = points[i + 1 == points.size() ? i : i + 1];
    tangents[i] = glm::normalize(after - before);
  }
  return tangents;
}

// Drops frames that are not finite or sit on top of the previous one, so
// every tangent is defined.
template <typename Frame>
std::vector<Frame> DistinctFrames(const std::vector<Frame>& frames, const char* what) {
  std::vector<Frame> kept;
  for (const Frame& frame : frames) {
    if (!Finite(frame.position)) {
      Log(std::string("MeshFactory: ") + what + " frame with a non-finite position skipped");
      continue;
    }
    // Measured from the last frame kept, not the last one read, so a run of tiny steps still
    // yields a frame once it has moved far enough.
    if (!kept.empty() && glm::distance(kept.back().position, frame.position) < 1e-5f) continue;
    kept.push_back(frame);
  }
  // Callers take an empty result as the sign to return an empty mesh.
  if (kept.size() < 2) {
    Log(std::string("MeshFactory: ") + what + " needs at least two distinct frames; got " +
        std::to_string(kept.size()) + ", mesh left empty");
    kept.clear();
  }
  return kept;
}

}  // namespace

Mesh MeshFactory::Capsule(float radius, float height, int segments, int rings) {
  radius = PositiveOr("capsule radius", radius, 0.5f);
  height = PositiveOr("capsule height", height, 2.0f);
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 1);
  // The height includes both round ends: radius 0.5 and height 2 leave half = 0.5. When the height
  // is below twice the radius this is 0 and the result is a full sphere, taller than asked.
  const float half = std::max(0.0f, height * 0.5f - radius);  // half the straight part
  // v runs 0..1 along the profile, bottom pole to top pole.
  const float profile = 2.0f * half + 2.0f * kHalfPi * radius;
  std::vector<RevolutionRow> rows;
  // Both halves contain an equator row, and the quads between those two rows form the straight
  // wall. In a sphere the two rows coincide, and AddTriangle drops the empty quads.
  for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
    const float centreY = hemisphere == 0 ? -half : half;
    for (int j = 0; j <= rings; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(rings);
      const float elevation = hemisphere == 0 ? -kHalfPi + kHalfPi * t : kHalfPi * t;
      // Length along the profile from the bottom pole. For radius 0.5 and height 2 the profile is
      // about 2.57; the lower equator lies at 0.785 and the upper at 1.785, so v is about 0.31 and
      // 0.69. The texture is thus not stretched over the wall.
      const float arc = (hemisphere == 0 ? t : 1.0f + t) * kHalfPi * radius + (hemisphere == 1 ? 2.0f * half : 0.0f);
      rows.push_back({radius * std::cos(elevation), centreY + radius * std::sin(elevation), elevation, arc / profile});
    }
  }
  Mesh mesh;
  AddRevolution(mesh, rows, segments);
  return mesh;
}

Mesh MeshFactory::Sphere(float radius, int segments, int rings) {
  // Checked here first because the height passed on is derived from it.
  radius = PositiveOr("sphere radius", radius, 0.5f);
  // A capsule as tall as its diameter has no straight part. The rings are split between the
  // halves, so 16 gives 8 for each.
  return Capsule(radius, 2.0f * radius, segments, AtLeast(rings / 2, 1));
}

Mesh MeshFactory::Box(const Vector3& size) {
  // Each dimension is checked by itself, so one bad value does not discard the other two.
  const Vector3 half = Vector3(PositiveOr("box width", size.x, 1.0f), PositiveOr("box height", size.y, 1.0f),
                               PositiveOr("box depth", size.z, 1.0f)) *
                       0.5f;
  Mesh mesh;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    // Six separate patches of four vertices give 24 vertices, not 8, so every face keeps its own
    // normal and the edges stay sharp.
    for (float side : {1.0f, -1.0f}) {
      const Vector3 n = axes[axis] * side;
      const Vector3 u = axes[(axis + 1) % 3];
      // For the top face n is +y and u is +z, so v is +x. On the opposite face v flips with n,
      // which turns the patch outward there too.
      const Vector3 v = glm::cross(n, u);  // so that cross(u, v) = n
      AddPatch(mesh, n * half, u * half, v * half, 1);
    }
  }
  return mesh;
}

Mesh MeshFactory::Cylinder(float radius, float height, int segments) {
  radius = PositiveOr("cylinder radius", radius, 0.5f);
  height = PositiveOr("cylinder height", height, 2.0f);
  segments = AtLeast(segments, 3);
  const float half = height * 0.5f;
  Mesh mesh;
  // Two rows with elevation 0 make a wall with horizontal normals; the caps add their own vertices
  // for the flat ends.
  AddRevolution(mesh, {{radius, -half, 0.0f, 0.0f}, {radius, half, 0.0f, 1.0f}}, segments);
  AddCap(mesh, {0.0f, half, 0.0f}, Ring({0.0f, half, 0.0f}, radius, segments), {0.0f, 1.0f, 0.0f});
  AddCap(mesh, {0.0f, -half, 0.0f}, Ring({0.0f, -half, 0.0f}, radius, segments), {0.0f, -1.0f, 0.0f});
  return mesh;
}

Mesh MeshFactory::Plane(const Vector2& size, int divisions) {
  const float x = PositiveOr("plane width", size.x, 10.0f) * 0.5f;
  // The second size component is the depth along z.
  const float z = PositiveOr("plane depth", size.y, 10.0f) * 0.5f;
  Mesh mesh;
  // cross(z, x) = +y, so the patch faces up.
  AddPatch(mesh, Vector3(0.0f), {0.0f, 0.0f, z}, {x, 0.0f, 0.0f}, AtLeast(divisions, 1));
  // The patch ran its first coordinate along z. Rewriting the uvs from the positions makes u
  // follow x and v follow z, with (0, 0) at the corner of lowest x and z.
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    mesh.uvs[i] = {mesh.positions[i].x / (2.0f * x) + 0.5f, mesh.positions[i].z / (2.0f * z) + 0.5f};
  }
  return mesh;
}

Mesh MeshFactory::Quad(const Vector2& size) {
  const float x = PositiveOr("quad width", size.x, 1.0f) * 0.5f;
  const float y = PositiveOr("quad height", size.y, 1.0f) * 0.5f;
  Mesh mesh;
  AddPatch(mesh, Vector3(0.0f), {0.0f, y, 0.0f}, {x, 0.0f, 0.0f}, 1);  // cross(y, x) = -z
  // As in Plane, the patch's first span is not x, so the uvs are rewritten: u grows with x and v
  // with y, from (0, 0) at the lowest corner.
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    mesh.uvs[i] = {mesh.positions[i].x / (2.0f * x) + 0.5f, mesh.positions[i].y / (2.0f * y) + 0.5f};
  }
  return mesh;
}

Mesh MeshFactory::Ribbon(const std::vector<RibbonFrame>& input, float thickness) {
  const std::vector<RibbonFrame> frames = DistinctFrames(input, "ribbon");
  Mesh mesh;
  if (frames.empty()) return mesh;
  if (!(std::isfinite(thickness) && thickness >= 0.0f)) {
    Log("MeshFactory: ribbon thickness " + Number(thickness) + " is not a size; using 0");
    thickness = 0.0f;
  }
  std::vector<Vector3> centres;
  for (const RibbonFrame& f : frames) centres.push_back(f.position);
  const std::vector<Vector3> forward = Tangents(centres);

  const std::size_t n = frames.size();
  std::vector<Vector3> left(n), right(n), up(n), side(n);
  std::vector<float> along(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    // Removes the part of `right` that points along the path, so the cross-section stands square
    // to it: right (1, 0, 1) with forward (0, 0, 1) becomes (1, 0, 0).
    Vector3 r = frames[i].right - forward[i] * glm::dot(frames[i].right, forward[i]);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vector3(0.0f, 1.0f, 0.0f), forward[i]);  // right parallel to travel
    side[i] = glm::normalize(r);
    // In this order a path along +z with its right at +x gets +y as up.
    up[i] = glm::normalize(glm::cross(forward[i], side[i]));
    // A width that is not finite counts as 1. The absolute value keeps a negative width from
    // swapping the left and right edges.
    const float halfWidth = std::isfinite(frames[i].width) ? std::abs(frames[i].width) * 0.5f : 0.5f;
    left[i] = centres[i] - side[i] * halfWidth;
    right[i] = centres[i] + side[i] * halfWidth;
    // Distance along the centre line in world units, used as texture v; it is not scaled to 0..1,
    // so the texture density does not depend on the ribbon's length.
    if (i > 0) along[i] = along[i - 1] + glm::distance(centres[i - 1], centres[i]);
  }

  // One strip between two edge lines, all its vertices facing `normal(i)`.
  auto strip = [&](const std::vector<Vector3>& a, const std::vector<Vector3>& b, auto normal, float u0, float u1) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    // Two vertices per frame make n rows of two columns for JoinRows. Every strip adds its own,
    // since strips meeting at an edge have different normals.
    for (std::size_t i = 0; i < n; ++i) {
      AddVertex(mesh, a[i], normal(i), {u0, along[i]});
      AddVertex(mesh, b[i], normal(i), {u1, along[i]});
    }
    JoinRows(mesh, first, static_cast<int>(n), 2);
  };
  strip(left, right, [&](std::size_t i) { return up[i]; }, 0.0f, 1.0f);
  // Without thickness only the upper surface exists, facing `up`.
  if (thickness > 0.0f) {
    std::vector<Vector3> leftLow(n), rightLow(n);
    for (std::size_t i = 0; i < n; ++i) {
      // The frames lie on the upper surface, and the lower one is offset along each frame's own
      // up, so the thickness is measured across the slab on slopes too.
      leftLow[i] = left[i] - up[i] * thickness;
      rightLow[i] = right[i] - up[i] * thickness;
    }
    strip(leftLow, rightLow, [&](std::size_t i) { return -up[i]; }, 0.0f, 1.0f);
    strip(left, leftLow, [&](std::size_t i) { return -side[i]; }, 0.0f, 1.0f);
    strip(right, rightLow, [&](std::size_t i) { return side[i]; }, 0.0f, 1.0f);
    // Close both ends so the slab reads as solid where the road starts and stops.
    for (const std::size_t i : {std::size_t{0}, n - 1}) {
      // The first end faces back along the path and the last one ahead, both away from the slab.
      const Vector3 out = i == 0 ? -forward[i] : forward[i];
      const std::uint32_t a = AddVertex(mesh, left[i], out, {0.0f, 1.0f});
      const std::uint32_t b = AddVertex(mesh, right[i], out, {1.0f, 1.0f});
      const std::uint32_t c = AddVertex(mesh, rightLow[i], out, {1.0f, 0.0f});
      const std::uint32_t d = AddVertex(mesh, leftLow[i], out, {0.0f, 0.0f});
      AddQuad(mesh, a, b, c, d);
    }
  }
  return mesh;
}

Mesh MeshFactory::Tube(const std::vector<TubeFrame>& input, int sides, bool capEnds) {
  const std::vector<TubeFrame> frames = DistinctFrames(input, "tube");
  Mesh mesh;
  if (frames.empty()) return mesh;
  sides = AtLeast(sides, 3);
  std::vector<Vector3> centres;
  for (const TubeFrame& f : frames) centres.push_back(f.position);
  const std::vector<Vector3> tangents = Tangents(centres);

  // Parallel transport: each ring's reference direction is the previous one
  // with its along-the-tube part removed, so the rings do not twist.
  const Vector3 seed = std::abs(tangents[0].y) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
  // Any direction square to the tube can start the chain. The seed is chosen well away from the
  // first tangent, so this product has a usable length: a tube along +z starts at +x.
  Vector3 normal = glm::normalize(glm::cross(seed, tangents[0]));
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
  float along = 0.0f;
  std::vector<std::vector<Vector3>> rings;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Vector3 t = tangents[i];
    Vector3 projected = normal - t * glm::dot(normal, t);
    // After a right-angle bend the carried direction can point along the new tangent, leaving
    // nothing to project; the seed then supplies a fresh one.
    if (glm::dot(projected, projected) < 1e-10f) projected = glm::cross(seed, t);
    // Written back for the next ring, so the frames must be handled in order.
    normal = glm::normalize(projected);
    // Both inputs are unit length and perpendicular, so the result needs no normalising.
    const Vector3 binormal = glm::cross(t, normal);
    if (i > 0) along += glm::distance(centres[i - 1], centres[i]);
    // An unusable radius affects its own ring only.
    const float radius = PositiveOr("tube radius", frames[i].radius, 0.1f);
    std::vector<Vector3> ring;
    // The vertex at k = sides repeats the first position with u = 1, so the texture does not run
    // backwards across the seam. `ring` omits it because AddCap closes the loop itself.
    for (int k = 0; k <= sides; ++k) {
      const float u = static_cast<float>(k) / static_cast<float>(sides);
      const Vector3 out = normal * std::cos(kTwoPi * u) + binormal * std::sin(kTwoPi * u);
      AddVertex(mesh, centres[i] + out * radius, out, {u, along});
      if (k < sides) ring.push_back(centres[i] + out * radius);
    }
    rings.push_back(std::move(ring));
  }
  JoinRows(mesh, first, static_cast<int>(frames.size()), sides + 1);
  if (capEnds) {
    // The start cap faces against the path and the end cap along it; both reuse the ring points
    // saved in the loop.
    AddCap(mesh, centres.front(), rings.front(), -tangents.front());
    AddCap(mesh, centres.back(), rings.back(), tangents.back());
  }
  return mesh;
}

Mesh MeshFactory::Tube(const std::vector<Vector3>& points, float radius, int sides, bool capEnds) {
  std::vector<TubeFrame> frames;
  frames.reserve(points.size());
  // The one radius is copied to every point and checked only in the other overload, so a bad value
  // is logged once per ring.
  for (const Vector3& p : points) frames.push_back({p, radius});
  return Tube(frames, sides, capEnds);
}

}  // namespace engine
