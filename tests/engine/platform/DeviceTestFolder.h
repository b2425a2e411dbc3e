#pragma once
// A fresh folder per test under the system's temporary folder, removed
// afterwards. Named after the process and the test, so parallel runs never share.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

class DeviceTestFolder {
 public:
  DeviceTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static int counter = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("swaystack-device-" + std::to_string(getpid()) + "-" + info->name() + "-" + std::to_string(++counter));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~DeviceTestFolder() {
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  DeviceTestFolder(const DeviceTestFolder&) = delete;
  DeviceTestFolder& operator=(const DeviceTestFolder&) = delete;

  // The folder, ending with '/'.
  std::string Path() const { return m_path.string() + "/"; }
  std::string File(const std::string& name) const { return (m_path / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace engine
