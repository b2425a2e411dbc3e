/*
 * Exercises typed preference keys against a real store on a file. A key holds only a name, a
 * default and a comment; its reads and writes go through the Prefs facade to whichever store is
 * installed, so the fixture installs one before each test. The tests then change the same entries
 * through the key, the facade or the store itself and check that the key agrees.
 */
#include "engine/platform/PrefKey.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "tests/engine/platform/PreferenceStoreTestFiles.h"

namespace engine {
namespace {

class PrefKeyTest : public PreferenceStoreFile {
 protected:
  void SetUp() override {
    PreferenceStoreFile::SetUp();
    m_store = std::make_unique<PreferenceStore>(Path());
    Prefs::Install(m_store.get());
  }
  void TearDown() override {
    // The store goes first, while the folder and file that the base fixture manages are still in
    // place. Destroying it also uninstalls it from Prefs, so no dangling pointer reaches the next
    // test.
    m_store.reset();
    PreferenceStoreFile::TearDown();
  }
  std::unique_ptr<PreferenceStore> m_store;
};

TEST_F(PrefKeyTest, AMissingKeyOrOneOfTheOtherKindReadsAsTheDefault) {
  const PrefKey<int> level{"LevelNumber", 3, "levels completed"};
  const PrefKey<std::string> date{"LastEarningDate", "never", "local date"};
  EXPECT_EQ(level.name(), "LevelNumber");
  EXPECT_EQ(level.defaultValue(), 3);
  EXPECT_EQ(level.comment(), "levels completed");
  EXPECT_FALSE(level.Has());
  EXPECT_EQ(level.Get(), 3);
  EXPECT_EQ(date.Get(), "never");
  // The kinds are crossed on purpose: Has then reports the entry as present, while Get still falls
  // back, even for text such as 12 that would parse as a number.
  ASSERT_TRUE(Prefs::SetString("LevelNumber", "12"));
  ASSERT_TRUE(Prefs::SetInt("LastEarningDate", 20240307));
  EXPECT_TRUE(level.Has());
  EXPECT_EQ(level.Get(), 3) << "text under an int key";
  EXPECT_EQ(date.Get(), "never") << "an int under a text key";
}

TEST_F(PrefKeyTest, ValuesRoundTripThroughTheFileAtOnce) {
  const PrefKey<int> money{"TotalMoney", 0, "money"};
  const PrefKey<std::string> date{"LastEarningDate", "", "local date"};
  ASSERT_TRUE(money.Set(99999));
  ASSERT_TRUE(date.Set("2024.3.7"));
  EXPECT_EQ(money.Get(), 99999);
  EXPECT_EQ(date.Get(), "2024.3.7");
  // Written before Set returned: a second connection to the file sees it.
  {
    LogCapture quiet;
    const PreferenceStore other(Path());
    EXPECT_EQ(other.GetInt("TotalMoney"), 99999);
    EXPECT_EQ(other.GetString("LastEarningDate"), "2024.3.7");
  }
  // Read at every access: a change made past the key shows at once.
  ASSERT_TRUE(m_store->SetInt("TotalMoney", 5));
  EXPECT_EQ(money.Get(), 5);
  EXPECT_TRUE(money.Delete());
  EXPECT_FALSE(money.Has());
  EXPECT_EQ(money.Get(), 0);
  EXPECT_TRUE(money.Delete()) << "deleting a missing key succeeds";
}

TEST_F(PrefKeyTest, ASwitchIsOnOnlyWhenItHoldsExactlyOne) {
  const PrefKey<int> audio{"AUDIO", 1, "sound on (1) or off"};
  const PrefKey<int> offByDefault{"EXTRA", 0, "off unless switched on"};
  EXPECT_TRUE(audio.IsOn()) << "missing: the default, 1";
  EXPECT_FALSE(offByDefault.IsOn()) << "missing: the default, 0";
  const struct {
    int stored;
    bool on;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {257, false}};
  // The row 257 catches narrowing: its low byte is 1, so a comparison made on one byte would call
  // the switch on.
  for (const auto& c : cases) {
    ASSERT_TRUE(Prefs::SetInt("AUDIO", c.stored));
    EXPECT_EQ(audio.IsOn(), c.on) << c.stored;
  }
  ASSERT_TRUE(Prefs::SetString("AUDIO", "1"));
  EXPECT_TRUE(audio.IsOn()) << "text reads as the default";
  EXPECT_TRUE(audio.SetOn(false));
  // The default of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(Prefs::GetInt("AUDIO", -1), 0);
  EXPECT_TRUE(audio.SetOn(true));
  EXPECT_EQ(Prefs::GetInt("AUDIO", -1), 1);
}

TEST_F(PrefKeyTest, AWriteThatIsNotSavedReportsIt) {
  // A store whose file could not be used: the key says so as the store does.
  m_store.reset();
  LogCapture quiet;
  // The parent folder does not exist, so this store can only keep values in memory.
  PreferenceStore unsaved(Path("no such folder/prefs.sqlite3"));
  Prefs::Install(&unsaved);
  const PrefKey<int> level{"LevelNumber", 0, "levels completed"};
  EXPECT_FALSE(level.Set(4));
  EXPECT_EQ(level.Get(), 4) << "kept for this run";
  EXPECT_FALSE(level.SetOn(true));
}

}  // namespace
}  // namespace engine
