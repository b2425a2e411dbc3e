/*
 * Shapes sound in vectors of doubles, which may exceed 1 because Finish alone sets the level when
 * it makes the clip. FadeEdges works in place and so comes before Finish. Repitched resamples a
 * finished clip instead.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Refuse.h"

namespace engine {

std::size_t ClipSynth::Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

void ClipSynth::FadeEdges(std::vector<double>& s, double inSeconds, double outSeconds) {
  // Capped to the buffer; where both ramps overlap, their gains multiply.
  const std::size_t in = std::min(Frames(inSeconds), s.size());
  const std::size_t out = std::min(Frames(outSeconds), s.size());
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

AudioClip ClipSynth::Finish(std::string name, const std::vector<double>& s, double peak) {
  double loudest = 0.0;
  for (double v : s) loudest = std::max(loudest, std::abs(v));
  // A loudest sample of 2 with peak 0.5 gives gain 0.25; silence skips the division by zero.
  const double gain = loudest > 0.0 ? peak / loudest : 0.0;
  std::vector<float> out(s.size());
  std::transform(s.begin(), s.end(), out.begin(), [gain](double v) { return static_cast<float>(v * gain); });
  return AudioClip(std::move(name), std::move(out));
}

double ClipSynth::Bell(double phase) { return std::sin(phase) + 0.25 * std::sin(2.0 * phase); }

AudioClip ClipSynth::Repitched(const AudioClip& clip, double ratio, std::string name) {
  const std::vector<float>& in = clip.Samples();
  if (!std::isfinite(ratio) || ratio <= 0.0 || clip.Channels() != 1) {
    Refuse("ClipSynth.Repitched", clip.Name(), RefusedValue(ratio), "a finite ratio > 0 and a mono clip",
           "the clip is kept as it is");
    return AudioClip(std::move(name), in, clip.Channels());
  }
  // An empty clip would make in.size() - 1 wrap round.
  if (in.empty()) return AudioClip(std::move(name), {});
  // Five samples at ratio 2 span 4 steps, giving 2 + 1 = 3 frames, read at 0, 2 and 4.
  const std::size_t frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround((in.size() - 1) / ratio)) + 1);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Linear interpolation; the last sample lands on the source's last one.
    const double at = std::min(static_cast<double>(i) * ratio, static_cast<double>(in.size() - 1));
    const std::size_t j = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(j);
    const float next = j + 1 < in.size() ? in[j + 1] : in[j];
    out[i] = static_cast<float>((1.0 - f) * in[j] + f * next);
  }
  // Rounding can stop short: five samples at ratio 3 give 2 frames, at 0 and 3, so the end is set.
  out.back() = in.back();
  return AudioClip(std::move(name), std::move(out));
}

}  // namespace engine
