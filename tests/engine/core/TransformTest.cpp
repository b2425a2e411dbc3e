/*
 * Builds small hierarchies and checks what the transform calls do to world poses, parent links,
 * sibling order, activity and component lookups. Objects are changed through the setters and read
 * back straight away; no test here runs a frame, so the results must not depend on one. Recorder
 * components write their callbacks into the fixture's shared journal, or serve as things to look
 * up. The version test at the end compares numbers by size alone, so the step between two versions
 * is free to change.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/ExpectNear.h"

using namespace engine;
using test_support::ExpectNear;

namespace {

struct Transforms : ::testing::Test, test::EngineFixture {};

TEST_F(Transforms, WorldPoseComposesThroughParents) {
  GameObject& parent = test::MakeObject("parent");
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalRotation(Euler(0, 90, 0));  // +z turns to +x
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = test::MakeObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), the 90 degree turn makes
  // it (2,0,0), and the parent's (1,0,0) brings it to (3,0,0).
  ExpectNear(child.transform().position(), {3, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  // Moving the parent moves the child (cached world values are refreshed).
  parent.transform().SetPosition({0, 5, 0});
  // The child's offset is still (2,0,0) after scale and turn, so the parent at (0,5,0) puts it at
  // (2,5,0). The inverse takes that same point back to the child's own origin.
  ExpectNear(child.transform().position(), {2, 5, 0});
  ExpectNear(child.transform().InverseTransformPoint({2, 5, 0}), {0, 0, 0});
}

TEST_F(Transforms, SetParentKeepsWorldPoseUnlessToldNot) {
  GameObject& a = test::MakeObject("a");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetRotation(Euler(0, 0, 30));
  GameObject& b = test::MakeObject("b");
  b.transform().SetPosition({1, 2, 3});
  // Without a second argument the world pose is kept, so the local values have to be worked out
  // anew against a's offset and its 30 degree turn.
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {1, 2, 3});
  EXPECT_EQ(a.transform().GetChild(0), &b.transform());
  GameObject& c = test::MakeObject("c");
  c.transform().SetLocalPosition({1, 0, 0});
  // Passing false keeps the local position instead, and the object jumps in world space to
  // wherever the new parent puts it.
  c.transform().SetParent(&a.transform(), false);
  ExpectNear(c.transform().localPosition(), {1, 0, 0});
  EXPECT_EQ(c.transform().GetSiblingIndex(), 1u) << "a new child goes last";
  c.transform().SetSiblingIndex(0);
  EXPECT_EQ(a.transform().GetChild(0), &c.transform());
}

TEST_F(Transforms, ParentingUnderAnInactiveObjectDeactivates) {
  GameObject& off = test::MakeObject("off");
  off.SetActive(false);
  GameObject& go = test::MakeObject("go");
  go.AddComponent<test::Recorder>(journal, "go");
  // The object was active until this call. No frame runs afterwards, so OnDisable has to be
  // delivered inside SetParent itself.
  go.transform().SetParent(&off.transform());
  EXPECT_FALSE(go.activeInHierarchy());
  EXPECT_EQ(journal.lines.back(), "go.OnDisable");
}

TEST_F(Transforms, ComponentLookupsFollowHierarchyOrderAndActivity) {
  GameObject& root = test::MakeObject("root");
  GameObject& a = test::MakeObject("a", &root.transform());
  GameObject& a1 = test::MakeObject("a1", &a.transform());
  GameObject& b = test::MakeObject("b", &root.transform());
  // Components are added in the order a1, b, a, so the expected a, a1, b can come only from a walk
  // of the hierarchy, parent before child and siblings in order. The disabled one on a is still
  // found.
  auto& ra1 = a1.AddComponent<test::Recorder>(journal, "a1");
  auto& rb = b.AddComponent<test::Recorder>(journal, "b");
  auto& ra = a.AddComponent<test::Recorder>(journal, "a");
  ra.SetEnabled(false);
  EXPECT_EQ(root.GetComponentsInChildren<test::Recorder>(),
            (std::vector<test::Recorder*>{&ra, &ra1, &rb}));
  // Switching off a also hides a1 below it, leaving b. Passing true to the lookup brings inactive
  // objects back into the search, and then a comes first again.
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentsInChildren<test::Recorder>(), (std::vector<test::Recorder*>{&rb}));
  EXPECT_EQ(root.GetComponentInChildren<test::Recorder>(true), &ra);
  EXPECT_EQ(root.GetComponentInChildren<test::Recorder>(false), &rb);
  EXPECT_EQ(FindObjectOfType<test::Recorder>(), &rb);
}

TEST_F(Transforms, FindReturnsTheFirstActiveObjectInHierarchyOrder) {
  GameObject& first = test::MakeObject("dup");
  GameObject& holder = test::MakeObject("holder");
  GameObject& second = test::MakeObject("dup", &holder.transform());
  EXPECT_EQ(Find("dup"), &first);
  first.SetActive(false);
  EXPECT_EQ(Find("dup"), &second);
  EXPECT_EQ(Find("Dup"), nullptr) << "names match exactly";
}

TEST_F(Transforms, ReparentingIntoOwnSubtreeIsRefused) {
  GameObject& a = test::MakeObject("a");
  GameObject& b = test::MakeObject("b", &a.transform());
  // b already hangs below a, so this would close a loop that no walk to the root could leave. The
  // call must change neither link.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

}  // namespace

namespace {
TEST_F(Transforms, WorldVersionSeesEveryMoveAboveEvenUnread) {
  GameObject& a = test::MakeObject("a");
  GameObject& b = test::MakeObject("b", &a.transform());
  GameObject& c = test::MakeObject("c", &b.transform());
  const auto v0 = c.transform().worldVersion();
  a.transform().SetPosition({1, 0, 0});  // c's pose goes stale, unread
  const auto v1 = c.transform().worldVersion();
  EXPECT_GT(v1, v0);
  a.transform().SetPosition({2, 0, 0});  // and moves again before anyone reads it
  // c's pose has not been read since the first move, so it is already stale here. Marking it stale
  // again is not enough: the version has to rise for the second move too.
  EXPECT_GT(c.transform().worldVersion(), v1);
  const auto v2 = c.transform().worldVersion();
  (void)c.transform().position();
  EXPECT_EQ(c.transform().worldVersion(), v2) << "reading the pose changes nothing";
  GameObject& other = test::MakeObject("other");
  c.transform().SetParent(&other.transform());
  EXPECT_GT(c.transform().worldVersion(), v2);
  const auto v3 = c.transform().worldVersion();
  other.transform().SetPosition({0, 1, 0});  // the new parent's moves count, the old one's not
  const auto v4 = c.transform().worldVersion();
  EXPECT_GT(v4, v3);
  a.transform().SetPosition({3, 0, 0});
  // a is no longer above c, so its move must leave the version exactly equal; a counter shared by
  // all transforms would fail here.
  EXPECT_EQ(c.transform().worldVersion(), v4);
  // A read halfway up does not hide a later move from what lies below it.
  GameObject& d = test::MakeObject("d", &c.transform());
  const auto vd = d.transform().worldVersion();
  (void)c.transform().worldVersion();
  other.transform().SetPosition({0, 2, 0});
  EXPECT_GT(d.transform().worldVersion(), vd);
}
}  // namespace
