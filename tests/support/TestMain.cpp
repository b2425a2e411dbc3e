// The main of every test binary: GoogleTest, with the log watched for lines
// that must fail a test (see ExpectedLines.h).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/ExpectedLines.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::SetLogObserver(&test::WatchLogLine);
  return RUN_ALL_TESTS();
}
