// Particles on the CPU: bursts and rates, motion under gravity and drag,
// Play / Stop / Clear / IsPlaying, seeded determinism and refused settings.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/time/Random.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine::test {
namespace {

// Builds on the scene fixture, which supplies `engine` and `log`. Make and Fountain give the tests
// one emitter whose motion can be worked out by hand; each test then changes only the fields it is
// about.
class ParticleSystemTest : public SceneTest {
 protected:
  ParticleSystem& Make(const ParticleSettings& settings, const Vector3& at = {0, 0, 0}) {
    // The refused-settings test expects this object name inside the log line, so renaming it
    // breaks that test.
    GameObject& go = GameObject::Create("Effect");
    go.transform().SetPosition(at);
    ParticleSystem& p = go.AddComponent<ParticleSystem>();
    // A refusal is reported but does not end the test, because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    EXPECT_TRUE(p.SetSettings(settings));
    return p;
  }
  // One straight-up particle a burst, no randomness in its motion.
  static ParticleSettings Fountain() {
    ParticleSettings s;
    s.burst = 1;
    s.duration = 0.5f;
    // Equal minimum and maximum leave the random ranges with a single value, so counts and
    // positions can be compared with fixed numbers.
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.speedMin = s.speedMax = 2.0f;
    s.spread = 0.0f;
    s.gravity = {0, -1, 0};
    s.fadeOut = 0.0f;
    return s;
  }
};

TEST_F(ParticleSystemTest, BurstThenRateWhileTheDurationLasts) {
  ParticleSettings s = Fountain();
  s.burst = 5;
  s.rate = 10.0f;  // over 0.5 s: 5 more
  // Five seconds outlast the 0.75 s simulated here, so no particle dies and the count equals the
  // number emitted.
  s.lifetimeMin = s.lifetimeMax = 5.0f;
  ParticleSystem& p = Make(s);
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  EXPECT_EQ(p.particleCount(), 5u);
  engine.RunFrames(30);  // 0.25 s
  EXPECT_EQ(p.particleCount(), 7u);
  engine.RunFrames(60);  // past the duration
  EXPECT_EQ(p.particleCount(), 10u);
  // Emission is over but live particles remain, and that still counts as playing.
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FALSE(p.IsEmitting());
}

TEST_F(ParticleSystemTest, AParticleRisesAndFallsUnderGravity) {
  ParticleSystem& p = Make(Fountain(), {0, 1, 0});
  p.Play();
  // Semi-implicit Euler at 1/120 s: after n steps y = 1 + n·h·(2 − h·(n+1)/2).
  const int n = 60;
  engine.RunFrames(n);
  ASSERT_EQ(p.particleCount(), 1u);
  const float h = 1.0f / 120.0f;
  // With n = 60 this is 1 + 0.5 * (2 - 61/240), about 1.8729. Moving before updating the speed
  // would give about 1.8771, so the 1e-4 tolerance also pins the order of the two updates.
  const float expected = 1.0f + static_cast<float>(n) * h * (2.0f - h * static_cast<float>(n + 1) / 2.0f);
  EXPECT_NEAR(p.particles()[0].position.y, expected, 1e-4f);
  EXPECT_NEAR(p.particles()[0].position.x, 0.0f, 1e-6f);
  // Together with the first 60 this makes 121 steps, one more than a second, so rounding in the
  // summed age cannot decide the result.
  engine.RunFrames(61);  // the one-second life is over
  EXPECT_EQ(p.particleCount(), 0u);
  EXPECT_FALSE(p.IsPlaying()) << "a finished effect that does not loop stops playing";
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesTheParticles) {
  ParticleSettings s = Fountain();
  s.looping = true;
  s.rate = 40.0f;
  ParticleSystem& p = Make(s);
  p.Play();
  engine.RunFrames(60);
  const std::size_t live = p.particleCount();
  // Half a second at 40 per second is about 20 particles; the loose bound only makes sure there is
  // plenty alive to stop.
  EXPECT_GT(live, 10u);
  p.Stop();
  // Unlike an effect whose duration ran out, a stopped one reports false at once, even with
  // particles still alive.
  EXPECT_FALSE(p.IsPlaying());
  engine.RunFrames(1);
  EXPECT_LE(p.particleCount(), live) << "no new particles after Stop";
  EXPECT_GT(p.particleCount(), 0u) << "the live ones finish their lives";
  p.Clear();
  EXPECT_EQ(p.particleCount(), 0u);
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  // Play emits the burst immediately, before any frame runs, and Clear left no old particles to
  // add to it.
  EXPECT_EQ(p.particleCount(), 1u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto run = [&](std::uint64_t seed) {
    // Seeding has to come before Make and Play so that every draw the effect makes starts from the
    // same generator state.
    Random::InitState(seed);
    ParticleSystem& p = Make(ParticleSettings::Confetti());
    p.Play();
    engine.RunFrames(40);
    // This must be a copy: the system that owns the particles is destroyed on the next line, which
    // also keeps it out of the following run.
    std::vector<Particle> out = p.particles();
    DestroyImmediate(p.gameObject());
    return out;
  };
  const auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].color, b[i].color);
  }
  EXPECT_NE(a[0].position, c[0].position);
}

// An effect with its own seed leaves the shared generator where it was, and
// its own seed alone decides its particles.
TEST_F(ParticleSystemTest, AnEffectWithItsOwnSeedLeavesTheSharedGeneratorAlone) {
  auto run = [&](std::uint32_t ownSeed, std::uint64_t sharedSeed) {
    Random::InitState(sharedSeed);
    ParticleSettings settings = ParticleSettings::Sparkle();
    settings.ownSeed = ownSeed;
    ParticleSystem& p = Make(settings);
    p.Play();
    engine.RunFrames(20);
    std::vector<Particle> out = p.particles();
    DestroyImmediate(p.gameObject());
    // The number drawn here is the probe. If the effect had taken anything from the shared
    // generator, this would no longer be the first number of `sharedSeed`.
    return std::make_pair(out, Random::NextUInt());
  };
  Random::InitState(3);
  const std::uint32_t untouched = Random::NextUInt();
  const auto [a, nextA] = run(11, 3);
  // Same own seed but another shared seed: the particles must match those of `a`, while the probe
  // must differ, which shows that it does react to the shared seed.
  const auto [b, nextB] = run(11, 4);
  const auto [c, nextC] = run(12, 3);
  EXPECT_EQ(nextA, untouched) << "nothing was drawn from the shared generator";
  EXPECT_EQ(nextC, untouched);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position) << "the shared seed plays no part";
  EXPECT_NE(a[0].position, c[0].position);
  EXPECT_NE(nextB, untouched);
}

TEST_F(ParticleSystemTest, PresetsAreValidAndBadSettingsAreRefused) {
  for (auto preset : {&ParticleSettings::Confetti, &ParticleSettings::Coins, &ParticleSettings::Sparkle}) {
    EXPECT_EQ(preset().Problem(), "");
  }
  EXPECT_EQ(ParticleSettings::Coins().look, ParticleLook::Coin);
  EXPECT_TRUE(ParticleSettings::Sparkle().additive);
  ParticleSystem& p = Make(Fountain());
  // Lambdas without captures convert to plain function pointers, so each row can hold the one
  // change that spoils a valid Fountain, next to the reason expected for it.
  struct Case {
    void (*spoil)(ParticleSettings&);
    const char* line;
  };
  const Case cases[] = {
      {[](ParticleSettings& s) { s.lifetimeMin = 0; }, "lifetimes must be above 0, min <= max"},
      {[](ParticleSettings& s) { s.speedMax = -1; }, "speeds must be 0 or more, min <= max"},
      {[](ParticleSettings& s) { s.spread = 200; }, "spread must be 0..180 degrees"},
      {[](ParticleSettings& s) { s.colors.clear(); }, "colors must not be empty"},
      {[](ParticleSettings& s) { s.looping = true, s.duration = 0; }, "a looping effect needs a duration above 0"},
      {[](ParticleSettings& s) { s.gravity.y = std::nanf(""); }, "gravity must be finite"},
  };
  for (const Case& c : cases) {
    ParticleSettings s = Fountain();
    c.spoil(s);
    // The comparison below is with the whole log, so lines from earlier cases must be gone.
    log.Clear();
    EXPECT_FALSE(p.SetSettings(s));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"ParticleSystem 'Effect': " + std::string(c.line) +
                                                    "; kept the old settings"});
  }
  // Fountain's spread is 0 and one case tried 200, so a refused change was not applied even in
  // part.
  EXPECT_EQ(p.settings().spread, 0.0f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenBuiltAndFadingShrinksAtTheEnd) {
  ParticleSettings s = Fountain();
  s.playOnAwake = true;
  s.fadeOut = 0.5f;
  Template<ParticleSystem> tpl{"effect", [s]() -> GameObject& {
                                  GameObject& go = GameObject::Create("Built");
                                  // The settings arrive after AddComponent has returned, so
                                  // `playOnAwake` must still take effect when set this late in the
                                  // build. No frame and no Play call come before the check below.
                                  go.AddComponent<ParticleSystem>().SetSettings(s);
                                  return go;
                                }};
  ParticleSystem* p = Instantiate(tpl);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsPlaying());
  Particle q;
  q.lifetime = 1.0f;
  q.size = 1.0f;
  q.color = Color(1, 1, 1, 1);
  // With a lifetime of 1 and a fade of 0.5, fading begins at age 0.5, so at 0.25 size and alpha
  // are still full.
  q.age = 0.25f;
  EXPECT_FLOAT_EQ(q.DrawnSize(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(q.DrawnColor(0.5f).a, 1.0f);
  q.age = 0.75f;  // half way through the fade
  // Half way through the fade alpha has dropped to 0.5 but the size only to 0.75: the particle
  // shrinks more slowly than it fades.
  EXPECT_FLOAT_EQ(q.DrawnSize(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(q.DrawnColor(0.5f).a, 0.5f);
}

}  // namespace
}  // namespace engine::test
