/*
 * Plays one-shots through an AudioSource in a headless game and reads back what the recording
 * output received. After two shots go through, the source is disabled, its object deactivated and
 * the source muted in turn; the first two are undone before the next, so each refusal has one
 * cause and the total stays at two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Engine.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

TEST(AudioSource, OneShotsOverlapAndSilentSourcesPlayNothing) {
  test_support::HeadlessGame game;  // its audio output is the silent one that records
  const SilentAudioOutput& output = *game.assembly().recordedAudio();
  AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
  const AudioClip click("click", std::vector<float>(662, 0.25f));
  source.volume = 0.5f;
  source.PlayOneShot(click);
  source.PlayOneShot(click, 0.5f);
  EXPECT_EQ(output.PlayCount(click.Name()), 2);
  source.SetEnabled(false);
  source.PlayOneShot(click);
  source.SetEnabled(true);
  source.gameObject().SetActive(false);
  source.PlayOneShot(click);
  source.gameObject().SetActive(true);
  source.mute = true;
  source.PlayOneShot(click);
  EXPECT_EQ(output.TotalPlays(), 2);
  ASSERT_EQ(output.Played().size(), 2u);
  // The source's volume multiplies the shot's: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(output.Played()[1].volume, 0.25f);
  EXPECT_EQ(game.SoundCount(click.Name()), 2);
}
