#include "engine/core/object.h"

#include <vector>

namespace engine {

struct ObjectRegistry {
  std::vector<Object::RegistrySlot> slots = std::vector<Object::RegistrySlot>(1);  // slot 0 stays empty: the null id
  std::vector<uint32_t> free;
  size_t live = 0;
};

namespace {

ObjectRegistry& Objects() {
  static ObjectRegistry registry;
  return registry;
}

}  // namespace

Object::Object() {
  ObjectRegistry& r = Objects();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.emplace_back();
    slots_ = r.slots.data();
    slotCount_ = r.slots.size();
    // Grown with the slots, while things are being made, so that destroying never allocates.
    if (r.free.capacity() < r.slots.capacity()) r.free.reserve(r.slots.capacity());
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  ObjectRegistry& r = Objects();
  RegistrySlot& slot = r.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;  // every Ref to the old occupant now misses
  r.free.push_back(id_.index);
  --r.live;
}

size_t Object::LiveCount() { return Objects().live; }

}  // namespace engine
