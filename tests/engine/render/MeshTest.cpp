/*
 * Checks mesh and texture bookkeeping: the consistency report, version counting, identity on copy
 * and move, normals, appending, and texture changes. The mesh tests start from the same
 * three-vertex triangle, which is valid but has no normals, uvs or colours. The parameterised
 * cases each take a fresh triangle, spoil it and compare the exact text of the report, where an
 * empty string means the mesh fits.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

Mesh Triangle() {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  mesh.indices = {0, 1, 2};
  return mesh;
}

struct ProblemCase {
  const char* name;
  std::function<void(Mesh&)> spoil;
  const char* problem;
};

class MeshProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(MeshProblemTest, SaysWhatDoesNotFit) {
  Mesh mesh = Triangle();
  GetParam().spoil(mesh);
  EXPECT_EQ(mesh.Problem(), GetParam().problem);
}

// "partial" adds a valid index 0, so only the count of 4 is wrong; "range" keeps three indices but
// points one at position 3, when only 0 to 2 exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshProblemTest,
    ::testing::Values(ProblemCase{"fine", [](Mesh&) {}, ""},
                      ProblemCase{"normals", [](Mesh& m) { m.normals = {{0, 0, 1}}; }, "1 normals for 3 positions"},
                      ProblemCase{"uvs", [](Mesh& m) { m.uvs.resize(4); }, "4 uvs for 3 positions"},
                      ProblemCase{"colours", [](Mesh& m) { m.colors.resize(2); }, "2 colours for 3 positions"},
                      ProblemCase{"partial", [](Mesh& m) { m.indices.push_back(0); },
                                  "4 indices is not a whole number of triangles"},
                      ProblemCase{"range", [](Mesh& m) { m.indices[2] = 3; }, "index 3 at 2 is past the 3 positions"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(Mesh, VersionMovesOnlyWhenMarkedAndCopiesAreNewResources) {
  Mesh mesh = Triangle();
  const auto uid = mesh.Uid();
  const auto version = mesh.Version();
  // positions is a plain public list, so writing to it cannot move the version; the writer has to
  // call MarkChanged().
  mesh.positions[0].x = 0.5f;
  EXPECT_EQ(mesh.Version(), version);
  mesh.MarkChanged();
  EXPECT_EQ(mesh.Version(), version + 1);
  const Mesh copy = mesh;
  EXPECT_NE(copy.Uid(), uid);
  EXPECT_EQ(copy.positions, mesh.positions);
  const Mesh moved = std::move(mesh);
  EXPECT_EQ(moved.Uid(), uid) << "a move carries the GPU copy's key with the data";
  EXPECT_NE(mesh.Uid(), uid);  // NOLINT(bugprone-use-after-move): the emptied source is a new resource
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
  Mesh mesh = Triangle();  // cross((0,1,0), (1,0,0)) = -z
  mesh.RecalculateNormals();
  for (const Vector3& n : mesh.normals) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(Mesh, AppendOffsetsIndicesAndFillsMissingLists) {
  Mesh a = Triangle();
  Mesh b = MeshFactory::Quad();
  const auto version = a.Version();
  a.Append(b);
  EXPECT_EQ(a.positions.size(), 7u);
  EXPECT_EQ(a.normals.size(), 7u);
  EXPECT_EQ(a.indices.size(), 9u);
  // The triangle's 3 vertices come first, so the quad's indices are raised by 3.
  EXPECT_EQ(a.indices[3], b.indices[0] + 3);
  EXPECT_EQ(a.Problem(), "");
  EXPECT_GT(a.Version(), version);
  // Together the shapes span -0.5 to 1 in x and y, and (-0.5 + 1) / 2 = 0.25.
  EXPECT_EQ(a.BoundsCentre(), Vector3(0.25f, 0.25f, 0.0f));
}

TEST(Texture, ChangingThePictureOrFilterMovesTheVersion) {
  Texture texture(Image(2, 2));
  const auto version = texture.Version();
  // Linear is already the filter in use, so setting it again is no change.
  texture.SetFilter(TextureFilter::Linear);
  EXPECT_EQ(texture.Version(), version);
  texture.SetFilter(TextureFilter::Nearest);
  texture.SetImage(Image(4, 4));
  EXPECT_EQ(texture.Version(), version + 2);
  EXPECT_EQ(texture.Width(), 4);
}

}  // namespace
}  // namespace engine::test
