/*
 * Pins down what the recording SilentAudioOutput reports after one-shots, muting, volume changes
 * and loops, and how Audio::Install switches the output that Audio::Current returns. Each test
 * builds its own output, plays short clips through it and reads the record back. Where log lines
 * are checked, a LogCapture is set up before the call that may write them. The installed output is
 * shared state, so the last test installs null again before its local output is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Has samples on purpose, since a clip without them is refused. Every call builds a new clip
// object, so repeated requests match by content, not by address.
AudioClip Clip(const char* name) { return AudioClip(name, {0.0f, 0.5f, -0.5f, 0.0f}); }

TEST(SilentAudioOutputTest, RecordsEveryOneShotWithCountsPerName) {
  SilentAudioOutput out;
  const AudioClip click = Clip("click");
  const AudioClip pop = Clip("pop");
  EXPECT_TRUE(out.PlayOneShot(click));
  EXPECT_TRUE(out.PlayOneShot(pop, 0.5f));
  EXPECT_TRUE(out.PlayOneShot(click, 0.25f));
  // The record keeps call order and repeats; a shot without a volume is recorded at 1.
  const std::vector<SilentAudioOutput::PlayedClip> expected{{"click", 1.0f}, {"pop", 0.5f}, {"click", 0.25f}};
  EXPECT_EQ(out.Played(), expected);
  EXPECT_EQ(out.PlayCount("click"), 2);
  EXPECT_EQ(out.PlayCount("pop"), 1);
  EXPECT_EQ(out.PlayCount("coin"), 0);
  EXPECT_EQ(out.TotalPlays(), 3);
  out.Clear();
  EXPECT_EQ(out.TotalPlays(), 0);
}

TEST(SilentAudioOutputTest, OneShotVolumeIsClampedAndNonFiniteFallsBackToFull) {
  struct Case {
    float given;
    float played;
    bool logs;
  };
  const Case cases[] = {
      {0.0f, 0.0f, false},  {0.4f, 0.4f, false},
      {1.0f, 1.0f, false},  {-0.5f, 0.0f, false},
      {3.0f, 1.0f, false},  {std::numeric_limits<float>::quiet_NaN(), 1.0f, true},
      {std::numeric_limits<float>::infinity(), 1.0f, true},
  };
  // A fresh log and output for each case keep at(0) and the captured lines tied to that case
  // alone.
  for (const Case& c : cases) {
    LogCapture log;
    SilentAudioOutput out;
    ASSERT_TRUE(out.PlayOneShot(Clip("click"), c.given));
    EXPECT_EQ(out.Played().at(0).volume, c.played) << c.given;
    // Finite values out of range are clamped without a word (-0.5 to 0, 3 to 1); NaN and infinity
    // play at 1 and are logged.
    if (c.logs) {
      EXPECT_EQ(log.Lines(), std::vector<std::string>{"AudioOutput.PlayOneShot volume on \"click\": refused " +
                                                      std::string(std::isnan(c.given) ? "NaN" : "inf") +
                                                      " (needs a finite number); playing at 1"})
          << c.given;
    } else {
      EXPECT_TRUE(log.Lines().empty()) << c.given;
    }
  }
}

TEST(SilentAudioOutputTest, MutedOutputPlaysNothingUntilUnmuted) {
  SilentAudioOutput out;
  out.SetMuted(true);
  EXPECT_TRUE(out.IsMuted());
  // The refused shot is not kept for later: after unmuting, the count is 1, not 2.
  EXPECT_FALSE(out.PlayOneShot(Clip("click")));
  EXPECT_EQ(out.TotalPlays(), 0);
  out.SetMuted(false);
  EXPECT_TRUE(out.PlayOneShot(Clip("click")));
  EXPECT_EQ(out.PlayCount("click"), 1);
}

TEST(SilentAudioOutputTest, EmptyClipIsNotPlayed) {
  SilentAudioOutput out;
  EXPECT_FALSE(out.PlayOneShot(AudioClip("nothing", {})));
  EXPECT_EQ(out.TotalPlays(), 0);
}

TEST(SilentAudioOutputTest, MasterVolumeIsClampedAndRefusesNonFinite) {
  SilentAudioOutput out;
  out.SetVolume(0.3f);
  EXPECT_FLOAT_EQ(out.Volume(), 0.3f);
  out.SetVolume(7.0f);
  EXPECT_FLOAT_EQ(out.Volume(), 1.0f);
  out.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(out.Volume(), 0.0f);
  // A value strictly between 0 and 1 shows that NaN leaves the old volume standing, where a
  // one-shot would fall back to 1.
  out.SetVolume(0.6f);
  LogCapture log;
  out.SetVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(out.Volume(), 0.6f);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// One clip loops beside the one-shots: asking again for the one that loops
// leaves it be, another takes its place, and stopping ends it.
TEST(SilentAudioOutputTest, OneLoopPlaysBesideTheOneShotsUntilReplacedOrStopped) {
  SilentAudioOutput out;
  EXPECT_EQ(out.LoopName(), "");
  EXPECT_TRUE(out.PlayLoop(Clip("music"), 0.4f));
  EXPECT_TRUE(out.PlayLoop(Clip("music"), 0.4f));
  EXPECT_EQ(out.LoopStarts(), 1) << "the loop playing is not started over";
  EXPECT_TRUE(out.PlayOneShot(Clip("pop")));
  EXPECT_EQ(out.Played(), (std::vector<SilentAudioOutput::PlayedClip>{{"pop", 1.0f}}));
  EXPECT_EQ(out.LoopName(), "music");
  EXPECT_FLOAT_EQ(out.LoopVolume(), 0.4f);

  // Refused before the running loop is touched, so music goes on.
  EXPECT_FALSE(out.PlayLoop(AudioClip("nothing", {})));
  EXPECT_EQ(out.LoopName(), "music") << "an empty clip changes nothing";
  EXPECT_TRUE(out.PlayLoop(Clip("calm"), 3.0f));
  EXPECT_EQ(out.LoopName(), "calm");
  EXPECT_FLOAT_EQ(out.LoopVolume(), 1.0f) << "clamped";
  // Two starts are music and calm; the repeated request and the empty clip added none.
  EXPECT_EQ(out.LoopStarts(), 2);
  out.StopLoop();
  EXPECT_EQ(out.LoopName(), "");
  EXPECT_FLOAT_EQ(out.LoopVolume(), 0.0f);
}

// Muting holds the loop silent rather than refusing it, so the music is
// there again when the sound comes back; a volume that is no number is said.
TEST(SilentAudioOutputTest, ALoopStartsWhileMutedAndANonFiniteVolumePlaysAtOne) {
  SilentAudioOutput out;
  out.SetMuted(true);
  EXPECT_TRUE(out.PlayLoop(Clip("music"), 0.5f));
  EXPECT_EQ(out.LoopName(), "music");
  // Stopping first makes the next call a real start instead of a repeat of the running loop.
  out.StopLoop();
  LogCapture log;
  EXPECT_TRUE(out.PlayLoop(Clip("music"), std::numeric_limits<float>::infinity()));
  EXPECT_FLOAT_EQ(out.LoopVolume(), 1.0f);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AudioTest, CurrentIsASilentOutputUntilOneIsInstalled) {
  Audio::Install(nullptr);
  auto* fallback = dynamic_cast<SilentAudioOutput*>(&Audio::Current());
  ASSERT_NE(fallback, nullptr);

  SilentAudioOutput mine;
  // Installed by address, so mine has to be replaced before it goes out of scope.
  Audio::Install(&mine);
  EXPECT_EQ(&Audio::Current(), &mine);
  Audio::Current().PlayOneShot(Clip("pop"));
  EXPECT_EQ(mine.PlayCount("pop"), 1);

  Audio::Install(nullptr);
  // Installing null brings back the same fallback object, not a new one.
  EXPECT_EQ(&Audio::Current(), fallback);
}

}  // namespace
}  // namespace engine
