/*
 * Records each one-shot and the loop's level instead of playing, and reports success to the base
 * class.
 */
#include "engine/audio/SilentAudioOutput.h"

#include <algorithm>

namespace engine {

int SilentAudioOutput::PlayCount(std::string_view name) const {
  return static_cast<int>(
      std::count_if(m_played.begin(), m_played.end(), [&](const PlayedClip& p) { return p.name == name; }));
}

bool SilentAudioOutput::StartClip(const AudioClip& clip, float volume) {
  // The name is copied, so the record outlives the clip.
  m_played.push_back({clip.Name(), volume});
  return true;
}

bool SilentAudioOutput::StartLoop(const AudioClip&, float volume) {
  m_loopVolume = volume;
  ++m_loopStarts;
  return true;
}

}  // namespace engine
