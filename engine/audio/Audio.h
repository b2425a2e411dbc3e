#pragma once
// The audio output the game plays through. The host installs the real one
// (MixerAudioOutput on the desktop); until then, and in headless runs, a
// silent output that records what was played stands in.
#include "engine/audio/AudioOutput.h"

namespace engine {

class Audio {
 public:
  // Not owned: the host keeps the output alive while it is installed.
  // nullptr puts the built-in silent output back.
  static void Install(AudioOutput* output);
  static AudioOutput& Current();
};

}  // namespace engine
