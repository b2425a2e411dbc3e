// swaystack-sounds: the game's sounds, to listen to and look at.
//   swaystack-sounds FOLDER
// writes every take of every cue and the music into FOLDER as NAME.wav
// (16-bit mono, 44100 Hz) and NAME.png (above, the waveform: the loudest
// sample of each column in blue, its mean level in dark blue, full scale at
// the edges; below, the spectrum over time from 60 Hz at the bottom to 10 kHz
// at the top, an octave every 16 rows, 60 dB from black to white),
// and prints one line a clip: its length, peak, RMS level and the time by
// which nine tenths of its energy is spent. Exit 0 when everything was
// written, 1 when a file could not be, 2 for a wrong command line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/Image.h"
#include "game/menus/MusicLoop.h"
#include "game/menus/SoundCues.h"

namespace {

constexpr const char* kUsage = "usage: swaystack-sounds FOLDER\n";

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// A canonical 44-byte RIFF header and the samples as 16-bit PCM.
std::string Wav(const engine::AudioClip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.Channels());
  const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
  const auto bytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
  std::string out = "RIFF";
  PutLittleEndian(out, 36 + bytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, channels, 2);
  PutLittleEndian(out, rate, 4);
  PutLittleEndian(out, rate * channels * 2, 4);
  PutLittleEndian(out, channels * 2, 2);
  PutLittleEndian(out, 16, 2);
  out += "data";
  PutLittleEndian(out, bytes, 4);
  for (float s : clip.Samples()) {
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

engine::Image Waveform(const engine::AudioClip& clip, int width, int height) {
  engine::Image image(width, height, {250, 250, 250, 255});
  const std::vector<float>& s = clip.Samples();
  const int middle = height / 2;
  for (int x = 0; x < width; ++x) image.Set(x, middle, {200, 200, 200, 255});
  if (s.empty()) return image;
  for (int x = 0; x < width; ++x) {
    const std::size_t from = s.size() * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
    const std::size_t to = std::max(from + 1, s.size() * static_cast<std::size_t>(x + 1) / static_cast<std::size_t>(width));
    float low = 0.0f, high = 0.0f;
    double energy = 0.0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) {
      low = std::min(low, s[i]);
      high = std::max(high, s[i]);
      energy += static_cast<double>(s[i]) * s[i];
    }
    const float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(to - from)));
    const auto row = [&](float v) { return std::clamp(middle - static_cast<int>(std::lround(v * middle)), 0, height - 1); };
    for (int y = row(high); y <= row(low); ++y) image.Set(x, y, {90, 150, 230, 255});
    for (int y = row(rms); y <= row(-rms); ++y) image.Set(x, y, {20, 50, 120, 255});
  }
  return image;
}

constexpr int kBands = 120;  // 7.4 octaves from 60 Hz, 16 bands an octave
constexpr int kBandRows = 2;

// Each column's energy per band by Goertzel's recurrence over a Hann window
// of 2048 samples centred on the column: slow, but a picture is made once.
void Spectrum(const engine::AudioClip& clip, engine::Image& image, int top) {
  const std::vector<float>& s = clip.Samples();
  constexpr int kWindow = 2048;
  const int width = image.Width();
  std::vector<double> window(kWindow);
  for (int i = 0; i < kWindow; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * i / (kWindow - 1));
  std::vector<double> level(static_cast<std::size_t>(width * kBands), -200.0);
  for (int x = 0; x < width; ++x) {
    const long centre = static_cast<long>(s.size() * (2 * x + 1) / (2 * static_cast<std::size_t>(width)));
    for (int b = 0; b < kBands; ++b) {
      const double f = 60.0 * std::pow(2.0, b / 16.0);
      const double c = 2.0 * std::cos(2.0 * 3.14159265358979 * f / clip.SampleRate());
      double q1 = 0.0, q2 = 0.0;
      for (int i = 0; i < kWindow; ++i) {
        const long at = centre - kWindow / 2 + i;
        const double v = at >= 0 && at < static_cast<long>(s.size()) ? s[static_cast<std::size_t>(at)] * window[i] : 0.0;
        const double q0 = c * q1 - q2 + v;
        q2 = q1;
        q1 = q0;
      }
      const double power = q1 * q1 + q2 * q2 - c * q1 * q2;
      level[static_cast<std::size_t>(x * kBands + b)] = 10.0 * std::log10(power + 1e-12);
    }
  }
  const double loudest = *std::max_element(level.begin(), level.end());
  for (int x = 0; x < width; ++x) {
    for (int b = 0; b < kBands; ++b) {
      const double shade = std::clamp((level[static_cast<std::size_t>(x * kBands + b)] - loudest + 60.0) / 60.0, 0.0, 1.0);
      const auto v = static_cast<std::uint8_t>(std::lround(255.0 * shade));
      for (int r = 0; r < kBandRows; ++r) image.Set(x, top + (kBands - 1 - b) * kBandRows + r, {v, v, v, 255});
    }
  }
}

struct Measures {
  double seconds, peak, rmsDb, ninetyPercent;
};

Measures Measure(const engine::AudioClip& clip) {
  const std::vector<float>& s = clip.Samples();
  double total = 0.0;
  for (float v : s) total += static_cast<double>(v) * v;
  double running = 0.0;
  std::size_t ninety = 0;
  for (; ninety < s.size(); ++ninety) {
    running += static_cast<double>(s[ninety]) * s[ninety];
    if (running >= 0.9 * total) break;
  }
  const double rms = s.empty() ? 0.0 : std::sqrt(total / static_cast<double>(s.size()));
  return {clip.DurationSeconds(), clip.Peak(), rms > 0.0 ? 20.0 * std::log10(rms) : -200.0,
          static_cast<double>(ninety) / clip.SampleRate()};
}

bool Write(const std::filesystem::path& folder, const engine::AudioClip& clip) {
  std::string error;
  const std::string wav = (folder / (clip.Name() + ".wav")).string();
  if (!engine::WriteFileAtomically(wav, Wav(clip), error)) {
    std::fprintf(stderr, "swaystack-sounds: %s: %s\n", wav.c_str(), error.c_str());
    return false;
  }
  const int width = std::clamp(static_cast<int>(clip.DurationSeconds() * 2000.0), 400, 3200);
  const engine::Image wave = Waveform(clip, width, 240);
  engine::Image picture(width, 240 + kBands * kBandRows);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < width; ++x) picture.Set(x, y, wave.At(x, y));
  }
  Spectrum(clip, picture, 240);
  if (!engine::WritePng((folder / (clip.Name() + ".png")).string(), picture)) return false;
  const Measures m = Measure(clip);
  std::printf("%-10s %6.3f s  peak %.2f  rms %6.1f dB  90%% of its energy by %.3f s\n", clip.Name().c_str(), m.seconds,
              m.peak, m.rmsDb, m.ninetyPercent);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() != 1) {
    std::fprintf(stderr, "swaystack-sounds: %s\n%s", args.empty() ? "no folder given" : "one folder only", kUsage);
    return 2;
  }
  const std::filesystem::path folder = args[0];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "swaystack-sounds: %s: cannot make the folder (%s)\n", args[0].c_str(), error.message().c_str());
    return 1;
  }
  bool ok = true;
  for (std::string_view name : game::SoundCues::Names()) {
    for (const engine::AudioClip& take : game::SoundCues::Takes(name)) ok = Write(folder, take) && ok;
  }
  ok = Write(folder, game::MusicLoop::Make()) && ok;
  return ok ? 0 : 1;
}
