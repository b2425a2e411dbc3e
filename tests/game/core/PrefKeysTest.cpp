/*
 * Pins the stored name and default of each listed preference key, then writes a built key through
 * an in-memory store. Values are looked up by name, so a changed spelling would leave a player's
 * saved value unread.
 */
#include "game/base/PrefKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace game {
namespace {

TEST(PrefKeys, EachKeyHasItsNameAndDefault) {
  const struct {
    const PrefKey<int>& key;
    const char* name;
    int defaultValue;
  } ints[] = {
      {kLevelNumber, "LevelNumber", 0}, {kTotalMoney, "TotalMoney", 0}, {kTotalCoin, "TotalCoin", 0},
      {kTotalGold, "TotalGold", 0},     {kAudio, "AUDIO", 1},            {kHaptic, "HAPTIC", 1},
  };
  // Seeded with the text key, which the int table can't hold, so a clash with its name is caught
  // too.
  std::set<std::string> names{kLastEarningDate.name()};
  for (const auto& c : ints) {
    EXPECT_EQ(c.key.name(), c.name);
    EXPECT_EQ(c.key.defaultValue(), c.defaultValue) << c.name;
    EXPECT_FALSE(c.key.comment().empty()) << c.name;
    EXPECT_TRUE(names.insert(c.key.name()).second) << "spelled twice: " << c.name;
  }
  EXPECT_EQ(kLastEarningDate.name(), "LastEarningDate");
  EXPECT_EQ(kLastEarningDate.defaultValue(), "");
  EXPECT_EQ(kMaxTotalMoney, 100000);
}

TEST(PrefKeys, AnUpgradeLevelKeyIsTheTypeNameAndUpgradeLevel) {
  const PrefKey<int> offline = UpgradeLevelKey("OfflineEarning");
  EXPECT_EQ(offline.name(), "OfflineEarningUpgradeLevel");
  EXPECT_EQ(offline.defaultValue(), 0);
  auto store = engine::PreferenceStore::InMemory();
  engine::Prefs::Install(store.get());
  EXPECT_EQ(offline.Get(), 0);
  EXPECT_TRUE(offline.Set(3));
  // Reads by the literal name, bypassing the key object, to show where Set really wrote.
  EXPECT_EQ(engine::Prefs::GetInt("OfflineEarningUpgradeLevel"), 3);
  EXPECT_EQ(UpgradeLevelKey("OfflineEarning").Get(), 3) << "built again, the same key";
  // The local store dies with this test, so it is uninstalled first and Prefs keeps no dangling
  // pointer.
  engine::Prefs::Install(nullptr);
}

}  // namespace
}  // namespace game
