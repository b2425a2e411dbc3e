/*
 * Makes a uniquely named folder on construction and deletes it on destruction; an empty path marks
 * a folder that was never made.
 */
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace test_support {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "swaystack-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so on success `pattern` holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "TemporaryFolder: cannot make a folder from " << pattern;
    return;
  }
  m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  if (m_path.empty()) return;
  // With an error code remove_all reports failure without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace test_support
