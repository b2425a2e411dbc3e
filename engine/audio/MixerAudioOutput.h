#pragma once
// The desktop backend: SDL2_mixer. Each one-shot gets its own chunk on a free
// mixer channel; when every channel is busy the mixer is given more (doubling,
// up to kMaxChannels), so overlapping sounds never cut each other off. The
// loop holds a channel of its own for as long as it plays.
//
// SDL_mixer has one device per process, so only one MixerAudioOutput opens
// it at a time. When the device cannot be opened (no sound card, a second
// instance) the output logs one line and stays silent: every PlayOneShot
// returns false and nothing else changes.
#include <memory>

#include "engine/audio/AudioOutput.h"

namespace engine {

class MixerAudioOutput final : public AudioOutput {
 public:
  static constexpr int kInitialChannels = 8;
  static constexpr int kMaxChannels = 64;

  MixerAudioOutput();
  ~MixerAudioOutput() override;

  bool IsOpen() const;
  // Mixer channels that exist now (0 when not open).
  int ChannelsAllocated() const;
  // Channels still playing a one-shot (0 when not open).
  int ChannelsPlaying() const;

 private:
  bool StartClip(const AudioClip& clip, float volume) override;
  bool StartLoop(const AudioClip& clip, float volume) override;
  void EndLoop() override;
  void ApplyMasterLevel(float level) override;
  void ApplyPaused(bool paused) override;

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
