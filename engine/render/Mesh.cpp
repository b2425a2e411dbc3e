/*
 * Validates, measures and edits the CPU lists of a mesh. The two editing methods finish with
 * MarkChanged, so the GPU copy is uploaded again; the two queries change nothing.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {

// Reports the first problem only. The cheap size checks come before the scan of all indices.
std::string Mesh::Problem() const {
  const std::size_t n = positions.size();
  auto fits = [n](std::size_t count) { return count == 0 || count == n; };
  if (!fits(normals.size())) return std::to_string(normals.size()) + " normals for " + std::to_string(n) + " positions";
  if (!fits(uvs.size())) return std::to_string(uvs.size()) + " uvs for " + std::to_string(n) + " positions";
  if (!fits(colors.size())) return std::to_string(colors.size()) + " colours for " + std::to_string(n) + " positions";
  if (indices.size() % 3 != 0) return std::to_string(indices.size()) + " indices is not a whole number of triangles";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // With 4 positions the valid indices are 0..3; with none, any index is reported.
    if (indices[i] >= n) {
      return "index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " is past the " +
             std::to_string(n) + " positions";
    }
  }
  return {};
}

Vector3 Mesh::BoundsCentre() const {
  if (positions.empty()) return Vector3(0.0f);
  // Starts from a real point, because starting at zero would pull the origin into the box.
  Vector3 lo = positions[0];
  Vector3 hi = positions[0];
  for (const Vector3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return (lo + hi) * 0.5f;
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3(0.0f));
  // The bound skips an incomplete triangle at the end of the list.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Not normalised: larger triangles weigh more.
    const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& normal : normals) {
    const float len = glm::length(normal);
    // Vertices that no triangle uses, or whose faces cancel out, have no direction to normalise
    // and get straight up.
    normal = len > 1e-12f ? normal / len : Vector3(0.0f, 1.0f, 0.0f);
  }
  MarkChanged();
}

void Mesh::Append(const Mesh& other) {
  // Read before anything is appended, since both the padding and the index shift depend on the old
  // count.
  const std::size_t base = positions.size();
  const std::size_t added = other.positions.size();
  auto merge = [&](auto& mine, const auto& theirs, auto fallback) {
    // If neither mesh has the list it stays empty. With 4 vertices lacking uvs here and 3 having
    // them there, 4 defaults are added first, then the 3 real ones.
    if (mine.empty() && theirs.empty()) return;
    mine.resize(base, fallback);
    if (theirs.empty()) {
      mine.resize(base + added, fallback);
    } else {
      mine.insert(mine.end(), theirs.begin(), theirs.end());
    }
  };
  merge(normals, other.normals, Vector3(0.0f, 1.0f, 0.0f));
  merge(uvs, other.uvs, Vector2(0.0f));
  merge(colors, other.colors, Color::White());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  // Index 2 of a mesh appended to 4 vertices becomes 6.
  for (std::uint32_t index : other.indices) indices.push_back(index + static_cast<std::uint32_t>(base));
  MarkChanged();
}

}  // namespace engine
