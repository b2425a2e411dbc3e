#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: tiny, and the same sequence on every platform.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed) {}
  // Uniform in [-1, 1].
  double Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t m_state;
};

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Linear ramps at both ends, so the clip starts and stops at exactly zero.
void FadeEdges(std::vector<double>& s, double inSeconds, double outSeconds) {
  const std::size_t in = std::min(Frames(inSeconds), s.size());
  const std::size_t out = std::min(Frames(outSeconds), s.size());
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

// Scales the loudest sample to `peak`, leaving headroom for overlapping one-shots.
AudioClip Finish(const char* name, std::vector<double>& s, double peak) {
  double loudest = 0.0;
  for (double v : s) loudest = std::max(loudest, std::abs(v));
  const double gain = loudest > 0.0 ? peak / loudest : 0.0;
  std::vector<float> out(s.size());
  std::transform(s.begin(), s.end(), out.begin(), [gain](double v) { return static_cast<float>(v * gain); });
  return AudioClip(name, std::move(out));
}

// A sine with a soft second harmonic; sin x (1 + 0.5 cos x) crosses zero
// only where sin x does, so the note's pitch reads cleanly.
double Chime(double phase) { return std::sin(phase) + 0.25 * std::sin(2.0 * phase); }

}  // namespace

AudioClip ClipSynth::Click() {
  std::vector<double> s(Frames(0.015));
  Noise noise(0x2545F491u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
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
      s[i] = release * std::exp(-t / 0.08) * Chime(kTwoPi * kFirst * t);
    } else {
      const double u = t - kSwitch;
      const double attack = std::min(1.0, u / 0.002);
      s[i] = attack * std::exp(-u / 0.15) * Chime(kTwoPi * kSecond * u);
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
    const double centre = 400.0 + 2200.0 * arc * arc;
    const double f = 2.0 * std::sin(std::numbers::pi * centre / kRate);
    low += f * band;
    const double high = noise.Next() - low - kDamping * band;
    band += f * high;
    s[i] = std::pow(arc, 1.5) * band;
  }
  FadeEdges(s, 0.005, 0.005);
  return Finish("whoosh", s, 0.6);
}

AudioClip ClipSynth::ByName(std::string_view name) {
  if (name == "click") return Click();
  if (name == "pop") return Pop();
  if (name == "coin") return Coin();
  if (name == "whoosh") return Whoosh();
  Log("ClipSynth: no clip named '" + std::string(name) + "'; using silence");
  return AudioClip(std::string(name), {});
}

std::span<const std::string_view> ClipSynth::Names() {
  static constexpr std::array<std::string_view, 4> kNames{"click", "pop", "coin", "whoosh"};
  return kNames;
}

}  // namespace engine
