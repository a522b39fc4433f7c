#pragma once
// Every node and component is an Object with an id made of a slot index and a generation. A Ref
// holds that id, never a pointer, so a reference to something destroyed reads as null instead of
// dangling, across frames and across scene loads.

#include <cstddef>
#include <cstdint>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  bool IsNull() const { return index == 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId GetId() const { return id_; }

  // The live object with this id, or null. Inline: every Ref read comes here.
  static Object* Lookup(ObjectId id) {
    if (id.index == 0 || id.index >= slotCount_) return nullptr;
    const RegistrySlot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static size_t LiveCount();

 private:
  friend struct ObjectRegistry;
  struct RegistrySlot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // The registry's table as it stands (object.cpp keeps them in step as it grows).
  inline static const RegistrySlot* slots_ = nullptr;
  inline static size_t slotCount_ = 0;

  ObjectId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->GetId() : ObjectId{}) {}

  T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return Get() == other; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace engine
