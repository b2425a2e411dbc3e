#include "engine/platform/Haptics.h"

namespace engine {
namespace {

Haptics* g_installed = nullptr;

Haptics& Fallback() {
  static NoHaptics fallback;
  return fallback;
}

}  // namespace

std::string_view ToString(HapticImpact impact) {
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

void Haptics::Install(Haptics* haptics) { g_installed = haptics; }

Haptics& Haptics::Current() { return g_installed ? *g_installed : Fallback(); }

}  // namespace engine
