/*
 * Checks the geometry of generated meshes without comparing whole vertex lists. One suite runs the
 * same per-vertex and per-triangle checks over many shapes, with a function per shape that
 * supplies a point on the inner side of a vertex. A second compares the signed volume of closed
 * shapes with their formulas. Plain tests then pin down the vertex order and frames of ribbons and
 * tubes, and a last suite feeds in bad sizes and frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/MeshFactory.h"

namespace engine::test {
namespace {

constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive when every triangle's
// cross(b - a, c - a) points out of the surface (our winding rule).
float SignedVolume(const Mesh& mesh) {
  // A double, so that adding up a great many small terms loses little precision.
  double volume = 0.0;
  // Testing i + 2 keeps the loop inside the list when it is empty or its length is not a multiple
  // of three.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3& a = mesh.positions[mesh.indices[i]];
    const Vector3& b = mesh.positions[mesh.indices[i + 1]];
    const Vector3& c = mesh.positions[mesh.indices[i + 2]];
    // This is the signed volume of the tetrahedron from the origin to the triangle: corners
    // (1,0,0), (0,1,0) and (0,0,1) give 1/6. In a closed mesh the parts outside the surface
    // cancel, so the sum has meaning only for shapes without open edges.
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(volume);
}

// Projects p onto the line through a and b, then clamps to the ends. For p = (0.5, 3, 0) and a
// segment from y = -1 to y = 1, t is 8 / 4 = 2, clamped to 1, which gives (0, 1, 0). The ends must
// differ, or the division is 0 / 0.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return a + ab * t;
}

// Walks a circle of radius 10 round (10, 0, 0), starting at the origin and facing +z. A step of
// 0.05 radians moves 0.5 along the arc.
std::vector<RibbonFrame> CurvedRoad(int count) {
  std::vector<RibbonFrame> frames;
  for (int i = 0; i < count; ++i) {
    const float angle = 0.05f * static_cast<float>(i);  // bends right (toward +x) as it goes
    const Vector3 forward(std::sin(angle), 0.0f, std::cos(angle));
    const Vector3 position(10.0f * (1.0f - std::cos(angle)), 0.0f, 10.0f * std::sin(angle));
    // Up cross forward gives the right-hand edge direction; in the first frame (0,1,0) x (0,0,1) =
    // (1,0,0).
    frames.push_back({position, glm::cross(Vector3(0, 1, 0), forward), 3.0f});
  }
  return frames;
}

// Spreads count frames evenly up the y axis, both ends included: length 3 with 6 frames puts them
// 0.6 apart. A count of 1 would divide zero by zero, so callers need at least 2.
std::vector<TubeFrame> StraightTube(float radius, float length, int count) {
  std::vector<TubeFrame> frames;
  for (int i = 0; i < count; ++i) {
    frames.push_back({{0.0f, length * static_cast<float>(i) / static_cast<float>(count - 1), 0.0f}, radius});
  }
  return frames;
}

// A loose coil: a bent polyline for the tube.
std::vector<Vector3> Helix() {
  std::vector<Vector3> points;
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 0.3f;
    points.push_back({std::sin(a), a, 0.5f * std::cos(a)});
  }
  return points;
}

struct GeneratorCase {
  const char* name;
  // Called afresh in each test, so no mesh is shared between them.
  std::function<Mesh()> make;
  // A point the normal at p must point away from (inside the surface).
  std::function<Vector3(const Vector3&)> inside;
};

class GeneratorTest : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorTest, IndicesStayInRangeAndListsFit) {
  const Mesh mesh = GetParam().make();
  ASSERT_FALSE(mesh.positions.empty());
  EXPECT_EQ(mesh.Problem(), "");
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  // A failed check stops the test at the first bad index, which keeps a broken mesh from printing
  // one failure per entry.
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
  EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
  EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
  for (const Vector3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (const Vector2& uv : mesh.uvs) ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
}

TEST_P(GeneratorTest, NormalsPointOutward) {
  const Mesh mesh = GetParam().make();
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // The vector from the inner point to the vertex shows which way is out. The inner point must
    // not be the vertex itself, as the dot product would then be 0 and fail.
    const Vector3 out = mesh.positions[i] - GetParam().inside(mesh.positions[i]);
    ASSERT_GT(glm::dot(mesh.normals[i], out), 0.0f) << "vertex " << i;
  }
}

TEST_P(GeneratorTest, TrianglesWindTowardTheirNormals) {
  const Mesh mesh = GetParam().make();
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // The length of this cross product is twice the triangle's area, so zero means that corners
    // coincide or lie in a line, as happens when a quad row is collapsed at a sphere's pole.
    const Vector3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
    // On round shapes the three corner normals differ, so their sum stands in for the direction
    // the face should have.
    const Vector3 normals = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    ASSERT_GT(glm::dot(face, normals), 0.0f) << "triangle " << i / 3;
  }
}

// Serves shapes centred on the origin whose faces all look away from it.
Vector3 Origin(const Vector3&) { return Vector3(0.0f); }

// The capsule's height includes its caps: 3 - 2 * 0.5 leaves a core from y = -1 to y = 1. Flat
// shapes have no inside, so their functions shift the vertex by one unit against the expected
// normal: up for the plane, and -z for the quad.
INSTANTIATE_TEST_SUITE_P(
    Generators, GeneratorTest,
    ::testing::Values(
        GeneratorCase{"capsule", [] { return MeshFactory::Capsule(0.5f, 3.0f, 32, 12); },
                      [](const Vector3& p) { return ClosestOnSegment(p, {0, -1, 0}, {0, 1, 0}); }},
        GeneratorCase{"short_capsule_is_a_sphere", [] { return MeshFactory::Capsule(1.0f, 1.0f); }, Origin},
        GeneratorCase{"sphere", [] { return MeshFactory::Sphere(2.0f, 32, 16); }, Origin},
        GeneratorCase{"box", [] { return MeshFactory::Box({1, 2, 3}); }, Origin},
        GeneratorCase{"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f, 32); }, Origin},
        GeneratorCase{"plane", [] { return MeshFactory::Plane({4, 6}, 3); },
                      [](const Vector3& p) { return p - Vector3(0, 1, 0); }},
        GeneratorCase{"quad", [] { return MeshFactory::Quad({2, 1}); },
                      [](const Vector3& p) { return p + Vector3(0, 0, 1); }},
        GeneratorCase{"curved_ribbon", [] { return MeshFactory::Ribbon(CurvedRoad(20)); },
                      [](const Vector3& p) { return p - Vector3(0, 1, 0); }},
        GeneratorCase{"ribbon_slab", [] {
                        // The frames run along the top surface and the thickness goes down from
                        // there, so the slab fills y from -0.5 to 0 and its middle is at (0,
                        // -0.25, 2).
                        return MeshFactory::Ribbon({{{0, 0, 0}, {1, 0, 0}, 2}, {{0, 0, 4}, {1, 0, 0}, 2}}, 0.5f);
                      },
                      [](const Vector3&) { return Vector3(0, -0.25f, 2); }},
        GeneratorCase{"open_tube", [] { return MeshFactory::Tube(Helix(), 0.1f, 10, false); },
                      [](const Vector3& p) {
                        // A bent tube has no single point that lies inward of its whole surface,
                        // so the nearest point on its centre line is searched for segment by
                        // segment.
                        const std::vector<Vector3> points = Helix();
                        Vector3 best = points[0];
                        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                          const Vector3 c = ClosestOnSegment(p, points[i], points[i + 1]);
                          if (glm::distance(c, p) < glm::distance(best, p)) best = c;
                        }
                        return best;
                      }},
        GeneratorCase{"capped_tube", [] { return MeshFactory::Tube(StraightTube(0.2f, 3.0f, 6), 24, true); },
                      [](const Vector3&) { return Vector3(0, 1.5f, 0); }}),
    [](const auto& named) { return std::string(named.param.name); });

// Lists closed shapes only; the plane, the quad, the thin ribbon and the open tube enclose no
// volume to compare.
struct VolumeCase {
  const char* name;
  std::function<Mesh()> make;
  float volume;  // worked out from the shape's formula
  float tolerance;  // relative; facets cut a little off round shapes
};

class ClosedShapeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(ClosedShapeTest, EnclosesItsVolumeWithOutwardWinding) {
  const VolumeCase& c = GetParam();
  // The tolerance is a fraction of the volume. A mesh wound inside out gives the negative volume
  // and fails by a wide margin.
  EXPECT_NEAR(SignedVolume(c.make()), c.volume, c.volume * c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedShapeTest,
    ::testing::Values(
        VolumeCase{"capsule", [] { return MeshFactory::Capsule(0.5f, 3.0f, 32, 12); },
                   kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.02f},
        VolumeCase{"short_capsule_is_a_sphere", [] { return MeshFactory::Capsule(1.0f, 1.0f); }, 4.0f / 3.0f * kPi, 0.04f},
        VolumeCase{"sphere", [] { return MeshFactory::Sphere(2.0f, 32, 16); }, 4.0f / 3.0f * kPi * 8.0f, 0.03f},
        VolumeCase{"box", [] { return MeshFactory::Box({1, 2, 3}); }, 6.0f, 1e-4f},
        VolumeCase{"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f, 32); }, kPi * 0.25f * 2.0f, 0.01f},
        VolumeCase{"ribbon_slab",
                   [] { return MeshFactory::Ribbon({{{0, 0, 0}, {1, 0, 0}, 2}, {{0, 0, 4}, {1, 0, 0}, 2}}, 0.5f); }, 4.0f,
                   1e-4f},
        VolumeCase{"capped_tube", [] { return MeshFactory::Tube(StraightTube(0.2f, 3.0f, 6), 24, true); },
                   kPi * 0.04f * 3.0f, 0.02f}),
    [](const auto& named) { return std::string(named.param.name); });

// A frame holds position, right direction and full width, so width 4 puts the edges at x = -2 and
// 2, and width 2 at -1 and 1. Vertices come left then right, frame by frame, which makes index 3
// the right edge of the second frame. In the uvs, u runs from 0 to 1 across and v is the distance
// travelled, 5.
TEST(MeshFactory, RibbonSpansItsWidthAndMeasuresDistanceAlong) {
  const Mesh road = MeshFactory::Ribbon({{{0, 0, 0}, {1, 0, 0}, 4}, {{0, 0, 5}, {1, 0, 0}, 2}});
  ASSERT_EQ(road.positions.size(), 4u);
  EXPECT_EQ(road.positions[0], Vector3(-2, 0, 0));
  EXPECT_EQ(road.positions[1], Vector3(2, 0, 0));
  EXPECT_EQ(road.positions[3], Vector3(1, 0, 5));
  EXPECT_EQ(road.uvs[1], Vector2(1, 0));
  EXPECT_EQ(road.uvs[2], Vector2(0, 5));
  for (const Vector3& n : road.normals) EXPECT_EQ(n, Vector3(0, 1, 0));
}

TEST(MeshFactory, TiltedRightEdgeTiltsTheRoadSurface) {
  // A right edge that dips (a bank into a right turn) turns the top toward +x.
  const Vector3 right = glm::normalize(Vector3(1, -1, 0));
  // The surface normal is forward cross right: (0,0,1) x (0.707,-0.707,0) = (0.707, 0.707, 0), so
  // both components checked below lie well above 0.5.
  const Mesh road = MeshFactory::Ribbon({{{0, 0, 0}, right, 2}, {{0, 0, 1}, right, 2}});
  EXPECT_GT(road.normals[0].x, 0.5f);
  EXPECT_GT(road.normals[0].y, 0.5f);
}

TEST(MeshFactory, TubeRingsFollowTheRadiusOfEachFrame) {
  const Mesh tube = MeshFactory::Tube({{{0, 0, 0}, 0.5f}, {{0, 0, 2}, 0.25f}}, 8, false);
  // Eight sides need nine vertices per ring, because the first is repeated to close the texture
  // seam; two rings without caps give 18.
  ASSERT_EQ(tube.positions.size(), 18u);
  for (int k = 0; k < 9; ++k) {
    // The tube runs along z, so dropping z leaves the offset from the centre line, whose length is
    // the radius.
    EXPECT_NEAR(glm::length(Vector2(tube.positions[static_cast<std::size_t>(k)])), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length(Vector2(tube.positions[static_cast<std::size_t>(9 + k)])), 0.25f, 1e-5f);
  }
}

TEST(MeshFactory, TubeRingsDoNotTwistAlongABend) {
  // For a curve in the xz plane the seam of every ring stays in that plane.
  std::vector<Vector3> points;
  for (int i = 0; i < 30; ++i) points.push_back({std::sin(0.1f * static_cast<float>(i)) * 3.0f, 0.0f, static_cast<float>(i) * 0.2f});
  const Mesh tube = MeshFactory::Tube(points, 0.1f, 8, false);
  for (std::size_t ring = 0; ring < points.size(); ++ring) {
    // Rings hold nine vertices, so ring * 9 is the first vertex of a ring. A frame that twisted
    // along the bend would turn this normal out of the xz plane and give it a y part.
    const Vector3 seam = tube.normals[ring * 9];
    EXPECT_LT(std::abs(seam.y), 1e-3f) << "ring " << ring;
  }
}

struct BadInput {
  const char* name;
  std::function<Mesh()> make;
  const char* line;
  // True when the input leaves nothing to build; false when a default size or the remaining frames
  // still give a mesh.
  bool empty;
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, LogsOneLineAndFallsBack) {
  LogCapture log;
  const Mesh mesh = GetParam().make();
  EXPECT_TRUE(log.Contains(GetParam().line)) << (log.Lines().empty() ? "(no log)" : log.Lines()[0]);
  EXPECT_EQ(mesh.positions.empty(), GetParam().empty);
  // The fallback must itself be valid, and an empty mesh counts as valid here.
  EXPECT_EQ(mesh.Problem(), "");
}

// Two equal tube points count as one distinct frame, which is why the expected line says "got 1"
// although two were passed.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Values(
        BadInput{"negative_radius", [] { return MeshFactory::Capsule(-1.0f, 2.0f); },
                 "MeshFactory: capsule radius -1 is not a positive size; using 0.5", false},
        BadInput{"nan_height", [] { return MeshFactory::Cylinder(0.5f, std::nanf("")); },
                 "MeshFactory: cylinder height nan is not a positive size; using 2", false},
        BadInput{"zero_box", [] { return MeshFactory::Box({0, 1, 1}); },
                 "MeshFactory: box width 0 is not a positive size; using 1", false},
        BadInput{"one_frame_ribbon", [] { return MeshFactory::Ribbon({{{0, 0, 0}, {1, 0, 0}, 1}}); },
                 "MeshFactory: ribbon needs at least two distinct frames; got 1, mesh left empty", true},
        BadInput{"repeated_tube_points", [] { return MeshFactory::Tube(std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}}, 0.1f); },
                 "MeshFactory: tube needs at least two distinct frames; got 1, mesh left empty", true},
        BadInput{"nan_frame", [] {
                   // The bad frame is the middle one, so the two left at z = 0 and z = 2 are still
                   // enough for a ribbon.
                   return MeshFactory::Ribbon({{{0, 0, 0}, {1, 0, 0}, 1}, {{std::nanf(""), 0, 1}, {1, 0, 0}, 1}, {{0, 0, 2}, {1, 0, 0}, 1}});
                 },
                 "MeshFactory: ribbon frame with a non-finite position skipped", false}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace engine::test
