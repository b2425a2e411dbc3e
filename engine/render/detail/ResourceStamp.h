#pragma once
#include <cstdint>

namespace engine {

// Identity and change counter of a CPU-side resource (mesh, texture) that the
// GPU cache mirrors. The cache keys its copy by uid and re-uploads when the
// version moves. A copy is a new resource (new uid); a move carries the uid
// along with the data and leaves the emptied source a fresh uid.
class ResourceStamp {
 public:
  ResourceStamp();
  ResourceStamp(const ResourceStamp&);
  ResourceStamp& operator=(const ResourceStamp&);
  ResourceStamp(ResourceStamp&& other) noexcept;
  ResourceStamp& operator=(ResourceStamp&& other) noexcept;
  ~ResourceStamp() = default;

  std::uint64_t Uid() const { return m_uid; }
  std::uint64_t Version() const { return m_version; }
  void Bump() { ++m_version; }

 private:
  std::uint64_t m_uid;
  std::uint64_t m_version = 1;
};

}  // namespace engine
