#include "engine/audio/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// SDL_mixer's device is process-wide; this says whether an output holds it.
bool g_deviceTaken = false;

// One one-shot's converted samples and the mixer chunk that points into them.
struct OwnedChunk {
  std::vector<Uint8> bytes;
  Mix_Chunk* chunk = nullptr;
  OwnedChunk() = default;
  OwnedChunk(const OwnedChunk&) = delete;
  OwnedChunk& operator=(const OwnedChunk&) = delete;
  // QuickLoad chunks do not own their buffer, so this frees only the header
  // (and stops any channel still playing it).
  ~OwnedChunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

std::string SdlError() { return SDL_GetError(); }

}  // namespace

struct MixerAudioOutput::Impl {
  bool open = false;
  int frequency = AudioClip::kSampleRate;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  // Index = mixer channel; holds the chunk that channel last played. A chunk
  // is freed only when its channel is reused, which means it has finished.
  std::vector<std::unique_ptr<OwnedChunk>> channelChunks;
  // The loop's chunk and the channel it plays on (-1: none).
  std::unique_ptr<OwnedChunk> loop;
  int loopChannel = -1;
  bool warnedFull = false;

  bool Open();
  void Close();
  std::unique_ptr<OwnedChunk> BuildChunk(const AudioClip& clip, float volume) const;
  bool EnsureFreeChannel(const AudioClip& clip);
};

bool MixerAudioOutput::Impl::Open() {
  if (g_deviceTaken) {
    Log("Audio: the sound device is already held by another output; this one stays silent");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log("Audio: cannot open the sound device (" + SdlError() + "); playing silently");
    return false;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log("Audio: cannot open the sound device (" + std::string(Mix_GetError()) + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device may have settled on another rate or channel count; chunks are
  // converted to whatever it reports.
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kInitialChannels);
  channelChunks.resize(kInitialChannels);
  g_deviceTaken = true;
  open = true;
  return true;
}

void MixerAudioOutput::Impl::Close() {
  if (!open) return;
  Mix_HaltChannel(-1);
  channelChunks.clear();
  loop.reset();
  loopChannel = -1;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_deviceTaken = false;
  open = false;
}

std::unique_ptr<OwnedChunk> MixerAudioOutput::Impl::BuildChunk(const AudioClip& clip, float volume) const {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), AudioClip::kSampleRate, format,
                        static_cast<Uint8>(channels), frequency) < 0) {
    Log("Audio: cannot convert '" + clip.Name() + "' for the device (" + SdlError() + ")");
    return nullptr;
  }
  const std::size_t sourceBytes = clip.Samples().size() * sizeof(float);
  const int multiplier = std::max(cvt.len_mult, 1);
  if (sourceBytes > static_cast<std::size_t>(INT_MAX / multiplier)) {
    Log("Audio: clip '" + clip.Name() + "' is too long to play");
    return nullptr;
  }
  auto owned = std::make_unique<OwnedChunk>();
  owned->bytes.resize(sourceBytes * static_cast<std::size_t>(multiplier));
  std::memcpy(owned->bytes.data(), clip.Samples().data(), sourceBytes);
  std::size_t length = sourceBytes;
  if (cvt.needed) {
    cvt.buf = owned->bytes.data();
    cvt.len = static_cast<int>(sourceBytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log("Audio: cannot convert '" + clip.Name() + "' for the device (" + SdlError() + ")");
      return nullptr;
    }
    length = static_cast<std::size_t>(cvt.len_cvt);
  }
  // Conversion needs room to grow; what is kept is only what plays.
  owned->bytes.resize(length);
  owned->bytes.shrink_to_fit();
  owned->chunk = Mix_QuickLoad_RAW(owned->bytes.data(), static_cast<Uint32>(length));
  if (!owned->chunk) {
    Log("Audio: cannot make a chunk for '" + clip.Name() + "' (" + std::string(Mix_GetError()) + ")");
    return nullptr;
  }
  Mix_VolumeChunk(owned->chunk, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  return owned;
}

bool MixerAudioOutput::Impl::EnsureFreeChannel(const AudioClip& clip) {
  const int allocated = Mix_AllocateChannels(-1);
  if (Mix_Playing(-1) < allocated) {
    warnedFull = false;
    return true;
  }
  if (allocated >= kMaxChannels) {
    if (!warnedFull) {
      Log("Audio: all " + std::to_string(kMaxChannels) + " channels are busy; '" + clip.Name() + "' is dropped");
    }
    warnedFull = true;
    return false;
  }
  const int grown = std::min(allocated * 2, kMaxChannels);
  Mix_AllocateChannels(grown);
  channelChunks.resize(static_cast<std::size_t>(grown));
  return true;
}

MixerAudioOutput::MixerAudioOutput() : m_impl(std::make_unique<Impl>()) {
  if (m_impl->Open()) ApplyMasterLevel(MasterLevel());
}

MixerAudioOutput::~MixerAudioOutput() { m_impl->Close(); }

bool MixerAudioOutput::IsOpen() const { return m_impl->open; }

int MixerAudioOutput::ChannelsAllocated() const { return m_impl->open ? Mix_AllocateChannels(-1) : 0; }

int MixerAudioOutput::ChannelsPlaying() const { return m_impl->open ? Mix_Playing(-1) : 0; }

bool MixerAudioOutput::StartClip(const AudioClip& clip, float volume) {
  if (!m_impl->open) return false;
  std::unique_ptr<OwnedChunk> owned = m_impl->BuildChunk(clip, volume);
  if (!owned || !m_impl->EnsureFreeChannel(clip)) return false;
  const int channel = Mix_PlayChannel(-1, owned->chunk, 0);
  if (channel < 0) {
    Log("Audio: cannot play '" + clip.Name() + "' (" + std::string(Mix_GetError()) + ")");
    return false;
  }
  auto& slots = m_impl->channelChunks;
  if (static_cast<std::size_t>(channel) >= slots.size()) slots.resize(static_cast<std::size_t>(channel) + 1);
  // The channel was free, so the chunk it held before has finished playing.
  slots[static_cast<std::size_t>(channel)] = std::move(owned);
  return true;
}

bool MixerAudioOutput::StartLoop(const AudioClip& clip, float volume) {
  if (!m_impl->open) return false;
  EndLoop();
  std::unique_ptr<OwnedChunk> owned = m_impl->BuildChunk(clip, volume);
  if (!owned || !m_impl->EnsureFreeChannel(clip)) return false;
  const int channel = Mix_PlayChannel(-1, owned->chunk, -1);
  if (channel < 0) {
    Log("Audio: cannot loop '" + clip.Name() + "' (" + std::string(Mix_GetError()) + ")");
    return false;
  }
  // Paused, the mixer holds what plays; a loop started now waits with it.
  if (IsPaused()) Mix_Pause(channel);
  m_impl->loop = std::move(owned);
  m_impl->loopChannel = channel;
  return true;
}

void MixerAudioOutput::EndLoop() {
  if (!m_impl->open || m_impl->loopChannel < 0) return;
  Mix_HaltChannel(m_impl->loopChannel);
  m_impl->loop.reset();
  m_impl->loopChannel = -1;
}

void MixerAudioOutput::ApplyPaused(bool paused) {
  if (!m_impl->open) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void MixerAudioOutput::ApplyMasterLevel(float level) {
  if (m_impl->open) Mix_MasterVolume(static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

}  // namespace engine
