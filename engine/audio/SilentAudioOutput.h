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

  // Every started one-shot, oldest first (the loop is not among them).
  const std::vector<PlayedClip>& Played() const { return m_played; }
  // How many one-shots of clips with this name were started.
  int PlayCount(std::string_view name) const;
  int TotalPlays() const { return static_cast<int>(m_played.size()); }
  void Clear() { m_played.clear(); }
  // The level the loop (LoopName) was started at; 0 when none loops.
  float LoopVolume() const { return m_loopVolume; }
  // How many loops were started in all.
  int LoopStarts() const { return m_loopStarts; }

 private:
  bool StartClip(const AudioClip& clip, float volume) override;
  bool StartLoop(const AudioClip& clip, float volume) override;
  void EndLoop() override { m_loopVolume = 0.0f; }

  std::vector<PlayedClip> m_played;
  float m_loopVolume = 0.0f;
  int m_loopStarts = 0;
};

}  // namespace engine
