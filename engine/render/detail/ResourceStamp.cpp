#include "engine/render/detail/ResourceStamp.h"

namespace engine {
namespace {

// Uids are never reused, so a cache entry of a dead resource can never be
// mistaken for a live one; it just ages out.
std::uint64_t NextUid() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

ResourceStamp::ResourceStamp() : m_uid(NextUid()) {}

ResourceStamp::ResourceStamp(const ResourceStamp&) : m_uid(NextUid()) {}

ResourceStamp& ResourceStamp::operator=(const ResourceStamp& other) {
  if (this != &other) {
    m_uid = NextUid();
    m_version = 1;
  }
  return *this;
}

ResourceStamp::ResourceStamp(ResourceStamp&& other) noexcept : m_uid(other.m_uid), m_version(other.m_version) {
  other.m_uid = NextUid();
  other.m_version = 1;
}

ResourceStamp& ResourceStamp::operator=(ResourceStamp&& other) noexcept {
  if (this != &other) {
    m_uid = other.m_uid;
    m_version = other.m_version;
    other.m_uid = NextUid();
    other.m_version = 1;
  }
  return *this;
}

}  // namespace engine
