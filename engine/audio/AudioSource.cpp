#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  // A source on an inactive object or a disabled source stays silent, like a
  // speaker that is switched off.
  if (mute || !isActiveAndEnabled()) return;
  Audio::Current().PlayOneShot(oneShot, volume * volumeScale);
}

void AudioSource::Play() {
  if (clip) PlayOneShot(*clip);
}

}  // namespace engine
