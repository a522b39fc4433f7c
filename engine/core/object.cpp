#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null id
  std::vector<uint32_t> free;
  size_t live = 0;
};

Registry& Objects() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = Objects();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.emplace_back();
    // Grown with the slots, while things are being made, so that destroying never allocates.
    if (r.free.capacity() < r.slots.capacity()) r.free.reserve(r.slots.capacity());
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Objects();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;  // every Ref to the old occupant now misses
  r.free.push_back(id_.index);
  --r.live;
}

Object* Object::Lookup(ObjectId id) {
  Registry& r = Objects();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return Objects().live; }

}  // namespace engine
