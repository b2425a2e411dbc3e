#pragma once
// The game's sound effects, made by code: no sound files ship with the game.
// Every clip is mono at 44100 Hz, peaks below full scale, starts and ends at
// silence (no click at either edge), and is the same, sample for sample, on
// every call: the noise comes from a fixed-seed generator.
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipSynth {
 public:
  // A short tick for buttons, 15 ms.
  static AudioClip Click();
  // A round blip falling in pitch, 90 ms: something appears or is collected.
  static AudioClip Pop();
  // Two rising chime notes, 0.5 s: money and rewards.
  static AudioClip Coin();
  // A swell of filtered noise, 0.55 s: something sweeps past.
  static AudioClip Whoosh();
  // A bright snip of noise over a falling tone, 0.12 s: something is cut off.
  static AudioClip Cut();
  // A rising major arpeggio that rings on, 0.9 s: a success.
  static AudioClip Chime();
  // Two soft notes falling a minor third, 0.6 s: a failure, gently told.
  static AudioClip Fail();

  // `clip` played `ratio` times as fast (higher and shorter above 1), named
  // `name`: variants of one sound. A ratio that is not finite and positive,
  // or a stereo clip, is refused with one log line and gives `clip` renamed.
  static AudioClip Repitched(const AudioClip& clip, double ratio, std::string name);

  // The clip of that name ("click", "pop", "coin", "whoosh", "cut",
  // "chime", "fail"); an unknown
  // name logs one line and gives an empty clip, which plays nothing.
  static AudioClip ByName(std::string_view name);
  static std::span<const std::string_view> Names();
};

}  // namespace engine
