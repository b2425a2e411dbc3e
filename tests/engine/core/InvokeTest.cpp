// Delayed calls named by member pointer, and how they meet the calls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"

using namespace engine;

namespace {

// Records each call with the frame it ran in, so a test can check the order and the timing from
// one list.
struct Hand : Component {
  std::vector<std::string> calls;
  void Note(const std::string& s) { calls.push_back(s + "@" + std::to_string(Time::frameCount())); }
  void HandOpen() { Note("HandOpen"); }
  void Other() { Note("Other"); }
  virtual void Wave() { Note("Hand.Wave"); }
  // Schedules through the macro from inside the class, where the method is named just once.
  void OpenSoon() { ENGINE_INVOKE(HandOpen, 0.05f); }
};

// Overrides Wave so that the list tells which version a pointer to the base method reaches.
struct LeftHand : Hand {
  void Wave() override { Note("LeftHand.Wave"); }
};

// Registers HandOpen under its own name, as game code written by name does.
struct NamedHand : Hand {
  // Registers in the constructor, so the name is known before anything can be scheduled on the
  // object.
  NamedHand() { ENGINE_INVOKABLE(HandOpen); }
};

// Shares no class with Hand except Component, so a pointer to a Hand method does not fit it.
struct Stranger : Component {};

struct InvokeTest : ::testing::Test, test::EngineFixture {
  Hand& hand = test::MakeObject("hand").AddComponent<Hand>();
};

TEST_F(InvokeTest, AMemberPointerCallFiresWithoutRegistrationAndEachCallCounts) {
  hand.Invoke(&Hand::HandOpen, 0.1f);
  // The same method again with the same delay: the two calls are kept apart and both fire.
  hand.Invoke(&Hand::HandOpen, 0.1f);
  hand.Invoke(&Hand::Other, 0.0f);
  EXPECT_TRUE(hand.IsInvoking(&Hand::HandOpen));
  EXPECT_TRUE(hand.IsInvoking(&Hand::Other));
  EXPECT_TRUE(hand.IsInvoking());
  engine.RunFrames(12);  // 0.1 s is 12 frames at 120 fps
  // A delay of 0 does not call at once but in the next frame, hence "Other@1".
  EXPECT_EQ(hand.calls, (std::vector<std::string>{"Other@1", "HandOpen@12", "HandOpen@12"}));
  EXPECT_FALSE(hand.IsInvoking(&Hand::HandOpen));
  EXPECT_FALSE(hand.IsInvoking());
}

TEST_F(InvokeTest, CancelByMemberPointerLeavesTheOtherMethodsCalls) {
  hand.Invoke(&Hand::HandOpen, 0.05f);
  hand.Invoke(&Hand::Other, 0.05f);
  hand.CancelInvoke(&Hand::HandOpen);
  EXPECT_FALSE(hand.IsInvoking(&Hand::HandOpen));
  EXPECT_TRUE(hand.IsInvoking(&Hand::Other));
  // 0.05 s is 6 frames at 120 per second, so both calls would have been due by now.
  engine.RunFrames(6);
  EXPECT_EQ(hand.calls, std::vector<std::string>{"Other@6"});
}

TEST_F(InvokeTest, TheMacroNamesTheMethodOnceAndAVirtualMethodCallsTheOverride) {
  LeftHand& left = test::MakeObject("left").AddComponent<LeftHand>();
  left.OpenSoon();
  // The pointer names Hand's version, but a call through a pointer to a virtual method picks the
  // override of the actual object.
  left.Invoke(&Hand::Wave, 0.0f);
  EXPECT_TRUE(left.IsInvoking(&Hand::HandOpen));
  engine.RunFrames(6);
  EXPECT_EQ(left.calls, (std::vector<std::string>{"LeftHand.Wave@1", "HandOpen@6"}));
}

// Three ways to schedule and two ways to cancel give six rounds. In each, the name and the pointer
// must stand for the same pending call, however it was made.
TEST_F(InvokeTest, AMethodRegisteredByPointerAnswersToItsNameAndToThePointer) {
  // Each way of scheduling, cancelled by each way of naming.
  enum class Schedule { kByName, kByPointer, kByMacro };
  enum class Cancel { kByName, kByPointer };
  for (Schedule schedule : {Schedule::kByName, Schedule::kByPointer, Schedule::kByMacro}) {
    for (Cancel cancel : {Cancel::kByName, Cancel::kByPointer}) {
      SCOPED_TRACE(testing::Message() << "schedule " << static_cast<int>(schedule) << ", cancel "
                                      << static_cast<int>(cancel));
      NamedHand& named = test::MakeObject("named").AddComponent<NamedHand>();
      switch (schedule) {
        case Schedule::kByName: named.Invoke("HandOpen", 0.05f); break;
        case Schedule::kByPointer: named.Invoke(&Hand::HandOpen, 0.05f); break;
        case Schedule::kByMacro: named.OpenSoon(); break;
      }
      // A second call that must survive, to show that cancelling did not sweep away everything on
      // the component.
      named.Invoke(&Hand::Other, 0.05f);
      EXPECT_TRUE(named.IsInvoking("HandOpen"));
      EXPECT_TRUE(named.IsInvoking(&Hand::HandOpen));
      if (cancel == Cancel::kByName) {
        named.CancelInvoke("HandOpen");
      } else {
        named.CancelInvoke(&Hand::HandOpen);
      }
      EXPECT_FALSE(named.IsInvoking("HandOpen"));
      EXPECT_FALSE(named.IsInvoking(&Hand::HandOpen));
      EXPECT_TRUE(named.IsInvoking(&Hand::Other));
      engine.RunFrames(6);
      ASSERT_EQ(named.calls.size(), 1u);
      // Checks just the start of the text, because the engine runs on through all rounds and the
      // frame number after "@" keeps changing.
      EXPECT_EQ(named.calls[0].rfind("Other@", 0), 0u);
      // Clears the object away so that the next round begins with a new one.
      DestroyImmediate(named.gameObject());
    }
  }
}

TEST_F(InvokeTest, ANameNeverRegisteredLogsOneLineAtTheCall) {
  LogCapture log;
  // Hand registers no names, and this spelling matches no method either.
  hand.Invoke("HandOpne", 0.1f);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Invoke: no method named HandOpne on hand"});
  // The refused call is not queued, so nothing is left to fail later.
  EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
  log.Clear();
  hand.CancelInvoke("HandOpne");
  // The question is answered with false and also logs a line of its own, as the cancel before it
  // does.
  EXPECT_FALSE(hand.IsInvoking("HandOpne"));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CancelInvoke: no method named HandOpne on hand",
                                                    "IsInvoking: no method named HandOpne on hand"}));
  log.Clear();
  // The call would have been due in frame 12; one more frame makes sure that moment has passed.
  engine.RunFrames(13);
  EXPECT_TRUE(log.Lines().empty()) << "nothing more when the call would have fallen due";
  EXPECT_TRUE(hand.calls.empty());
}

TEST_F(InvokeTest, AMethodOfAnotherClassIsRefusedWithOneLine) {
  Stranger& stranger = test::MakeObject("stranger").AddComponent<Stranger>();
  LogCapture log;
  // The mismatch shows up when the call is made, not when it would fire, and nothing is queued.
  stranger.Invoke(&Hand::HandOpen, 0.0f);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "Invoke: the method belongs to another class than this component on stranger; ignored"});
  EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
}

TEST_F(InvokeTest, MemberPointerCallsDieWithTheirComponentAndCancelAllReachesThem) {
  hand.Invoke(&Hand::HandOpen, 0.0f);
  hand.Invoke(&Hand::Other, 0.0f);
  // Without an argument it cancels all pending calls of this component, including those made by
  // member pointer.
  hand.CancelInvoke();
  EXPECT_FALSE(hand.IsInvoking());
  Hand& doomed = test::MakeObject("doomed").AddComponent<Hand>();
  doomed.Invoke(&Hand::HandOpen, 0.0f);
  // Destroys the component with a call still pending. That call must go with it, or it would run
  // on a dead object.
  DestroyImmediate(doomed.gameObject());
  engine.RunFrames(2);
  EXPECT_TRUE(hand.calls.empty());
  // The list in `doomed` went away with it, so the scheduler's count is what shows that its call
  // was dropped.
  EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
}

}  // namespace
