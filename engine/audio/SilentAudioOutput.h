#pragma once
// The headless backend: plays nothing, remembers every one-shot it was asked
// to play, so tests can check what a player would have heard.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SilentAudioOutput final : public AudioOutput {
 public:
  struct PlayedClip {
    std::string name;
    float volume = 1.0f;  // the one-shot's own level, before the master volume
    bool operator==(const PlayedClip&) const = default;
  };

  // Every started one-shot, oldest first.
  const std::vector<PlayedClip>& Played() const { return m_played; }
  // How many one-shots of clips with this name were started.
  int PlayCount(std::string_view name) const;
  int TotalPlays() const { return static_cast<int>(m_played.size()); }
  void Clear() { m_played.clear(); }

 private:
  bool StartClip(const AudioClip& clip, float volume) override;

  std::vector<PlayedClip> m_played;
};

}  // namespace engine
