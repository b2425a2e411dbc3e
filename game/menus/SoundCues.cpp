#include "game/menus/SoundCues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace game {

using engine::ClipSynth;

namespace {

constexpr double kRate = ClipSynth::kRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

constexpr std::array<std::string_view, 13> kNames{"click", "pop",  "cut",  "enemy_cut", "coin", "whoosh", "chime",
                                                  "fail",  "star", "step", "gong",      "shot", "hit"};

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
  engine::AudioClip first = CutTake(0);
  return engine::AudioClip("cut", first.Samples());
}

engine::AudioClip SoundCues::EnemyCut() { return ClipSynth::Repitched(Cut(), 0.75, "enemy_cut"); }

namespace {

// One take of the cut: the blade's hiss (its brightness and grain from the
// noise's seed and how fast it dies) over a tone falling to `settle` Hz.
std::vector<double> CutSamples(std::uint32_t seed, double settle, double hissDecay, double pitchRatio) {
  std::vector<double> s(ClipSynth::Frames(0.12));
  ClipSynth::Noise noise(seed);
  double previous = 0.0;
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // First difference of white noise: the hiss of a blade, without rumble.
    const double white = noise.Next();
    const double hiss = white - previous;
    previous = white;
    phase += kTwoPi * pitchRatio * (settle + 900.0 * std::exp(-t / 0.015)) / kRate;
    s[i] = 0.5 * std::exp(-t / hissDecay) * hiss + std::exp(-t / 0.04) * std::sin(phase);
  }
  ClipSynth::FadeEdges(s, 0.0005, 0.015);
  return s;
}

// The takes besides the first: a little lower and duller, a little higher
// and brighter, and one between with a longer hiss.
struct CutTakeRecipe {
  std::uint32_t seed;
  double settle;
  double hissDecay;
  double pitchRatio;
};
constexpr std::array<CutTakeRecipe, SoundCues::kCutTakes> kCutRecipes{{
    {0x1B873593u, 700.0, 0.012, 1.0},
    {0x85EBCA6Bu, 640.0, 0.010, 0.94},
    {0xC2B2AE35u, 760.0, 0.015, 1.07},
    {0x27D4EB2Fu, 680.0, 0.018, 1.02},
}};

}  // namespace

engine::AudioClip SoundCues::CutTake(int take) {
  const std::size_t k = static_cast<std::size_t>(std::clamp(take, 0, kCutTakes - 1));
  const CutTakeRecipe& r = kCutRecipes[k];
  return ClipSynth::Finish("cut_" + std::to_string(k), CutSamples(r.seed, r.settle, r.hissDecay, r.pitchRatio), 0.7);
}

engine::AudioClip SoundCues::Star() {
  // A quick sweep from 1.4 to 2.8 kHz lands on a bell at E7 with a fifth over
  // it, shimmering by a slow beat between two close partials.
  constexpr double kSweep = 0.05, kLength = 0.35, kRing = 2637.02;
  std::vector<double> s(ClipSynth::Frames(kLength));
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (t < kSweep) {
      const double u = t / kSweep;
      phase += kTwoPi * (1400.0 + 1400.0 * u * u) / kRate;
      s[i] = 0.5 * u * std::sin(phase);
    } else {
      const double u = t - kSweep;
      const double attack = std::min(1.0, u / 0.002);
      const double ring = std::exp(-u / 0.09);
      s[i] = attack * ring *
             (ClipSynth::Bell(kTwoPi * kRing * u) + 0.35 * std::sin(kTwoPi * kRing * 1.5 * u) +
              0.25 * std::sin(kTwoPi * (kRing + 7.0) * u));
    }
  }
  ClipSynth::FadeEdges(s, 0.001, 0.03);
  return ClipSynth::Finish("star", s, 0.6);
}

engine::AudioClip SoundCues::Step(int degree) {
  // The major scale's steps in semitones; degree 7 is the octave above 0.
  constexpr std::array<int, 7> kScale{0, 2, 4, 5, 7, 9, 11};
  constexpr double kFoot = 392.00;  // G4
  const int d = std::clamp(degree, 0, kStepDegrees - 1);
  const int semitones = 12 * (d / 7) + kScale[static_cast<std::size_t>(d % 7)];
  const double f = kFoot * std::pow(2.0, semitones / 12.0);
  std::vector<double> s(ClipSynth::Frames(0.3));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A bar of wood: the fundamental rings a little, its fourth partial (near
    // four times) only for the strike.
    const double attack = std::min(1.0, t / 0.002);
    s[i] = attack * (std::exp(-t / 0.08) * std::sin(kTwoPi * f * t) +
                     0.35 * std::exp(-t / 0.012) * std::sin(kTwoPi * 3.93 * f * t));
  }
  ClipSynth::FadeEdges(s, 0.0005, 0.04);
  return ClipSynth::Finish("step_" + std::to_string(d), s, 0.6);
}

engine::AudioClip SoundCues::Gong() {
  // A struck disc: partials that do not line up as harmonics, the higher
  // ones dying sooner, the lowest doubled a few hertz apart so that it
  // shimmers as it rings, and a metallic click of noise at the strike. G3 at
  // the bottom, so a phone's small speaker still carries its body.
  struct Partial {
    double ratio, level, decay;
  };
  constexpr double kBase = 196.0;
  constexpr std::array<Partial, 9> kPartials{{{1.0, 1.0, 1.0},
                                              {1.02, 0.6, 1.0},
                                              {1.52, 0.7, 0.7},
                                              {2.11, 0.5, 0.55},
                                              {2.76, 0.4, 0.4},
                                              {3.43, 0.3, 0.3},
                                              {4.6, 0.22, 0.22},
                                              {5.9, 0.15, 0.15},
                                              {7.3, 0.1, 0.1}}};
  std::vector<double> s(ClipSynth::Frames(1.6));
  ClipSynth::Noise noise(0x3C6EF372u);
  double previous = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double sum = 0.0;
    for (const Partial& p : kPartials) sum += p.level * std::exp(-t / p.decay) * std::sin(kTwoPi * kBase * p.ratio * t);
    const double white = noise.Next();
    const double click = std::exp(-t / 0.008) * (white - previous);
    previous = white;
    s[i] = std::min(1.0, t / 0.002) * (sum + 0.8 * click);
  }
  ClipSynth::FadeEdges(s, 0.001, 0.2);
  return ClipSynth::Finish("gong", s, 0.7);
}

engine::AudioClip SoundCues::Shot() {
  // A sine falling from 320 to 110 Hz under a puff of noise smoothed to a
  // breath (a one-pole low-pass): a launcher's soft "thoomp", not a gun, and
  // high enough for a phone's speaker to carry.
  std::vector<double> s(ClipSynth::Frames(0.2));
  ClipSynth::Noise noise(0x68E31DA4u);
  double phase = 0.0, breath = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (110.0 + 210.0 * std::exp(-t / 0.03)) / kRate;
    breath += 0.08 * (noise.Next() - breath);
    s[i] = std::exp(-t / 0.06) * std::sin(phase) + 1.5 * std::exp(-t / 0.035) * breath;
  }
  ClipSynth::FadeEdges(s, 0.002, 0.03);
  return ClipSynth::Finish("shot", s, 0.6);
}

engine::AudioClip SoundCues::Hit() {
  // A knock falling to 220 Hz that dies fast, and a crack of noise over it
  // for the first 20 ms.
  std::vector<double> s(ClipSynth::Frames(0.15));
  ClipSynth::Noise noise(0xB5297A4Du);
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (220.0 + 260.0 * std::exp(-t / 0.008)) / kRate;
    s[i] = std::exp(-t / 0.035) * std::sin(phase) + 0.7 * std::exp(-t / 0.006) * noise.Next();
  }
  ClipSynth::FadeEdges(s, 0.0005, 0.02);
  return ClipSynth::Finish("hit", s, 0.75);
}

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
  if (name == "star") return Star();
  if (name == "step") return engine::AudioClip("step", Step(0).Samples());
  if (name == "gong") return Gong();
  if (name == "shot") return Shot();
  if (name == "hit") return Hit();
  engine::Log("SoundCues: no cue named '" + std::string(name) + "'; using silence");
  return engine::AudioClip(std::string(name), {});
}

std::span<const std::string_view> SoundCues::Names() { return kNames; }

std::vector<engine::AudioClip> SoundCues::Takes(std::string_view name) {
  std::vector<engine::AudioClip> takes;
  if (name == "cut") {
    for (int k = 0; k < kCutTakes; ++k) takes.push_back(CutTake(k));
  } else if (name == "step") {
    for (int d = 0; d < kStepDegrees; ++d) takes.push_back(Step(d));
  } else {
    takes.push_back(ByName(name));
  }
  return takes;
}

std::vector<SoundCues::Clip> SoundCues::Variants(const engine::AudioClip& clip) {
  std::vector<Clip> out;
  for (std::size_t i = 0; i < kVariantRatios.size(); ++i) {
    out.push_back(std::make_shared<const engine::AudioClip>(
        ClipSynth::Repitched(clip, kVariantRatios[i], clip.Name() + "_" + std::to_string(i))));
  }
  return out;
}

}  // namespace game
