#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// A component that plays clips through the installed audio output.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;  // what Play() plays
  float volume = 1.0f;                    // 0 to 1
  bool mute = false;

  // Plays `oneShot` once over whatever is already playing.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
  void Play();
};

}  // namespace engine
