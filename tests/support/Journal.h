#pragma once
// A list of lines that test components write what they receive into (in
// the order it happened), with the few questions tests ask of it. Declare
// it before the engine whose components write to it, so it outlives them.
#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

struct Journal {
  std::vector<std::string> lines;

  void Add(std::string line) { lines.push_back(std::move(line)); }
  void Clear() { lines.clear(); }
  // The lines that start with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // How often exactly this line was written.
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += (l == line);
    return n;
  }
};

}  // namespace test_support
