// The music loop: its length in bars, its seam, its level and its shape.
#include "game/menus/MusicLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

using engine::AudioClip;

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(MusicLoopTest, EightBarsAtOneHundredAndTwentyAMinuteMonoAndTheSameEveryTime) {
  const AudioClip& music = MusicLoop::Shared();
  EXPECT_EQ(music.Name(), "music");
  EXPECT_EQ(music.Channels(), 1);
  EXPECT_EQ(music.FrameCount(), static_cast<std::size_t>(16 * AudioClip::kSampleRate));
  EXPECT_EQ(&MusicLoop::Shared(), &music) << "made once";
  EXPECT_EQ(MusicLoop::Make().Samples(), music.Samples());
  // It sits under the cues: their peaks are 0.6 to 0.8 at full volume.
  EXPECT_LE(music.Peak(), 0.61f);
  EXPECT_GT(music.Peak(), 0.3f);
}

// Played over and over, the step from its last sample to its first is no
// bigger than the steps inside it: the notes ringing over the end went on at
// the start, so the seam makes no click.
TEST(MusicLoopTest, TheSeamIsNoBiggerAStepThanAnyInside) {
  const std::vector<float>& s = MusicLoop::Shared().Samples();
  ASSERT_FALSE(s.empty());
  float largest = 0.0f;
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), largest);
  EXPECT_LT(std::abs(s.front() - s.back()), 0.05f);
}

// Never a gap: every eighth of a beat holds sound, and the second half,
// with the tune and the snare, is the fuller one.
TEST(MusicLoopTest, ItNeverFallsSilentAndItsSecondHalfIsFuller) {
  const std::vector<float>& s = MusicLoop::Shared().Samples();
  const std::size_t window = AudioClip::kSampleRate / 16;
  double quietest = 1.0;
  for (std::size_t at = 0; at + window <= s.size(); at += window) quietest = std::min(quietest, Rms(s, at, at + window));
  EXPECT_GT(20.0 * std::log10(quietest), -40.0) << "dB below full scale";
  const std::size_t half = s.size() / 2;
  EXPECT_GT(Rms(s, half, s.size()), 1.1 * Rms(s, 0, half));
}

// The kick on every other beat: the loudest moments fall on whole seconds.
TEST(MusicLoopTest, ItsLoudestMomentsFallOnTheBeat) {
  const std::vector<float>& s = MusicLoop::Shared().Samples();
  const std::size_t second = AudioClip::kSampleRate;
  int onTheBeat = 0;
  for (std::size_t bar = 0; bar < 16; ++bar) {
    const auto from = s.begin() + static_cast<long>(bar * second);
    const auto loudest = std::max_element(from, from + static_cast<long>(second),
                                          [](float a, float b) { return std::abs(a) < std::abs(b); });
    const double at = static_cast<double>(loudest - from) / AudioClip::kSampleRate;
    if (at < 0.06) ++onTheBeat;
  }
  EXPECT_GE(onTheBeat, 12) << "of 16 seconds";
}

}  // namespace
}  // namespace game
