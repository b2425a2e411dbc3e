#pragma once
// The game's sounds, made by code from the engine's synthesis pieces
// (engine/audio/ClipSynth.h): no sound files ship with the game. Every cue
// is mono at 44100 Hz, peaks below full scale, starts and ends at silence,
// and is the same, sample for sample, on every call.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class SoundCues {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  // A short tick for buttons, 15 ms.
  static engine::AudioClip Click();
  // A round blip falling in pitch, 90 ms: something appears or is collected.
  static engine::AudioClip Pop();
  // Two rising chime notes, 0.5 s: money and rewards.
  static engine::AudioClip Coin();
  // A swell of filtered noise, 0.55 s: something sweeps past.
  static engine::AudioClip Whoosh();
  // A bright snip of noise over a falling tone, 0.12 s: something is cut off.
  static engine::AudioClip Cut();
  // The cut a fourth lower and a third longer, 0.16 s: the enemy's chain is
  // cut, told apart from the player's own.
  static engine::AudioClip EnemyCut();
  // A rising major arpeggio that rings on, 0.9 s: a success.
  static engine::AudioClip Chime();
  // Two soft notes falling a minor third, 0.6 s: a failure, gently told.
  static engine::AudioClip Fail();

  // The cue of that name (Names()); an unknown name logs one line and gives
  // an empty clip, which plays nothing.
  static engine::AudioClip ByName(std::string_view name);
  static std::span<const std::string_view> Names();

  // Three copies of `clip`, a little lower, the same and a little higher,
  // named after it with _0, _1 and _2: repeated taps do not drone.
  static std::vector<Clip> Variants(const engine::AudioClip& clip);
};

}  // namespace game
