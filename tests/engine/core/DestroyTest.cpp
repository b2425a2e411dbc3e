/*
 * Follows objects and components through deferred, delayed and immediate destruction and through a
 * scene reload. Recorder components write their callbacks into a shared journal as
 * "name.Callback", and a hook lets a test run code inside one of them. Ref handles kept by the
 * tests show when an object counts as gone: they then compare equal to nullptr. Many tests run a
 * frame and clear the journal first, so that it holds just the callbacks in question.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"

using namespace engine;
using test::Journal;
using test::Recorder;

namespace {

struct Destruction : ::testing::Test, test::EngineFixture {
  Recorder& Make(const std::string& name, Transform* parent = nullptr) {
    return test::MakeObject(name, parent).AddComponent<Recorder>(journal, name);
  }
};

TEST_F(Destruction, DeferredDestroyTakesEffectAtTheEndOfTheFrame) {
  Recorder& parent = Make("parent");
  Recorder& child = Make("child", &parent.transform());
  Ref<GameObject> parentRef = &parent.gameObject();
  Ref<Recorder> childRef = &child;
  // Gets the callbacks of the first frame out of the way before the journal is cleared.
  engine.Frame();
  // The hook runs in addition to the recording, so "parent.Update" still appears in the journal.
  parent.hooks["Update"] = [](Recorder& self) { Destroy(self.gameObject()); };
  journal.lines.clear();
  engine.Frame();
  // Still updated in the frame of the call; gone after it, children too.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"parent.Update", "child.Update", "parent.LateUpdate",
                                                     "child.LateUpdate", "parent.OnDisable", "child.OnDisable",
                                                     "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_TRUE(parentRef == nullptr);
  EXPECT_TRUE(childRef == nullptr);
  EXPECT_FALSE(Find("child"));
}

TEST_F(Destruction, ImmediateDestroyEmptiesHandlesAtOnce) {
  Recorder& r = Make("x");
  Ref<Recorder> ref = &r;
  Ref<GameObject> go = &r.gameObject();
  DestroyImmediate(r.gameObject());
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(go == nullptr);
  EXPECT_FALSE(static_cast<bool>(ref));
  EXPECT_EQ(journal.lines.back(), "x.OnDestroy");
  engine.Frame();  // nothing of it is called again
  // No frame ran before the destruction, so even one Update would have come from a dead object.
  EXPECT_EQ(journal.Count("x.Update"), 0u);
}

TEST_F(Destruction, DelayedDestroyWaitsForItsTime) {
  Recorder& r = Make("x");
  Ref<Recorder> ref = &r;
  Destroy(r.gameObject(), 0.1f);
  engine.RunFrames(11);  // 11/120 s < 0.1 s
  EXPECT_TRUE(ref != nullptr);
  engine.Frame();  // 12/120 s = 0.1 s
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(Destruction, DestroyingAComponentLeavesTheObject) {
  Recorder& r = Make("x");
  Ref<Recorder> ref = &r;
  GameObject& go = r.gameObject();
  // Passing the component instead of its object removes just the component, again at the end of
  // the frame.
  Destroy(r);
  EXPECT_TRUE(ref != nullptr);
  engine.Frame();
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Find("x"), &go);
}

TEST_F(Destruction, ObjectDestroyedByAnEarlierCallbackOfThePhaseIsSkipped) {
  Recorder& killer = Make("killer");
  Recorder& victim = Make("victim");
  engine.Frame();
  // The hook captures a Ref, not a plain reference, so it can tell whether the victim is still
  // there if it runs again.
  Ref<Recorder> victimRef = &victim;
  killer.hooks["Update"] = [victimRef](Recorder&) {
    if (victimRef) DestroyImmediate(victimRef->gameObject());
  };
  journal.lines.clear();
  engine.Frame();
  // The victim was created second and would be updated after the killer in the same phase. It is
  // destroyed before its turn, so the phase must pass over it.
  EXPECT_EQ(journal.Count("victim.Update"), 0u);
  EXPECT_EQ(journal.Count("victim.OnDestroy"), 1u);
}

TEST_F(Destruction, ObjectCanDestroyItselfImmediatelyInsideItsOwnCallback) {
  Recorder& r = Make("self");
  engine.Frame();
  r.hooks["Update"] = [](Recorder& self) {
    DestroyImmediate(self.gameObject());
    // Still safe to touch our own members here: memory is freed at the frame's end.
    EXPECT_EQ(self.tag(), "self");
  };
  engine.Frame();
  EXPECT_EQ(journal.Count("self.OnDestroy"), 1u);
  // Two frames ran but LateUpdate was called once: the later phases of a frame skip an object
  // destroyed in its Update.
  EXPECT_EQ(journal.Count("self.LateUpdate"), 1u);  // the one of the first frame only
}

TEST_F(Destruction, CallbacksMayCreateAndDestroyDuringDestruction) {
  Recorder& r = Make("dying");
  // Adds an object while the engine is in the middle of destroying another.
  r.hooks["OnDestroy"] = [this](Recorder&) { Make("heir"); };
  Destroy(r.gameObject());
  engine.Frame();
  ASSERT_NE(Find("heir"), nullptr);
  // The heir was created as the previous frame was ending; by the end of this one it has started,
  // once.
  engine.Frame();
  EXPECT_EQ(journal.Count("heir.Start"), 1u);
}

TEST_F(Destruction, InactiveObjectGetsOnDestroyButNoOnDisable) {
  Recorder& r = Make("x");
  r.gameObject().SetActive(false);
  // Removes what SetActive recorded, leaving only the callbacks of the destruction.
  journal.lines.clear();
  DestroyImmediate(r.gameObject());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"x.OnDestroy"}));
}

TEST_F(Destruction, SceneReloadRebuildsAndLeavesNoStaleReference) {
  static Ref<Recorder> manager;  // like a manager's static accessor field
  engine.SetSceneBuilder(0, [this] { manager = &Make("M_Thing"); });
  engine.LoadScene(0);
  Ref<Recorder> first = manager;
  engine.Frame();
  // Asks for the reload from inside a callback. The journal below shows that it waits: LateUpdate
  // still runs, then the old scene is taken down, then the new one is built.
  manager->hooks["Update"] = [](Recorder&) { LoadScene(0); };
  journal.lines.clear();
  engine.Frame();
  EXPECT_TRUE(first == nullptr);
  ASSERT_TRUE(manager != nullptr);
  // A dead handle must not equal the handle of the object that replaced it, even though both have
  // the same name.
  EXPECT_FALSE(manager == first);
  EXPECT_EQ(Find("M_Thing"), &manager->gameObject());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"M_Thing.Update", "M_Thing.LateUpdate", "M_Thing.OnDisable",
                                                     "M_Thing.OnDestroy", "M_Thing.Awake", "M_Thing.OnEnable"}));
  // The static outlives this test's engine, so the handle is emptied before that goes away.
  manager = nullptr;
}

TEST_F(Destruction, ReloadKeepsGameTimeRunning) {
  engine.SetSceneBuilder(0, [this] { Make("x"); });
  engine.LoadScene(0);
  engine.RunFrames(12);
  const float before = Time::time();
  engine.LoadScene(0);
  engine.Frame();
  // The clock stood at about 12/120 = 0.1 s. Had the reload reset it, one frame would bring it to
  // about 0.008 s.
  EXPECT_GT(Time::time(), before);
}

}  // namespace
