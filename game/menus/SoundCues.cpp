#include "game/menus/SoundCues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace game {

using engine::ClipSynth;

namespace {

constexpr double kRate = ClipSynth::kRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

constexpr std::array<std::string_view, 8> kNames{"click", "pop", "cut", "enemy_cut", "coin", "whoosh", "chime", "fail"};

// Each variant a little higher or lower, so repeated taps do not drone.
constexpr std::array<double, 3> kVariantRatios{0.9, 1.0, 1.12};

}  // namespace

engine::AudioClip SoundCues::Click() {
  std::vector<double> s(ClipSynth::Frames(0.015));
  ClipSynth::Noise noise(0x2545F491u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = std::exp(-t / 0.0025) * (0.6 * std::sin(kTwoPi * 3000.0 * t) + 0.4 * noise.Next());
  }
  ClipSynth::FadeEdges(s, 0.0003, 0.003);
  return ClipSynth::Finish("click", s, 0.7);
}

engine::AudioClip SoundCues::Pop() {
  std::vector<double> s(ClipSynth::Frames(0.09));
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double frequency = 250.0 + 650.0 * std::exp(-t / 0.02);
    phase += kTwoPi * frequency / kRate;
    s[i] = std::exp(-t / 0.03) * std::sin(phase);
  }
  ClipSynth::FadeEdges(s, 0.001, 0.01);
  return ClipSynth::Finish("pop", s, 0.8);
}

engine::AudioClip SoundCues::Coin() {
  // B5 then E6: a rising fourth, the usual "reward" interval.
  constexpr double kFirst = 987.77, kSecond = 1318.51, kSwitch = 0.08;
  std::vector<double> s(ClipSynth::Frames(0.5));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (t < kSwitch) {
      // A 5 ms release before the second note keeps the switch free of a click.
      const double release = std::min(1.0, (kSwitch - t) / 0.005);
      s[i] = release * std::exp(-t / 0.08) * ClipSynth::Bell(kTwoPi * kFirst * t);
    } else {
      const double u = t - kSwitch;
      const double attack = std::min(1.0, u / 0.002);
      s[i] = attack * std::exp(-u / 0.15) * ClipSynth::Bell(kTwoPi * kSecond * u);
    }
  }
  ClipSynth::FadeEdges(s, 0.002, 0.02);
  return ClipSynth::Finish("coin", s, 0.7);
}

engine::AudioClip SoundCues::Whoosh() {
  constexpr double kLength = 0.55;
  std::vector<double> s(ClipSynth::Frames(kLength));
  ClipSynth::Noise noise(0x9E3779B9u);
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
  ClipSynth::FadeEdges(s, 0.005, 0.005);
  return ClipSynth::Finish("whoosh", s, 0.6);
}

engine::AudioClip SoundCues::Cut() {
  std::vector<double> s(ClipSynth::Frames(0.12));
  ClipSynth::Noise noise(0x1B873593u);
  double previous = 0.0;
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // First difference of white noise: the hiss of a blade, without rumble.
    const double white = noise.Next();
    const double hiss = white - previous;
    previous = white;
    phase += kTwoPi * (700.0 + 900.0 * std::exp(-t / 0.015)) / kRate;
    s[i] = 0.5 * std::exp(-t / 0.012) * hiss + std::exp(-t / 0.04) * std::sin(phase);
  }
  ClipSynth::FadeEdges(s, 0.0005, 0.015);
  return ClipSynth::Finish("cut", s, 0.7);
}

engine::AudioClip SoundCues::EnemyCut() { return ClipSynth::Repitched(Cut(), 0.75, "enemy_cut"); }

engine::AudioClip SoundCues::Chime() {
  // C6, E6, G6 struck 90 ms apart, each ringing until the end.
  constexpr std::array<double, 3> kNotes{1046.50, 1318.51, 1567.98};
  constexpr double kStep = 0.09;
  std::vector<double> s(ClipSynth::Frames(0.9));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double sum = 0.0;
    for (std::size_t n = 0; n < kNotes.size(); ++n) {
      const double u = t - kStep * static_cast<double>(n);
      if (u < 0.0) continue;
      const double attack = std::min(1.0, u / 0.003);
      sum += attack * std::exp(-u / 0.25) * ClipSynth::Bell(kTwoPi * kNotes[n] * u);
    }
    s[i] = sum;
  }
  ClipSynth::FadeEdges(s, 0.002, 0.05);
  return ClipSynth::Finish("chime", s, 0.7);
}

engine::AudioClip SoundCues::Fail() {
  // G4 then E4, soft sines: sad but never harsh.
  constexpr double kFirst = 392.00, kSecond = 329.63, kSwitch = 0.22;
  std::vector<double> s(ClipSynth::Frames(0.6));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (t < kSwitch) {
      const double release = std::min(1.0, (kSwitch - t) / 0.01);
      s[i] = release * std::min(1.0, t / 0.01) * std::exp(-t / 0.2) * std::sin(kTwoPi * kFirst * t);
    } else {
      const double u = t - kSwitch;
      s[i] = std::min(1.0, u / 0.01) * std::exp(-u / 0.18) * std::sin(kTwoPi * kSecond * u);
    }
  }
  ClipSynth::FadeEdges(s, 0.005, 0.04);
  return ClipSynth::Finish("fail", s, 0.6);
}

engine::AudioClip SoundCues::ByName(std::string_view name) {
  if (name == "click") return Click();
  if (name == "pop") return Pop();
  if (name == "coin") return Coin();
  if (name == "whoosh") return Whoosh();
  if (name == "cut") return Cut();
  if (name == "enemy_cut") return EnemyCut();
  if (name == "chime") return Chime();
  if (name == "fail") return Fail();
  engine::Log("SoundCues: no cue named '" + std::string(name) + "'; using silence");
  return engine::AudioClip(std::string(name), {});
}

std::span<const std::string_view> SoundCues::Names() { return kNames; }

std::vector<SoundCues::Clip> SoundCues::Variants(const engine::AudioClip& clip) {
  std::vector<Clip> out;
  for (std::size_t i = 0; i < kVariantRatios.size(); ++i) {
    out.push_back(std::make_shared<const engine::AudioClip>(
        ClipSynth::Repitched(clip, kVariantRatios[i], clip.Name() + "_" + std::to_string(i))));
  }
  return out;
}

}  // namespace game
