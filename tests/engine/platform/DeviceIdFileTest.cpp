/*
 * Checks the device id format from both sides: hand-written ids against the validator, then
 * generated ids against the same validator.
 */
#include "engine/platform/detail/DeviceIdFile.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(DeviceIdFileTest, WellFormedMeansALowerCaseVersionFourUuid) {
  struct Case {
    const char* id;
    bool ok;
  };
  // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the variant.
  // The first two cases cover 8 and b; the "ca1c" case fails for its c alone.
  const Case cases[] = {
      {"3f2b8c1e-9d4a-4b7e-8a1c-0e5f6a7b8c9d", true},
      {"00000000-0000-4000-b000-000000000000", true},
      {"3F2B8C1E-9D4A-4B7E-8A1C-0E5F6A7B8C9D", false},  // upper case
      {"3f2b8c1e-9d4a-1b7e-8a1c-0e5f6a7b8c9d", false},  // version 1
      {"3f2b8c1e-9d4a-4b7e-ca1c-0e5f6a7b8c9d", false},  // wrong variant
      {"3f2b8c1e9d4a4b7e8a1c0e5f6a7b8c9d", false},      // no dashes
      {"3f2b8c1e-9d4a-4b7e-8a1c-0e5f6a7b8c9", false},   // short
      {"3f2b8c1e-9d4a-4b7e-8a1c-0e5f6a7b8c9dd", false}, // long
      {"3f2b8c1g-9d4a-4b7e-8a1c-0e5f6a7b8c9d", false},  // not hex
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceIdFile::IsWellFormed(c.id), c.ok) << c.id;
}

TEST(DeviceIdFileTest, GeneratedIdsAreWellFormedAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = DeviceIdFile::Generate();
    EXPECT_TRUE(DeviceIdFile::IsWellFormed(id)) << id;
    // A set ignores duplicates, so a size of 200 after the loop means no id repeated.
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace engine
