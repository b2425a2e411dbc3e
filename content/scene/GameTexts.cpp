/*
 * Holds the interface's wording and the economy's numbers as two constant tables, each built on
 * the first call of its function and handed out by reference, so callers share one copy for the
 * life of the program.
 */
#include "content/scene/GameTexts.h"

namespace content {

const GameTexts& Texts() {
  // Designated initializers must keep the order in which GameTexts declares its fields.
  static const GameTexts texts{
      .levelEndTexts = {"Nice try!", "Good!", "Great!", "Perfect!"},
      .humiliationTexts =
          {
              "The road won\nthis time!",
              "So close!\nAlmost a tower.",
              "Wobbly, wobbly...\nbump!",
              "Even towers\nneed a nap.",
              "That wall came\nout of nowhere!",
              "Lean less,\nstack more!",
              "Your links went\non holiday.",
              "Oops!\nGravity says hi.",
              "Steer with style,\nnot with smiles!",
              "Every tower falls\nbefore it stands.",
          },
      .title = "Swaystack",
      .play = "PLAY",
      .next = "NEXT",
      .retry = "RETRY",
      .failTitle = "Oops!",
      .settingsTitle = "Settings",
      .sound = "Sound",
      .vibration = "Vibration",
      .motion = "Motion",
      .on = "ON",
      .off = "OFF",
      .rate = "Rate us",
      .support = "Support",
      .reset = "Reset progress",
      .welcomeBack = "Welcome back!",
      .earnedAway = "Your tower earned\nwhile you were away",
      .collect = "COLLECT",
      .offlineEarning = "Offline\nearning",
      .finishLinks = "Finish\nlinks",
      .income = "Income",
      .levelPrefix = "level ",
      .upgradeLevel = "Lv ",
      .upgradeMax = "Lv MAX",
  };
  return texts;
}

const Economy& GameEconomy() {
  // Both lists are read by index: two stars pay 70, and upgrade level 1 costs 150. The leading 0
  // keeps level k at entry k, so 1400 at entry 10 is the last price.
  static const Economy economy{
      .starToMoney = {20, 45, 70, 100},
      .upgradeCosts = {0, 150, 200, 250, 320, 400, 500, 650, 850, 1100, 1400, -1},
  };
  return economy;
}

}  // namespace content
