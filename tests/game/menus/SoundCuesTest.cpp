// The game's sounds, made by code: each cue audible, clean at its edges, the
// same on every call and unlike the others, with the shape its name promises.
#include "game/menus/SoundCues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using engine::AudioClip;
using engine::ClipSynth;
using engine::LogCapture;

// One row of the table the checks below loop over. The maker is a std::function so that a plain
// static function and a lambda both fit, and both duration bounds are inclusive.
struct SynthCase {
  const char* name;
  std::function<AudioClip()> make;
  double minSeconds;
  double maxSeconds;
};

// A new cue needs a row here, since ByNameGivesEachNamedClip compares the number of rows with the
// number of names. The step row wraps ByName in a lambda because Step itself takes a degree.
const SynthCase kCases[] = {
    {"click", SoundCues::Click, 0.005, 0.03},
    {"pop", SoundCues::Pop, 0.05, 0.15},
    {"coin", SoundCues::Coin, 0.2, 0.8},
    {"whoosh", SoundCues::Whoosh, 0.3, 1.0},
    {"cut", SoundCues::Cut, 0.05, 0.2},
    {"enemy_cut", SoundCues::EnemyCut, 0.1, 0.25},
    {"chime", SoundCues::Chime, 0.5, 1.2},
    {"fail", SoundCues::Fail, 0.3, 0.9},
    {"star", SoundCues::Star, 0.2, 0.5},
    {"step", [] { return SoundCues::ByName("step"); }, 0.2, 0.4},
    {"gong", SoundCues::Gong, 1.0, 2.0},
    {"shot", SoundCues::Shot, 0.1, 0.3},
    {"hit", SoundCues::Hit, 0.1, 0.2},
};

// Every name the game plays by has its case above, so no cue escapes the
// checks on level, edges and sameness.
TEST(SoundCuesTest, EveryNamedCueIsOneOfTheCheckedClips) {
  for (std::string_view name : SoundCues::Names()) {
    // The name is a string_view, so this compares characters with the row's C string, not
    // pointers.
    const bool checked = std::any_of(std::begin(kCases), std::end(kCases), [&](const SynthCase& c) { return c.name == name; });
    EXPECT_TRUE(checked) << name;
    EXPECT_EQ(SoundCues::ByName(name).Name(), name);
  }
}

// Turns a time into a sample index, dropping the fraction: at 44100 samples a second, 0.005 s is
// 220.5 and gives 220.
std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * AudioClip::kSampleRate); }

// Sign changes per second between two times: a rough pitch for a clean tone.
double CrossingsPerSecond(const AudioClip& clip, double from, double to) {
  const auto& s = clip.Samples();
  int crossings = 0;
  // Starting one past the first index keeps the look back at i - 1 inside the window, even for a
  // window from 0. The end is not clamped as it is in Energy, so the window must lie within the
  // clip.
  for (std::size_t i = At(from) + 1; i < At(to); ++i) {
    // Zero counts as positive here, so a run of silence adds no crossings.
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
  }
  // A tone crosses zero twice per cycle, so the result is about twice its frequency. Short windows
  // are coarse: over 0.02 s a single crossing more or less shifts the result by 50.
  return crossings / (to - from);
}

// Sum of squared samples, not divided by the window's length, so a longer window holds more at
// equal loudness. The clamp at the clip's end lets callers pass 1.0 s to mean the whole of a
// shorter clip.
double Energy(const AudioClip& clip, double from, double to) {
  double sum = 0.0;
  for (std::size_t i = At(from); i < std::min(At(to), clip.Samples().size()); ++i) {
    sum += static_cast<double>(clip.Samples()[i]) * clip.Samples()[i];
  }
  return sum;
}

TEST(SoundCuesTest, EveryClipIsMonoAudibleInRangeAndSilentAtItsEdges) {
  for (const SynthCase& c : kCases) {
    // The capture must exist before the clip is made to catch what the synth logs, and a fresh one
    // per case keeps one cue's lines from failing the next.
    LogCapture log;
    const AudioClip clip = c.make();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clip.Name(), c.name);
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_EQ(clip.SampleRate(), 44100);
    EXPECT_GE(clip.DurationSeconds(), c.minSeconds);
    EXPECT_LE(clip.DurationSeconds(), c.maxSeconds);
    // Loud enough to hear, with headroom below full scale for overlaps.
    EXPECT_GT(clip.Peak(), 0.3f);
    EXPECT_LE(clip.Peak(), 0.9f);
    // ASSERT leaves the test at the first bad sample instead of reporting thousands of them.
    for (float s : clip.Samples()) ASSERT_TRUE(std::isfinite(s));
    // Exactly zero, with no tolerance: a clip that starts or stops away from zero makes an audible
    // jump.
    EXPECT_EQ(clip.Samples().front(), 0.0f);
    EXPECT_EQ(clip.Samples().back(), 0.0f);
    EXPECT_TRUE(log.Lines().empty()) << "repairs mean the synth produced bad samples";
  }
}

TEST(SoundCuesTest, EveryClipIsTheSameOnEveryCall) {
  for (const SynthCase& c : kCases) {
    // Two separate calls are compared sample for sample, so a noise source whose state ran on from
    // one call to the next would fail here.
    EXPECT_EQ(c.make().Samples(), c.make().Samples()) << c.name;
  }
}

TEST(SoundCuesTest, ClipsAreDistinctSounds) {
  for (const SynthCase& a : kCases) {
    for (const SynthCase& b : kCases) {
      // Rows are told apart by address, so only a row's comparison with itself is skipped.
      if (&a == &b) continue;
      EXPECT_NE(a.make().Samples(), b.make().Samples()) << a.name << " vs " << b.name;
    }
  }
}

TEST(SoundCuesTest, PopFallsInPitch) {
  const AudioClip pop = SoundCues::Pop();
  const double early = CrossingsPerSecond(pop, 0.0, 0.02);
  const double late = CrossingsPerSecond(pop, 0.06, 0.085);
  EXPECT_GT(early, 1.5 * late) << early << " vs " << late;
}

TEST(SoundCuesTest, CoinRisesByAFourth) {
  const AudioClip coin = SoundCues::Coin();
  const double first = CrossingsPerSecond(coin, 0.005, 0.07);
  const double second = CrossingsPerSecond(coin, 0.1, 0.3);
  // B5 is about 988 Hz: two crossings per cycle.
  EXPECT_NEAR(first, 2 * 987.77, 60.0);
  // The ratio is about 1.335, and the tolerance is narrower than a semitone: a major third (1.26)
  // and a tritone (1.41) both fail. The windows leave out 0.07 to 0.1 s, between the two readings.
  EXPECT_NEAR(second / first, 1318.51 / 987.77, 0.05);
}

TEST(SoundCuesTest, ClickSpendsItsEnergyAtOnce) {
  const AudioClip click = SoundCues::Click();
  EXPECT_GT(Energy(click, 0.0, 0.005), 0.9 * Energy(click, 0.0, 1.0));
}

TEST(SoundCuesTest, WhooshSwellsInTheMiddle) {
  const AudioClip whoosh = SoundCues::Whoosh();
  const double length = whoosh.DurationSeconds();
  const double middle = Energy(whoosh, 0.4 * length, 0.6 * length);
  // The middle window is twice as long as the edge window, so a steady sound would already give a
  // factor of 2. Asking for 4 means at least twice the mean power.
  EXPECT_GT(middle, 4.0 * Energy(whoosh, 0.0, 0.1 * length));
  EXPECT_GT(middle, 4.0 * Energy(whoosh, 0.9 * length, length));
}

TEST(SoundCuesTest, ChimeRisesThroughAMajorChord) {
  const AudioClip chime = SoundCues::Chime();
  // Before the second note strikes, only C6 sounds: about 1047 Hz.
  EXPECT_NEAR(CrossingsPerSecond(chime, 0.005, 0.085), 2 * 1046.50, 80.0);
  // It rings on: the last third still holds a fair share of the first third's energy.
  const double length = chime.DurationSeconds();
  EXPECT_GT(Energy(chime, 2.0 * length / 3.0, length), 0.02 * Energy(chime, 0.0, length / 3.0));
}

TEST(SoundCuesTest, FailFallsByAMinorThird) {
  const AudioClip fail = SoundCues::Fail();
  const double first = CrossingsPerSecond(fail, 0.02, 0.2);
  const double second = CrossingsPerSecond(fail, 0.25, 0.45);
  EXPECT_NEAR(first, 2 * 392.0, 30.0);
  // First over second, because the pitch falls: about 1.19. A whole tone (1.12) and a major third
  // (1.26) both lie outside the tolerance.
  EXPECT_NEAR(first / second, 392.00 / 329.63, 0.05);
}

TEST(SoundCuesTest, CutSpendsMostOfItsEnergyInItsFirstThirtyMilliseconds) {
  const AudioClip cut = SoundCues::Cut();
  EXPECT_GT(Energy(cut, 0.0, 0.03), 0.6 * Energy(cut, 0.0, 1.0));
}

// The enemy's cut is the player's, a fourth lower (3/4 the pitch) and so a
// third longer: the same kind of sound, told apart.
TEST(SoundCuesTest, TheEnemysCutIsThePlayersAFourthLower) {
  const AudioClip cut = SoundCues::Cut();
  const AudioClip enemy = SoundCues::EnemyCut();
  // Both lengths are whole numbers of samples, so two samples of slack cover the rounding.
  EXPECT_NEAR(enemy.DurationSeconds(), cut.DurationSeconds() * 4.0 / 3.0, 2.0 / AudioClip::kSampleRate);
  const double player = CrossingsPerSecond(cut, 0.03, 0.09);
  // The player's window stretched by 4/3 (0.03 to 0.04, 0.09 to 0.12), so both counts cover the
  // same passage of the sound.
  const double lower = CrossingsPerSecond(enemy, 0.04, 0.12);
  EXPECT_NEAR(lower / player, 0.75, 0.05) << lower << " vs " << player;
  EXPECT_LE(enemy.Peak(), cut.Peak() + 1e-6f);
}

// The climb's notes: each step a scale degree above the one before (one or
// two semitones), G4 at the foot, clamped at both ends.
TEST(SoundCuesTest, TheStepsClimbAMajorScaleFromG4) {
  const std::vector<AudioClip> steps = SoundCues::Takes("step");
  // Stops before the indexing below, which reads steps[7] and so needs at least eight degrees.
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(SoundCues::kStepDegrees));
  // After the strike's overtone has died (12 ms), the fundamental alone.
  const auto pitch = [](const AudioClip& clip) { return CrossingsPerSecond(clip, 0.06, 0.16) / 2.0; };
  EXPECT_NEAR(pitch(steps[0]), 392.0, 12.0);
  EXPECT_NEAR(pitch(steps[7]), 784.0, 20.0) << "an octave up after seven steps";
  for (std::size_t d = 1; d < steps.size(); ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(steps[d].Name(), "step_" + std::to_string(d));
    // Twelve semitones double the pitch: 392 to 440 Hz gives 2.0. The limits of 0.7 and 2.3 allow
    // for counting error, as one crossing in the 0.1 s window is 5 Hz, about 0.2 semitone at G4.
    const double semitones = 12.0 * std::log2(pitch(steps[d]) / pitch(steps[d - 1]));
    EXPECT_GT(semitones, 0.7);
    EXPECT_LT(semitones, 2.3);
  }
  EXPECT_EQ(SoundCues::Step(-4).Samples(), steps.front().Samples());
  EXPECT_EQ(SoundCues::Step(500).Samples(), steps.back().Samples());
  EXPECT_EQ(SoundCues::ByName("step").Samples(), steps.front().Samples());
}

// Four takes of the cut, the first the cut itself: alike in length and
// level, each its own sound, each spent at once.
TEST(SoundCuesTest, TheCutComesInFourTakesThatDiffer) {
  const std::vector<AudioClip> takes = SoundCues::Takes("cut");
  ASSERT_EQ(takes.size(), static_cast<std::size_t>(SoundCues::kCutTakes));
  EXPECT_EQ(takes[0].Samples(), SoundCues::Cut().Samples());
  for (std::size_t k = 0; k < takes.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(takes[k].Name(), "cut_" + std::to_string(k));
    EXPECT_NEAR(takes[k].DurationSeconds(), 0.12, 0.001);
    EXPECT_NEAR(takes[k].Peak(), 0.7f, 1e-4f);
    EXPECT_EQ(takes[k].Samples().front(), 0.0f);
    EXPECT_EQ(takes[k].Samples().back(), 0.0f);
    EXPECT_GT(Energy(takes[k], 0.0, 0.03), 0.6 * Energy(takes[k], 0.0, 1.0));
    // Looking only at earlier takes checks each pair once.
    for (std::size_t j = 0; j < k; ++j) EXPECT_NE(takes[k].Samples(), takes[j].Samples()) << j;
  }
  // A cue without alternatives still gives a list, holding one clip.
  EXPECT_EQ(SoundCues::Takes("pop").size(), 1u);
}

TEST(SoundCuesTest, TheStarLandsHighAndTheShotStaysLow) {
  EXPECT_NEAR(CrossingsPerSecond(SoundCues::Star(), 0.08, 0.2) / 2.0, 2637.0, 400.0);
  const double shot = CrossingsPerSecond(SoundCues::Shot(), 0.08, 0.16) / 2.0;
  EXPECT_GT(shot, 100.0);
  EXPECT_LT(shot, 200.0);
}

// The gong rings on where the hit is spent at once.
TEST(SoundCuesTest, TheGongRingsOnAndTheHitIsOverAtOnce) {
  const AudioClip gong = SoundCues::Gong();
  // Both windows last 0.8 s, so their energies compare directly.
  EXPECT_GT(Energy(gong, 0.8, 1.6), 0.05 * Energy(gong, 0.0, 0.8));
  const AudioClip hit = SoundCues::Hit();
  EXPECT_GT(Energy(hit, 0.0, 0.05), 0.9 * Energy(hit, 0.0, 1.0));
}

TEST(SoundCuesTest, TheVariantsAreThreeNamedPitchesOfOneClip) {
  const AudioClip pop = SoundCues::Pop();
  const std::vector<SoundCues::Clip> variants = SoundCues::Variants(pop);
  ASSERT_EQ(variants.size(), 3u);
  EXPECT_EQ(variants[0]->Name(), "pop_0");
  EXPECT_EQ(variants[1]->Name(), "pop_1");
  EXPECT_EQ(variants[2]->Name(), "pop_2");
  EXPECT_GT(variants[0]->DurationSeconds(), pop.DurationSeconds()) << "lower, so longer";
  // The middle variant is the source unchanged, sample for sample; the order runs from lowest to
  // highest.
  EXPECT_EQ(variants[1]->Samples(), pop.Samples());
  EXPECT_LT(variants[2]->DurationSeconds(), pop.DurationSeconds()) << "higher, so shorter";
}

TEST(SoundCuesTest, RepitchedPlaysFasterAndHigherAndKeepsSilentEdges) {
  const AudioClip pop = SoundCues::Pop();
  struct Case {
    double ratio;
  };
  for (const Case c : {Case{0.8}, Case{1.0}, Case{1.25}, Case{2.0}}) {
    SCOPED_TRACE(c.ratio);
    LogCapture log;
    const AudioClip varied = ClipSynth::Repitched(pop, c.ratio, "pop_variant");
    EXPECT_EQ(varied.Name(), "pop_variant");
    EXPECT_NEAR(varied.DurationSeconds(), pop.DurationSeconds() / c.ratio, 2.0 / AudioClip::kSampleRate);
    EXPECT_EQ(varied.Samples().front(), 0.0f);
    EXPECT_EQ(varied.Samples().back(), 0.0f);
    EXPECT_LE(varied.Peak(), pop.Peak() + 1e-6f);
    const double original = CrossingsPerSecond(pop, 0.0, 0.02);
    // The pop's pitch falls as it plays, so the window shrinks or grows with the ratio to cover
    // the same part of the glide: 0.01 s at ratio 2, 0.025 s at 0.8.
    const double shifted = CrossingsPerSecond(varied, 0.0, 0.02 / c.ratio);
    EXPECT_NEAR(shifted / original, c.ratio, 0.1 * c.ratio);
    EXPECT_TRUE(log.Lines().empty());
  }
  EXPECT_EQ(ClipSynth::Repitched(pop, 1.0, "same").Samples(), pop.Samples());
}

TEST(SoundCuesTest, RepitchedRefusesABadRatioWithOneLine) {
  const AudioClip pop = SoundCues::Pop();
  // NaN compares false with everything and infinity is greater than zero, so a plain test for zero
  // or less would let both through.
  for (double ratio : {0.0, -1.0, std::nan(""), static_cast<double>(INFINITY)}) {
    LogCapture log;
    const AudioClip kept = ClipSynth::Repitched(pop, ratio, "kept");
    // A refusal still yields a playable clip: the source's samples under the requested name.
    EXPECT_EQ(kept.Samples(), pop.Samples()) << ratio;
    EXPECT_EQ(kept.Name(), "kept");
    ASSERT_EQ(log.Lines().size(), 1u) << ratio;
    // The log line names the source clip, not the requested name.
    EXPECT_NE(log.Lines()[0].find("ClipSynth.Repitched on \"pop\": refused"), std::string::npos) << log.Lines()[0];
  }
}

TEST(SoundCuesTest, ByNameGivesEachNamedClip) {
  ASSERT_EQ(SoundCues::Names().size(), std::size(kCases));
  for (const SynthCase& c : kCases) {
    EXPECT_EQ(SoundCues::ByName(c.name).Samples(), c.make().Samples()) << c.name;
  }
  for (std::string_view name : SoundCues::Names()) {
    EXPECT_FALSE(SoundCues::ByName(name).IsEmpty()) << name;
  }
}

TEST(SoundCuesTest, UnknownNameGivesSilenceAndOneLine) {
  LogCapture log;
  const AudioClip clip = SoundCues::ByName("trumpet");
  EXPECT_TRUE(clip.IsEmpty());
  // The silent clip keeps the name that was asked for.
  EXPECT_EQ(clip.Name(), "trumpet");
  // ASSERT, because the next line reads the first entry.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "SoundCues: no cue named 'trumpet'; using silence");
}

}  // namespace
}  // namespace game
