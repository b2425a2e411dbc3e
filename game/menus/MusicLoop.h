#pragma once
// The game's music: a light, bouncy loop of eight bars at 120 beats a minute
// (16 s), written as notes and played by the same kind of code as the cues
// (SoundCues): a plucked bass, off-beat chords, a bell tune in the second
// half, and soft drums. C, G, A minor, F, then C, G, F, G, which leads back
// into the first bar, so the loop has no seam: a note still ringing at the
// end goes on at the start. Mono at 44100 Hz, the same on every call.
#include "engine/audio/AudioClip.h"

namespace game {

class MusicLoop {
 public:
  static constexpr double kBeatsPerMinute = 120.0;
  static constexpr int kBars = 8;
  static constexpr int kBeatsPerBar = 4;
  static constexpr double kSeconds = kBars * kBeatsPerBar * 60.0 / kBeatsPerMinute;

  // The loop, named "music", made anew.
  static engine::AudioClip Make();
  // The loop made once for the process and kept: a scene that starts the
  // music again does not pay for it again.
  static const engine::AudioClip& Shared();
};

}  // namespace game
