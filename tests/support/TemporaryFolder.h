#pragma once
// A fresh folder of a test's own under the system's temporary folder,
// removed with everything in it when the object goes.
#include <string>

namespace test_support {

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // The folder, without a trailing '/'.
  const std::string& path() const { return m_path; }
  // A file in it: path() + "/" + name.
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// The whole text of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

}  // namespace test_support
