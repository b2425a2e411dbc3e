/*
 * Hands out the ids that Ref handles resolve: construction takes a slot from one table, and
 * release raises that slot's generation and offers it for reuse.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

struct Table {
  std::vector<Slot> slots{1};  // slot 0 reserved for "no object"
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

void Publish(Table& t) {
  detail::g_objectSlots = t.slots.data();
  detail::g_objectSlotCount = static_cast<std::uint32_t>(t.slots.size());
}

}  // namespace

namespace detail {
ObjectSlot* g_objectSlots = nullptr;
std::uint32_t g_objectSlotCount = 0;
}  // namespace detail

Object::Object() {
  Table& t = table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    // Growing may move the array, so the published pointer and count must be refreshed; reusing a
    // free slot moves nothing.
    t.slots.push_back({});
    Publish(t);
  }
  t.slots[index].object = this;
  m_id = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() { ReleaseId(); }

void Object::ReleaseId() {
  // The destructor calls this again after an early release; the cleared id keeps the slot from
  // being freed twice.
  if (!m_id) return;
  Table& t = table();
  Slot& slot = t.slots[m_id.index];
  slot.object = nullptr;
  // Id {5, 1} stops resolving once slot 5 reaches generation 2, even when a new object occupies
  // it.
  ++slot.generation;
  t.freeList.push_back(m_id.index);
  --t.live;
  m_id = {};
}

bool Object::IsAlive() const { return static_cast<bool>(m_id); }

std::size_t LiveObjectCount() { return table().live; }

}  // namespace engine
