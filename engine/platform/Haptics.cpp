/*
 * Names the haptic kinds as text and forwards Install and Current to one InstalledService type, so
 * both work on the same installed backend.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/InstalledService.h"

namespace engine {
namespace {
using Service = InstalledService<Haptics, NoHaptics>;
}  // namespace

std::string_view ToString(HapticImpact impact) {
  // Leaving out a default label lets compilers warn when a new enumerator has no case.
  switch (impact) {
    case HapticImpact::Light: return "light";
    case HapticImpact::Medium: return "medium";
    case HapticImpact::Heavy: return "heavy";
  }
  return "unknown";
}

std::string_view ToString(HapticNotification notification) {
  switch (notification) {
    case HapticNotification::Success: return "success";
    case HapticNotification::Error: return "error";
  }
  return "unknown";
}

void Haptics::Install(Haptics* haptics) { Service::Install(haptics); }

Haptics& Haptics::Current() { return Service::Current(); }

}  // namespace engine
