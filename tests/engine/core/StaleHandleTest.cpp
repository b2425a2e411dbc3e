// Reaching through a handle whose object is gone: inside a callback, one line
// naming the component, the callback and the handle's type, that callback
// abandoned, and the frame and the game go on; outside any callback, the
// error reaches the caller.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/ExpectedLines.h"

using namespace engine;

namespace {

struct Target : Component {
  int value = 0;
};

// Reaches through `handle` the first time the callback named `reachIn` runs;
// `finished` names every callback that ran to its end.
struct Reacher : Component {
  Reacher(std::vector<std::string>& finishedCalls, Ref<Target> target, std::string reachInCallback)
      : finished(finishedCalls), handle(target), reachIn(std::move(reachInCallback)) {}
  std::vector<std::string>& finished;
  Ref<Target> handle;
  std::string reachIn;
  bool reached = false;

  void Reach(const std::string& where) {
    if (where == reachIn && !reached) {
      reached = true;
      ++handle->value;
    }
    finished.push_back(where);
  }
  void Awake() override { Reach("Awake"); }
  void OnEnable() override { Reach("OnEnable"); }
  void Start() override { Reach("Start"); }
  void FixedUpdate() override { Reach("FixedUpdate"); }
  void Update() override { Reach("Update"); }
  void LateUpdate() override { Reach("LateUpdate"); }
  void OnDisable() override { Reach("OnDisable"); }
  void OnDestroy() override { Reach("OnDestroy"); }

  Routine WaitThenReach() {
    co_await WaitForSeconds(0.1f);
    Reach("routine");
    co_await NextFrame();
    finished.push_back("routine went on");
  }
  Routine CountFrames() {
    for (;;) {
      co_await NextFrame();
      finished.push_back("frame");
    }
  }
};

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::string LineFor(const std::string& callback) {
  return "Stale handle: Reacher on \"Player_1\" in " + callback +
         " reached through a stale Ref<Target>; the callback was abandoned";
}

// Written by callbacks, so they outlive the engine.
struct Calls {
  std::vector<std::string> reacher;
  std::vector<std::string> control;
  LogCapture log;
};

struct StaleHandle : ::testing::Test, Calls, test::EngineFixture {
  Ref<Target> stale;

  StaleHandle() {
    GameObject& gone = test::MakeObject("Gone");
    stale = &gone.AddComponent<Target>();
    DestroyImmediate(gone);
  }

  // The reacher; a control that reaches nowhere and lives the same life; and
  // a bystander made after both, so it comes later in every phase.
  Reacher& MakeReacher(const std::string& reachIn) {
    Reacher& r = test::MakeObject("Player_1").AddComponent<Reacher>(reacher, stale, reachIn);
    test::MakeObject("Control").AddComponent<Reacher>(control, stale, "");
    test::MakeObject("Bystander").AddComponent<test::Recorder>(journal, "B");
    return r;
  }
  // Everything the control did, less the first `callback`: what the reacher must have done.
  std::vector<std::string> ControlLessFirst(const std::string& callback) const {
    std::vector<std::string> out = control;
    const auto it = std::find(out.begin(), out.end(), callback);
    if (it != out.end()) out.erase(it);
    return out;
  }
};

class EveryLifecycleCallback : public StaleHandle, public ::testing::WithParamInterface<const char*> {};

// Created, three frames (one fixed step or more), deactivated, reactivated,
// three frames more, destroyed: each callback runs at least once.
TEST_P(EveryLifecycleCallback, LogsOneLineAbandonsThatCallAndTheGameGoesOn) {
  const std::string callback = GetParam();
  const test::ExpectedLines expected({LineFor(callback)});
  Reacher& r = MakeReacher(callback);
  GameObject& twin = *Find("Control");
  engine.RunFrames(3);
  r.gameObject().SetActive(false);
  twin.SetActive(false);
  r.gameObject().SetActive(true);
  twin.SetActive(true);
  engine.RunFrames(3);
  Destroy(r.gameObject());
  Destroy(twin);
  engine.Frame();

  EXPECT_EQ(CountOf(log.Lines(), LineFor(callback)), 1u);
  ASSERT_GE(CountOf(control, callback), 1u);
  // Only the call that reached was cut short; every other call ran as the control's did.
  EXPECT_EQ(reacher, ControlLessFirst(callback));
  EXPECT_EQ(CountOf(journal.lines, "B.Update"), 7u);  // the bystander missed no frame
  EXPECT_EQ(CountOf(journal.lines, "B.LateUpdate"), 7u);
}

INSTANTIATE_TEST_SUITE_P(StaleHandle, EveryLifecycleCallback,
                         ::testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate",
                                           "OnDisable", "OnDestroy"));

}  // namespace

TEST_F(StaleHandle, ARoutineThatReachesAfterAWaitIsStoppedAndItsOwnerGoesOn) {
  const test::ExpectedLines expected({LineFor("routine")});
  Reacher& r = MakeReacher("routine");
  r.StartRoutine(r.WaitThenReach());
  r.StartRoutine(r.CountFrames());
  engine.RunFrames(11);
  EXPECT_TRUE(log.Lines().empty());
  engine.Frame();  // 0.1 s: the wait ends and the routine reaches
  EXPECT_EQ(log.Lines(), std::vector<std::string>{LineFor("routine")});
  EXPECT_EQ(engine.scheduler().runningRoutines(), 1u);  // the other routine runs on
  engine.RunFrames(3);
  EXPECT_EQ(CountOf(reacher, "routine"), 0u);
  EXPECT_EQ(CountOf(reacher, "routine went on"), 0u);
  EXPECT_EQ(CountOf(reacher, "frame"), 15u);
  EXPECT_EQ(CountOf(reacher, "Update"), 15u);
}

TEST_F(StaleHandle, ADelayedCallThatReachesIsAbandonedAndTheOthersRun) {
  const test::ExpectedLines expected({LineFor("Invoke HandOpen")});
  Reacher& r = MakeReacher("HandOpen");
  r.RegisterInvokable("HandOpen", [&r] { r.Reach("HandOpen"); });
  r.RegisterInvokable("HandClose", [&r] { r.finished.push_back("HandClose"); });
  r.Invoke("HandOpen", 0.05f);
  r.Invoke("HandClose", 0.05f);
  r.Invoke("HandOpen", 0.1f);  // reaches no more: the first call took the reach
  engine.RunFrames(13);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{LineFor("Invoke HandOpen")});
  EXPECT_EQ(CountOf(reacher, "HandOpen"), 1u);
  EXPECT_EQ(CountOf(reacher, "HandClose"), 1u);
  EXPECT_FALSE(r.IsInvoking());
}

// Plain code (a test, the host) is no callback: the error reaches it, and says
// whether the handle lost its object or never had one.
TEST_F(StaleHandle, OutsideAnyCallbackTheErrorReachesTheCaller) {
  struct Case {
    Ref<Target> handle;
    const char* what;
  };
  const Case cases[] = {{stale, "reached through a stale Ref<Target>"},
                        {Ref<Target>(), "reached through an empty Ref<Target>"}};
  for (const Case& c : cases) {
    try {
      ++c.handle->value;
      ADD_FAILURE() << "no error for " << c.what;
    } catch (const StaleRefError& error) {
      EXPECT_STREQ(error.what(), c.what);
    }
  }
  Ref<Transform> transform = &test::MakeObject("Lamp").transform();
  DestroyImmediate(transform->gameObject());
  EXPECT_THROW((void)*transform, StaleRefError);
  try {
    (void)transform->position();
    ADD_FAILURE() << "no error through a stale Ref<Transform>";
  } catch (const StaleRefError& error) {
    EXPECT_EQ(error.handleType(), "Ref<Transform>");  // without its namespace
    EXPECT_TRUE(error.stale());
  }
  EXPECT_TRUE(log.Lines().empty());
}

// The watch of the test main: a stale reach nobody declared fails the test,
// and so does a declared line that never comes.
TEST_F(StaleHandle, TheTestWatchFailsOnAnUndeclaredLineAndOnAMissingOne) {
  MakeReacher("Update");
  EXPECT_NONFATAL_FAILURE(engine.Frame(), "unexpected log line: " + LineFor("Update"));
  EXPECT_NONFATAL_FAILURE(test::ExpectedLines({LineFor("LateUpdate")}), "expected log line never came");
  const test::ExpectedLines expected({LineFor("Update")});
  Log(LineFor("Update"));
  EXPECT_EQ(CountOf(log.Lines(), LineFor("Update")), 2u);
}
