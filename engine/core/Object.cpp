#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{1};  // slot 0 reserved for "no object"
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  m_id = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() { ReleaseId(); }

void Object::ReleaseId() {
  if (!m_id) return;
  Table& t = table();
  Slot& slot = t.slots[m_id.index];
  slot.object = nullptr;
  ++slot.generation;
  t.freeList.push_back(m_id.index);
  --t.live;
  m_id = {};
}

bool Object::IsAlive() const { return static_cast<bool>(m_id); }

Object* ResolveObject(ObjectId id) {
  const Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t LiveObjectCount() { return table().live; }

}  // namespace engine
