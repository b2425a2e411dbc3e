/*
 * Bends small meshes along LineShape lines with PathDeformer and checks the result against
 * positions worked by hand or sampled from the line. A rest vertex's y, times scale.y, is its
 * distance along the line; its x and z, scaled, are its offset in a frame that turns with the
 * tangent. The tests build a line, set a scale if they need one, call Deform and read the output
 * mesh. Later tests cover meshes longer than the line, lines of one knot or none, bad input with
 * its log lines, and allocation per frame.
 */
#include "engine/spline/PathDeformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExpectNear.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

using test_support::ExpectNear;

// A tube of radius 0.25 along +y from 0 to `length`: rings of 8 vertices every
// 0.5, normals pointing out. Vertex (ring r, corner c) is at index r * 8 + c.
constexpr int kCorners = 8;
PathMesh Tube(float length) {
  PathMesh mesh;
  // Steps of 0.5 are exact in float, so Tube(5) gets 11 rings, 0 to 5 inclusive, and 88 vertices.
  // The slack keeps the top ring if `length` itself was rounded a little low.
  for (float y = 0; y <= length + 1e-4f; y += 0.5f) {
    for (int c = 0; c < kCorners; ++c) {
      // Corner 0 points along +x, 2 along +z, 4 along -x and 6 along -z. The ring test below finds
      // each ring's centre and arms by these corners, so a change of order or count here must be
      // carried over there.
      const float a = 2 * kPi * static_cast<float>(c) / kCorners;
      mesh.normals.push_back({std::cos(a), 0, std::sin(a)});
      mesh.positions.push_back({0.25f * std::cos(a), y, 0.25f * std::sin(a)});
    }
  }
  return mesh;
}

// Smooths the handles once all the knots are in. A line built without this step keeps zero handles
// and runs in straight legs, which the polyline test uses.
LineShape SmoothLine(const std::vector<Vector3>& knots) {
  LineShape line;
  for (const Vector3& k : knots) line.AddKnot(k);
  line.SmoothAllHandles();
  return line;
}

TEST(PathDeformerTest, StraightLineUpYIsATranslation) {
  const Vector3 base(1, 2, 3);
  // The knots are 1, 1.5 and 2.5 apart, so placing vertices by curve parameter and not by distance
  // would miss. The ring at y = 2.5 belongs around (1, 4.5, 3), the third knot.
  const LineShape line = SmoothLine({base, base + Vector3(0, 1, 0), base + Vector3(0, 2.5f, 0), base + Vector3(0, 5, 0)});
  ASSERT_NEAR(line.Length(), 5.0f, 1e-5f);
  const PathMesh rest = Tube(5);
  PathMesh bent;
  PathDeformer deformer;
  deformer.Deform(line, rest, bent);
  ASSERT_EQ(bent.positions.size(), rest.positions.size());
  ASSERT_EQ(bent.normals.size(), rest.normals.size());
  for (std::size_t i = 0; i < rest.positions.size(); ++i) {
    ExpectNear(bent.positions[i], rest.positions[i] + base, 1e-5f, "vertex " + std::to_string(i));
    ExpectNear(bent.normals[i], rest.normals[i], 1e-5f, "normal " + std::to_string(i));
  }
}

TEST(PathDeformerTest, ScaleStretchesAlongTheLineAndSizesTheCrossSection) {
  struct Case {
    Vector3 scale;
  };
  const LineShape line = SmoothLine({{0, 0, 0}, {0, 4, 0}, {0, 10, 0}});
  const PathMesh rest = Tube(5);
  // The game's use: a mesh of rest length 5 filling a line of length L takes scale.y = L / 5.
  for (const Case& c : {Case{{1, 10.0f / 5, 1}}, Case{{2, 0.5f, 3}}, Case{{0.5f, 2, 0.5f}}}) {
    PathDeformer deformer;
    deformer.SetScale(c.scale);
    PathMesh bent;
    deformer.Deform(line, rest, bent);
    const Vector3& s = c.scale;
    const std::string name = "scale " + std::to_string(s.x) + " " + std::to_string(s.y) + " " + std::to_string(s.z);
    for (std::size_t i = 0; i < rest.positions.size(); ++i) {
      ExpectNear(bent.positions[i], rest.positions[i] * s, 1e-5f, name);
      // Normals go by the inverse transpose (here the cofactor, which survives a zero scale).
      const Vector3& n = rest.normals[i];
      // For scale (2, 0.5, 3) the weights on x and z are 0.5 * 3 = 1.5 and 2 * 0.5 = 1, so the
      // corner normal (0.707, 0, 0.707) becomes (0.832, 0, 0.555) once normalised. The y term is 0
      // because the tube's normals have none.
      const Vector3 expected = glm::normalize(Vector3(n.x * s.y * s.z, 0, n.z * s.x * s.y));
      ExpectNear(bent.normals[i], expected, 1e-5f, name);
    }
  }
}

TEST(PathDeformerTest, ZeroScaleFlattensTheMeshAndItsNormalsFaceOut) {
  const LineShape line = SmoothLine({{0, 0, 0}, {0, 5, 0}});
  PathMesh rest;
  rest.positions = {{0.25f, 1, 0.25f}, {-0.25f, 2, -0.25f}};
  rest.normals = {glm::normalize(Vector3(1, 0, 1)), {0, 0, -1}};
  PathDeformer deformer;
  // Dividing normals by this scale would divide by zero. The cofactor weights are 1 * 0 = 0 for x
  // and y and 1 * 1 = 1 for z, so (0.707, 0, 0.707) keeps just its z part and normalises to (0, 0,
  // 1).
  deformer.SetScale({1, 1, 0});
  PathMesh bent;
  deformer.Deform(line, rest, bent);
  ExpectNear(bent.positions[0], {0.25f, 1, 0}, 1e-6f);
  ExpectNear(bent.positions[1], {-0.25f, 2, 0}, 1e-6f);
  // Squashed flat in z, every surface faces along z.
  ExpectNear(bent.normals[0], {0, 0, 1}, 1e-6f);
  ExpectNear(bent.normals[1], {0, 0, -1}, 1e-6f);
}

TEST(PathDeformerTest, StraightLineAlongXTurnsTheMeshRigidly) {
  // The smallest turn taking +y onto +x is 90 degrees about -z: mesh x goes
  // to -y, mesh z stays z.
  const LineShape line = SmoothLine({{0, 0, 0}, {5, 0, 0}});
  PathMesh rest;
  rest.positions = {{0.5f, 1, 0}, {0, 2, 0.5f}, {-0.5f, 4, 0}};
  rest.normals = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  PathMesh bent;
  PathDeformer deformer;
  deformer.Deform(line, rest, bent);
  ExpectNear(bent.positions[0], {1, -0.5f, 0}, 1e-5f);
  ExpectNear(bent.positions[1], {2, 0, 0.5f}, 1e-5f);
  ExpectNear(bent.positions[2], {4, 0.5f, 0}, 1e-5f);
  ExpectNear(bent.normals[0], {0, -1, 0}, 1e-5f);
  ExpectNear(bent.normals[1], {0, 0, 1}, 1e-5f);
  ExpectNear(bent.normals[2], {1, 0, 0}, 1e-5f);
}

TEST(PathDeformerTest, CornerOfAPolylineCarriesTheCrossSectionRoundWithoutTwist) {
  // Up 5, then 5 along +x (zero handles: straight legs). Past the corner the
  // frame has turned 90 degrees about -z: mesh x is -y, mesh z stays z.
  LineShape line;
  line.AddKnot({0, 0, 0});
  line.AddKnot({0, 5, 0});
  line.AddKnot({5, 5, 0});
  PathMesh rest;
  rest.positions = {{0.5f, 2, 0}, {0, 3, 0.5f}, {0.5f, 7, 0}, {0, 9, 0.5f}, {0.5f, 10, 0}};
  rest.normals = {{1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  PathMesh bent;
  PathDeformer deformer;
  deformer.Deform(line, rest, bent);
  ExpectNear(bent.positions[0], {0.5f, 2, 0}, 1e-5f, "first leg");
  ExpectNear(bent.positions[1], {0, 3, 0.5f}, 1e-5f, "first leg");
  // Distance 7 is 2 past the corner, so the centre is (2, 5, 0) and the mesh x offset of 0.5
  // points down: (2, 4.5, 0).
  ExpectNear(bent.positions[2], {2, 4.5f, 0}, 1e-5f, "second leg");
  ExpectNear(bent.positions[3], {4, 5, 0.5f}, 1e-5f, "second leg");
  ExpectNear(bent.positions[4], {5, 4.5f, 0}, 1e-5f, "end");
  ExpectNear(bent.normals[0], {1, 0, 0}, 1e-5f);
  ExpectNear(bent.normals[2], {0, -1, 0}, 1e-5f);
  ExpectNear(bent.normals[3], {0, 0, 1}, 1e-5f);
  ExpectNear(bent.normals[4], {1, 0, 0}, 1e-5f);
}

TEST(PathDeformerTest, BentLineKeepsEachRingPerpendicularToTheTangent) {
  // A quarter circle of radius 3 in the xy-plane and a wobbly 3D line.
  std::vector<Vector3> arc;
  for (int a = 0; a <= 90; a += 15) {
    const float t = static_cast<float>(a) * kDeg2Rad;
    arc.push_back({3 - 3 * std::cos(t), 3 * std::sin(t), 0});
  }
  const std::vector<std::vector<Vector3>> lines = {
      arc, {{0, 0, 0}, {0.3f, 0.5f, 0}, {0.5f, 1, 0.3f}, {0.2f, 1.5f, 0.6f}, {-0.3f, 2, 0.4f}, {-0.5f, 2.5f, 0}}};
  for (const std::vector<Vector3>& knots : lines) {
    const bool planar = knots == arc;
    const LineShape line = SmoothLine(knots);
    const float meshLength = 5;
    const PathMesh rest = Tube(meshLength);
    PathDeformer deformer;
    // Fits the tube to the line: the arc is about 4.71 long, so scale.y is about 0.94 and the top
    // ring falls on the line's end. Different x and z scales would show up an exchange of the two
    // axes.
    const Vector3 scale(2, line.Length() / meshLength, 1.5f);
    deformer.SetScale(scale);
    PathMesh bent;
    deformer.Deform(line, rest, bent);
    for (std::size_t ring = 0; ring * kCorners < rest.positions.size(); ++ring) {
      const float d = rest.positions[ring * kCorners].y * scale.y;
      const LineSample onLine = line.SampleAtDistance(d);
      // Corners 0 and 4 lie on mesh x (+-0.25), 2 and 6 on mesh z.
      const Vector3 centre = 0.5f * (bent.positions[ring * kCorners] + bent.positions[ring * kCorners + 4]);
      // The tube has no vertex on its axis, so the arms are measured from the midpoint of opposite
      // corners. Their lengths should be 0.25 * 2 = 0.5 and 0.25 * 1.5 = 0.375.
      const Vector3 xArm = bent.positions[ring * kCorners] - centre;
      const Vector3 zArm = bent.positions[ring * kCorners + 2] - centre;
      const std::string at = "ring at distance " + std::to_string(d);
      ExpectNear(centre, onLine.position, 1e-4f, at);
      EXPECT_NEAR(glm::length(xArm), 0.25f * scale.x, 1e-4f) << at;
      EXPECT_NEAR(glm::length(zArm), 0.25f * scale.z, 1e-4f) << at;
      EXPECT_NEAR(glm::dot(xArm, onLine.tangent), 0, 1e-4f) << at;
      EXPECT_NEAR(glm::dot(zArm, onLine.tangent), 0, 1e-4f) << at;
      EXPECT_NEAR(glm::dot(xArm, zArm), 0, 1e-4f) << at;
      // Normals of a ring stay perpendicular to the tangent too.
      EXPECT_NEAR(glm::dot(bent.normals[ring * kCorners + 2], onLine.tangent), 0, 1e-4f) << at;
      if (planar) {
        // A plane curve gives no twist: mesh z stays the plane's normal and
        // mesh x lies in the plane, on the right of the direction of travel.
        ExpectNear(glm::normalize(zArm), {0, 0, 1}, 1e-4f, at);
        // At the arc's start the tangent (0, 1, 0) gives (1, 0, 0), mesh x unturned; at its end
        // (1, 0, 0) gives (0, -1, 0).
        ExpectNear(glm::normalize(xArm), glm::cross(onLine.tangent, Vector3(0, 0, 1)), 1e-4f, at);
      }
    }
  }
}

TEST(PathDeformerTest, MeshLongerThanTheLineCarriesOnAlongTheEndTangent) {
  const LineShape line = SmoothLine({{0, 0, 0}, {0, 2, 0}, {1, 3, 0}});
  const LineSample end = line.SampleAtDistance(line.Length());
  PathMesh rest;
  // One vertex 2 past the end and one 1 before the start, both on the axis, so no cross-section
  // offset enters the result.
  rest.positions = {{0, line.Length() + 2, 0}, {0, -1, 0}};
  PathMesh bent;
  PathDeformer deformer;
  deformer.Deform(line, rest, bent);
  ExpectNear(bent.positions[0], end.position + 2.0f * end.tangent, 1e-5f);
  ExpectNear(bent.positions[1], -line.SampleAtDistance(0).tangent, 1e-5f);
  EXPECT_TRUE(bent.normals.empty());
}

TEST(PathDeformerTest, LinesOfOneOrNoKnotsFallBack) {
  const PathMesh rest = Tube(1);
  PathDeformer deformer;
  PathMesh bent;
  LineShape line;
  {
    LogCapture log;
    deformer.Deform(line, rest, bent);
    // Called twice on purpose: the expected list holds one line, so the warning must not come back
    // at each Deform.
    deformer.Deform(line, rest, bent);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"PathDeformer: the line has no knots; the mesh is left unbent"});
    EXPECT_EQ(bent.positions, rest.positions);
    EXPECT_EQ(bent.normals, rest.normals);
  }
  line.AddKnot({4, 5, 6});
  LogCapture log;
  // One knot gives a place but no direction: the mesh is moved there unturned, and nothing is
  // logged.
  deformer.Deform(line, rest, bent);
  EXPECT_TRUE(log.Lines().empty());
  for (std::size_t i = 0; i < rest.positions.size(); ++i) {
    ExpectNear(bent.positions[i], rest.positions[i] + Vector3(4, 5, 6), 1e-6f);
  }
}

TEST(PathDeformerTest, BadMeshDataAndScaleLogAndFallBack) {
  const LineShape line = SmoothLine({{0, 0, 0}, {0, 5, 0}});
  PathDeformer deformer;
  PathMesh bent;
  PathMesh rest;
  rest.positions = {{0, 1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1, 0}, {0, 2, 0}};
  rest.normals = {{1, 0, 0}};
  LogCapture log;
  // One bad component refuses the whole scale; the previous one here is the default of 1 on each
  // axis.
  deformer.SetScale({1, std::numeric_limits<float>::infinity(), 1});
  EXPECT_EQ(deformer.Scale(), Vector3(1, 1, 1));
  deformer.Deform(line, rest, bent);
  // The order counts: the first line comes from SetScale, the other two from Deform, which reports
  // the normals before the positions. A normal count that doesn't match drops all the normals,
  // while a bad position affects that one vertex alone.
  const std::vector<std::string> expected = {
      "PathDeformer: non-finite scale; kept the previous one",
      "PathDeformer: 1 normals for 3 positions; normals not written",
      "PathDeformer: 1 non-finite rest position(s); placed at the line's start",
  };
  EXPECT_EQ(log.Lines(), expected);
  ASSERT_EQ(bent.positions.size(), 3u);
  EXPECT_TRUE(bent.normals.empty());
  ExpectNear(bent.positions[0], {0, 1, 0}, 1e-6f);
  ExpectNear(bent.positions[1], {0, 0, 0}, 1e-6f);
  ExpectNear(bent.positions[2], {0, 2, 0}, 1e-6f);
}

TEST(PathDeformerTest, DeformingEachFrameAllocatesNothingOnceSized) {
  LineShape line;
  for (int i = 0; i < 40; ++i) line.AddKnot({0, 0.5f * static_cast<float>(i), 0});
  line.SmoothAllHandles();
  const PathMesh rest = Tube(5);
  PathMesh bent;
  PathDeformer deformer;
  deformer.Deform(line, rest, bent);  // sizes the stations and the output

  // Counting starts after the first Deform. The loop keeps the knot and vertex counts fixed, so
  // the buffers have no need to grow, and it holds no assertions or strings, whose own allocations
  // could be counted.
  const std::uint64_t before = test_support::AllocationCount();
  float sum = 0;
  for (int frame = 1; frame <= 10; ++frame) {
    for (std::size_t i = 0; i < line.KnotCount(); ++i) {
      const float y = 0.5f * static_cast<float>(i);
      line.SetKnotPosition(i, {0.05f * static_cast<float>(frame) * std::sin(y), y, 0});
    }
    line.SmoothAllHandles();
    // The length depends on the handles, so the scale is taken after SmoothAllHandles and set
    // before Deform; otherwise the mesh would be fitted to a stale length.
    deformer.SetScale({1, line.Length() / 5, 1});
    deformer.Deform(line, rest, bent);
    sum += bent.positions.back().x;
  }
  EXPECT_EQ(test_support::AllocationCount() - before, 0u);
  EXPECT_NE(sum, 0.0f);  // the line really moved the mesh
}

}  // namespace
}  // namespace engine
