/*
 * Drives touches through InputState and the Input facade and compares what listeners hear, line by
 * line. FingerDown, FingerMove and FingerUp just queue events; BeginFrame, which a running engine
 * calls in its frame, plays them back in order and then sends one update for each finger still
 * down. The later tests run a headless game to cover listeners tied to an owning object. There the
 * order of registration decides who hears an event first, and destroying the owner ends its
 * listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

constexpr float kFrame = 1.0f / 120.0f;

// The casts drop fractions, so the tests use whole-number positions to keep the lines exact.
std::string Describe(const char* what, const Finger& f) {
  return std::string(what) + " " + std::to_string(f.id) + " (" + std::to_string(static_cast<int>(f.screenPosition.x)) +
         "," + std::to_string(static_cast<int>(f.screenPosition.y)) + ")";
}

// A listener that writes "down|up|update <id> (x,y)" lines.
FingerListener Recording(Lines& lines) {
  // The order is down, up, update; the listeners below that leave some of the three empty depend
  // on it.
  return {[&lines](const Finger& f) { lines.push_back(Describe("down", f)); },
          [&lines](const Finger& f) { lines.push_back(Describe("up", f)); },
          [&lines](const Finger& f) { lines.push_back(Describe("update", f)); }};
}

TEST(Fingers, DownThenAnUpdateEveryFrameThenUp) {
  Lines lines;
  InputState input;
  input.AddFingerListener(Recording(lines));
  input.FingerDown(0, {100, 200});
  input.BeginFrame(kFrame);
  input.FingerMove(0, {110, 200});
  input.BeginFrame(kFrame);
  input.BeginFrame(kFrame);
  input.FingerUp(0, {120, 210});
  input.BeginFrame(kFrame);
  input.BeginFrame(kFrame);
  // Five frames give five lines: the first frame yields both the down and an update, the next two
  // one update apiece, the fourth the up with no update after it, and the last nothing.
  EXPECT_EQ(lines, (Lines{"down 0 (100,200)", "update 0 (100,200)", "update 0 (110,200)", "update 0 (110,200)",
                          "up 0 (120,210)"}));
  EXPECT_TRUE(input.fingers().empty());
}

TEST(Fingers, EventsOfSeveralFingersComeInTheOrderTheyArrived) {
  Lines lines;
  InputState input;
  input.AddFingerListener(Recording(lines));
  input.FingerDown(0, {10, 10});
  input.FingerDown(1, {20, 20});
  input.FingerUp(0, {15, 15});
  input.BeginFrame(kFrame);
  // Finger 0 went down and up within one frame, so both events are told but it gets no update.
  // Finger 1's update waits until all queued events are out.
  EXPECT_EQ(lines, (Lines{"down 0 (10,10)", "down 1 (20,20)", "up 0 (15,15)", "update 1 (20,20)"}));
  ASSERT_EQ(input.fingers().size(), 1u);
  // The id stays 1 although the finger now sits at index 0, so an id must not be used as an index.
  EXPECT_EQ(input.fingers()[0].id, 1);
}

TEST(Fingers, DeltaAddsUpTheMovesOfOneFrameAndStartsAgainEachFrame) {
  std::vector<Finger> updates;
  InputState input;
  input.AddFingerListener({{}, {}, [&](const Finger& f) { updates.push_back(f); }});
  input.FingerDown(3, {100, 100});
  input.BeginFrame(kFrame);
  input.FingerMove(3, {110, 100});
  input.FingerMove(3, {130, 90});
  input.BeginFrame(kFrame);
  input.BeginFrame(kFrame);
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0].delta, Vector2(0, 0));
  // Two moves add up: 10 + 20 = 30 across and 0 - 10 = -10 in y. The next frame has no move, so
  // its delta is back to zero while the position stays.
  EXPECT_EQ(updates[1].delta, Vector2(30, -10));
  EXPECT_EQ(updates[2].delta, Vector2(0, 0));
  EXPECT_EQ(updates[2].screenPosition, Vector2(130, 90));
  EXPECT_EQ(updates[2].startScreenPosition, Vector2(100, 100));
  EXPECT_FLOAT_EQ(updates[0].age, 0.0f);
  EXPECT_FLOAT_EQ(updates[2].age, 2 * kFrame);
}

TEST(Fingers, StrayMovesAndUpsAreIgnoredAndASecondDownEndsTheFirstTouch) {
  Lines lines;
  InputState input;
  input.AddFingerListener(Recording(lines));
  input.FingerMove(5, {1, 1});
  input.FingerUp(5, {1, 1});
  input.BeginFrame(kFrame);
  EXPECT_TRUE(lines.empty());
  input.FingerDown(5, {10, 10});
  input.FingerDown(5, {50, 50});
  input.BeginFrame(kFrame);
  // The second down first closes the old touch at its own last position (10,10), not at the new
  // one, so listeners see downs and ups in pairs.
  EXPECT_EQ(lines, (Lines{"down 5 (10,10)", "up 5 (10,10)", "down 5 (50,50)", "update 5 (50,50)"}));
}

TEST(Fingers, AListenerMayRemoveItselfAndAddAnother) {
  Lines lines;
  InputState input;
  // Declared before the listener because the lambda captures it by reference. It receives its id
  // before BeginFrame can run the lambda.
  FingerTracker::ListenerId first = 0;
  first = input.AddFingerListener({[&](const Finger&) {
                                     lines.push_back("first");
                                     input.RemoveFingerListener(first);
                                     // The lambda goes on using its captures after removing
                                     // itself, so removal must not destroy a function that is
                                     // still running.
                                     input.AddFingerListener({[&](const Finger&) { lines.push_back("added"); }});
                                   },
                                   {},
                                   {}});
  input.AddFingerListener({[&](const Finger&) { lines.push_back("second"); }});
  input.FingerDown(0, {0, 0});
  input.FingerDown(1, {0, 0});
  input.BeginFrame(kFrame);
  // The first down reaches "first" and "second"; the listener added during it has to wait. The
  // second down reaches "second" and then "added", since "first" is gone by then.
  EXPECT_EQ(lines, (Lines{"first", "second", "second", "added"}));
}

TEST(Fingers, AListenerWithAnOwnerGoesAwayWithIt) {
  // Declared before the game so that it outlives the listeners writing to it.
  Lines lines;
  test_support::HeadlessGame game;
  Engine& engine = game.engine();
  InputSystem& system = game.assembly().input();
  GameObject& holder = GameObject::Create("HoldInput");
  Input::AddFingerListener(Recording(lines), &holder);
  Input::AddFingerListener({[&](const Finger&) { lines.push_back("ownerless down"); },
                            [&](const Finger&) { lines.push_back("ownerless up"); }});
  system.state().FingerDown(0, {5, 5});
  engine.Frame();
  EXPECT_EQ(lines, (Lines{"down 0 (5,5)", "ownerless down", "update 0 (5,5)"}));
  lines.clear();
  Destroy(holder);
  engine.Frame();  // the update of this frame still reaches it: destruction is at the frame's end
  engine.Frame();
  system.state().FingerUp(0, {5, 5});
  engine.Frame();
  // The one update comes from the frame in which the holder is destroyed. After that the finger's
  // up reaches the ownerless listener alone.
  EXPECT_EQ(lines, (Lines{"update 0 (5,5)", "ownerless up"}));
}

TEST(Fingers, AnOwnerDestroyedByAnEarlierListenerHearsNoMore) {
  Lines lines;
  test_support::HeadlessGame game;
  Engine& engine = game.engine();
  InputSystem& system = game.assembly().input();
  GameObject& holder = GameObject::Create("HoldInput");
  // Registered first, so it runs first and destroys the owner of the next listener while the same
  // down is still being handed out.
  Input::AddFingerListener({[&](const Finger&) {
    lines.push_back("killer");
    DestroyImmediate(holder);
  }});
  Input::AddFingerListener(Recording(lines), &holder);
  system.state().FingerDown(0, {5, 5});
  engine.Frame();
  // The second listener was registered when the down began its round, yet its owner is checked
  // again before its turn. The touch itself goes on, as the finger count shows.
  EXPECT_EQ(lines, (Lines{"killer"}));
  EXPECT_EQ(system.state().fingers().size(), 1u);
}

TEST(Fingers, TheFacadeSeesTheFingersTouchingNow) {
  test_support::HeadlessGame game;
  Engine& engine = game.engine();
  InputSystem& system = game.assembly().input();
  system.state().FingerDown(0, {1, 2});
  system.state().FingerDown(7, {3, 4});
  engine.Frame();
  ASSERT_EQ(Input::fingers().size(), 2u);
  EXPECT_EQ(Input::fingers()[0].id, 0);
  EXPECT_EQ(Input::fingers()[1].screenPosition, Vector2(3, 4));
  system.state().FingerUp(0, {1, 2});
  engine.Frame();
  ASSERT_EQ(Input::fingers().size(), 1u);
  // The remaining finger moves up to index 0 and keeps id 7.
  EXPECT_EQ(Input::fingers()[0].id, 7);
}

}  // namespace
