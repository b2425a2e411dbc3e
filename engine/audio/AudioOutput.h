#pragma once
// Where one-shot sounds go. Each PlayOneShot starts the clip at once, over
// whatever is already playing; nothing is queued or cut off. Beside them one
// clip may loop (the music). The output validates each call once here, so
// every backend sees clean input.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioOutput {
 public:
  AudioOutput() = default;
  virtual ~AudioOutput() = default;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Plays the clip once at `volume` (0 to 1; values outside are clamped, a
  // non-finite one logs a line and plays at 1). Returns true when the clip
  // was started: false when muted, for an empty clip, or when the backend
  // cannot play (a device that failed to open), or while paused.
  bool PlayOneShot(const AudioClip& clip, float volume = 1.0f);

  // Plays `clip` over and over at `volume` (checked as for a one-shot) until
  // StopLoop, in place of the loop playing before; a clip that is looping
  // already plays on undisturbed. Mute and pause hold it as they hold
  // one-shots: a loop started while muted is silent until unmuted, one
  // started while paused waits for the resume. Returns false for a backend
  // that cannot play, and for an empty clip, which changes nothing.
  bool PlayLoop(const AudioClip& clip, float volume = 1.0f);
  void StopLoop();
  // The name of the clip looping now; empty when none.
  const std::string& LoopName() const { return m_loopName; }

  // Muting silences what is playing and refuses new one-shots until unmuted.
  void SetMuted(bool muted);
  bool IsMuted() const { return m_muted; }

  // Pausing (the app went to the background) holds what is playing where it
  // is and refuses new one-shots; resuming plays the held sounds on.
  void SetPaused(bool paused);
  bool IsPaused() const { return m_paused; }

  // Master volume, 0 to 1 (clamped; non-finite values are refused with a
  // log line). Scales everything, including what is already playing.
  void SetVolume(float volume);
  float Volume() const { return m_volume; }

 protected:
  // Starts one validated one-shot; `volume` is the clip's own level in [0, 1],
  // before the master volume.
  virtual bool StartClip(const AudioClip& clip, float volume) = 0;
  // Starts `clip` looping in place of any loop before it; `volume` as above.
  virtual bool StartLoop(const AudioClip& clip, float volume) = 0;
  virtual void EndLoop() = 0;
  // The level everything plays at now: 0 while muted, else the master volume.
  virtual void ApplyMasterLevel(float level) { static_cast<void>(level); }
  virtual void ApplyPaused(bool paused) { static_cast<void>(paused); }
  float MasterLevel() const { return m_muted ? 0.0f : m_volume; }

 private:
  bool m_muted = false;
  bool m_paused = false;
  float m_volume = 1.0f;
  std::string m_loopName;
};

}  // namespace engine
