#pragma once
// An event is a list of (object, member function) listeners. The pair is the listener's identity,
// so a listener removes itself with the same call that added it, even while the event is being
// raised. Listeners that are engine Objects are skipped once destroyed, so a forgotten Remove never
// calls into freed memory.

#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  template <auto Method, class C>
  void Add(C* target) {
    if (!target || Contains<Method>(target)) return;
    listeners_.push_back({target, &Thunk<Method, C>, IdOf(target)});
  }

  template <auto Method, class C>
  void Remove(C* target) {
    for (Listener& l : listeners_)
      if (l.target == target && l.thunk == &Thunk<Method, C>) {
        l.target = nullptr;
        dirty_ = true;
      }
    Compact();
  }

  template <auto Method, class C>
  bool Contains(C* target) const {
    for (const Listener& l : listeners_)
      if (l.target == target && l.thunk == &Thunk<Method, C>) return true;
    return false;
  }

  // Listeners added while raising are called from the next Raise on.
  void Raise(Args... args) {
    ++raising_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      Listener l = listeners_[i];
      if (!l.target) continue;
      if (!l.id.IsNull() && !Object::Lookup(l.id)) {
        listeners_[i].target = nullptr;
        dirty_ = true;
        continue;
      }
      l.thunk(l.target, args...);
    }
    --raising_;
    Compact();
  }

  void Clear() {
    for (Listener& l : listeners_) l.target = nullptr;
    dirty_ = true;
    Compact();
  }

  size_t Count() const {
    size_t n = 0;
    for (const Listener& l : listeners_) n += l.target != nullptr;
    return n;
  }

 private:
  struct Listener {
    void* target;
    void (*thunk)(void*, Args...);
    ObjectId id;  // null for listeners that are not engine Objects
  };

  template <auto Method, class C>
  static void Thunk(void* target, Args... args) {
    (static_cast<C*>(target)->*Method)(args...);
  }

  template <class C>
  static ObjectId IdOf(C* target) {
    if constexpr (std::is_base_of_v<Object, C>)
      return target->GetId();
    else
      return {};
  }

  void Compact() {
    if (raising_ > 0 || !dirty_) return;
    std::erase_if(listeners_, [](const Listener& l) { return l.target == nullptr; });
    dirty_ = false;
  }

  std::vector<Listener> listeners_;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
