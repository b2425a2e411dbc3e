/*
 * Forwards both calls to one InstalledService, which pairs the AudioOutput interface with
 * SilentAudioOutput as the fallback type.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/InstalledService.h"

namespace engine {
namespace {
using Service = InstalledService<AudioOutput, SilentAudioOutput>;
}  // namespace

void Audio::Install(AudioOutput* output) { Service::Install(output); }

AudioOutput& Audio::Current() { return Service::Current(); }

}  // namespace engine
