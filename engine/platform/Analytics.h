#pragma once
// The analytics facade: the game reports when a level starts and how it
// ended. The host installs a backend (JSON lines in the user data folder);
// until then reports go nowhere.
#include <map>
#include <string>

namespace engine {

using AnalyticsProperties = std::map<std::string, std::string>;

class Analytics {
 public:
  Analytics() = default;
  virtual ~Analytics() = default;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // `levelText` is however the game names the level (its number as text).
  virtual void GameStart(const std::string& levelText) = 0;
  virtual void GameFinish(bool completed, int score, const std::string& levelText,
                          const AnalyticsProperties& properties) = 0;

  // Not owned: the host keeps the backend alive while it is installed.
  // nullptr puts the built-in NoAnalytics back.
  static void Install(Analytics* analytics);
  static Analytics& Current();
};

// Drops every report.
class NoAnalytics final : public Analytics {
 public:
  void GameStart(const std::string&) override {}
  void GameFinish(bool, int, const std::string&, const AnalyticsProperties&) override {}
};

}  // namespace engine
