// What a game event costs: published with nobody listening (a build of the
// game without its sound and haptics managers, a test scene), against the
// baseline of making the same event and testing a flag; and heard by the two
// readers of the feedback table, as the game scene has them.
// The claim: with nobody listening, an event costs about what the baseline
// does (one branch more), and no allocation.
#include <benchmark/benchmark.h>

#include "game/base/GameEvents.h"
#include "game/menus/Feedback.h"

namespace {

game::LinksLost ACut(long long i) {
  game::LinksLost e;
  e.owner = game::Owner::Player_1;
  e.cause = game::Cause::Blocker;
  e.link = i & 15;
  e.count = 3;
  e.size = 9;
  return e;
}

void BM_EventBaselineMakeAndTestAFlag(benchmark::State& state) {
  volatile bool listening = false;
  long long i = 0;
  for (auto _ : state) {
    game::LinksLost e = ACut(++i);
    benchmark::DoNotOptimize(e);
    if (listening) benchmark::DoNotOptimize(e.size);
  }
}
BENCHMARK(BM_EventBaselineMakeAndTestAFlag);

void BM_EventPublishedWithNobodyListening(benchmark::State& state) {
  game::GameEvents::SetSink({});
  long long i = 0;
  for (auto _ : state) {
    game::LinksLost e = ACut(++i);
    benchmark::DoNotOptimize(e);
    game::GameEvents::Publish(e);
  }
}
BENCHMARK(BM_EventPublishedWithNobodyListening);

// The sound's and the haptics' subscriptions, each looking the event up in the table.
void BM_EventHeardByTheFeedbackTableReaders(benchmark::State& state) {
  int given = 0;
  const auto reader = [&given](const game::GameEvent& event) {
    if (const game::FeedbackRule* rule = game::Feedback::For(event)) given += static_cast<int>(rule->haptic);
  };
  const game::GameEvents::Subscription sound = game::GameEvents::Subscribe(reader);
  const game::GameEvents::Subscription haptics = game::GameEvents::Subscribe(reader);
  long long i = 0;
  for (auto _ : state) game::GameEvents::Publish(ACut(++i));
  benchmark::DoNotOptimize(given);
}
BENCHMARK(BM_EventHeardByTheFeedbackTableReaders);

}  // namespace
