// Per-renderer material instances and the shared material handle.
#include <gtest/gtest.h>

#include "tests/engine/render/SceneFixture.h"

namespace engine::test {
namespace {

class MeshRendererTest : public SceneTest {};

TEST_F(MeshRendererTest, MaterialMakesOneInstanceAndLeavesTheSharedOneAlone) {
  auto shared = SolidPaint({1, 0, 0, 1}, "Red");
  shared->SetRenderQueue(2450);
  MeshRenderer& a = MakeBox("A", {0, 0, 0}, shared);
  MeshRenderer& b = MakeBox("B", {2, 0, 0}, shared);
  // Checked before the first material() call, because that call is what makes the instance.
  EXPECT_FALSE(a.hasOwnMaterial());
  Material& own = a.material();
  EXPECT_TRUE(a.hasOwnMaterial());
  EXPECT_EQ(&a.material(), &own) << "the instance is made once";
  EXPECT_NE(&own, shared.get());
  EXPECT_EQ(own.Name(), "Red (Instance)");
  EXPECT_EQ(own.RenderQueue(), 2450);
  // Writing to the instance must not reach the shared paint, which stays red, nor renderer b,
  // which still holds the shared handle.
  own.SetMainColor({0, 1, 0, 1});
  EXPECT_EQ(shared->MainColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(a.sharedMaterial().get(), &own) << "the renderer now draws with its instance";
  EXPECT_EQ(b.sharedMaterial(), shared);
  // A new shared material replaces the instance.
  auto blue = SolidPaint({0, 0, 1, 1});
  // `own` refers to the instance replaced here, so nothing reads it after this call.
  a.SetSharedMaterial(blue);
  EXPECT_FALSE(a.hasOwnMaterial());
  EXPECT_EQ(a.sharedMaterial(), blue);
}

TEST_F(MeshRendererTest, AnInstanceWithoutASharedMaterialIsADefaultOne) {
  MeshRenderer& r = MakeBox("Bare", {0, 0, 0}, nullptr);
  // The null check comes first: material() fills the empty slot with a white default, after which
  // sharedMaterial() is no longer null.
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  EXPECT_EQ(r.material().MainColor(), Color::White());
  EXPECT_NE(r.sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace engine::test
