#pragma once
// A system is an engine module that takes part in the frame (physics, UI events, animation, audio,
// rendering). The world calls the systems in the order they were added, at fixed points of the
// frame; components of a module find their system with World::GetSystem<T>().

namespace engine {

class World;

class System {
 public:
  virtual ~System() = default;
  // After the host filled the input snapshot, before any fixed step.
  virtual void OnInput(World&) {}
  // After every component's fixed step, once per fixed step.
  virtual void OnFixedStep(World&, float /*dt*/) {}
  // After the per-frame step and the routines it woke, before the late step.
  virtual void OnAfterUpdate(World&) {}
  // Step 7 of the frame: cameras, then UI.
  virtual void OnRender(World&) {}
  // After the deferred destroys, before a pending scene load.
  virtual void OnFrameEnd(World&) {}
  // The old scene's nodes are gone and the new scene is about to be built.
  virtual void OnSceneUnloaded(World&) {}
};

}  // namespace engine
