/*
 * Checks how queued pointer events travel from injection to handlers: a frame takes them in
 * arrival order, a press is raycast to the topmost graphic, and the handler found there or on a
 * parent gets the down and then that pointer's drags and up. Recorders write their calls into a
 * shared journal as text, so a test can compare whole sequences, and they keep the event data for
 * closer checks. Down, Move and Up queue an event, so a test must run a frame before reading
 * results; Tap has delivered by the time it returns. Later tests cover which EventSystem is
 * current and what a reload forgets.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Two overlapping targets in the middle of the screen: "under" drawn first,
// "over" after it.
struct Overlap : ::testing::Test, test::UiScene {
  // Boxes are centred on their position, so on the 1080 x 1920 screen "under" covers x 340..740
  // and "over" x 540..940, both y 760..1160. The literal points in the tests depend on these
  // numbers.
  test::PointerRecorder& under = Target("under", root(), {0, 0}, {400, 400});
  test::PointerRecorder& over = Target("over", root(), {200, 0}, {400, 400});
  // x = 540 is exactly the left edge of "over", which counts as inside. Moving "over" one unit to
  // the right would send these taps to "under".
  const Vector2 both{540, 960};
};

TEST_F(Overlap, TheTopmostTargetGetsThePress) {
  Tap(both);
  EXPECT_EQ(journal.lines, (Lines{"over.down (540,960)", "over.up (540,960)"}));
}

// Sibling order is draw order: as first sibling "over" is drawn before "under", which then wins
// the same point.
TEST_F(Overlap, ChangingTheSiblingOrderChangesWhoIsOnTop) {
  over.transform().SetAsFirstSibling();
  Tap(both);
  EXPECT_EQ(journal.lines, (Lines{"under.down (540,960)", "under.up (540,960)"}));
}

TEST_F(Overlap, OnlyWhatIsHitCounts) {
  Tap({360, 960});  // left of "over", inside "under"
  Tap({800, 960});  // right of "under", inside "over"
  Tap({100, 100});  // nothing there
  EXPECT_EQ(journal.lines,
            (Lines{"under.down (360,960)", "under.up (360,960)", "over.down (800,960)", "over.up (800,960)"}));
}

// Three of the cases take "over" alone out of the raycast, so the press reaches "under". Hiding
// the canvas takes out both targets, so that case expects no lines.
TEST_F(Overlap, InactiveDisabledAndNonTargetGraphicsAreNotHit) {
  UiImage& image = *over.GetComponent<UiImage>();
  const struct {
    const char* what;
    std::function<void(bool)> hide;
    Lines expected;
  } cases[] = {
      {"inactive object",
       [&](bool h) { over.gameObject().SetActive(!h); },
       {"under.down (540,960)", "under.up (540,960)"}},
      {"disabled graphic", [&](bool h) { image.SetEnabled(!h); }, {"under.down (540,960)", "under.up (540,960)"}},
      {"not a raycast target",
       [&](bool h) { image.SetRaycastTarget(!h); },
       {"under.down (540,960)", "under.up (540,960)"}},
      {"inactive canvas", [&](bool h) { root().gameObject().SetActive(!h); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    journal.lines.clear();
    c.hide(true);
    Tap(both);
    EXPECT_EQ(journal.lines, c.expected);
    // Undone after the check because the cases share one scene: a target left hidden would decide
    // the next case too.
    c.hide(false);
  }
}

// This disables the recorder, not the UiImage on the same object, so the raycast still ends at
// "over".
TEST_F(Overlap, ADisabledHandlerComponentGetsNothingButStillTakesTheHit) {
  over.SetEnabled(false);
  Tap(both);
  EXPECT_TRUE(journal.lines.empty()) << "the hit object's graphic is on top, so the press does not fall through";
}

// The press picks the receiver once; later events of that pointer go there even when it has moved
// over another target.
TEST_F(Overlap, UpAndDragGoToTheObjectPressed) {
  Down(0, {360, 960});  // on "under" only
  Move(0, {400, 960});  // still "under"
  Move(0, {800, 960});  // over "over" now
  Move(0, {800, 960});  // no movement: no drag
  Up(0, {810, 970});
  engine.Frame();
  EXPECT_EQ(journal.lines,
            (Lines{"under.down (360,960)", "under.drag (400,960)", "under.drag (800,960)", "under.up (810,970)"}));
  const auto& r = under.received;
  ASSERT_EQ(r.size(), 4u);
  // A delta is measured from the pointer's previous event, not from the press: 400 - 360 = 40,
  // then 800 - 400 = 400. The up carries one as well, (810,970) - (800,960) = (10,10).
  EXPECT_EQ(r[1].delta, Vector2(40, 0));
  EXPECT_EQ(r[2].delta, Vector2(400, 0));
  EXPECT_EQ(r[3].delta, Vector2(10, 10));
  for (const auto& e : r) {
    EXPECT_EQ(e.pointerId, 0);
    EXPECT_EQ(e.pressPosition, Vector2(360, 960));
    EXPECT_EQ(e.pointerPress, &under.gameObject());
    EXPECT_EQ(e.eventSystem, eventSystem);
  }
  // hitObject is what lies under the pointer at that event, while pointerPress stays with the
  // pressed object. In the second drag the two differ.
  EXPECT_EQ(r[0].hitObject, &under.gameObject());
  EXPECT_EQ(r[2].hitObject, &over.gameObject());
  EXPECT_TRUE(over.received.empty());
}

// The moves and ups are interleaved on purpose: with one shared press record, pointer 3 would take
// over the drag and up that belong to pointer 0.
TEST_F(Overlap, PointersAreTrackedApartInTheOrderTheirEventsArrived) {
  Down(0, {360, 960});
  Down(3, {800, 960});
  Move(3, {810, 960});
  Move(0, {370, 960});
  Up(3, {820, 960});
  Up(0, {380, 960});
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"under.down (360,960)", "over.down (800,960)", "over.drag (810,960)",
                                  "under.drag (370,960)", "over.up (820,960)", "under.up (380,960)"}));
  EXPECT_EQ(over.received.back().pointerId, 3);
  EXPECT_EQ(over.received.back().pressPosition, Vector2(800, 960));
}

// The missing up is made up by the dispatcher. It goes to the old target but carries the position
// of the new press, hence (800,960) and not (360,960).
TEST_F(Overlap, ASecondDownWithoutAnUpFirstEndsTheEarlierPress) {
  Down(0, {360, 960});
  Down(0, {800, 960});
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"under.down (360,960)", "under.up (800,960)", "over.down (800,960)"}));
  EXPECT_TRUE(ui.IsPointerDown(0));
}

TEST_F(Overlap, EventsAreDispatchedAtTheStartOfTheUpdatePhase) {
  struct Probe : Component {
    test::Journal* journal = nullptr;
    void Update() override { journal->Add("Update"); }
  };
  GameObject::Create("probe").AddComponent<Probe>().journal = &journal;
  engine.Frame();  // Start
  // Cleared after the first frame so that its lines do not mix with the frame under test.
  journal.lines.clear();
  Down(0, both);
  EXPECT_EQ(ui.queuedEventCount(), 1u);
  EXPECT_TRUE(journal.lines.empty()) << "queued events wait for the frame";
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"over.down (540,960)", "Update"}));
  EXPECT_EQ(ui.queuedEventCount(), 0u);
}

// The frame handles the events queued before it began; one added during dispatch stays queued.
// Otherwise a handler that injects on every press could keep a frame from ending.
TEST_F(Overlap, AnEventInjectedByAHandlerWaitsForTheNextFrame) {
  struct Echo : Component, IPointerDownHandler {
    void OnPointerDown(const PointerEventData& e) override {
      // The injected press lands at (800,960), on "over" only, which has no Echo, so the chain
      // stops after one step.
      if (e.pointerId == 0) EventSystem::Current().InjectPointerDown(1, {800, 960});
    }
  };
  under.gameObject().AddComponent<Echo>();
  Down(0, {360, 960});
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"under.down (360,960)"}));
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"under.down (360,960)", "over.down (800,960)"}));
}

TEST_F(Overlap, AHandlerThatDestroysTheNextHandlerOfItsObjectIsSafe) {
  struct Killer : Component, IPointerDownHandler {
    void OnPointerDown(const PointerEventData&) override {
      DestroyImmediate(gameObject().GetComponent<test::PointerRecorder>());
    }
  };
  // The killer comes first on "over", then a recorder that it destroys.
  GameObject& go = over.gameObject();
  // The object's reference is taken first because "over" dangles from here on. Removing the
  // fixture's recorder also lets Killer come before the new one.
  DestroyImmediate(&over);
  go.AddComponent<Killer>();
  auto& late = go.AddComponent<test::PointerRecorder>(journal, "late");
  (void)late;
  Tap(both);
  // Killer runs first and destroys the recorder while the same press is being delivered, so
  // dispatch must not call a handler from a list gathered beforehand without checking it. The up
  // finds no recorder either.
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Overlap, AChildWithoutHandlersPassesThePressToItsParent) {
  // A label on top of "over", as on a button: the label is hit, "over" handles it.
  Text& label = Box("label", *over.GetComponent<RectTransform>(), {0, 0}, {100, 40}).gameObject().AddComponent<Text>();
  // The label is centred on "over", whose centre is 540 + 200 = 740. That is also the right edge
  // of "under", which does not count as inside.
  const Vector2 onLabel{740, 960};
  EXPECT_EQ(UiEventSystem::RaycastTopmost(onLabel), &label);
  Tap(onLabel);
  EXPECT_EQ(journal.lines, (Lines{"over.down (740,960)", "over.up (740,960)"}));
  // The event names the label as hit although the parent handled it, so a handler can tell which
  // child was touched.
  EXPECT_EQ(over.received[0].hitObject, &label.gameObject());
}

// A higher sort order wins; on a tie the canvas later in the scene wins, as in case {0, 0}. The
// pair {-2, -1} shows that the orders are compared with each other and not with zero.
TEST_F(Overlap, CanvasesStackBySortOrderWhateverTheirSceneOrder) {
  Canvas& popup = Canvas::Create("Popup");  // later in the scene than the fixture's canvas
  Target("popup", *popup.rectTransform(), {0, 0}, {100, 100});
  const struct {
    int fixtureOrder, popupOrder;
    const char* winner;
  } cases[] = {{0, -1, "over"}, {0, 0, "popup"}, {0, 3, "popup"}, {1, 0, "over"}, {-2, -1, "popup"}};
  for (const auto& c : cases) {
    journal.lines.clear();
    canvas->SetSortOrder(c.fixtureOrder);
    popup.SetSortOrder(c.popupOrder);
    Tap(both);
    ASSERT_FALSE(journal.lines.empty());
    EXPECT_EQ(journal.lines.front(), std::string(c.winner) + ".down (540,960)")
        << c.fixtureOrder << " vs " << c.popupOrder;
  }
}

// Two taps are four events but give one log line, so the message does not repeat for each dropped
// event.
TEST(EventSystem, WithoutAnEnabledEventSystemPointerEventsAreDroppedWithOneLine) {
  test::UiScene scene;
  auto& target = scene.Target("t", scene.root(), {0, 0}, {400, 400});
  scene.eventSystem->SetEnabled(false);
  LogCapture log;
  scene.Tap({540, 960});
  scene.Tap({540, 960});
  EXPECT_TRUE(scene.journal.lines.empty());
  EXPECT_EQ(log.Lines(), (Lines{"UiEventSystem: the scene has no enabled EventSystem; pointer events are dropped"}));
  scene.eventSystem->SetEnabled(true);
  scene.Tap({540, 960});
  // Exactly one down and one up: the events sent while the system was disabled were discarded, not
  // kept for later.
  EXPECT_EQ(target.received.size(), 2u);
}

// Enabled systems behave like a stack. Deactivating or destroying the top one uncovers the one
// before it, and activating it again puts it back on top.
TEST(EventSystem, TheLastEnabledIsCurrentAndDisablingItFallsBack) {
  test::UiScene scene;
  EventSystem& second = GameObject::Create("EventSystem2").AddComponent<EventSystem>();
  EXPECT_EQ(&EventSystem::Current(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(&EventSystem::Current(), scene.eventSystem);
  second.gameObject().SetActive(true);
  EXPECT_EQ(&EventSystem::Current(), &second);
  DestroyImmediate(second.gameObject());
  EXPECT_EQ(EventSystem::CurrentOrNull(), scene.eventSystem);
}

TEST(EventSystem, BuildPointerDataMakesDataWithoutARealPointer) {
  test::UiScene scene;
  const PointerEventData data = scene.eventSystem->BuildPointerData();
  EXPECT_EQ(data.pointerId, PointerEventData::kNoPointer);
  EXPECT_EQ(data.position, Vector2(0, 0));
  EXPECT_EQ(data.pressPosition, Vector2(0, 0));
  EXPECT_EQ(data.delta, Vector2(0, 0));
  EXPECT_TRUE(data.pointerPress == nullptr);
  EXPECT_EQ(data.eventSystem, scene.eventSystem);
}

// All three events are handled in one frame, so a short touch that starts and ends between two
// frames is not lost.
TEST(EventSystem, InjectingThroughTheComponentReachesTheDispatcher) {
  test::UiScene scene;
  auto& target = scene.Target("t", scene.root(), {0, 0}, {400, 400});
  EventSystem::Current().InjectPointerDown(2, {540, 960});
  EventSystem::Current().InjectPointerMove(2, {560, 960});
  EventSystem::Current().InjectPointerUp(2, {560, 960});
  scene.engine.Frame();
  EXPECT_EQ(scene.journal.lines, (Lines{"t.down (540,960)", "t.drag (560,960)", "t.up (560,960)"}));
  EXPECT_FALSE(scene.ui.IsPointerDown(2));
  (void)target;
}

TEST(EventSystem, AReloadForgetsPressesWithoutSendingUps) {
  test::UiScene scene;
  test::Journal& journal = scene.journal;
  // The builder captures the journal by reference and runs at both loads below. The second scene's
  // recorder therefore writes under the same name to the same journal, where a stray up would
  // show.
  scene.engine.SetSceneBuilder(0, [&] {
    Canvas& c = Canvas::Create("Canvas");
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    RectTransform& rt = RectTransform::Create("t", *c.rectTransform());
    rt.SetSizeDelta({400, 400});
    rt.gameObject().AddComponent<UiImage>();
    rt.gameObject().AddComponent<test::PointerRecorder>(journal, "t");
  });
  scene.engine.LoadScene(0);
  scene.Down(0, {540, 960});
  scene.engine.Frame();
  EXPECT_TRUE(scene.ui.IsPointerDown(0));
  // The pressed recorder goes away with the old scene, so the press record has to go too or the
  // next up would be sent to a destroyed object.
  scene.engine.LoadScene(0);  // not in a frame: at once
  EXPECT_FALSE(scene.ui.IsPointerDown(0));
  // (600,960) lies on the new "t", yet neither event reaches it, because drags and ups need a
  // press made in this scene.
  scene.Move(0, {600, 960});
  scene.Up(0, {600, 960});
  scene.engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"t.down (540,960)"}));
}

}  // namespace
