/*
 * Computes each effect sample by sample into a buffer of doubles from sines, noise and exponential
 * decays. FadeEdges then ramps both ends, and Finish scales the result and wraps it in an
 * AudioClip; the fades come first so that the peak is measured on what will be heard. Generators
 * and phases are local to each call, so no call influences another. Repitched instead resamples a
 * finished clip, and ByName maps a name to its effect.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Refuse.h"

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: tiny, and the same sequence on every platform.
class Noise {
 public:
  // The seed must not be 0: shifts and xors keep a zero state at zero, and Next would return -1
  // forever.
  explicit Noise(std::uint32_t seed) : m_state(seed) {}
  // Uniform in [-1, 1].
  double Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The state runs from 1 to 4294967295; the largest divides to 2 and so gives 1, the smallest
    // lands just above -1.
    return static_cast<double>(m_state) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t m_state;
};

// Rounds to the nearest frame: 0.0003 s is 13.23 frames and gives 13.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Linear ramps at both ends, so the clip starts and stops at exactly zero.
void FadeEdges(std::vector<double>& s, double inSeconds, double outSeconds) {
  // Capped at the buffer's length so a fade longer than the clip cannot index outside it. A fade
  // of 0 frames skips its loop, and with it the division by zero.
  const std::size_t in = std::min(Frames(inSeconds), s.size());
  const std::size_t out = std::min(Frames(outSeconds), s.size());
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

// Scales the loudest sample to `peak`, leaving headroom for overlapping one-shots.
AudioClip Finish(const char* name, std::vector<double>& s, double peak) {
  double loudest = 0.0;
  for (double v : s) loudest = std::max(loudest, std::abs(v));
  // An all-zero buffer has no peak to scale, so it gets gain 0 instead of a division by zero.
  const double gain = loudest > 0.0 ? peak / loudest : 0.0;
  std::vector<float> out(s.size());
  std::transform(s.begin(), s.end(), out.begin(), [gain](double v) { return static_cast<float>(v * gain); });
  return AudioClip(name, std::move(out));
}

// A sine with a soft second harmonic; sin x (1 + 0.5 cos x) crosses zero
// only where sin x does, so the note's pitch reads cleanly.
double Bell(double phase) { return std::sin(phase) + 0.25 * std::sin(2.0 * phase); }

}  // namespace

AudioClip ClipSynth::Click() {
  std::vector<double> s(Frames(0.015));
  Noise noise(0x2545F491u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The 2.5 ms decay leaves about 0.0025 of the level after 15 ms, so the closing fade has
    // little left to remove.
    s[i] = std::exp(-t / 0.0025) * (0.6 * std::sin(kTwoPi * 3000.0 * t) + 0.4 * noise.Next());
  }
  FadeEdges(s, 0.0003, 0.003);
  return Finish("click", s, 0.7);
}

AudioClip ClipSynth::Pop() {
  std::vector<double> s(Frames(0.09));
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double frequency = 250.0 + 650.0 * std::exp(-t / 0.02);
    // The phase is summed step by step because the frequency changes. Computing sin(2 pi f t) with
    // the current f would bend the pitch away from the intended fall, which goes from 900 Hz
    // towards 250 Hz and passes about 489 Hz at 20 ms.
    phase += kTwoPi * frequency / kRate;
    s[i] = std::exp(-t / 0.03) * std::sin(phase);
  }
  FadeEdges(s, 0.001, 0.01);
  return Finish("pop", s, 0.8);
}

AudioClip ClipSynth::Coin() {
  // B5 then E6: a rising fourth, the usual "reward" interval.
  constexpr double kFirst = 987.77, kSecond = 1318.51, kSwitch = 0.08;
  std::vector<double> s(Frames(0.5));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (t < kSwitch) {
      // A 5 ms release before the second note keeps the switch free of a click.
      const double release = std::min(1.0, (kSwitch - t) / 0.005);
      s[i] = release * std::exp(-t / 0.08) * Bell(kTwoPi * kFirst * t);
    } else {
      // Time restarts at the switch, so the second note begins at phase 0 with its own attack and
      // decay.
      const double u = t - kSwitch;
      const double attack = std::min(1.0, u / 0.002);
      s[i] = attack * std::exp(-u / 0.15) * Bell(kTwoPi * kSecond * u);
    }
  }
  FadeEdges(s, 0.002, 0.02);
  return Finish("coin", s, 0.7);
}

AudioClip ClipSynth::Whoosh() {
  constexpr double kLength = 0.55;
  std::vector<double> s(Frames(kLength));
  Noise noise(0x9E3779B9u);
  // Chamberlin state-variable band-pass whose centre sweeps up and back down.
  double low = 0.0, band = 0.0;
  constexpr double kDamping = 0.7;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double arc = std::sin(std::numbers::pi * t / kLength);
    // Runs from 400 Hz at the edges to 2600 Hz halfway through, where arc is 1.
    const double centre = 400.0 + 2200.0 * arc * arc;
    // The filter's tuning coefficient, about 0.37 at 2600 Hz. This filter form is only stable
    // while the coefficient stays small, so a much higher sweep needs a new check.
    const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
    low += f * band;
    // The order matters: high uses the low just updated and the band of the previous sample, and
    // band is then advanced from high.
    const double high = noise.Next() - low - kDamping * band;
    band += f * high;
    // t stays below kLength, so arc is never negative here; a negative base with exponent 1.5
    // would give NaN.
    s[i] = std::pow(arc, 1.5) * band;
  }
  FadeEdges(s, 0.005, 0.005);
  return Finish("whoosh", s, 0.6);
}

AudioClip ClipSynth::Cut() {
  std::vector<double> s(Frames(0.12));
  Noise noise(0x1B873593u);
  double previous = 0.0;
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // First difference of white noise: the hiss of a blade, without rumble.
    const double white = noise.Next();
    const double hiss = white - previous;
    previous = white;
    // Falls from 1600 Hz towards 700 Hz, summed as a phase for the same reason as in Pop.
    phase += kTwoPi * (700.0 + 900.0 * std::exp(-t / 0.015)) / kRate;
    s[i] = 0.5 * std::exp(-t / 0.012) * hiss + std::exp(-t / 0.04) * std::sin(phase);
  }
  FadeEdges(s, 0.0005, 0.015);
  return Finish("cut", s, 0.7);
}

AudioClip ClipSynth::Chime() {
  // C6, E6, G6 struck 90 ms apart, each ringing until the end.
  constexpr std::array<double, 3> kNotes{1046.50, 1318.51, 1567.98};
  constexpr double kStep = 0.09;
  std::vector<double> s(Frames(0.9));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double sum = 0.0;
    for (std::size_t n = 0; n < kNotes.size(); ++n) {
      const double u = t - kStep * static_cast<double>(n);
      // Note n starts at n times 90 ms, so this skips notes not yet struck; from 0.18 s on all
      // three sound together.
      if (u < 0.0) continue;
      const double attack = std::min(1.0, u / 0.003);
      sum += attack * std::exp(-u / 0.25) * Bell(kTwoPi * kNotes[n] * u);
    }
    // The overlapping notes may add up to more than 1; Finish brings the sum down to its peak.
    s[i] = sum;
  }
  FadeEdges(s, 0.002, 0.05);
  return Finish("chime", s, 0.7);
}

AudioClip ClipSynth::Fail() {
  // G4 then E4, soft sines: sad but never harsh.
  constexpr double kFirst = 392.00, kSecond = 329.63, kSwitch = 0.22;
  std::vector<double> s(Frames(0.6));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (t < kSwitch) {
      const double release = std::min(1.0, (kSwitch - t) / 0.01);
      // The first note has a 10 ms ramp at each end, so it reaches zero as the second rises from
      // zero.
      s[i] = release * std::min(1.0, t / 0.01) * std::exp(-t / 0.2) * std::sin(kTwoPi * kFirst * t);
    } else {
      const double u = t - kSwitch;
      s[i] = std::min(1.0, u / 0.01) * std::exp(-u / 0.18) * std::sin(kTwoPi * kSecond * u);
    }
  }
  FadeEdges(s, 0.005, 0.04);
  return Finish("fail", s, 0.6);
}

AudioClip ClipSynth::Repitched(const AudioClip& clip, double ratio, std::string name) {
  const std::vector<float>& in = clip.Samples();
  if (!std::isfinite(ratio) || ratio <= 0.0 || clip.Channels() != 1) {
    Refuse("ClipSynth.Repitched", clip.Name(), RefusedValue(ratio), "a finite ratio > 0 and a mono clip",
           "the clip is kept as it is");
    return AudioClip(std::move(name), in, clip.Channels());
  }
  // Must come before the length formula, where size() - 1 would wrap around for an empty clip.
  if (in.empty()) return AudioClip(std::move(name), {});
  // Counts the steps between samples, then adds the first one: 101 samples at ratio 2 give 100 / 2
  // + 1 = 51 frames, read at 0, 2, up to 100.
  const std::size_t frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround((in.size() - 1) / ratio)) + 1);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Linear interpolation; the last sample lands on the source's last one.
    const double at = std::min(static_cast<double>(i) * ratio, static_cast<double>(in.size() - 1));
    const std::size_t j = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(j);
    // On the last source sample there is no neighbour, so it stands in for its own.
    const float next = j + 1 < in.size() ? in[j + 1] : in[j];
    out[i] = static_cast<float>((1.0 - f) * in[j] + f * next);
  }
  // Rounding down can stop short: 101 samples at ratio 3 give 34 frames, the last read at 99.
  // Copying the final sample keeps the source's ending, such as the silence after a fade.
  out.back() = in.back();
  return AudioClip(std::move(name), std::move(out));
}

AudioClip ClipSynth::ByName(std::string_view name) {
  if (name == "click") return Click();
  if (name == "pop") return Pop();
  if (name == "coin") return Coin();
  if (name == "whoosh") return Whoosh();
  if (name == "cut") return Cut();
  if (name == "chime") return Chime();
  if (name == "fail") return Fail();
  Log("ClipSynth: no clip named '" + std::string(name) + "'; using silence");
  return AudioClip(std::string(name), {});
}

std::span<const std::string_view> ClipSynth::Names() {
  // Static because the returned span only points at the array, which has to outlive the call. The
  // entries repeat the names ByName compares, so a new effect goes in both places.
  static constexpr std::array<std::string_view, 7> kNames{"click", "pop", "coin", "whoosh", "cut", "chime", "fail"};
  return kNames;
}

}  // namespace engine
