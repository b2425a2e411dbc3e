#pragma once
// What sound effects made by code are built from: a repeatable noise, sample
// counts, edge fades, a bell-like tone, the scaling to a peak that turns
// samples into a clip, and repitching. The game writes its own sounds with
// these (game/menus/SoundCues); each sound is the same, sample for sample,
// on every call, since nothing here draws from a random generator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipSynth {
 public:
  static constexpr double kRate = AudioClip::kSampleRate;  // samples per second

  // xorshift32: tiny, and the same sequence on every platform for a seed.
  class Noise {
   public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    // Uniform in [-1, 1].
    double Next() {
      m_state ^= m_state << 13;
      m_state ^= m_state >> 17;
      m_state ^= m_state << 5;
      return static_cast<double>(m_state) / 2147483647.5 - 1.0;
    }

   private:
    std::uint32_t m_state;
  };

  // The samples in `seconds`, rounded to the nearest.
  static std::size_t Frames(double seconds);
  // Linear ramps over the first `inSeconds` and the last `outSeconds`, so
  // the sound starts and stops at exactly zero (no click at either edge).
  static void FadeEdges(std::vector<double>& samples, double inSeconds, double outSeconds);
  // A mono clip named `name` whose loudest sample is `peak` (0 to 1), leaving
  // headroom for overlapping one-shots; silence stays silence.
  static AudioClip Finish(std::string name, const std::vector<double>& samples, double peak);
  // A sine with a soft second harmonic, at `phase` radians; sin x (1 + 0.5
  // cos x) crosses zero only where sin x does, so a note's pitch reads cleanly.
  static double Bell(double phase);

  // `clip` played `ratio` times as fast (higher and shorter above 1), named
  // `name`: variants of one sound. A ratio that is not finite and positive,
  // or a stereo clip, is refused with one log line and gives `clip` renamed.
  static AudioClip Repitched(const AudioClip& clip, double ratio, std::string name);
};

}  // namespace engine
