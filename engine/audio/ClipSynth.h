#pragma once
// The game's sound effects, made by code: no sound files ship with the game.
// Every clip is mono at 44100 Hz, peaks below full scale, starts and ends at
// silence (no click at either edge), and is the same, sample for sample, on
// every call: the noise comes from a fixed-seed generator.
#include <span>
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

  // The clip of that name ("click", "pop", "coin", "whoosh"); an unknown
  // name logs one line and gives an empty clip, which plays nothing.
  static AudioClip ByName(std::string_view name);
  static std::span<const std::string_view> Names();
};

}  // namespace engine
