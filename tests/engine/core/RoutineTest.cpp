/*
 * Tests coroutine routines and delayed calls by logging the frame on which each step ran, then
 * comparing that log after a fixed number of frames. A routine starts on a component, runs at once
 * up to its first wait, and is resumed by the scheduler as the engine steps. Stopping,
 * deactivating or destroying the owner ends its routines, whereas delayed calls survive
 * deactivation. The static assertions cover the parameter types a routine may take, and the
 * Courier tests show those parameters being read after waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

namespace {

// Records the frame on which each step of its routines ran.
struct Runner : Component {
  std::vector<std::string> log;
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }

  Routine Waits(std::vector<float> waits) {
    Note("begin");
    for (float w : waits) {
      co_await WaitForSeconds(w);
      // Cutting to four characters turns "0.100000" into "0.10", which keeps the expected strings
      // short.
      Note("after " + std::to_string(w).substr(0, 4));
    }
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Note("frame");
      co_await NextFrame();
    }
  }
  Routine Outer() {
    Note("outer begin");
    const std::vector<float> waits(1, 0.05f);
    // Waiting on the handle resumes the outer routine in the same frame in which the inner one
    // ends, frame 6 for a wait of 0.05 s.
    co_await StartRoutine(Waits(waits));
    Note("outer end");
  }
};

struct Routines : ::testing::Test, test::EngineFixture {
  // Base classes are constructed before members, so the engine already exists when this
  // initializer creates the object.
  Runner& runner = test::MakeObject("runner").AddComponent<Runner>();
};

TEST_F(Routines, FirstStepRunsAtOnceAndZeroWaitResumesNextFrame) {
  engine.Frame();  // frame 1
  runner.StartRoutine(runner.Waits({0.0f, 0.0f}));
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@1"}));
  engine.RunFrames(2);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@1", "after 0.00@2", "after 0.00@3"}));
}

TEST_F(Routines, WaitsLandOnTheFirstFramePastTheirTime) {
  runner.StartRoutine(runner.Waits({0.1f, 0.1f, 0.1f}));  // at time 0
  engine.RunFrames(40);
  // 0.1 s is 12 frames at 120 fps; three of them end exactly on frame 36.
  EXPECT_EQ(runner.log,
            (std::vector<std::string>{"begin@0", "after 0.10@12", "after 0.10@24", "after 0.10@36"}));
}

TEST_F(Routines, WaitsUseScaledTime) {
  Time::SetTimeScale(0.5f);
  runner.StartRoutine(runner.Waits({0.1f}));
  engine.RunFrames(30);
  // At half speed a frame adds 1/240 s of scaled time, so 0.1 s takes 24 frames instead of 12.
  EXPECT_EQ(runner.log.back(), "after 0.10@24");
}

TEST_F(Routines, NextFrameStepsOncePerFrame) {
  runner.StartRoutine(runner.Frames(3));
  engine.RunFrames(5);
  // The third note is on frame 2, but the routine still has a wait to finish and ends on frame 3,
  // well within the five frames run.
  EXPECT_EQ(runner.log, (std::vector<std::string>{"frame@0", "frame@1", "frame@2"}));
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST_F(Routines, ARoutineCanRunAnotherAndWaitForIt) {
  runner.StartRoutine(runner.Outer());
  engine.RunFrames(8);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"outer begin@0", "begin@0", "after 0.05@6", "outer end@6"}));
}

TEST_F(Routines, StopWithTheirOwnerButNotWhenMerelyDisabled) {
  runner.StartRoutine(runner.Frames(100));
  engine.RunFrames(2);
  runner.SetEnabled(false);
  engine.RunFrames(2);
  // One note at the start, two from the first two frames and two more while disabled make five.
  EXPECT_EQ(runner.log.size(), 5u) << "a disabled component's routines go on";
  runner.gameObject().SetActive(false);
  engine.RunFrames(2);
  EXPECT_EQ(runner.log.size(), 5u) << "deactivation stops them";
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
  runner.gameObject().SetActive(true);
  runner.StartRoutine(runner.Frames(100));
  // The runner reference dangles from here on, so the remaining lines ask only the scheduler.
  DestroyImmediate(runner.gameObject());
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
  engine.RunFrames(2);  // nothing resumes into the destroyed component
}

TEST_F(Routines, StopRoutineAndStopAll) {
  RoutineHandle a = runner.StartRoutine(runner.Frames(100));
  RoutineHandle b = runner.StartRoutine(runner.Waits({1.0f}));
  EXPECT_TRUE(a.IsRunning());
  runner.StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  runner.StopAllRoutines();
  EXPECT_FALSE(b.IsRunning());
  runner.StopRoutine(a);  // stopping twice is harmless
}

TEST_F(Routines, ARoutineMayDestroyItsOwnObject) {
  struct SelfDestruct : Component {
    Routine Run() {
      co_await NextFrame();
      // The body goes on running after this call until its next co_await, so the coroutine frame
      // has to outlast the component until then. Nothing after this line may touch a member.
      DestroyImmediate(gameObject());
      co_await NextFrame();
      ADD_FAILURE() << "resumed after its owner was destroyed";
    }
  };
  auto& s = test::MakeObject("s").AddComponent<SelfDestruct>();
  s.StartRoutine(s.Run());
  engine.RunFrames(3);
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

struct Caller : Component {
  std::vector<std::string> calls;
  void Awake() override {
    // The callables capture this and are registered in Awake. Awake runs during AddComponent, so a
    // test can call Invoke by name straight away.
    RegisterInvokable("HandOpen", [this] { calls.push_back("HandOpen@" + std::to_string(Time::frameCount())); });
    RegisterInvokable("Other", [this] { calls.push_back("Other@" + std::to_string(Time::frameCount())); });
  }
};

TEST_F(Routines, DelayedCallsRunByNameAndEachCallCounts) {
  auto& c = test::MakeObject("c").AddComponent<Caller>();
  // Calls under one name are not merged: five are queued, and all five run on frame 12.
  for (int i = 0; i < 5; ++i) c.Invoke("HandOpen", 0.1f);
  c.Invoke("Other", 0.0f);
  EXPECT_TRUE(c.IsInvoking("HandOpen"));
  engine.RunFrames(12);
  std::vector<std::string> expected{"Other@1"};
  for (int i = 0; i < 5; ++i) expected.push_back("HandOpen@12");
  EXPECT_EQ(c.calls, expected);
  EXPECT_FALSE(c.IsInvoking());
}

TEST_F(Routines, DelayedCallsCancelByNameOrAllAndSurviveDeactivation) {
  auto& c = test::MakeObject("c").AddComponent<Caller>();
  c.Invoke("HandOpen", 0.05f);
  c.Invoke("Other", 0.05f);
  c.CancelInvoke("HandOpen");
  EXPECT_FALSE(c.IsInvoking("HandOpen"));
  EXPECT_TRUE(c.IsInvoking("Other"));
  // Unlike a routine, a pending call is kept when its object is deactivated, so "Other" still runs
  // on frame 6.
  c.gameObject().SetActive(false);
  engine.RunFrames(6);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"Other@6"}));
  c.Invoke("HandOpen", 0.0f);
  c.Invoke("Other", 0.0f);
  c.CancelInvoke();
  engine.RunFrames(2);
  EXPECT_EQ(c.calls.size(), 1u);
}

TEST_F(Routines, DelayedCallsDieWithTheirComponentAndUnknownNamesAreLogged) {
  auto& c = test::MakeObject("c").AddComponent<Caller>();
  LogCapture captured;
  c.Invoke("Missing", 0.0f);
  EXPECT_TRUE(captured.Contains("Invoke: no method named Missing on c"));
  c.Invoke("HandOpen", 0.0f);
  // The queued callable holds a pointer to the component, so it must be dropped here rather than
  // run on the next frame.
  DestroyImmediate(c.gameObject());
  engine.RunFrames(2);
  EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
}

TEST_F(Routines, DueItemsRunInTheOrderTheyFallDue) {
  auto& c = test::MakeObject("c").AddComponent<Caller>();
  std::vector<std::string> order;
  c.RegisterInvokable("Late", [&] { order.push_back("Late"); });
  c.RegisterInvokable("Early", [&] { order.push_back("Early"); });
  // Queued first but due later: 0.03 s falls on frame 4 and 0.01 s on frame 2, so running in queue
  // order would fail the test.
  c.Invoke("Late", 0.03f);
  c.Invoke("Early", 0.01f);
  engine.RunFrames(6);  // both are due by frame 4, and run in their due order
  EXPECT_EQ(order, (std::vector<std::string>{"Early", "Late"}));
}

// What the compiler lets a routine take: values it owns, and a member
// routine's own component as the implicit object parameter (listed first).
static_assert(SafeRoutineParameters<>);
static_assert(SafeRoutineParameters<Runner&, int, std::string, Ref<Transform>, Vector3, std::vector<float>>);
static_assert(SafeRoutineParameters<const Runner&, float>);
static_assert(SafeRoutineParameters<const char*, int*>);  // other pointers (a literal, a static table) are allowed
// ... and what it refuses: references, raw pointers to engine objects, views.
static_assert(!SafeRoutineParameters<Runner&, const std::string&>);
static_assert(!SafeRoutineParameters<Runner&, int&>);
// An rvalue reference is refused like any other, since the temporary it binds to can be gone by
// the time the routine resumes.
static_assert(!SafeRoutineParameters<Runner&, std::vector<float>&&>);
static_assert(!SafeRoutineParameters<Runner&, Transform*>);
static_assert(!SafeRoutineParameters<Runner&, const Component*>);
static_assert(!SafeRoutineParameters<Runner&, std::string_view>);
static_assert(!SafeRoutineParameters<Runner&, Runner&>);  // only the first may be a component
static_assert(!SafeRoutineParameters<std::vector<float>&>);  // a member of a class that is not a component

// Parameters by value and by handle, read after waits.
struct Courier : Component {
  std::vector<std::string> log;
  Routine Deliver(std::string parcel, Ref<Transform> to, int tries) {
    for (int i = 0; i < tries; ++i) {
      co_await WaitForSeconds(0.05f);
      // The handle is tested again after each wait, because the target may have been destroyed in
      // between. The log is a member, so resuming also needs the courier itself to be alive.
      log.push_back(parcel + (to != nullptr ? " to " + to->gameObject().name() : " to nobody"));
    }
  }
};

TEST_F(Routines, ByValueAndRefParametersStayValidAcrossWaits) {
  auto& courier = test::MakeObject("courier").AddComponent<Courier>();
  GameObject& house = test::MakeObject("house");
  {
    std::string parcel = "a parcel too long to fit in place";  // on the heap, and gone after this block
    courier.StartRoutine(courier.Deliver(parcel, Ref<Transform>(house.transform()), 2));
  }
  engine.RunFrames(6);
  // Falls between the deliveries of frames 6 and 12, so the handle is valid for the first and
  // compares equal to null for the second.
  DestroyImmediate(house);
  engine.RunFrames(6);
  EXPECT_EQ(courier.log, (std::vector<std::string>{"a parcel too long to fit in place to house",
                                                   "a parcel too long to fit in place to nobody"}));
}

TEST_F(Routines, AMemberRoutineStartedOnAnotherComponentEndsWithItsOwn) {
  auto& courier = test::MakeObject("courier").AddComponent<Courier>();
  GameObject& house = test::MakeObject("house");
  // Two components matter here: the runner owns the routine, but its body uses the courier as its
  // implicit object. Destroying either one has to end it.
  runner.StartRoutine(courier.Deliver("late", Ref<Transform>(house.transform()), 3));  // owned by the runner
  runner.StartRoutine(runner.Frames(20));
  engine.RunFrames(6);
  EXPECT_EQ(courier.log.size(), 1u);
  DestroyImmediate(courier.gameObject());
  // The second delivery would be due on frame 12. Only 18 frames have passed at the end, so
  // Frames(20) is still running and accounts for the one routine left.
  engine.RunFrames(12);  // its frame is not resumed into the destroyed courier
  EXPECT_EQ(engine.scheduler().runningRoutines(), 1u) << "the runner's own routine goes on";
}

}  // namespace
