#pragma once
// The test backend: remembers every report in order.
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"

namespace engine {

struct AnalyticsEvent {
  std::string name;  // "GameStart" or "GameFinish"
  std::string levelText;
  bool completed = false;  // GameFinish only
  int score = 0;           // GameFinish only
  AnalyticsProperties properties;
  bool operator==(const AnalyticsEvent&) const = default;
};

class RecordingAnalytics final : public Analytics {
 public:
  void GameStart(const std::string& levelText) override;
  void GameFinish(bool completed, int score, const std::string& levelText,
                  const AnalyticsProperties& properties) override;

  const std::vector<AnalyticsEvent>& Events() const { return m_events; }
  void Clear() { m_events.clear(); }

 private:
  std::vector<AnalyticsEvent> m_events;
};

}  // namespace engine
