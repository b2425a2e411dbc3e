/*
 * Counts requests by wrapping the impact or notification in a HapticEvent, which equals only
 * entries of the same alternative and value.
 */
#include "engine/platform/RecordingHaptics.h"

#include <algorithm>

namespace engine {

int RecordingHaptics::Count(HapticImpact impact) const {
  return static_cast<int>(std::count(m_events.begin(), m_events.end(), HapticEvent(impact)));
}

int RecordingHaptics::Count(HapticNotification notification) const {
  return static_cast<int>(std::count(m_events.begin(), m_events.end(), HapticEvent(notification)));
}

}  // namespace engine
