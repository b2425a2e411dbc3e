#pragma once
// Every word the interface shows, and the numbers the economy runs on.
// Why the numbers are what they are: docs/tuning.md, "Economy".
#include <string>
#include <vector>

namespace content {

struct GameTexts {
  std::vector<std::string> levelEndTexts;     // the complete screen's line, by star count 0 to 3
  std::vector<std::string> humiliationTexts;  // the fail screen draws one ('\n' breaks a long one)
  std::string title;
  std::string play;
  std::string next;
  std::string retry;
  std::string failTitle;
  std::string settingsTitle;
  std::string sound;
  std::string vibration;
  std::string motion;  // the switch for shakes, flashes and slow-downs
  std::string on;
  std::string off;
  std::string rate;
  std::string support;
  std::string reset;
  std::string welcomeBack;
  std::string earnedAway;
  std::string collect;
  std::string offlineEarning;  // the upgrades' names, on their cards
  std::string finishLinks;
  std::string income;
  std::string levelPrefix;    // "level " before the number
  std::string upgradeLevel;   // "Lv " before the level, counted from 1
  std::string upgradeMax;     // the level label at the last level
};

const GameTexts& Texts();

struct Economy {
  // Money for a completed level, by star count (entry k for k stars).
  std::vector<int> starToMoney;
  // The upgrades' shared price list: entry k buys level k; -1 ends it.
  std::vector<int> upgradeCosts;
};

const Economy& GameEconomy();

}  // namespace content
