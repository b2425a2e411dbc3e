#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

bool AudioOutput::PlayOneShot(const AudioClip& clip, float volume) {
  if (m_muted || clip.IsEmpty()) return false;
  if (!std::isfinite(volume)) {
    Log("Audio: non-finite volume for '" + clip.Name() + "'; playing at 1");
    volume = 1.0f;
  }
  return StartClip(clip, std::clamp(volume, 0.0f, 1.0f));
}

void AudioOutput::SetMuted(bool muted) {
  if (muted == m_muted) return;
  m_muted = muted;
  ApplyMasterLevel(MasterLevel());
}

void AudioOutput::SetVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log("Audio: non-finite master volume refused; it stays at " + std::to_string(m_volume));
    return;
  }
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterLevel(MasterLevel());
}

}  // namespace engine
