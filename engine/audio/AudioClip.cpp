/*
 * Builds clips and repairs their samples on the way in. The constructor settles the channel count
 * first, then whole frames, then single sample values; FromInt16 converts and goes through the
 * same constructor.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Fixes what can be fixed in place and says what it did, in one line.
void RepairSamples(const std::string& name, std::vector<float>& samples) {
  std::size_t nonFinite = 0;
  std::size_t clamped = 0;
  for (float& s : samples) {
    // Tested before the range, because NaN fails both comparisons and would slip through, and
    // infinity would become a full-scale sample instead of silence.
    if (!std::isfinite(s)) {
      s = 0.0f;
      ++nonFinite;
    } else if (s < -1.0f || s > 1.0f) {
      s = std::clamp(s, -1.0f, 1.0f);
      ++clamped;
    }
  }
  if (nonFinite == 0 && clamped == 0) return;
  Log("AudioClip '" + name + "': " + std::to_string(nonFinite) + " non-finite samples set to 0, " +
      std::to_string(clamped) + " samples clamped to [-1, 1]");
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels) {
  if (m_channels != 1 && m_channels != 2) {
    Log("AudioClip '" + m_name + "': " + std::to_string(m_channels) +
        " channels are not supported (1 or 2); the clip is empty");
    // FrameCount divides by the channel count, so even an empty clip needs a non-zero one.
    m_channels = 1;
    m_samples.clear();
    return;
  }
  if (m_channels == 2 && m_samples.size() % 2 != 0) {
    Log("AudioClip '" + m_name + "': odd number of stereo samples; the last one is dropped");
    m_samples.pop_back();
  }
  RepairSamples(m_name, m_samples);
}

AudioClip AudioClip::FromInt16(std::string name, const std::vector<std::int16_t>& samples, int channels) {
  std::vector<float> converted(samples.size());
  // -32768 becomes exactly -1 and 32767 just under 1, so the repair step finds nothing to clamp.
  std::transform(samples.begin(), samples.end(), converted.begin(),
                 [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
  return AudioClip(std::move(name), std::move(converted), channels);
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : m_samples) peak = std::max(peak, std::abs(s));
  return peak;
}

}  // namespace engine
