/*
 * Forwards installing and looking up the backend to one InstalledService slot, with NoAnalytics as
 * its fallback type.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/InstalledService.h"

namespace engine {
namespace {
using Service = InstalledService<Analytics, NoAnalytics>;
}  // namespace

void Analytics::Install(Analytics* analytics) { Service::Install(analytics); }

Analytics& Analytics::Current() { return Service::Current(); }

}  // namespace engine
