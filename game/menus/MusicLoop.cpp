#include "game/menus/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace game {

using engine::ClipSynth;

namespace {

constexpr double kRate = ClipSynth::kRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kBeat = 60.0 / MusicLoop::kBeatsPerMinute;  // s

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A tone's overtone: its frequency as a multiple of the note's, its level,
// and how much sooner than the note it dies.
struct Partial {
  double ratio;
  double level;
  double decayScale;
};

// The loop's samples: what is written past the end comes round to the
// start, so a note ringing over the seam goes on in the first bar.
class Tape {
 public:
  explicit Tape(std::size_t frames) : m_samples(frames, 0.0) {}
  void Add(std::size_t frame, double value) { m_samples[frame % m_samples.size()] += value; }
  const std::vector<double>& samples() const { return m_samples; }

  // A plucked or struck note at `beat`: 2 ms of attack, a decay of time
  // constant `decay`, and 10 ms of release at `length` seconds. Each partial
  // runs on a resonator (y[n+1] = 2 cos w y[n] - y[n-1]) and its envelope on
  // a product, so the loop's some three million samples take milliseconds.
  void Note(double beat, int midi, double level, double decay, double length, std::span<const Partial> partials) {
    const std::size_t start = static_cast<std::size_t>(std::lround(beat * kBeat * kRate));
    const std::size_t frames = ClipSynth::Frames(length);
    const std::size_t attack = ClipSynth::Frames(0.002);
    const std::size_t release = std::min(frames, ClipSynth::Frames(0.01));
    for (const Partial& p : partials) {
      const double w = kTwoPi * Midi(midi) * p.ratio / kRate;
      if (w >= std::numbers::pi) continue;  // above the Nyquist frequency
      const double c = 2.0 * std::cos(w);
      const double fall = std::exp(-1.0 / (decay * p.decayScale * kRate));
      double now = 0.0, before = -std::sin(w), envelope = level * p.level;
      for (std::size_t i = 0; i < frames; ++i) {
        double shape = envelope;
        if (i < attack) shape *= static_cast<double>(i) / static_cast<double>(attack);
        if (i + release > frames) shape *= static_cast<double>(frames - i) / static_cast<double>(release);
        Add(start + i, shape * now);
        const double next = c * now - before;
        before = now;
        now = next;
        envelope *= fall;
      }
    }
  }

  // A soft kick: a sine falling from 110 to 48 Hz.
  void Kick(double beat, double level) {
    const std::size_t start = static_cast<std::size_t>(std::lround(beat * kBeat * kRate));
    double phase = 0.0;
    for (std::size_t i = 0, n = ClipSynth::Frames(0.16); i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      phase += kTwoPi * (48.0 + 62.0 * std::exp(-t / 0.025)) / kRate;
      const double edge = std::min({1.0, t / 0.002, static_cast<double>(n - i) / ClipSynth::Frames(0.01)});
      Add(start + i, level * edge * std::exp(-t / 0.06) * std::sin(phase));
    }
  }

  // A noise burst, high-passed by a first difference (the hat) or only
  // smoothed a little and given a body at 190 Hz (the snare).
  void Noise(double beat, double level, double decay, double length, bool snare, std::uint32_t seed) {
    const std::size_t start = static_cast<std::size_t>(std::lround(beat * kBeat * kRate));
    ClipSynth::Noise noise(seed);
    double previous = 0.0, smooth = 0.0;
    const std::size_t n = ClipSynth::Frames(length);
    for (std::size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double white = noise.Next();
      double v = 0.0;
      if (snare) {
        smooth += 0.5 * (white - smooth);
        v = smooth + 0.6 * std::exp(-t / 0.03) * std::sin(kTwoPi * 190.0 * t);
      } else {
        v = white - previous;
      }
      previous = white;
      const double edge = std::min({1.0, t / 0.001, static_cast<double>(n - i) / ClipSynth::Frames(0.005)});
      Add(start + i, level * edge * std::exp(-t / decay) * v);
    }
  }

 private:
  std::vector<double> m_samples;
};

// One bar's harmony: the bass's root and the three notes of the chord.
struct Bar {
  int root;
  std::array<int, 3> chord;
};

// C, G, Am, F, then C, G, F, G: the last bar leads back into the first.
constexpr std::array<Bar, MusicLoop::kBars> kBars{{{48, {60, 64, 67}},
                                                   {43, {59, 62, 67}},
                                                   {45, {60, 64, 69}},
                                                   {41, {60, 65, 69}},
                                                   {48, {60, 64, 67}},
                                                   {43, {59, 62, 67}},
                                                   {41, {60, 65, 69}},
                                                   {43, {59, 62, 67}}}};

// A note of the tune: its beat from the loop's start, its pitch and how many
// beats it is held.
struct TuneNote {
  double beat;
  int midi;
  double beats;
};

// The first half answers the chords sparsely; the second half is the hook.
constexpr std::array kTune{
    TuneNote{0.0, 79, 2.0},  TuneNote{2.0, 76, 2.0},  TuneNote{4.0, 74, 2.0},  TuneNote{6.0, 71, 2.0},
    TuneNote{8.0, 72, 2.0},  TuneNote{10.0, 76, 2.0}, TuneNote{12.0, 81, 2.0}, TuneNote{14.0, 77, 1.0},
    TuneNote{15.0, 79, 1.0},

    TuneNote{16.0, 76, 0.5}, TuneNote{16.5, 79, 1.0}, TuneNote{17.5, 76, 0.5}, TuneNote{18.0, 74, 0.5},
    TuneNote{18.5, 72, 1.5}, TuneNote{20.0, 74, 1.0}, TuneNote{21.0, 71, 1.0}, TuneNote{22.0, 74, 0.5},
    TuneNote{22.5, 79, 1.5}, TuneNote{24.0, 81, 0.5}, TuneNote{24.5, 79, 0.5}, TuneNote{25.0, 77, 1.0},
    TuneNote{26.0, 76, 1.0}, TuneNote{27.0, 72, 1.0}, TuneNote{28.0, 74, 1.5}, TuneNote{29.5, 76, 0.5},
    TuneNote{30.0, 74, 1.0}, TuneNote{31.0, 71, 0.5}, TuneNote{31.5, 74, 0.5},
};

// Overtones make the low bass heard on a phone's small speaker, which
// barely plays its fundamental.
constexpr std::array<Partial, 3> kBassTone{{{1.0, 1.0, 1.0}, {2.0, 0.55, 0.7}, {3.0, 0.3, 0.5}}};
constexpr std::array<Partial, 3> kChordTone{{{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.0, 0.15, 0.4}}};
constexpr std::array<Partial, 3> kBellTone{{{1.0, 1.0, 1.0}, {2.0, 0.25, 0.6}, {4.0, 0.08, 0.3}}};

void Bass(Tape& tape) {
  for (std::size_t b = 0; b < kBars.size(); ++b) {
    const double at = static_cast<double>(b) * MusicLoop::kBeatsPerBar;
    const int root = kBars[b].root;
    tape.Note(at + 0.0, root, 0.4, 0.25, 0.45, kBassTone);
    tape.Note(at + 1.5, root, 0.3, 0.15, 0.25, kBassTone);
    tape.Note(at + 2.0, root + 7, 0.35, 0.25, 0.45, kBassTone);
    tape.Note(at + 3.5, root + 12, 0.3, 0.15, 0.25, kBassTone);
  }
}

// Short plucks on every off-beat: the bounce.
void Chords(Tape& tape) {
  for (std::size_t b = 0; b < kBars.size(); ++b) {
    for (double beat : {0.5, 1.5, 2.5, 3.5}) {
      for (int note : kBars[b].chord) {
        tape.Note(static_cast<double>(b) * MusicLoop::kBeatsPerBar + beat, note, 0.13, 0.09, 0.22, kChordTone);
      }
    }
  }
}

void Tune(Tape& tape) {
  for (const TuneNote& n : kTune) {
    tape.Note(n.beat, n.midi, 0.4, 0.3, std::min(n.beats * kBeat + 0.25, 1.2), kBellTone);
  }
}

// Kick on one and three throughout, hats on every eighth, and the snare
// on two and four only in the second half, which lifts it.
void Drums(Tape& tape) {
  std::uint32_t seed = 0x9E3779B9u;
  for (int beat = 0; beat < MusicLoop::kBars * MusicLoop::kBeatsPerBar; ++beat) {
    const double at = static_cast<double>(beat);
    if (beat % 2 == 0) tape.Kick(at, 0.4);
    if (beat % 2 == 1 && beat >= 16) tape.Noise(at, 0.2, 0.045, 0.16, true, seed += 0x6D2B79F5u);
    tape.Noise(at, 0.07, 0.012, 0.05, false, seed += 0x6D2B79F5u);
    tape.Noise(at + 0.5, 0.11, 0.015, 0.06, false, seed += 0x6D2B79F5u);
  }
}

}  // namespace

engine::AudioClip MusicLoop::Make() {
  Tape tape(ClipSynth::Frames(kSeconds));
  Bass(tape);
  Chords(tape);
  Tune(tape);
  Drums(tape);
  return ClipSynth::Finish("music", tape.samples(), 0.6);
}

const engine::AudioClip& MusicLoop::Shared() {
  static const engine::AudioClip music = Make();
  return music;
}

}  // namespace game
