#pragma once
// Bends a mesh along a LineShape, the way the chain's tube follows its line.
//
// The rest mesh lies along its local +y axis, from y = 0 upward; x and z span
// its cross-section. A vertex (x, y, z) goes to
//     P(d) + N(d) * (x * scale.x) + B(d) * (z * scale.z),   d = y * scale.y,
// where P(d) is the line's point at distance d, T(d) its tangent and N, B the
// images of the mesh's x and z axes: a frame that starts as the smallest
// rotation taking +y onto the line's first tangent and is then carried along
// the line without twisting (a rotation-minimising frame, by the double
// reflection method). So scale.y stretches the mesh along the line (a mesh of
// rest length 5 fills a line of length L with scale.y = L / 5), and scale.x,
// scale.z size its cross-section. Beyond either end of the line (d < 0 or
// d > Length()) the mesh carries on straight along the end's tangent.
// A straight line up +y is a pure translation by the line's first knot.
//
// Normals turn with the frame; with a non-uniform scale they are first
// multiplied by the scale's cofactor (the inverse transpose times the
// determinant, which stays defined when a scale is zero), then normalised.
// The thinning and thickening of a bent tube's inner and outer side is not
// reflected in its normals.
//
// The frame is computed at stations evenly spaced along the line
// (kStationsPerSegment per line segment); between them position and tangent
// follow a cubic Hermite blend, so one vertex costs a few multiplies. Deform
// writes into the caller's mesh and allocates nothing once the caller's
// buffers and the station table have reached their size.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/LineShape.h"

namespace engine {

// Vertex streams of a mesh; normals may be empty.
struct PathMesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
};

class PathDeformer {
 public:
  static constexpr std::size_t kStationsPerSegment = 8;

  // Non-finite components log and leave the scale as it was.
  void SetScale(const Vector3& scale);
  const Vector3& Scale() const { return m_scale; }

  // Fills `bent` (resized to match `rest`) with `rest` bent along `line`.
  // Normals are written only when `rest` has one per position; otherwise
  // `bent.normals` is left empty (logged when the counts disagree). A rest
  // vertex that is not finite logs (once per call) and lands on the line's start.
  // A line with no knots leaves the mesh where it is (logged once until the
  // line has knots again); with one knot it is moved onto that knot.
  void Deform(const LineShape& line, const PathMesh& rest, PathMesh& bent);

 private:
  struct Station {
    Vector3 position{0, 0, 0};
    Vector3 tangent{0, 1, 0};
    Vector3 normal{1, 0, 0};  // image of the mesh's +x axis
  };
  struct Frame {
    Vector3 position{0, 0, 0};
    Vector3 tangent{0, 1, 0};
    Vector3 normal{1, 0, 0};
    Vector3 binormal{0, 0, 1};
  };

  void BuildStations(const LineShape& line);
  Frame FrameAt(float distance) const;
  Vector3 BendNormal(const Frame& frame, const Vector3& normal) const;

  Vector3 m_scale{1, 1, 1};
  std::vector<Station> m_stations;
  float m_spacing = 0;  // distance between stations; 0 for a line of no length
  float m_length = 0;
  // A line without knots is logged once, not every frame it stays empty.
  bool m_warnedNoKnots = false;
};

}  // namespace engine
