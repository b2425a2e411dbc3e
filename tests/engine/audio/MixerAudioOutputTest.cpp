/*
 * Runs MixerAudioOutput on SDL's dummy driver and checks its channel growth and limit, muting,
 * looping and hold on the sound device. An output opens the device when constructed and gives it
 * up when destroyed, so the driver must be chosen beforehand and one output must be gone before
 * another can open. Clips play in real time, so tests that count busy channels use clips lasting
 * seconds, or a loop.
 */
#include "engine/audio/MixerAudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The test runner selects SDL's dummy driver, which plays in real time but
// makes no sound. A clip this long is still playing while a test inspects it.
AudioClip LongClip() { return AudioClip("long", std::vector<float>(44100 * 10, 0.1f)); }

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Sounds made with the synthesis pieces: a burst of noise and a bell tone.
std::vector<AudioClip> SynthesisedClips() {
  std::vector<double> noise(ClipSynth::Frames(0.1)), tone(ClipSynth::Frames(0.2));
  ClipSynth::Noise source(0x1B873593u);
  for (double& s : noise) s = source.Next();
  // A step of 0.06 radians makes a turn about 105 samples long, roughly 421 Hz.
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = ClipSynth::Bell(0.06 * static_cast<double>(i));
  ClipSynth::FadeEdges(noise, 0.001, 0.01);
  ClipSynth::FadeEdges(tone, 0.001, 0.01);
  // Tests pick these by index: 0 is the noise, 1 the tone.
  return {ClipSynth::Finish("noise", noise, 0.6), ClipSynth::Finish("tone", tone, 0.7)};
}

class MixerAudioOutputTest : public ::testing::Test {
 protected:
  // Runs before the test body constructs an output. The final 0 leaves a driver already set in the
  // environment alone.
  void SetUp() override {
    // Without the runner's environment (a direct run), never reach a real card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

TEST_F(MixerAudioOutputTest, OpensOnTheDummyDevice) {
  LogCapture log;
  MixerAudioOutput out;
  ASSERT_TRUE(out.IsOpen());
  EXPECT_EQ(out.ChannelsAllocated(), MixerAudioOutput::kInitialChannels);
  EXPECT_EQ(out.ChannelsPlaying(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MixerAudioOutputTest, OverlappingOneShotsEachGetAChannelAndTheMixerGrows) {
  MixerAudioOutput out;
  ASSERT_TRUE(out.IsOpen());
  const AudioClip clip = LongClip();
  // Four shots more than the first allocation force the mixer to grow; the check below expects the
  // channel count to double, not to rise by four.
  constexpr int kShots = MixerAudioOutput::kInitialChannels + 4;
  for (int i = 0; i < kShots; ++i) {
    ASSERT_TRUE(out.PlayOneShot(clip, 0.5f)) << i;
  }
  EXPECT_EQ(out.ChannelsPlaying(), kShots);
  EXPECT_EQ(out.ChannelsAllocated(), 2 * MixerAudioOutput::kInitialChannels);
}

TEST_F(MixerAudioOutputTest, ChannelsStopGrowingAtTheLimitAndTheExtraShotIsDroppedWithOneLine) {
  MixerAudioOutput out;
  ASSERT_TRUE(out.IsOpen());
  // Silent samples hold a channel as loud ones do; five seconds must outlast the loop that fills
  // every channel.
  const AudioClip clip = AudioClip("quiet", std::vector<float>(44100 * 5, 0.0f));
  for (int i = 0; i < MixerAudioOutput::kMaxChannels; ++i) ASSERT_TRUE(out.PlayOneShot(clip)) << i;
  // Starts after the channels are full, so the single line expected comes from the two refused
  // shots: the second adds none.
  LogCapture log;
  EXPECT_FALSE(out.PlayOneShot(clip));
  EXPECT_FALSE(out.PlayOneShot(clip));
  EXPECT_EQ(out.ChannelsAllocated(), MixerAudioOutput::kMaxChannels);
  EXPECT_EQ(out.ChannelsPlaying(), MixerAudioOutput::kMaxChannels);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Audio: all 64 channels are busy; 'quiet' is dropped");
}

TEST_F(MixerAudioOutputTest, PlaysStereoInt16AndSynthesisedClips) {
  MixerAudioOutput out;
  ASSERT_TRUE(out.IsOpen());
  // Ten seconds of interleaved stereo: 44100 frames * 2 channels * 10.
  std::vector<std::int16_t> pcm(44100 * 2 * 10, 1000);
  EXPECT_TRUE(out.PlayOneShot(AudioClip::FromInt16("stereo", pcm, 2)));
  for (const AudioClip& clip : SynthesisedClips()) EXPECT_TRUE(out.PlayOneShot(clip)) << clip.Name();
  // The synthesised clips last 0.1 and 0.2 s and may already have ended; the stereo clip is still
  // playing.
  EXPECT_GE(out.ChannelsPlaying(), 1);
}

TEST_F(MixerAudioOutputTest, MutedOutputStartsNothing) {
  MixerAudioOutput out;
  ASSERT_TRUE(out.IsOpen());
  out.SetMuted(true);
  EXPECT_FALSE(out.PlayOneShot(LongClip()));
  EXPECT_EQ(out.ChannelsPlaying(), 0);
  out.SetMuted(false);
  // The clip is a temporary that is gone after this statement, yet its channel must still be
  // playing on the next.
  EXPECT_TRUE(out.PlayOneShot(LongClip()));
  EXPECT_EQ(out.ChannelsPlaying(), 1);
}

// The loop keeps one channel for itself, beside the one-shots, and gives it
// back when it stops; a new loop takes the old one's place.
TEST_F(MixerAudioOutputTest, ALoopHoldsOneChannelUntilItStops) {
  MixerAudioOutput out;
  ASSERT_TRUE(out.IsOpen());
  // Only 0.2 s long, so it keeps its channel by repeating.
  const AudioClip tune = SynthesisedClips()[1];
  ASSERT_TRUE(out.PlayLoop(tune, 0.5f));
  EXPECT_EQ(out.ChannelsPlaying(), 1);
  ASSERT_TRUE(out.PlayOneShot(LongClip()));
  EXPECT_EQ(out.ChannelsPlaying(), 2);
  ASSERT_TRUE(out.PlayLoop(SynthesisedClips()[0], 0.5f));
  EXPECT_EQ(out.ChannelsPlaying(), 2) << "the new loop replaced the old one";
  EXPECT_EQ(out.LoopName(), "noise");
  out.StopLoop();
  // What remains is the long one-shot; stopping the loop does not touch it.
  EXPECT_EQ(out.ChannelsPlaying(), 1);
  EXPECT_EQ(out.LoopName(), "");
}

TEST_F(MixerAudioOutputTest, EmptyClipStartsNothing) {
  MixerAudioOutput out;
  EXPECT_FALSE(out.PlayOneShot(AudioClip()));
  EXPECT_EQ(out.ChannelsPlaying(), 0);
}

TEST_F(MixerAudioOutputTest, SecondOutputStaysSilentWhileTheFirstHoldsTheDevice) {
  MixerAudioOutput first;
  ASSERT_TRUE(first.IsOpen());
  LogCapture log;
  {
    // The inner scope destroys the second output before the first is tried again.
    MixerAudioOutput second;
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.PlayOneShot(LongClip()));
    EXPECT_EQ(second.ChannelsAllocated(), 0);
  }
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"Audio: the sound device is already held by another output; this one stays silent"});
  // The silent one leaving must not close the first one's device.
  EXPECT_TRUE(first.PlayOneShot(LongClip()));
  EXPECT_EQ(first.ChannelsPlaying(), 1);
}

TEST_F(MixerAudioOutputTest, DeviceCanBeOpenedAgainAfterTheOutputIsGone) {
  { MixerAudioOutput first; ASSERT_TRUE(first.IsOpen()); ASSERT_TRUE(first.PlayOneShot(LongClip())); }
  // The first output was destroyed in the middle of its shot; the new one must start with no
  // channel busy.
  MixerAudioOutput again;
  EXPECT_TRUE(again.IsOpen());
  EXPECT_EQ(again.ChannelsPlaying(), 0);
}

TEST_F(MixerAudioOutputTest, DeviceThatCannotOpenLogsOneLineAndPlaysSilently) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = previous ? previous : "";
  // The 1 is needed to overwrite the driver that is already set.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    LogCapture log;
    MixerAudioOutput out;
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.PlayOneShot(LongClip()));
    EXPECT_FALSE(out.PlayLoop(LongClip()));
    EXPECT_EQ(out.LoopName(), "");
    EXPECT_EQ(out.ChannelsPlaying(), 0);
    // Both setters must work without a device and add no line to the one logged on opening.
    out.SetVolume(0.5f);
    out.SetMuted(true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(StartsWith(log.Lines()[0], "Audio: cannot open the sound device (")) << log.Lines()[0];
  }
  // Later tests in this process need the old driver back: SetUp does not overwrite a value that is
  // set, so the bad name would stay.
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
