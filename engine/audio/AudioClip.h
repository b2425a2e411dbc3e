#pragma once
// A sound held in memory: interleaved float samples in [-1, 1] at 44100 Hz,
// one or two channels. Clips are plain values; the output converts them to
// whatever the sound device wants when they are played.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // An empty clip: plays nothing.
  AudioClip() = default;
  // Samples are interleaved (left, right, left, ...) when channels is 2.
  // Bad input is repaired with one log line: channel counts other than 1 or 2
  // leave the clip empty, a dangling half frame is dropped, non-finite
  // samples become 0 and samples outside [-1, 1] are clamped.
  AudioClip(std::string name, std::vector<float> samples, int channels = 1);
  // 16-bit samples, full scale 32768.
  static AudioClip FromInt16(std::string name, const std::vector<std::int16_t>& samples, int channels = 1);

  const std::string& Name() const { return m_name; }
  int Channels() const { return m_channels; }
  int SampleRate() const { return kSampleRate; }
  const std::vector<float>& Samples() const { return m_samples; }
  // Samples per channel.
  std::size_t FrameCount() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
  double DurationSeconds() const { return static_cast<double>(FrameCount()) / kSampleRate; }
  bool IsEmpty() const { return m_samples.empty(); }
  // Largest absolute sample, 0 for an empty clip.
  float Peak() const;

 private:
  std::string m_name;
  std::vector<float> m_samples;
  int m_channels = 1;
};

}  // namespace engine
