/*
 * Appends one AnalyticsEvent per call to a shared list; a start stores false, 0 and no properties
 * in the finish-only fields.
 */
#include "engine/platform/RecordingAnalytics.h"

namespace engine {

void RecordingAnalytics::GameStart(const std::string& levelText) {
  m_events.push_back({"GameStart", levelText, false, 0, {}});
}

void RecordingAnalytics::GameFinish(bool completed, int score, const std::string& levelText,
                                    const AnalyticsProperties& properties) {
  m_events.push_back({"GameFinish", levelText, completed, score, properties});
}

}  // namespace engine
