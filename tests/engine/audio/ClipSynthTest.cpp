/*
 * Checks the synthesised clips by measuring their samples instead of comparing them with stored
 * sound. Zero crossings stand for pitch and summed squares for loudness, each taken over a window
 * of time chosen to fall within one note or phase of the sound. A shared table of names, makers
 * and length limits drives the checks that apply to all clips; the later tests look at the
 * character of single clips, at repitching and at lookup by name.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The name serves twice: as the name the clip must carry and as the key for ByName. Both length
// limits are inclusive.
struct SynthCase {
  const char* name;
  std::function<AudioClip()> make;
  double minSeconds;
  double maxSeconds;
};

// Needs one row for each name in ClipSynth::Names(), as the ByName test compares the two sizes.
const SynthCase kCases[] = {
    {"click", ClipSynth::Click, 0.005, 0.03},
    {"pop", ClipSynth::Pop, 0.05, 0.15},
    {"coin", ClipSynth::Coin, 0.2, 0.8},
    {"whoosh", ClipSynth::Whoosh, 0.3, 1.0},
    {"cut", ClipSynth::Cut, 0.05, 0.2},
    {"chime", ClipSynth::Chime, 0.5, 1.2},
    {"fail", ClipSynth::Fail, 0.3, 0.9},
};

// Rounds down to a whole sample: 0.005 s is 220.5 samples and gives index 220.
std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * AudioClip::kSampleRate); }

// Sign changes per second between two times: a rough pitch for a clean tone.
double CrossingsPerSecond(const AudioClip& clip, double from, double to) {
  const auto& s = clip.Samples();
  int crossings = 0;
  // Starts one sample late because each step looks back at the one before. `to` must lie within
  // the clip, since the index is not capped here as it is in Energy.
  for (std::size_t i = At(from) + 1; i < At(to); ++i) {
    // Zero counts as not negative, so going from negative through 0 to positive is one crossing,
    // and touching 0 from above is none.
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
  }
  return crossings / (to - from);
}

// Sums the squared samples of the window. The end is capped at the clip's length, so a window up
// to 1.0 s means "to the end" for a shorter clip.
double Energy(const AudioClip& clip, double from, double to) {
  double sum = 0.0;
  for (std::size_t i = At(from); i < std::min(At(to), clip.Samples().size()); ++i) {
    sum += static_cast<double>(clip.Samples()[i]) * clip.Samples()[i];
  }
  return sum;
}

TEST(ClipSynthTest, EveryClipIsMonoAudibleInRangeAndSilentAtItsEdges) {
  for (const SynthCase& c : kCases) {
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
    for (float s : clip.Samples()) ASSERT_TRUE(std::isfinite(s));
    // Edges of exactly 0 keep a clip from starting or stopping with a jump, which would be heard
    // as a crack.
    EXPECT_EQ(clip.Samples().front(), 0.0f);
    EXPECT_EQ(clip.Samples().back(), 0.0f);
    EXPECT_TRUE(log.Lines().empty()) << "repairs mean the synth produced bad samples";
  }
}

TEST(ClipSynthTest, EveryClipIsTheSameOnEveryCall) {
  for (const SynthCase& c : kCases) {
    // Two separate calls must agree sample for sample, so any noise in a clip has to be
    // repeatable.
    EXPECT_EQ(c.make().Samples(), c.make().Samples()) << c.name;
  }
}

TEST(ClipSynthTest, ClipsAreDistinctSounds) {
  for (const SynthCase& a : kCases) {
    for (const SynthCase& b : kCases) {
      // Compares addresses, so a row is skipped only against itself.
      if (&a == &b) continue;
      EXPECT_NE(a.make().Samples(), b.make().Samples()) << a.name << " vs " << b.name;
    }
  }
}

TEST(ClipSynthTest, PopFallsInPitch) {
  const AudioClip pop = ClipSynth::Pop();
  // Both windows give a rate per second, so their different lengths of 20 ms and 25 ms do not
  // matter.
  const double early = CrossingsPerSecond(pop, 0.0, 0.02);
  const double late = CrossingsPerSecond(pop, 0.06, 0.085);
  EXPECT_GT(early, 1.5 * late) << early << " vs " << late;
}

TEST(ClipSynthTest, CoinRisesByAFourth) {
  const AudioClip coin = ClipSynth::Coin();
  // The windows leave out the start of the clip and the change of note. Over 0.065 s one crossing
  // more or less shifts the rate by about 15, so the tolerance of 60 allows about four.
  const double first = CrossingsPerSecond(coin, 0.005, 0.07);
  const double second = CrossingsPerSecond(coin, 0.1, 0.3);
  // B5 is about 988 Hz: two crossings per cycle.
  EXPECT_NEAR(first, 2 * 987.77, 60.0);
  // 1318.51 / 987.77 is about 1.335, five semitones up.
  EXPECT_NEAR(second / first, 1318.51 / 987.77, 0.05);
}

TEST(ClipSynthTest, ClickSpendsItsEnergyAtOnce) {
  const AudioClip click = ClipSynth::Click();
  EXPECT_GT(Energy(click, 0.0, 0.005), 0.9 * Energy(click, 0.0, 1.0));
}

TEST(ClipSynthTest, WhooshSwellsInTheMiddle) {
  const AudioClip whoosh = ClipSynth::Whoosh();
  const double length = whoosh.DurationSeconds();
  // This window is twice as long as each edge window, so a factor of 4 in energy means at least
  // twice the average power.
  const double middle = Energy(whoosh, 0.4 * length, 0.6 * length);
  EXPECT_GT(middle, 4.0 * Energy(whoosh, 0.0, 0.1 * length));
  EXPECT_GT(middle, 4.0 * Energy(whoosh, 0.9 * length, length));
}

TEST(ClipSynthTest, ChimeRisesThroughAMajorChord) {
  const AudioClip chime = ClipSynth::Chime();
  // Before the second note strikes, only C6 sounds: about 1047 Hz.
  EXPECT_NEAR(CrossingsPerSecond(chime, 0.005, 0.085), 2 * 1046.50, 80.0);
  // It rings on: the last third still holds a fair share of the first third's energy.
  const double length = chime.DurationSeconds();
  EXPECT_GT(Energy(chime, 2.0 * length / 3.0, length), 0.02 * Energy(chime, 0.0, length / 3.0));
}

TEST(ClipSynthTest, FailFallsByAMinorThird) {
  const AudioClip fail = ClipSynth::Fail();
  const double first = CrossingsPerSecond(fail, 0.02, 0.2);
  const double second = CrossingsPerSecond(fail, 0.25, 0.45);
  EXPECT_NEAR(first, 2 * 392.0, 30.0);
  // The higher note comes first, so the ratio is first over second: 392.00 / 329.63 is about
  // 1.189, three semitones.
  EXPECT_NEAR(first / second, 392.00 / 329.63, 0.05);
}

TEST(ClipSynthTest, CutSpendsMostOfItsEnergyInItsFirstThirtyMilliseconds) {
  const AudioClip cut = ClipSynth::Cut();
  EXPECT_GT(Energy(cut, 0.0, 0.03), 0.6 * Energy(cut, 0.0, 1.0));
}

TEST(ClipSynthTest, RepitchedPlaysFasterAndHigherAndKeepsSilentEdges) {
  const AudioClip pop = ClipSynth::Pop();
  struct Case {
    double ratio;
  };
  for (const Case c : {Case{0.8}, Case{1.0}, Case{1.25}, Case{2.0}}) {
    SCOPED_TRACE(c.ratio);
    LogCapture log;
    const AudioClip varied = ClipSynth::Repitched(pop, c.ratio, "pop_variant");
    EXPECT_EQ(varied.Name(), "pop_variant");
    // Ratio 2 halves the length and 0.8 stretches it to 1.25 times. A clip holds whole samples,
    // hence the slack of two.
    EXPECT_NEAR(varied.DurationSeconds(), pop.DurationSeconds() / c.ratio, 2.0 / AudioClip::kSampleRate);
    EXPECT_EQ(varied.Samples().front(), 0.0f);
    EXPECT_EQ(varied.Samples().back(), 0.0f);
    EXPECT_LE(varied.Peak(), pop.Peak() + 1e-6f);
    const double original = CrossingsPerSecond(pop, 0.0, 0.02);
    // The window shrinks with the ratio so that both cover the same part of the sound: at ratio 2,
    // 10 ms against 20 ms. The pop's pitch falls as it plays, so equal windows would compare
    // different parts.
    const double shifted = CrossingsPerSecond(varied, 0.0, 0.02 / c.ratio);
    EXPECT_NEAR(shifted / original, c.ratio, 0.1 * c.ratio);
    EXPECT_TRUE(log.Lines().empty());
  }
  // Ratio 1 must give back the samples exactly, with no rounding from resampling.
  EXPECT_EQ(ClipSynth::Repitched(pop, 1.0, "same").Samples(), pop.Samples());
}

TEST(ClipSynthTest, RepitchedRefusesABadRatioWithOneLine) {
  const AudioClip pop = ClipSynth::Pop();
  for (double ratio : {0.0, -1.0, std::nan(""), static_cast<double>(INFINITY)}) {
    LogCapture log;
    const AudioClip kept = ClipSynth::Repitched(pop, ratio, "kept");
    // A refused ratio still gives a usable clip: the source's samples unchanged, under the new
    // name. The log line names the source clip instead.
    EXPECT_EQ(kept.Samples(), pop.Samples()) << ratio;
    EXPECT_EQ(kept.Name(), "kept");
    ASSERT_EQ(log.Lines().size(), 1u) << ratio;
    EXPECT_NE(log.Lines()[0].find("ClipSynth.Repitched on \"pop\": refused"), std::string::npos) << log.Lines()[0];
  }
}

TEST(ClipSynthTest, ByNameGivesEachNamedClip) {
  ASSERT_EQ(ClipSynth::Names().size(), std::size(kCases));
  for (const SynthCase& c : kCases) {
    EXPECT_EQ(ClipSynth::ByName(c.name).Samples(), c.make().Samples()) << c.name;
  }
  // Goes the other way round, from the published names, so a listed name that leads to silence is
  // caught too.
  for (std::string_view name : ClipSynth::Names()) {
    EXPECT_FALSE(ClipSynth::ByName(name).IsEmpty()) << name;
  }
}

TEST(ClipSynthTest, UnknownNameGivesSilenceAndOneLine) {
  LogCapture log;
  const AudioClip clip = ClipSynth::ByName("trumpet");
  EXPECT_TRUE(clip.IsEmpty());
  // The silent clip keeps the name that was asked for.
  EXPECT_EQ(clip.Name(), "trumpet");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "ClipSynth: no clip named 'trumpet'; using silence");
}

}  // namespace
}  // namespace engine
