// The pieces sounds are made of: the noise repeats for a seed, the edges
// fade to zero, a clip is scaled to its peak, the bell tone keeps its pitch,
// and repitching changes speed and pitch together.
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A steady bell tone of `hz`, `seconds` long, faded at both ends.
AudioClip Tone(double hz, double seconds) {
  // Sample i gets the phase 2 * pi * hz * i / rate, so at 500 Hz and 44100 samples a second one
  // turn takes 88.2 samples. Fading comes before Finish, so the peak is taken from the faded
  // samples.
  std::vector<double> s(ClipSynth::Frames(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = ClipSynth::Bell(2.0 * std::numbers::pi * hz * static_cast<double>(i) / ClipSynth::kRate);
  }
  ClipSynth::FadeEdges(s, 0.002, 0.01);
  return ClipSynth::Finish("tone", s, 0.8);
}

// Measures pitch by counting sign changes between neighbouring samples; a sine has two per period,
// so 440 Hz gives about 880 a second. Zero counts as positive. The window must lie inside the
// clip, as the indices are not checked here.
double CrossingsPerSecond(const AudioClip& clip, double from, double to) {
  const auto& s = clip.Samples();
  const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * AudioClip::kSampleRate); };
  int crossings = 0;
  for (std::size_t i = at(from) + 1; i < at(to); ++i) {
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
  }
  return crossings / (to - from);
}

TEST(ClipSynthTest, FramesRoundSecondsToTheNearestSample) {
  EXPECT_EQ(ClipSynth::Frames(1.0), 44100u);
  EXPECT_EQ(ClipSynth::Frames(0.015), 662u) << "661.5 rounds up";
  EXPECT_EQ(ClipSynth::Frames(0.0), 0u);
}

TEST(ClipSynthTest, TheNoiseRepeatsForASeedStaysInRangeAndDiffersBetweenSeeds) {
  ClipSynth::Noise a(0x2545F491u), b(0x2545F491u), other(0x9E3779B9u);
  int differs = 0;
  double sum = 0.0;
  for (int i = 0; i < 10000; ++i) {
    const double v = a.Next();
    ASSERT_EQ(v, b.Next()) << i;
    ASSERT_GE(v, -1.0);
    ASSERT_LE(v, 1.0);
    // The other generator is drawn on every pass, so all three streams stay in step.
    differs += v != other.Next() ? 1 : 0;
    sum += v;
  }
  // Leaves room for at most 9 chance matches in 10000 draws.
  EXPECT_GT(differs, 9990);
  EXPECT_NEAR(sum / 10000.0, 0.0, 0.05) << "centred on zero";
}

TEST(ClipSynthTest, FadedEdgesStartAndEndAtZeroAndLeaveTheMiddle) {
  std::vector<double> s(1000, 1.0);
  // Fade lengths are in seconds; dividing by the rate makes them 100 and 200 samples.
  ClipSynth::FadeEdges(s, 100.0 / ClipSynth::kRate, 200.0 / ClipSynth::kRate);
  EXPECT_EQ(s.front(), 0.0);
  EXPECT_EQ(s.back(), 0.0);
  EXPECT_DOUBLE_EQ(s[50], 0.5);
  // Index 899 lies 100 samples before the last, halfway through the 200-sample fade out.
  EXPECT_DOUBLE_EQ(s[999 - 100], 0.5);
  EXPECT_EQ(s[500], 1.0);
  // Fades longer than the sound are cut to it.
  std::vector<double> shortSound(10, 1.0);
  ClipSynth::FadeEdges(shortSound, 1.0, 1.0);
  EXPECT_EQ(shortSound.front(), 0.0);
  EXPECT_EQ(shortSound.back(), 0.0);
}

TEST(ClipSynthTest, FinishScalesTheLoudestSampleToThePeakAndKeepsSilenceSilent) {
  // The loudest sample is -4 by magnitude, so the factor is 0.5 / 4 = 0.125: -4 becomes -0.5 and 2
  // becomes 0.25, signs kept.
  const AudioClip clip = ClipSynth::Finish("ramp", {0.0, -4.0, 2.0, 0.0}, 0.5);
  EXPECT_EQ(clip.Name(), "ramp");
  EXPECT_EQ(clip.Channels(), 1);
  EXPECT_EQ(clip.Samples(), (std::vector<float>{0.0f, -0.5f, 0.25f, 0.0f}));
  // Silence has no peak to divide by and must still come out as zeros.
  const AudioClip silence = ClipSynth::Finish("silence", std::vector<double>(5, 0.0), 0.5);
  EXPECT_EQ(silence.Samples(), std::vector<float>(5, 0.0f));
}

TEST(ClipSynthTest, TheBellCrossesZeroOnlyWhereItsSineDoes) {
  const AudioClip tone = Tone(440.0, 0.5);
  // The window keeps clear of the 2 ms and 10 ms fades. Over 0.44 s the tolerance of 10 a second
  // allows about 4 crossings too many or too few.
  EXPECT_NEAR(CrossingsPerSecond(tone, 0.01, 0.45), 2 * 440.0, 10.0);
  EXPECT_EQ(ClipSynth::Bell(0.0), 0.0);
  EXPECT_GT(ClipSynth::Bell(0.5 * std::numbers::pi), 0.0);
  EXPECT_LT(ClipSynth::Bell(1.5 * std::numbers::pi), 0.0);
}

TEST(ClipSynthTest, RepitchedChangesSpeedAndPitchTogether) {
  const AudioClip tone = Tone(500.0, 0.2);
  for (double ratio : {0.75, 1.0, 1.5}) {
    SCOPED_TRACE(ratio);
    LogCapture log;
    const AudioClip varied = ClipSynth::Repitched(tone, ratio, "varied");
    EXPECT_EQ(varied.Name(), "varied");
    EXPECT_NEAR(varied.DurationSeconds(), tone.DurationSeconds() / ratio, 2.0 / AudioClip::kSampleRate);
    // At ratio 1.5 the 0.2 s tone shrinks to about 0.133 s, which is why the window ends at 0.12;
    // its 500 Hz become 750, or 1500 crossings a second.
    EXPECT_NEAR(CrossingsPerSecond(varied, 0.02, 0.12), 2 * 500.0 * ratio, 20.0 * ratio);
    EXPECT_EQ(varied.Samples().front(), 0.0f);
    EXPECT_EQ(varied.Samples().back(), 0.0f);
    EXPECT_TRUE(log.Lines().empty());
  }
  LogCapture log;
  // A refused ratio hands back the samples unchanged, and the log line names the source clip, not
  // the new name.
  EXPECT_EQ(ClipSynth::Repitched(tone, -1.0, "kept").Samples(), tone.Samples());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("ClipSynth.Repitched on \"tone\": refused"), std::string::npos) << log.Lines()[0];
}

}  // namespace
}  // namespace engine
