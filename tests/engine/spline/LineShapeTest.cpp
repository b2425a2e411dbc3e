/*
 * Checks a line of knots joined by Bezier segments, which can be read by parameter t or by
 * distance along it. Most tests build a line with LineThrough, edit or smooth it, and compare
 * positions, tangents, handles and length with values worked by hand. Edits return whether they
 * were accepted, and refused ones must log one line and leave the line as it was, which LogCapture
 * makes visible. The last test replays a frame's worth of edits and reads against the allocation
 * counter, and so depends on buffers being sized before counting starts.
 */
#include "engine/spline/LineShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExpectNear.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using test_support::ExpectNear;

// Leaves the handles as AddKnot makes them, zero, so the result is a polyline until a test smooths
// it.
LineShape LineThrough(const std::vector<Vector3>& knots) {
  LineShape line;
  for (const Vector3& k : knots) EXPECT_TRUE(line.AddKnot(k));
  return line;
}

// The chain's line: knots 0.5 apart up +y, swaying in x and z.
LineShape ChainLine(std::size_t knots, float phase) {
  LineShape line;
  for (std::size_t i = 0; i < knots; ++i) {
    const float y = 0.5f * static_cast<float>(i);
    // The phase enters only x and z, so two phases give different knots at the same heights.
    line.AddKnot({0.2f * std::sin(y + phase), y, 0.1f * std::cos(2 * y + phase)});
  }
  return line;
}

TEST(LineShapeTest, ZeroHandlesGiveThePolyline) {
  // Segments of length 5 (a 3-4-5 triangle) and 12.
  const LineShape line = LineThrough({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
  for (const LineKnot& k : line.Knots()) {
    EXPECT_EQ(k.inHandle, Vector3(0));
    EXPECT_EQ(k.outHandle, Vector3(0));
  }
  EXPECT_NEAR(line.Length(), 17.0f, 1e-5f);
  EXPECT_NEAR(line.KnotDistance(1), 5.0f, 1e-5f);
  struct Case {
    float distance;
    Vector3 position;
    Vector3 tangent;
  };
  // Distance 2.5 is half of the first segment, and 11 is 6 into the second. At 5, right on the
  // corner, the tangent is that of the segment that begins there, not the one that ends.
  for (const Case& c : {Case{0, {0, 0, 0}, {0.6f, 0.8f, 0}}, Case{2.5f, {1.5f, 2, 0}, {0.6f, 0.8f, 0}},
                        Case{5, {3, 4, 0}, {0, 0, 1}}, Case{11, {3, 4, 6}, {0, 0, 1}},
                        Case{17, {3, 4, 12}, {0, 0, 1}}}) {
    const std::string at = "at distance " + std::to_string(c.distance);
    ExpectNear(line.PositionAtDistance(c.distance), c.position, 1e-5f, at);
    ExpectNear(line.TangentAtDistance(c.distance), c.tangent, 1e-5f, at);
  }
  // By t each segment takes an equal share, and a straight Bezier's middle is its midpoint.
  ExpectNear(line.PositionAt(0.25f), {1.5f, 2, 0}, 1e-5f);
  ExpectNear(line.PositionAt(0.5f), {3, 4, 0}, 1e-6f);
  ExpectNear(line.PositionAt(0.75f), {3, 4, 6}, 1e-5f);
  // t = 0.75 is the middle of the second of two segments: 5 + 12 / 2 = 11.
  EXPECT_NEAR(line.DistanceAt(0.75f), 11.0f, 1e-5f);
}

TEST(LineShapeTest, EditsUpdateTheKnotsAndTheLength) {
  // One line goes through all the steps, so each expected state builds on the one before and the
  // rows can't be reordered.
  LineShape line = LineThrough({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
  struct Step {
    const char* name;
    std::function<bool(LineShape&)> edit;
    std::vector<Vector3> knots;
    float length;
  };
  // Lengths follow from the knots. Inserting (0, 4, 0) replaces the side of 5 by 4 + 3, so 25
  // becomes 27; moving knot 2 gives 5 + 6 + 20.88, about 31.88.
  const std::vector<Step> steps = {
      {"add at the end", [](LineShape& l) { return l.AddKnot({3, 4, 20}); }, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {3, 4, 20}}, 25},
      {"insert at 1", [](LineShape& l) { return l.InsertKnot(1, {0, 4, 0}); },
       {{0, 0, 0}, {0, 4, 0}, {3, 4, 0}, {3, 4, 12}, {3, 4, 20}}, 27},
      {"remove 1", [](LineShape& l) { return l.RemoveKnot(1); }, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {3, 4, 20}}, 25},
      {"move 2", [](LineShape& l) { return l.SetKnotPosition(2, {3, 10, 0}); },
       {{0, 0, 0}, {3, 4, 0}, {3, 10, 0}, {3, 4, 20}}, 5 + 6 + std::sqrt(36.0f + 400.0f)},
      {"remove last", [](LineShape& l) { return l.RemoveLastKnot(); }, {{0, 0, 0}, {3, 4, 0}, {3, 10, 0}}, 11},
      {"insert at the end", [](LineShape& l) { return l.InsertKnot(3, {3, 10, 1}); },
       {{0, 0, 0}, {3, 4, 0}, {3, 10, 0}, {3, 10, 1}}, 12},
      {"remove first", [](LineShape& l) { return l.RemoveKnot(0); }, {{3, 4, 0}, {3, 10, 0}, {3, 10, 1}}, 7},
      {"clear", [](LineShape& l) { l.Clear(); return true; }, {}, 0},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(s.edit(line)) << s.name;
    ASSERT_EQ(line.KnotCount(), s.knots.size()) << s.name;
    for (std::size_t i = 0; i < s.knots.size(); ++i) EXPECT_EQ(line.Knot(i).position, s.knots[i]) << s.name;
    // The length is read after every edit, so a step that failed to refresh it would show the
    // previous step's value.
    EXPECT_NEAR(line.Length(), s.length, 1e-4f) << s.name;
  }
}

TEST(LineShapeTest, MovingAKnotCarriesItsHandles) {
  LineShape line = LineThrough({{0, 0, 0}, {0, 1, 0}, {1, 2, 0}});
  ASSERT_TRUE(line.SetKnotHandles(1, {0, -0.2f, 0}, {0, 0.3f, 0}));
  // Handles are offsets from their knot, so the move leaves them alone and carries the control
  // points along: the outgoing one goes from (0, 1.3, 0) to (1, 1.3, 0).
  ASSERT_TRUE(line.SetKnotPosition(1, {1, 1, 0}));
  const LineKnot k = line.Knot(1);
  EXPECT_EQ(k.position, Vector3(1, 1, 0));
  EXPECT_EQ(k.inHandle, Vector3(0, -0.2f, 0));
  EXPECT_EQ(k.outHandle, Vector3(0, 0.3f, 0));
}

TEST(LineShapeTest, SmoothHandlesFollowCatmullRomTangentsWithNaturalEnds) {
  // Worked by hand for (0,0,0), (0,1,0), (1,2,0): inside, out = -in =
  // (next - previous) * s / 3; the first out handle reaches half way to
  // knot 1's in-control point, the last in handle half way to knot 1's out one.
  struct Case {
    float smoothness;
    Vector3 middleOut;
  };
  // The neighbours of the middle knot differ by (1, 2, 0), so smoothness 0.5 gives (1, 2, 0) * 0.5
  // / 3, about (0.167, 0.333, 0). Smoothness 0 makes the inner handles zero, but not the end ones.
  for (const Case& c : {Case{0.5f, Vector3(1, 2, 0) / 6.0f}, Case{1, Vector3(1, 2, 0) / 3.0f}, Case{0, Vector3(0)}}) {
    LineShape line = LineThrough({{0, 0, 0}, {0, 1, 0}, {1, 2, 0}});
    line.SmoothAllHandles(c.smoothness);
    const std::string name = "smoothness " + std::to_string(c.smoothness);
    ExpectNear(line.Knot(1).outHandle, c.middleOut, 1e-6f, name);
    ExpectNear(line.Knot(1).inHandle, -c.middleOut, 1e-6f, name);
    // For smoothness 0.5 the control point before knot 1 is (-0.167, 0.667, 0), and half of that
    // is (-0.083, 0.333, 0).
    const Vector3 firstOut = (Vector3(0, 1, 0) - c.middleOut) * 0.5f;
    ExpectNear(line.Knot(0).outHandle, firstOut, 1e-6f, name);
    // Subtracting knot 2 turns the control point into an offset from it: for 0.5, (-0.833, -0.667,
    // 0), halved to (-0.417, -0.333, 0).
    const Vector3 lastIn = (Vector3(0, 1, 0) + c.middleOut - Vector3(1, 2, 0)) * 0.5f;
    ExpectNear(line.Knot(2).inHandle, lastIn, 1e-6f, name);
  }
  // Two knots: a third of the chord each way, a straight line.
  LineShape pair = LineThrough({{0, 0, 0}, {0, 3, 0}});
  pair.SmoothAllHandles();
  ExpectNear(pair.Knot(0).outHandle, {0, 1, 0}, 1e-6f);
  ExpectNear(pair.Knot(1).inHandle, {0, -1, 0}, 1e-6f);
  EXPECT_NEAR(pair.Length(), 3.0f, 1e-6f);
}

TEST(LineShapeTest, HalfSmoothnessIsUniformCatmullRom) {
  // Uniform Catmull-Rom's middle point of segment 1 is (-P0 + 9 P1 + 9 P2 - P3) / 16.
  LineShape line = LineThrough({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}});
  line.SmoothAllHandles(0.5f);
  // With three segments, t = 0.5 is the middle of segment 1. The formula gives x = (9 + 18 - 3) /
  // 16 = 1.5 and y = (9 - 1) / 16 = 0.5.
  ExpectNear(line.PositionAt(0.5f), {1.5f, 0.5f, 0}, 1e-6f);
}

TEST(LineShapeTest, SmoothHandlesGiveAC1CurveThroughTheKnots) {
  const std::vector<Vector3> knots = {{0, 0, 0}, {0.3f, 0.5f, 0}, {0, 1, 0.2f}, {-0.4f, 1.5f, 0}, {0, 2, -0.3f}};
  // Segments share t equally, so knot i of these five lies at t = i / 4.
  const float n = static_cast<float>(knots.size() - 1);
  const float e = 1e-3f;
  // Left and right derivative in t at each inner knot, by finite differences.
  auto kink = [&](const LineShape& line, std::size_t i) {
    const float t = static_cast<float>(i) / n;
    const Vector3 p = line.PositionAt(t);
    const Vector3 left = (p - line.PositionAt(t - e)) / e;
    const Vector3 right = (line.PositionAt(t + e) - p) / e;
    // Dividing by the sum makes the measure independent of speed: 0 when both sides agree, growing
    // as they part in direction or in length.
    return glm::length(right - left) / glm::length(left + right);
  };
  LineShape smooth = LineThrough(knots);
  smooth.SmoothAllHandles();
  const LineShape polyline = LineThrough(knots);
  for (std::size_t i = 0; i < knots.size(); ++i) {
    ExpectNear(smooth.PositionAt(static_cast<float>(i) / n), knots[i], 1e-6f, "knot " + std::to_string(i));
    ExpectNear(smooth.PositionAtDistance(smooth.KnotDistance(i)), knots[i], 1e-5f);
    // An end knot has a curve on one side only; beyond it t is clamped, which would make that
    // side's derivative zero.
    if (i == 0 || i == knots.size() - 1) continue;
    EXPECT_LT(kink(smooth, i), 0.02f) << "smooth knot " << i;
    EXPECT_GT(kink(polyline, i), 0.25f) << "the polyline does kink at knot " << i;
    // By distance too: the direction turns by well under two degrees across the knot.
    const float d = smooth.KnotDistance(i);
    // A cosine above 0.9995 means a turn of less than about 1.8 degrees, while the polyline's
    // bound of 0.98 asks for more than about 11.
    EXPECT_GT(glm::dot(smooth.TangentAtDistance(d - 1e-3f), smooth.TangentAtDistance(d + 1e-3f)), 0.9995f);
    EXPECT_LT(glm::dot(polyline.TangentAtDistance(polyline.KnotDistance(i) - 1e-3f),
                       polyline.TangentAtDistance(polyline.KnotDistance(i) + 1e-3f)),
              0.98f);
  }
  // Rounding the corners makes the line longer than its polyline.
  EXPECT_GT(smooth.Length(), polyline.Length());
}

TEST(LineShapeTest, SmoothingOneKnotLeavesTheOthers) {
  LineShape line = LineThrough({{0, 0, 0}, {0, 1, 0}, {1, 2, 0}, {1, 3, 0}});
  ASSERT_TRUE(line.SmoothHandles(2));
  // The neighbours are (0, 1, 0) and (1, 3, 0), so the default smoothness gives their difference
  // (1, 2, 0) / 6.
  ExpectNear(line.Knot(2).outHandle, Vector3(1, 2, 0) / 6.0f, 1e-6f);
  EXPECT_EQ(line.Knot(1).outHandle, Vector3(0));
  EXPECT_EQ(line.Knot(3).inHandle, Vector3(0));
  line.ZeroAllHandles();
  EXPECT_EQ(line.Knot(2).outHandle, Vector3(0));
  // Zeroing the handles brings the polyline back, 1 + 1.414 + 1, and the length must follow
  // although no knot moved.
  EXPECT_NEAR(line.Length(), 1 + std::sqrt(2.0f) + 1, 1e-5f);
}

TEST(LineShapeTest, EmptyAndSingleKnotLinesArePoints) {
  LineShape line;
  EXPECT_EQ(line.Length(), 0.0f);
  // An empty line answers with the origin and +y instead of failing. The tolerance of 0 asks for
  // exactly these values.
  ExpectNear(line.PositionAtDistance(2), {0, 0, 0}, 0);
  ExpectNear(line.TangentAt(0.5f), {0, 1, 0}, 0);
  line.SmoothAllHandles();
  line.AddKnot({1, 2, 3});
  EXPECT_EQ(line.Length(), 0.0f);
  ExpectNear(line.PositionAt(0.7f), {1, 2, 3}, 0);
  ExpectNear(line.TangentAtDistance(1), {0, 1, 0}, 0);
  // Two knots in one place: no length, and a tangent that is still a unit vector.
  line.AddKnot({1, 2, 3});
  // The chord is zero here, so there is no direction to normalise; the tangent must fall back to
  // +y and not become NaN.
  line.SmoothAllHandles();
  EXPECT_EQ(line.Length(), 0.0f);
  ExpectNear(line.TangentAtDistance(0), {0, 1, 0}, 0);
}

TEST(LineShapeTest, BadInputLogsOneLineAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<bool(LineShape&)> edit;
    std::string line;
  };
  // Inserting at index 3, the knot count, would be a valid append, so the first bad index is 4.
  // Removing needs an existing knot, so there 3 is already too far.
  const std::vector<Case> cases = {
      {"add NaN", [](LineShape& l) { return l.AddKnot({kNaN, 0, 0}); },
       "LineShape: AddKnot with a non-finite position; ignored"},
      {"insert past the end", [](LineShape& l) { return l.InsertKnot(4, {0, 0, 0}); },
       "LineShape: InsertKnot index 4 is past the end (3 knots); ignored"},
      {"remove out of range", [](LineShape& l) { return l.RemoveKnot(3); },
       "LineShape: RemoveKnot index 3 is out of range (3 knots); ignored"},
      {"move to infinity", [](LineShape& l) { return l.SetKnotPosition(1, {0, std::numeric_limits<float>::infinity(), 0}); },
       "LineShape: SetKnotPosition with a non-finite position; ignored"},
      {"NaN handle", [](LineShape& l) { return l.SetKnotHandles(0, {0, 0, 0}, {kNaN, 0, 0}); },
       "LineShape: SetKnotHandles with a non-finite handle; ignored"},
      {"smooth out of range", [](LineShape& l) { return l.SmoothHandles(7); },
       "LineShape: SmoothHandles index 7 is out of range (3 knots); ignored"},
  };
  for (const Case& c : cases) {
    LineShape line = LineThrough({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    // The capture starts after the line is built, and comparing the whole list fails on a second
    // message as well as on a missing one.
    LogCapture log;
    EXPECT_FALSE(c.edit(line)) << c.name;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line}) << c.name;
    EXPECT_EQ(line.KnotCount(), 3u) << c.name;
    EXPECT_EQ(line.Knot(1).position, Vector3(3, 4, 0)) << c.name;
    EXPECT_EQ(line.Knot(0).outHandle, Vector3(0)) << c.name;
    EXPECT_NEAR(line.Length(), 17.0f, 1e-5f) << c.name;
  }
  LineShape empty;
  LogCapture log;
  EXPECT_FALSE(empty.RemoveLastKnot());
  // Reading a missing knot is not fatal: it logs and gives a knot at the origin.
  EXPECT_EQ(empty.Knot(0).position, Vector3(0));
  const std::vector<std::string> expected = {"LineShape: RemoveLastKnot on a line with no knots; ignored",
                                             "LineShape: Knot index 0 is out of range (0 knots); ignored"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST(LineShapeTest, BadSmoothnessAndParametersFallBack) {
  LineShape reference = LineThrough({{0, 0, 0}, {0, 1, 0}, {1, 2, 0}});
  reference.SmoothAllHandles(1);
  LineShape line = LineThrough({{0, 0, 0}, {0, 1, 0}, {1, 2, 0}});
  LogCapture log;
  line.SmoothAllHandles(3);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"LineShape: smoothness 3.000000 is outside [0, 1]; clamped"});
  // Smoothness 3 is clamped to 1, so the handles must equal the reference's exactly, with no
  // tolerance.
  EXPECT_EQ(line.Knot(1).outHandle, reference.Knot(1).outHandle);
  log.Clear();
  line.SmoothAllHandles(kNaN);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"LineShape: non-finite smoothness; using 0.5"});
  // The fallback of 0.5 replaces the handles left by the clamped call: (1, 2, 0) / 6, where that
  // call had given a third.
  ExpectNear(line.Knot(1).outHandle, Vector3(1, 2, 0) / 6.0f, 1e-6f);
  log.Clear();
  // The fallback distance 0 is the first knot, which lies at the origin in this line.
  EXPECT_EQ(line.PositionAtDistance(kNaN), Vector3(0));
  EXPECT_EQ(line.PositionAt(kNaN), Vector3(0));
  const std::vector<std::string> expected = {"LineShape: non-finite distance; using 0", "LineShape: non-finite t; using 0"};
  EXPECT_EQ(log.Lines(), expected);
  // Out of [0, 1] or [0, length]: clamped, silently.
  log.Clear();
  EXPECT_EQ(line.PositionAt(-2), line.PositionAt(0));
  EXPECT_EQ(line.PositionAt(5), line.PositionAt(1));
  EXPECT_EQ(line.PositionAtDistance(line.Length() + 1), line.PositionAt(1));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(LineShapeTest, FrameUpdatesAllocateNothingWhileTheKnotCountHolds) {
  LineShape line = ChainLine(40, 0);
  line.SmoothAllHandles();
  // Has to stay ahead of the count below, or that first sizing would be counted as a frame's
  // allocation.
  float total = line.Length();  // the first read sizes the length table
  const std::vector<Vector3> moved = [] {
    std::vector<Vector3> v;
    const LineShape other = ChainLine(40, 1.3f);
    for (const LineKnot& k : other.Knots()) v.push_back(k.position);
    return v;
  }();

  // The counter really counts: growing the line's capacity allocates.
  const std::uint64_t beforeGrowth = test_support::AllocationCount();
  // One more than the present capacity can't fit the old buffer. Without this check, a counter
  // that was not linked in would let the zero below pass unnoticed.
  line.Reserve(line.Knots().capacity() + 1);
  EXPECT_GT(test_support::AllocationCount(), beforeGrowth);

  const std::uint64_t before = test_support::AllocationCount();
  for (int frame = 0; frame < 10; ++frame) {
    // The factor grows from 1 to 1.09, so every frame moves the knots and the line has real work
    // to redo.
    for (std::size_t i = 0; i < moved.size(); ++i) line.SetKnotPosition(i, moved[i] * (1 + 0.01f * frame));
    line.SmoothAllHandles();
    total += line.Length();
    total += line.SampleAtDistance(0.5f * line.Length()).position.y;
    // Losing a link and gaining one back stays within the knots' capacity.
    line.RemoveLastKnot();
    total += line.Length();
    // The knot comes back unscaled; the next frame's loop sets its position again.
    line.AddKnot(moved.back());
  }
  // The difference is taken before the checks, so that nothing they allocate is counted.
  const std::uint64_t allocations = test_support::AllocationCount() - before;
  EXPECT_EQ(allocations, 0u);
  // Using the total gives the reads in the loop a visible result, so they can't be dropped as
  // unused.
  EXPECT_GT(total, 0);
  EXPECT_EQ(line.KnotCount(), 40u);
}

}  // namespace
}  // namespace engine
