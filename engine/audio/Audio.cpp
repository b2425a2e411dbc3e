#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioOutput.h"

namespace engine {
namespace {

AudioOutput* g_installed = nullptr;

AudioOutput& Fallback() {
  static SilentAudioOutput fallback;
  return fallback;
}

}  // namespace

void Audio::Install(AudioOutput* output) { g_installed = output; }

AudioOutput& Audio::Current() { return g_installed ? *g_installed : Fallback(); }

}  // namespace engine
