/*
 * Checks the order and number of lifecycle callbacks by building small object trees, stepping the
 * engine and comparing a shared journal of "tag.callback" lines. The fixture's frame lasts 1/120
 * s, so frame counts can be read as times. Recorder components write the journal, and their hooks
 * let a test act in the middle of a callback. Clearing the journal between steps limits a
 * comparison to what followed. Outside a template, an active object's component awakes as soon as
 * it is added; inside one, Awake waits until the builder has returned.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"

using namespace engine;
using test::Journal;
using test::Recorder;

namespace {

struct Lifecycle : ::testing::Test, test::EngineFixture {

  // root > (a > a1), b: a nested template built in one go.
  Template<Recorder> NestedTemplate() {
    // The builder captures this to reach the journal, so a template must not be built after its
    // fixture is gone.
    return {"Nested", [this]() -> GameObject& {
              GameObject& root = test::MakeObject("root");
              root.AddComponent<Recorder>(journal, "root");
              GameObject& a = test::MakeObject("a", &root.transform());
              a.AddComponent<Recorder>(journal, "a");
              GameObject& a1 = test::MakeObject("a1", &a.transform());
              a1.AddComponent<Recorder>(journal, "a1");
              GameObject& b = test::MakeObject("b", &root.transform());
              b.AddComponent<Recorder>(journal, "b");
              return root;
            }};
  }
};

TEST_F(Lifecycle, NestedTemplateAwakesInHierarchyOrderAfterTheWholeBuild) {
  std::vector<bool> foundDuringAwake;
  Template<Recorder> tpl = NestedTemplate();
  // The first builder is copied out and captured by value, because the new lambda replaces
  // tpl.build and would call itself if it went through that member.
  auto build = tpl.build;
  tpl.build = [&, build]() -> GameObject& {
    GameObject& root = build();
    // Attaching the hook after the build is early enough only because Awake is held back until
    // this outer builder returns.
    root.GetComponent<Recorder>()->hooks["Awake"] = [&](Recorder&) {
      foundDuringAwake.push_back(Find("a1") != nullptr);
      foundDuringAwake.push_back(Find("b") != nullptr);
    };
    EXPECT_TRUE(journal.lines.empty()) << "no Awake may run while the template is still being built";
    return root;
  };
  Recorder* root = Instantiate(tpl);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject().name(), "root");
  // Depth first, parents before children and siblings in creation order. An object gets both its
  // callbacks before the next object gets its first.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable",
                                                     "a1.Awake", "a1.OnEnable", "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(foundDuringAwake, (std::vector<bool>{true, true}));
}

TEST_F(Lifecycle, FirstFramesRunStartOnceThenThePhasesInOrder) {
  Instantiate(NestedTemplate());
  journal.lines.clear();
  engine.Frame();  // 1/120 s: no fixed step yet
  EXPECT_EQ(journal.With("root."), (std::vector<std::string>{"root.Start", "root.Update", "root.LateUpdate"}));
  EXPECT_EQ(journal.Count("a1.Start"), 1u);
  journal.lines.clear();
  engine.Frame();
  engine.Frame();  // the third frame crosses 0.02 s
  // Two frames reach 0.0167 s and three reach 0.025 s, so the single fixed step belongs to the
  // third frame and runs ahead of that frame's Update.
  EXPECT_EQ(journal.With("root."), (std::vector<std::string>{"root.Update", "root.LateUpdate", "root.FixedUpdate",
                                                             "root.Update", "root.LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFallEvery2Point4FramesAt120Fps) {
  GameObject& go = test::MakeObject("stepper");
  go.AddComponent<Recorder>(journal, "s");
  std::vector<int> stepFrames;
  for (int frame = 1; frame <= 24; ++frame) {
    const std::size_t before = journal.Count("s.FixedUpdate");
    engine.Frame();
    if (journal.Count("s.FixedUpdate") != before) stepFrames.push_back(frame);
    EXPECT_LE(journal.Count("s.FixedUpdate") - before, 1u);
  }
  // Step k falls on the first frame at or past 2.4 * k: 2.4 gives 3, 4.8 gives 5, 7.2 gives 8. For
  // steps 5 and 10 the product is exactly 12 and 24, so a clock that rounded slightly low would
  // miss those frames.
  EXPECT_EQ(stepFrames, (std::vector<int>{3, 5, 8, 10, 12, 15, 17, 20, 22, 24}));
}

TEST_F(Lifecycle, TimeInsideAFixedStepIsTheFixedClock) {
  struct Probe : Component {
    std::vector<std::pair<float, float>> seen;
    void FixedUpdate() override { seen.emplace_back(Time::time(), Time::deltaTime()); }
  };
  Probe& p = test::MakeObject("probe").AddComponent<Probe>();
  engine.RunFrames(6);  // steps at frames 3 and 5
  ASSERT_EQ(p.seen.size(), 2u);
  // Frame 3 ends at 0.025 s, yet the step inside it must read 0.02 s. The last check below shows
  // that the frame's own delta is back once the frames are over.
  EXPECT_FLOAT_EQ(p.seen[0].first, 0.02f);
  EXPECT_FLOAT_EQ(p.seen[1].first, 0.04f);
  EXPECT_FLOAT_EQ(p.seen[0].second, 0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 120.0f);
}

TEST_F(Lifecycle, DeactivationAndReactivation) {
  Recorder* root = Instantiate(NestedTemplate());
  engine.Frame();
  // Fetched while the object is active, because Find would not return it after the deactivation
  // below.
  GameObject& a = *Find("a");
  journal.lines.clear();
  a.SetActive(false);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.OnDisable", "a1.OnDisable"}));
  EXPECT_FALSE(Find("a1")) << "Find skips inactive objects";
  // Deactivating the parent leaves the child's own flag set and changes only its state in the
  // hierarchy, which is why reactivating the parent brings the child back too.
  EXPECT_TRUE(a.transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_FALSE(a.transform().GetChild(0)->gameObject().activeInHierarchy());
  journal.lines.clear();
  engine.Frame();
  EXPECT_EQ(journal.Count("a.Update") + journal.Count("a1.Update"), 0u);
  EXPECT_EQ(journal.Count("root.Update"), 1u);
  journal.lines.clear();
  a.SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.OnEnable", "a1.OnEnable"}));
  engine.Frame();
  EXPECT_EQ(journal.Count("a.Start"), 0u) << "Start runs once per component";
  EXPECT_EQ(journal.Count("a1.Update"), 1u);
  (void)root;
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  GameObject& go = test::MakeObject("x");
  Recorder& r = go.AddComponent<Recorder>(journal, "x");
  // Awake and OnEnable have already run by now, but Start has not. The three frames include the
  // fixed step of frame 3, so the journal also shows that FixedUpdate is withheld.
  r.SetEnabled(false);
  engine.RunFrames(3);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable"}));
  journal.lines.clear();
  r.SetEnabled(true);
  engine.Frame();
  // This is frame 4, and the next fixed step is due on frame 5, so no FixedUpdate appears in the
  // list.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesOnFirstActivation) {
  Template<Recorder> tpl{"Off", [&]() -> GameObject& {
                           GameObject& go = test::MakeObject("off");
                           go.AddComponent<Recorder>(journal, "off");
                           // Has to happen inside the builder: on an object made outside a
                           // template, Awake would have run at AddComponent.
                           go.SetActive(false);
                           return go;
                         }};
  Recorder* r = Instantiate(tpl);
  engine.Frame();
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_FALSE(r->awoken());
  r->gameObject().SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
}

TEST_F(Lifecycle, AnObjectDeactivatedByAnEarlierAwakeAwakesWhenActivatedAgain) {
  Template<Recorder> tpl{"Chain", [&]() -> GameObject& {
                           GameObject& root = test::MakeObject("chain");
                           Recorder& r = root.AddComponent<Recorder>(journal, "chain");
                           GameObject& link = test::MakeObject("link", &root.transform());
                           link.AddComponent<Recorder>(journal, "link");
                           // Runs during the parent's Awake, before the link's turn. The link
                           // therefore logs nothing at all, not even OnDisable, until it is
                           // activated again.
                           r.hooks["Awake"] = [&link](Recorder&) { link.SetActive(false); };
                           return root;
                         }};
  Instantiate(tpl);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"chain.Awake", "chain.OnEnable"}));
  Find("chain")->transform().GetChild(0)->gameObject().SetActive(true);
  EXPECT_EQ(journal.With("link."), (std::vector<std::string>{"link.Awake", "link.OnEnable"}));
}

TEST_F(Lifecycle, ComponentCreatedInsideUpdateStartsAtTheNextOpportunity) {
  GameObject& spawner = test::MakeObject("spawner");
  Recorder& r = spawner.AddComponent<Recorder>(journal, "spawner");
  engine.Frame();
  r.hooks["Update"] = [&](Recorder& self) {
    // The hook removes itself so that one child is made; Recorder calls a copy of the hook, which
    // keeps the running lambda alive through the erase.
    self.hooks.erase("Update");
    test::MakeObject("child").AddComponent<Recorder>(journal, "child");
  };
  journal.lines.clear();
  engine.Frame();
  // Awake and OnEnable at once; Start only before LateUpdate, never mid-Update.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"spawner.Update", "child.Awake", "child.OnEnable",
                                                     "child.Start", "spawner.LateUpdate", "child.LateUpdate"}));
}

TEST(LifecycleOrder, ComponentOrderWithinAPhaseIsRepeatable) {
  auto runOnce = [] {
    Journal j;  // outlives the engine
    test_support::HeadlessGame game;
    for (int i = 0; i < 5; ++i) test::MakeObject("o" + std::to_string(i)).AddComponent<Recorder>(j, std::to_string(i));
    game.Step(3);
    // The lines are copied out before the game is destroyed, so callbacks from its teardown are
    // not part of the comparison or the count of 50.
    return j.lines;
  };
  const auto first = runOnce();
  EXPECT_EQ(first, runOnce());
  EXPECT_EQ(first.size(), 5u * 2 + 5u * (1 + 3 * 2 + 1));  // Awake, OnEnable; Start, 3 x (Update, Late), 1 fixed
}

}  // namespace
