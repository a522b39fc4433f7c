#pragma once
// A component is behaviour attached to a node. The world calls its hooks in the frame order:
// creation (Awake) once the node is active, enable/disable, first frame (Start), per-frame
// (Update), late (LateUpdate), fixed step, contacts, world taps, and destroy. `Enabled` switches the
// per-frame hooks; deactivating the node also stops the component's routines.
//
// Every concrete component type says ENGINE_COMPONENT(Class) in its body and registers itself, with
// its field table, by ENGINE_REGISTER_COMPONENT in its .cpp (engine/core/component_type.h). The
// order in which the world steps each type is declared apart, in one table (component_order.h).

#include <cstdint>

#include "engine/core/component_order.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace engine {

class Node;
class World;
class Clock;
class Collider;
struct Collision;

class Component : public Object {
 public:
  virtual const TypeInfo& Type() const = 0;

  Node& GetNode() const { return *node_; }
  World& GetWorld() const;
  Clock& Time() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyPending() const { return destroyPending_; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait; it then resumes from the world's frame. It stops
  // when this component is destroyed or its node is deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  int RunningRoutines() const { return routineCount_; }

  // hooks
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTap() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class Node;
  friend class RoutineScheduler;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyPending_ = false;
  int routineCount_ = 0;
  // Set by the world when the component is attached: its type's declared step order and a count
  // that breaks ties in creation order.
  StepOrder order_;
  uint64_t sequence_ = 0;
};

}  // namespace engine

#define ENGINE_COMPONENT(Class)                                            \
 public:                                                                   \
  static const ::engine::TypeInfo& StaticType();                           \
  const ::engine::TypeInfo& Type() const override { return StaticType(); } \
                                                                           \
 private:

#include "engine/core/node.h"

template <class T>
T* engine::Component::GetComponent() const {
  return node_->GetComponent<T>();
}
