#include "engine/platform/Analytics.h"

namespace engine {
namespace {

Analytics* g_installed = nullptr;

Analytics& Fallback() {
  static NoAnalytics fallback;
  return fallback;
}

}  // namespace

void Analytics::Install(Analytics* analytics) { g_installed = analytics; }

Analytics& Analytics::Current() { return g_installed ? *g_installed : Fallback(); }

}  // namespace engine
