/*
 * Checks and clamps each request, then passes it to the backend's virtual hooks. Mute, pause and
 * master volume live here, and a backend hears of them through the Apply hooks. The loop's name is
 * the only record kept here of a running loop.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Refuse.h"

namespace engine {

bool AudioOutput::PlayOneShot(const AudioClip& clip, float volume) {
  if (m_muted || m_paused || clip.IsEmpty()) return false;
  if (!std::isfinite(volume)) {
    Refuse("AudioOutput.PlayOneShot volume", clip.Name(), RefusedValue(volume), "a finite number", "playing at 1");
    volume = 1.0f;
  }
  return StartClip(clip, std::clamp(volume, 0.0f, 1.0f));
}

bool AudioOutput::PlayLoop(const AudioClip& clip, float volume) {
  if (clip.IsEmpty()) return false;
  // Clips are matched by name, so a new volume for the running loop is ignored.
  if (!m_loopName.empty() && m_loopName == clip.Name()) return true;
  if (!std::isfinite(volume)) {
    Refuse("AudioOutput.PlayLoop volume", clip.Name(), RefusedValue(volume), "a finite number", "playing at 1");
    volume = 1.0f;
  }
  if (!StartLoop(clip, std::clamp(volume, 0.0f, 1.0f))) {
    // The backend may have ended the old loop before it failed.
    m_loopName.clear();
    return false;
  }
  m_loopName = clip.Name();
  return true;
}

void AudioOutput::StopLoop() {
  if (m_loopName.empty()) return;
  EndLoop();
  m_loopName.clear();
}

void AudioOutput::SetMuted(bool muted) {
  if (muted == m_muted) return;
  m_muted = muted;
  // MasterLevel reads m_muted, so the flag must change first.
  ApplyMasterLevel(MasterLevel());
}

void AudioOutput::SetPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  ApplyPaused(paused);
}

void AudioOutput::SetVolume(float volume) {
  if (!std::isfinite(volume)) {
    Refuse("AudioOutput.SetVolume", "", RefusedValue(volume), "a finite number", "it stays at " + RefusedValue(m_volume));
    return;
  }
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterLevel(MasterLevel());
}

}  // namespace engine
