/*
 * Exercises the life of a tween inside a TweenManager: delay, start, writes through the setter,
 * completion, killing and reuse of its slot. The TweenTest fixture makes its manager the current
 * one, so the Tweens functions create into it, and the tests then advance time in chosen steps.
 * Values and write counts are checked together, because a missing or extra write matters even when
 * the final number is right. Later groups cover targets, callbacks that create or kill tweens,
 * Euler angles, refused input and handles that outlive their manager.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// A float the tweens move, counting the writes it receives.
struct Value {
  float v = 0;
  int writes = 0;
  // Getter and setter capture `this`, so a Value must stay alive and must not move in memory while
  // a tween may still call them.
  TweenGetter<float> Get() {
    return [this] { return v; };
  }
  TweenSetter<float> Set() {
    return [this](float x) {
      v = x;
      ++writes;
    };
  }
};

class TweenTest : public testing::Test {
 protected:
  // The Tweens functions create into the current manager; without this they would log and return
  // empty handles.
  void SetUp() override { TweenManager::SetCurrent(&manager); }
  // Clears the global pointer so that one test's manager is not left current for the next.
  void TearDown() override { TweenManager::SetCurrent(nullptr); }

  Tween FloatTo(Value& value, float end, float duration) {
    return Tweens::To<float>(value.Get(), value.Set(), end, duration);
  }
  void AdvanceTimes(int n, float dt) {
    for (int i = 0; i < n; ++i) manager.Advance(dt);
  }

  TweenManager manager;
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  // The initialiser gives the starting value and then the write count.
  Value value{2, 0};
  FloatTo(value, 10, 1);
  manager.Advance(0.5f);
  // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 0.75 and the value 8; t = 0.75 gives 0.9375 and the
  // value 9.5.
  EXPECT_FLOAT_EQ(value.v, 2 + 0.75f * 8);
  manager.Advance(0.25f);
  EXPECT_FLOAT_EQ(value.v, 2 + 0.9375f * 8);
}

TEST_F(TweenTest, EveryValueTypeFollowsTheSameRule) {
  int i = 0;
  Vector2 v2(0, 0);
  Vector3 v3(1, 1, 1);
  Color c(0, 0, 0, 0);
  Tweens::To<int>([&] { return i; }, [&](int x) { i = x; }, 100, 1);
  Tweens::To<Vector2>([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2(4, -8), 1);
  Tweens::To<Vector3>([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3(5, 1, -3), 1);
  Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0.5f, 0, 1), 1);
  manager.Advance(0.5f);  // OutQuad at half time: 75% of the way
  EXPECT_EQ(i, 75);
  EXPECT_EQ(v2, Vector2(3, -6));
  EXPECT_EQ(v3, Vector3(4, 1, -2));
  EXPECT_EQ(c, Color(0.75f, 0.375f, 0, 0.75f));
  manager.Advance(0.5f);
  EXPECT_EQ(i, 100);
  EXPECT_EQ(v2, Vector2(4, -8));
  EXPECT_EQ(v3, Vector3(5, 1, -3));
  EXPECT_EQ(c, Color(1, 0.5f, 0, 1));
}

TEST_F(TweenTest, NamedEaseReplacesTheDefault) {
  Value value;
  FloatTo(value, 8, 1).SetEase(Ease::InQuad);
  manager.Advance(0.5f);
  EXPECT_FLOAT_EQ(value.v, 2);
  Value linear;
  FloatTo(linear, 8, 1).SetEase(Ease::Linear);
  manager.Advance(0.25f);
  EXPECT_FLOAT_EQ(linear.v, 2);
}

TEST_F(TweenTest, CurveEaseScalesTheChange) {
  // value = start + (end - start) * curve(t); this curve overshoots to 2x.
  Value value{1, 0};
  // The curve's result is not clamped to 1: at the end it is 2, so the value finishes at 5
  // although the requested end is 3.
  FloatTo(value, 3, 1).SetEase(Curve::Linear(0, 0, 1, 2));
  manager.Advance(0.25f);
  EXPECT_FLOAT_EQ(value.v, 1 + 2 * 0.5f);
  manager.Advance(0.25f);
  EXPECT_FLOAT_EQ(value.v, 1 + 2 * 1.0f);
  manager.Advance(0.5f);
  EXPECT_FLOAT_EQ(value.v, 1 + 2 * 2.0f);  // a curve that ends off 1 is honoured at the end
}

TEST_F(TweenTest, CurveThatReturnsToZeroDipsAndComesBack) {
  // The slow-down pulse: toward a quarter of the speed and back again.
  const Curve pulse{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
  Value speed{8, 0};
  int completions = 0;
  // The curve reaches 1 at half time, which puts the speed at 2, and returns to 0, which puts it
  // back at 8. Completion depends on time alone, so the callback still runs once.
  FloatTo(speed, 2, 0.5f).SetEase(pulse).OnComplete([&] { ++completions; });
  manager.Advance(0.25f);
  EXPECT_FLOAT_EQ(speed.v, 2);
  manager.Advance(0.125f);
  EXPECT_FLOAT_EQ(speed.v, 8 - 6 * 0.5f);  // smoothstep at s = 0.5 on the way back
  manager.Advance(0.125f);
  EXPECT_EQ(speed.v, 8);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartIsReadWhenTheDelayEnds) {
  Value value;
  FloatTo(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  manager.Advance(0.25f);
  EXPECT_EQ(value.writes, 0);  // nothing is written during the delay
  value.v = 4;                 // somebody else moves the value meanwhile
  manager.Advance(0.25f);      // the delay ends with no time left over
  // The advance that ends the delay reads the start and writes once even with no time left, here
  // the same 4 it has just read.
  EXPECT_EQ(value.writes, 1);
  EXPECT_FLOAT_EQ(value.v, 4);
  manager.Advance(0.5f);
  EXPECT_FLOAT_EQ(value.v, 4 + 6 * 0.5f);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayMovesTheTween) {
  Value value;
  FloatTo(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  // The delay uses 0.5 of the 0.75 s; the remaining 0.25 s must count in the same advance, giving
  // 10 * 0.25. Dropping it would make delayed tweens lag by up to a step.
  manager.Advance(0.75f);
  EXPECT_FLOAT_EQ(value.v, 2.5f);
}

TEST_F(TweenTest, CompletesOnceWritingTheEndValueExactly) {
  // 2.3 + (0.7 - 2.3) is not 0.7 in floats, so only writing the end itself is exact.
  const float start = 2.3f;
  const float end = 0.7f;
  // Guards the test itself: if these constants ever came out exact, the equality check below would
  // prove nothing.
  ASSERT_NE(start + (end - start) * 1.0f, end);
  Value value{start, 0};
  int completions = 0;
  FloatTo(value, end, 0.5f).OnComplete([&] { ++completions; });
  // 1/120 has no exact float form, so the summed time may fall slightly beside 0.5. The tween must
  // still finish on the sixtieth step, neither one early nor one late.
  AdvanceTimes(59, 1.0f / 120);
  EXPECT_EQ(completions, 0);
  manager.Advance(1.0f / 120);  // 60 frames of 1/120 s make the half second
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value.v, end);
  const int writes = value.writes;
  // One write per advance, the final one included: the end value replaces the last interpolated
  // write instead of following it.
  EXPECT_EQ(writes, 60);
  AdvanceTimes(10, 1.0f / 120);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value.writes, writes);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItStands) {
  Value value;
  int completions = 0;
  Tween tween = FloatTo(value, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  manager.Advance(0.25f);
  // A plain Kill writes nothing and calls nothing, so the value stays at 10 * 0.25.
  tween.Kill();
  EXPECT_FLOAT_EQ(value.v, 2.5f);
  EXPECT_FALSE(tween.IsActive());
  AdvanceTimes(8, 0.25f);
  EXPECT_FLOAT_EQ(value.v, 2.5f);
  EXPECT_EQ(value.writes, 1);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
  Value value;
  int completions = 0;
  float seenInCallback = -1;
  Tween tween = FloatTo(value, 10, 1).OnComplete([&] {
    ++completions;
    seenInCallback = value.v;
  });
  manager.Advance(0.25f);
  // The end is written before the callback runs, so the callback sees 10, not the 4.375 reached at
  // a quarter of the time.
  tween.Kill(true);
  EXPECT_EQ(completions, 1);  // ran inside Kill
  EXPECT_EQ(seenInCallback, 10);
  EXPECT_EQ(value.v, 10);
  EXPECT_FALSE(tween.IsActive());
  const int writes = value.writes;
  manager.Advance(0.25f);
  // The handle is inactive by now, so a second completing Kill neither writes nor calls back.
  tween.Kill(true);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value.writes, writes);
}

TEST_F(TweenTest, KillWithCompleteDuringTheDelayReadsTheStartThen) {
  Value value{3, 0};
  Tween tween = FloatTo(value, 2, 1).SetRelative().SetDelay(5);
  manager.Advance(1);
  value.v = 7;
  // The delay is still running, so the start has not been read yet. Kill reads it now as 7 and
  // adds the relative 2, giving 9; a start captured at creation would give 5.
  tween.Kill(true);
  EXPECT_EQ(value.v, 9);
}

TEST_F(TweenTest, ActiveAndPlayingThroughALife) {
  Value value;
  const Tween empty;
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(empty.IsPlaying());

  Tween tween = FloatTo(value, 1, 1).SetDelay(0.5f);
  // A copied handle refers to the same tween, so pausing or finishing it through one handle must
  // show in the other.
  const Tween copy = tween;
  struct Step {
    const char* what;
    bool active;
    bool playing;
  };
  auto expect = [&](const Step& s) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(tween.IsActive(), s.active);
    EXPECT_EQ(tween.IsPlaying(), s.playing);
    EXPECT_EQ(copy.IsActive(), s.active);
    EXPECT_EQ(copy.IsPlaying(), s.playing);
  };
  expect({"created, in its delay", true, true});
  tween.Pause();
  expect({"paused", true, false});
  tween.Play();
  expect({"played again", true, true});
  manager.Advance(0.75f);
  expect({"running", true, true});
  tween.Pause();
  // The tween is 0.25 s into its run when paused. These 5 s must not count, which leaves exactly
  // 0.75 s to play afterwards.
  manager.Advance(5);
  expect({"paused past its end", true, false});
  tween.Play();
  manager.Advance(0.75f);
  expect({"completed", false, false});
  // Play resumes a paused tween but does not revive one that has completed.
  tween.Play();
  expect({"played after completion", false, false});

  Tween killed = FloatTo(value, 1, 1);
  killed.Pause();
  killed.Kill();
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FALSE(killed.IsPlaying());
}

TEST_F(TweenTest, PauseFreezesTimeAndTheDelay) {
  Value value;
  Tween tween = FloatTo(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  manager.Advance(0.25f);
  tween.Pause();
  // Half the delay is left when the tween is paused. If this second counted, the delay would be
  // long over and the next advance would write well past the start.
  AdvanceTimes(4, 0.25f);
  tween.Play();
  manager.Advance(0.25f);
  EXPECT_EQ(value.writes, 1);  // the delay only just ended
  manager.Advance(0.5f);
  tween.Pause();
  AdvanceTimes(4, 0.25f);
  EXPECT_FLOAT_EQ(value.v, 5);
  tween.Play();
  manager.Advance(0.25f);
  EXPECT_FLOAT_EQ(value.v, 7.5f);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
  Value a;
  Value b;
  // Zero length makes it finish in the next advance, which frees its slot for the following tween.
  Tween first = FloatTo(a, 1, 0);
  manager.Advance(0.1f);
  EXPECT_FALSE(first.IsActive());
  Tween second = FloatTo(b, 1, 1);
  EXPECT_EQ(manager.PoolSize(), 1u);  // the completed tween's slot was reused
  // These calls use a handle whose slot now belongs to `second`. The handle must be told apart
  // from the new occupant by more than the slot, or they would kill and pause the wrong tween.
  first.Kill();
  first.Pause();
  EXPECT_TRUE(second.IsActive());
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FALSE(first == second);
}

TEST_F(TweenTest, FinishedTweensAreDiscardedAndTheirSlotsReused) {
  Value value;
  // Each round finishes its tween before the next is created, so fifty tweens in turn need a
  // single slot. A pool that grew here would grow for as long as the game runs.
  for (int i = 0; i < 50; ++i) {
    FloatTo(value, static_cast<float>(i), 0.1f);
    AdvanceTimes(2, 0.1f);
  }
  EXPECT_EQ(value.v, 49);
  EXPECT_EQ(manager.PoolSize(), 1u);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, RelativeEndIsStartPlusTheGivenValue) {
  Value value{3, 0};
  FloatTo(value, 2, 1).SetRelative().SetDelay(0.5f);
  manager.Advance(0.25f);
  // Changed during the delay, so the relative end becomes 10 + 2 = 12, not 3 + 2.
  value.v = 10;
  AdvanceTimes(6, 0.25f);
  EXPECT_EQ(value.v, 12);
}

TEST_F(TweenTest, BlendableTweensAddUpWithOtherWriters) {
  // Steps of 1/16 s keep every value a short binary fraction, so the sums are exact.
  Value value{1, 0};
  // A blendable tween adds the difference from what it had added before, on top of the value it
  // finds. That is why writers in between keep their share.
  Tween a = Tweens::BlendableBy<float>(value.Get(), value.Set(), 2, 0.5f);
  Tween b = Tweens::BlendableBy<float>(value.Get(), value.Set(), 3, 1.0f);
  AdvanceTimes(4, 1.0f / 16);
  // OutQuad: a is at t = 0.5 (75% of +2), b at t = 0.25 (43.75% of +3).
  EXPECT_EQ(value.v, 1 + 1.5f + 1.3125f);
  value.v += 0.5f;  // a third writer, in between
  AdvanceTimes(4, 1.0f / 16);
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  AdvanceTimes(8, 1.0f / 16);
  EXPECT_FALSE(b.IsActive());
  EXPECT_EQ(value.v, 1 + 2 + 3 + 0.5f);
  AdvanceTimes(4, 1.0f / 16);
  EXPECT_EQ(value.v, 6.5f);
}

TEST_F(TweenTest, BlendableTweenWithACurveThatEndsAtZeroLeavesNoTrace) {
  // The star pulse: a relative scale change shaped by a curve back to 0.
  const Curve pulse{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
  Value value{1, 0};
  Tweens::BlendableBy<float>(value.Get(), value.Set(), 0.25f, 0.25f).SetEase(pulse);
  // The delay is one step of 1/16 s, so after two steps this tween is a quarter through its time,
  // where the rising half of the pulse gives 0.5.
  Tweens::BlendableBy<float>(value.Get(), value.Set(), 0.25f, 0.25f).SetEase(pulse).SetDelay(0.0625f);
  AdvanceTimes(2, 1.0f / 16);
  EXPECT_EQ(value.v, 1.25f + 0.25f * 0.5f);  // first at its peak, second a quarter in
  // Six steps make 0.375 s, past the second pulse's end at 0.3125 s. The sums are exact, so the
  // value must be 1 again to the last bit.
  AdvanceTimes(4, 1.0f / 16);
  EXPECT_EQ(value.v, 1);
}

TEST_F(TweenTest, BlendableToAddsEndMinusStart) {
  // A blendable "to" adds the change between the start (read when its delay
  // ends) and the end, on top of whatever else moves the value.
  Value value{1, 0};
  FloatTo(value, 4, 1).SetBlendable().SetEase(Ease::Linear).SetDelay(0.5f);
  manager.Advance(0.25f);
  value.v = 2;  // start becomes 2, change +2
  // The three steps finish the delay and cover half the tween, so half of the +2 has been added: 2
  // + 1 = 3.
  AdvanceTimes(3, 0.25f);
  EXPECT_EQ(value.v, 3);
  value.v += 10;
  AdvanceTimes(2, 0.25f);
  // The outside +10 gives 13 and the remaining half adds 1. The value ends at 14, not at the
  // requested 4, because only the change is applied.
  EXPECT_EQ(value.v, 14);
}

TEST_F(TweenTest, BlendableIntegersAddWholeSteps) {
  int value = 10;
  std::vector<int> seen;
  auto get = [&] { return value; };
  auto set = [&](int x) {
    value = x;
    seen.push_back(x);
  };
  // Each step adds the difference between rounded totals, here 1, 0, 1, 1, 0, 1, 0, 1. Rounding
  // each small step on its own could drift away from the full 5.
  Tweens::BlendableBy<int>(get, set, 5, 1.0f).SetEase(Ease::Linear);
  Tweens::BlendableBy<int>(get, set, -7, 0.5f).SetEase(Ease::Linear);
  AdvanceTimes(8, 0.125f);
  // Offsets round(5 t) = 1, 1, 2, 3, 3, 4, 4, 5 and round(-7 t) = -2, -4, -5, -7;
  // while both run, the +5 tween writes first in each advance.
  const std::vector<int> expected = {11, 9, 9, 7, 8, 7, 8, 6, 6, 7, 7, 8};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(value, 10 + 5 - 7);
}

struct RoundCase {
  int end;
  std::vector<int> values;  // after each 1/8 of the duration
};

TEST_F(TweenTest, IntegerTweensRoundToNearest) {
  const std::vector<RoundCase> cases = {
      // 0.375, 0.75, 1.125, 1.5, 1.875, 2.25, 2.625, 3
      {3, {0, 1, 1, 2, 2, 2, 3, 3}},
      // halves round away from zero
      {-3, {0, -1, -1, -2, -2, -2, -3, -3}},
      {4, {1, 1, 2, 2, 3, 3, 4, 4}},
  };
  for (const RoundCase& k : cases) {
    SCOPED_TRACE(k.end);
    int value = 0;
    std::vector<int> seen;
    manager.To<int>([&] { return value; }, [&](int x) {
      value = x;
      seen.push_back(x);
    }, k.end, 1).SetEase(Ease::Linear);
    // Ten advances where eight finish the tween: the last two must add nothing to `seen`.
    AdvanceTimes(10, 0.125f);
    EXPECT_EQ(seen, k.values);
  }
}

TEST_F(TweenTest, ZeroLengthTweenCompletesOnItsFirstAdvance) {
  Value value;
  int completions = 0;
  Tween tween = FloatTo(value, 5, 0).OnComplete([&] { ++completions; });
  EXPECT_EQ(value.writes, 0);
  // Creation writes nothing; even an advance by zero time is enough to finish a tween of zero
  // length.
  manager.Advance(0);
  EXPECT_EQ(value.v, 5);
  EXPECT_EQ(value.writes, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());

  Value delayed;
  FloatTo(delayed, 5, 0).SetDelay(0.5f);
  manager.Advance(0.25f);
  EXPECT_EQ(delayed.writes, 0);
  manager.Advance(0.25f);
  EXPECT_EQ(delayed.v, 5);
}

TEST_F(TweenTest, SnappingRoundsInBetweenValuesOnly) {
  Value snapped;
  Value plain;
  // At half time 5.2 is rounded to 5 and at three quarters 7.8 to 8, but the end 10.4 is written
  // as given.
  FloatTo(snapped, 10.4f, 1).SetEase(Ease::Linear).SetSnapping();
  FloatTo(plain, 10.4f, 1).SetEase(Ease::Linear);
  manager.Advance(0.5f);
  EXPECT_EQ(snapped.v, 5);
  EXPECT_FLOAT_EQ(plain.v, 5.2f);
  manager.Advance(0.25f);
  EXPECT_EQ(snapped.v, 8);  // 7.8
  manager.Advance(0.25f);
  EXPECT_EQ(snapped.v, 10.4f);
}

TEST_F(TweenTest, NewerTweenOnOneValueWritesLast) {
  Value value;
  Value other;
  FloatTo(other, 1, 0);                                    // slot 0, done in the first advance
  FloatTo(value, 10, 1).SetEase(Ease::Linear);             // slot 1
  manager.Advance(0.25f);
  FloatTo(value, 20, 1).SetEase(Ease::Linear);             // newer, but reuses slot 0
  manager.Advance(0.25f);
  // Creation order: the older tween writes 5 first, then the newer one reads
  // 5 as its start and moves a quarter of the way to 20.
  EXPECT_FLOAT_EQ(value.v, 5 + 15 * 0.25f);
  // Two slots for three tweens proves that the newest one did reuse slot 0. The value above then
  // shows that tweens advance by age and not by slot position.
  EXPECT_EQ(manager.PoolSize(), 2u);
}

// --- Targets -----------------------------------------------------------------

struct Dummy : Object {};

TEST_F(TweenTest, TweenDiesQuietlyWithItsTarget) {
  Value value;
  int completions = 0;
  auto* dummy = new Dummy;
  // The target is given as a Ref here; the next two tests pass the object itself and its id.
  Tween tween = FloatTo(value, 10, 1).SetTarget(Ref<Dummy>(dummy)).OnComplete([&] { ++completions; });
  manager.Advance(0.25f);
  EXPECT_EQ(value.writes, 1);
  delete dummy;
  // The handle notices the death by itself, before the manager has advanced again.
  EXPECT_FALSE(tween.IsActive());
  AdvanceTimes(8, 0.25f);
  EXPECT_EQ(value.writes, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(manager.ActiveCount(), 0u);
  // With its target gone the tween may not be completed either: no end value is written and no
  // callback runs.
  tween.Kill(true);  // too late to complete
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(value.writes, 1);
}

TEST_F(TweenTest, TargetDestroyedDuringTheDelayNeverWrites) {
  Value value;
  auto* dummy = new Dummy;
  // The captured `value` outlives the target, so nothing but the tie to `dummy` keeps the tween
  // from writing once its delay is over.
  FloatTo(value, 10, 1).SetTarget(*dummy).SetDelay(0.5f);
  manager.Advance(0.25f);
  delete dummy;
  AdvanceTimes(8, 0.25f);
  EXPECT_EQ(value.writes, 0);
}

TEST_F(TweenTest, LiveTargetKeepsTheTweenRunning) {
  Value value;
  Dummy dummy;
  Tween tween = FloatTo(value, 10, 1).SetTarget(dummy.id());
  AdvanceTimes(4, 0.25f);
  EXPECT_EQ(value.v, 10);
  EXPECT_FALSE(tween.IsActive());
}

// --- Callbacks that change the set of tweens ---------------------------------

TEST_F(TweenTest, CompletionCanStartATweenThatFirstAdvancesNextTime) {
  Value value;
  Value follow;
  Tween next;
  // The new tween has neither delay nor length, so it would finish at once if the running advance
  // picked it up. Leaving it for the next one keeps a chain of such completions from running on
  // within a single advance.
  FloatTo(value, 1, 0.5f).OnComplete([&] { next = FloatTo(follow, 4, 0).SetDelay(0); });
  manager.Advance(0.5f);
  EXPECT_TRUE(next.IsActive());
  EXPECT_EQ(follow.writes, 0);  // created during the advance: not advanced in it
  manager.Advance(0.01f);
  EXPECT_EQ(follow.v, 4);
  EXPECT_FALSE(next.IsActive());
}

TEST_F(TweenTest, CompletionCanKillAnotherTween) {
  Value first;
  Value second;
  Tween victim;
  // Captures the handle by reference because it is assigned only on the next line; a copy would
  // still be empty.
  FloatTo(first, 1, 0).OnComplete([&] { victim.Kill(); });
  victim = FloatTo(second, 10, 1);  // created later, so it would advance after the first
  manager.Advance(0.25f);
  // The victim was already in the set when this advance began, so the manager must notice the kill
  // before reaching it.
  EXPECT_EQ(second.writes, 0);
  EXPECT_FALSE(victim.IsActive());
  AdvanceTimes(4, 0.25f);
  EXPECT_EQ(second.writes, 0);
}

TEST_F(TweenTest, CompletionCanKillOrRestartItsOwnTween) {
  Value value;
  int completions = 0;
  Tween self;
  // The callback reads `self` when it runs, by which time the assignment has been made.
  self = FloatTo(value, 1, 0.25f).OnComplete([&] {
    ++completions;
    self.Kill(true);  // already discarded: nothing happens, no second completion
    self.Kill();
  });
  manager.Advance(0.25f);
  EXPECT_EQ(completions, 1);

  // A loop made of completions: each one starts the next leg.
  int legs = 0;
  std::function<void()> leg;
  leg = [&] {
    // Calls one to five each start another leg and the sixth starts none, so the chain ends with
    // legs at 6. Every leg needs one advance, so the twenty below are more than enough.
    if (++legs < 6) FloatTo(value, static_cast<float>(legs % 2), 0.25f).OnComplete(leg);
  };
  FloatTo(value, 0, 0.25f).OnComplete(leg);
  AdvanceTimes(20, 0.25f);
  EXPECT_EQ(legs, 6);
  // Allows for a finished tween's slot still being held while its callback creates the next leg.
  EXPECT_LE(manager.PoolSize(), 2u);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, SetterMayKillItsOwnTween) {
  float v = 0;
  int writes = 0;
  Value spare;
  Tween self;
  self = Tweens::To<float>([&] { return v; }, [&](float x) {
    v = x;
    ++writes;
    // The kill arrives while this tween's setter is still running. Its slot must not be given away
    // until the setter has returned, or the tween created next would occupy it in the middle of
    // the call.
    self.Kill();
    FloatTo(spare, 1, 1).Kill();  // and create one, which must not take over its slot
  }, 10, 1);
  manager.Advance(0.25f);
  AdvanceTimes(4, 0.25f);
  EXPECT_EQ(writes, 1);
}

TEST_F(TweenTest, CallbackCreatingManyTweensDoesNotMoveTheRunningOne) {
  // Growing the pool from inside a callback must not relocate the slot whose
  // callback is running (the sanitizer build checks this).
  Value value;
  // Sized once and never grown, since the tweens keep pointers to its elements.
  std::vector<Value> others(200);
  FloatTo(value, 1, 0).OnComplete([&] {
    for (Value& o : others) FloatTo(o, 1, 1);
  });
  manager.Advance(0.1f);
  // The first tween is finished and the 200 new ones only wait for the next advance, which then
  // completes them all.
  EXPECT_EQ(manager.ActiveCount(), 200u);
  manager.Advance(1);
  EXPECT_EQ(others[199].v, 1);
}

TEST_F(TweenTest, GetterAndSetterCreatingManyTweensKeepRunning) {
  // The getter and setter run from inside their slot; the pool grows under them.
  float v = 0;
  int writes = 0;
  std::vector<Value> others(300);
  std::size_t made = 0;
  // Stops at 300 tweens however often it is called. Reaching that number takes three calls: one
  // from the getter and one from each of the two setter writes.
  auto spawn = [&](std::size_t n) {
    for (std::size_t i = 0; i < n && made < others.size(); ++i) FloatTo(others[made++], 1, 1);
  };
  Tweens::To<float>([&] {
    spawn(100);
    return v;
  }, [&](float x) {
    spawn(100);
    v = x;
    ++writes;
  }, 8, 1).SetEase(Ease::Linear);
  // The getter grows the pool before the start is read and the setter grows it again before the
  // value is stored. Both must still return into an intact slot.
  manager.Advance(0.5f);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(writes, 1);
  manager.Advance(0.5f);
  EXPECT_EQ(v, 8);
  EXPECT_EQ(made, 300u);
}

TEST_F(TweenTest, KillAllStopsEverythingWithoutCompletions) {
  Value a;
  Value b;
  int completions = 0;
  Tween ta = FloatTo(a, 1, 1).OnComplete([&] { ++completions; });
  // Still in its delay when everything is killed, so KillAll has to reach tweens that have not
  // started as well as running ones.
  Tween tb = FloatTo(b, 1, 1).SetDelay(1).OnComplete([&] { ++completions; });
  manager.Advance(0.5f);
  manager.KillAll();
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(manager.ActiveCount(), 0u);
  AdvanceTimes(4, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(b.writes, 0);
}

// --- Euler rotations ---------------------------------------------------------

struct EulerCase {
  float start;
  float end;
  // The angle the path runs to before any wrapping: the start plus a turn of more than -180 and at
  // most 180 degrees. It may lie outside 0 to 360.
  float pathEnd;
};

TEST(ShortestEulerEnd, EachAxisTurnsAtMostHalfWay) {
  // From 350 to 10 the difference is -340, which becomes +20 and ends at 370. An exact half turn
  // goes upward, so 0 to -180 ends at 180. Whole turns are dropped, so 90 to 450 does not move.
  const std::vector<EulerCase> cases = {
      {350, 10, 370}, {10, 350, -10}, {0, 180, 180}, {0, -180, 180}, {0, 190, -170},
      {90, 450, 90},  {720, 10, 730}, {-30, 30, 30}, {180, 0, 360},  {0, 0, 0},
  };
  for (const EulerCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.start << " -> " << k.end);
    const Vector3 r = ShortestEulerEnd(Vector3(k.start, 0, 0), Vector3(k.end, 0, 0));
    EXPECT_FLOAT_EQ(r.x, k.pathEnd);
    // The same angles on all three axes must give the single-axis result three times, which shows
    // that the axes follow one rule.
    const Vector3 all = ShortestEulerEnd(Vector3(k.start), Vector3(k.end));
    EXPECT_EQ(all, Vector3(r.x));
  }
}

TEST_F(TweenTest, EulerToGoesTheShorterWayOnEachAxis) {
  Vector3 angles(350, 10, 90);
  std::vector<Vector3> seen;
  Tweens::EulerTo([&] { return angles; }, [&](Vector3 a) {
    angles = a;
    // Recorded unwrapped: x climbs from 350 toward 370 and y falls from 10 toward -10. The last
    // write gives the requested 10 and 350 instead of those path ends.
    seen.push_back(a);
  }, Vector3(10, 350, 90), 1).SetEase(Ease::Linear);
  AdvanceTimes(4, 0.25f);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], Vector3(355, 5, 90));
  EXPECT_EQ(seen[1], Vector3(360, 0, 90));  // through 0 on both axes
  EXPECT_EQ(seen[2], Vector3(365, -5, 90));
  EXPECT_EQ(seen[3], Vector3(10, 350, 90));  // the end angles themselves
}

TEST_F(TweenTest, EulerByAddsLinearly) {
  // EulerBy keeps whole turns that the shorter way would drop: 720 is two of them, so half time
  // gives 30 + 360 = 390 and the end 750.
  Vector3 angles(0, 30, 0);
  Tweens::EulerBy([&] { return angles; }, [&](Vector3 a) { angles = a; }, Vector3(0, 720, 0), 1)
      .SetEase(Ease::Linear);
  manager.Advance(0.5f);
  EXPECT_EQ(angles, Vector3(0, 390, 0));
  manager.Advance(0.5f);
  EXPECT_EQ(angles, Vector3(0, 750, 0));
}

// --- Bad input ---------------------------------------------------------------

TEST_F(TweenTest, BadInputLogsOneLineAndFallsBack) {
  LogCapture log;
  Value value;
  const Tween noSetter = Tweens::To<float>(value.Get(), nullptr, 1, 1);
  EXPECT_FALSE(noSetter.IsActive());
  EXPECT_TRUE(log.Contains("Tween: getter or setter missing; no tween created"));

  // An end that is not finite has no sensible replacement, so no tween is made. A bad duration or
  // delay, further down, falls back to 0 and the tween lives on.
  const Tween nanEnd = FloatTo(value, std::numeric_limits<float>::quiet_NaN(), 1);
  EXPECT_FALSE(nanEnd.IsActive());
  EXPECT_TRUE(log.Contains("Tween.endValue: refused NaN (needs finite components); no tween created"));
  // One infinite component out of three is enough to refuse the whole vector.
  const Tween infEnd = Tweens::To<Vector3>([] { return Vector3(0); }, [](Vector3) {},
                                           Vector3(0, std::numeric_limits<float>::infinity(), 0), 1);
  EXPECT_FALSE(infEnd.IsActive());

  // Emptied before each exact comparison, so that the list holds just the lines of the call under
  // test.
  log.Clear();
  Tween negative = FloatTo(value, 3, -1);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Tween.duration: refused -1 (needs a finite number >= 0); using 0"});
  log.Clear();
  negative.SetDelay(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Tween.SetDelay: refused NaN (needs a finite number >= 0); using 0"});
  // With duration and delay both replaced by 0, an advance by no time is enough to write the end.
  manager.Advance(0);
  EXPECT_EQ(value.v, 3);  // zero length, no delay
  EXPECT_EQ(value.writes, 1);

  log.Clear();
  Value moving;
  FloatTo(moving, 10, 1).SetEase(Ease::Linear);
  manager.Advance(-1);
  manager.Advance(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TweenManager.Advance: refused -1 (needs a finite time >= 0); using 0",
                                                    "TweenManager.Advance: refused NaN (needs a finite time >= 0); using 0"}));
  // Refused times count as 0, so the tween may start but does not move from its starting value.
  EXPECT_EQ(moving.v, 0);
}

TEST_F(TweenTest, ModeChangesAfterTheStartAreRefused) {
  Value value;
  Tween tween = FloatTo(value, 10, 1).SetEase(Ease::Linear);
  manager.Advance(0.5f);
  LogCapture log;
  // A refused call still returns the handle, so the chain goes on and logs one line for each call
  // in order.
  tween.SetDelay(3).SetRelative().SetBlendable();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Tween: SetDelay after the delay has ended; ignored",
                                                  "Tween: SetRelative after the delay has ended; ignored",
                                                  "Tween: SetBlendable after the delay has ended; ignored"}));
  // Had the new delay of 3 been accepted, this half second would not finish the tween.
  manager.Advance(0.5f);
  EXPECT_EQ(value.v, 10);
}

TEST(TweensWithoutManager, LogAndReturnAnEmptyHandle) {
  TweenManager::SetCurrent(nullptr);
  LogCapture log;
  float v = 0;
  Tween t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1);
  EXPECT_FALSE(t.IsActive());
  // Calls on an empty handle do nothing and log nothing; the single line below comes from the
  // failed creation.
  t.SetEase(Ease::Linear).SetDelay(1).Kill(true);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Tweens: no current TweenManager; no tween created"});
  EXPECT_EQ(v, 0);
}

TEST(TweenManagerLifetime, HandlesOutliveTheirManagerSafely) {
  Tween t;
  {
    TweenManager m;
    float v = 0;
    // The accessors capture `v`, which is gone when the block ends. If the later Kill(true)
    // reached the tween, it would write through a dangling reference.
    t = m.To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1);
    EXPECT_TRUE(t.IsActive());
  }
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  TweenManager fresh;  // may reuse the old memory; the handle must still not reach it
  float w = 0;
  // A live tween in the new manager gives the old handle something it could wrongly match, should
  // it compare only a slot number or an address.
  const Tween other = fresh.To<float>([&] { return w; }, [&](float x) { w = x; }, 1, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(other.IsActive());
}

TEST(TweenManagerLifetime, CurrentIsClearedWhenItsManagerGoes) {
  {
    TweenManager m;
    TweenManager::SetCurrent(&m);
    EXPECT_EQ(TweenManager::Current(), &m);
  }
  // Nothing in the test resets the pointer, so the manager's destruction must do it. Otherwise
  // later Tweens calls would create into a dead object.
  EXPECT_EQ(TweenManager::Current(), nullptr);
}

TEST(TweenManagerDeathTest, AdvanceFromInsideACallbackIsRefused) {
  // The block runs in a child process that is expected to die. The text is matched against its
  // error output, so an unrelated crash does not pass.
  EXPECT_DEATH(
      {
        TweenManager m;
        float v = 0;
        m.To<float>([&] { return v; }, [&](float) { m.Advance(0); }, 1, 1);
        m.Advance(0.1f);
      },
      "Advance called from inside a tween callback");
}

}  // namespace
}  // namespace engine
