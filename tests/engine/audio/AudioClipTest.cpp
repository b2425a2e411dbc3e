/*
 * Builds clips from float and 16-bit samples and checks the values read back: samples, frame
 * count, length and peak. Bad input is repaired or refused while the clip is built, so the tests
 * that check the log open a LogCapture before they construct the clip.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AudioClipTest, MonoClipKeepsItsSamplesAndReportsItsLength) {
  LogCapture log;
  AudioClip clip("tone", std::vector<float>(44100 / 2, 0.25f));
  EXPECT_EQ(clip.Name(), "tone");
  EXPECT_EQ(clip.Channels(), 1);
  EXPECT_EQ(clip.SampleRate(), 44100);
  // One channel means one sample per frame: 22050 frames at 44100 per second last 0.5 s.
  EXPECT_EQ(clip.FrameCount(), 22050u);
  EXPECT_DOUBLE_EQ(clip.DurationSeconds(), 0.5);
  EXPECT_FLOAT_EQ(clip.Peak(), 0.25f);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioClipTest, StereoFramesCountBothChannelsAsOne) {
  AudioClip clip("wide", {0.1f, -0.2f, 0.3f, -0.4f, 0.5f, -0.6f}, 2);
  EXPECT_EQ(clip.Channels(), 2);
  EXPECT_EQ(clip.FrameCount(), 3u);
  // The peak is the largest magnitude over both channels, so -0.6 counts as 0.6.
  EXPECT_FLOAT_EQ(clip.Peak(), 0.6f);
}

TEST(AudioClipTest, Int16SamplesScaleToFullRange) {
  const AudioClip clip = AudioClip::FromInt16("pcm", {0, 16384, -16384, 32767, -32768}, 1);
  ASSERT_EQ(clip.Samples().size(), 5u);
  EXPECT_FLOAT_EQ(clip.Samples()[0], 0.0f);
  EXPECT_FLOAT_EQ(clip.Samples()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip.Samples()[2], -0.5f);
  // The divisor is 32768, so 16384 gives 0.5 and -32768 gives exactly -1, but 32767 gives 0.99997
  // and needs a tolerance.
  EXPECT_NEAR(clip.Samples()[3], 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(clip.Samples()[4], -1.0f);
}

TEST(AudioClipTest, UnsupportedChannelCountsGiveAnEmptyClipAndOneLogLine) {
  for (int channels : {0, 3, 6, -1}) {
    LogCapture log;
    // Twelve samples divide evenly by 3 and by 6, so the refusal comes from the channel count and
    // not from an incomplete frame.
    AudioClip clip("odd", std::vector<float>(12, 0.5f), channels);
    EXPECT_TRUE(clip.IsEmpty()) << channels;
    EXPECT_EQ(clip.FrameCount(), 0u) << channels;
    ASSERT_EQ(log.Lines().size(), 1u) << channels;
    EXPECT_EQ(log.Lines()[0], "AudioClip 'odd': " + std::to_string(channels) +
                                  " channels are not supported (1 or 2); the clip is empty");
  }
}

TEST(AudioClipTest, DanglingStereoHalfFrameIsDropped) {
  LogCapture log;
  AudioClip clip("half", {0.1f, 0.2f, 0.3f}, 2);
  EXPECT_EQ(clip.Samples().size(), 2u);
  EXPECT_EQ(clip.FrameCount(), 1u);
  EXPECT_TRUE(log.Contains("AudioClip 'half': odd number of stereo samples; the last one is dropped"));
}

TEST(AudioClipTest, NonFiniteAndOutOfRangeSamplesAreRepairedWithOneLine) {
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  AudioClip clip("loud", {nan, 1.5f, -inf, -2.0f, 0.5f});
  // Non-finite values become 0 and are not clamped: -inf gives 0, not -1. NaN and -inf make the
  // first count of 2, 1.5 and -2 the second.
  const std::vector<float> expected{0.0f, 1.0f, 0.0f, -1.0f, 0.5f};
  EXPECT_EQ(clip.Samples(), expected);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "AudioClip 'loud': 2 non-finite samples set to 0, 2 samples clamped to [-1, 1]");
}

TEST(AudioClipTest, DefaultClipIsEmptyWithZeroPeak) {
  AudioClip clip;
  EXPECT_TRUE(clip.IsEmpty());
  EXPECT_EQ(clip.Peak(), 0.0f);
  EXPECT_EQ(clip.DurationSeconds(), 0.0);
}

}  // namespace
}  // namespace engine
