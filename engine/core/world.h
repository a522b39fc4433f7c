#pragma once
// The world: every node, the frame loop, time, routines, scenes and the engine's systems.
//
// One frame (World::Step), in this order:
//   1. the host has filled the input snapshot; systems' OnInput (UI events, world taps)
//   2. fixed steps of 0.02 s of game time, as many as the accumulated scaled time holds:
//      every component's FixedUpdate, then systems' OnFixedStep (physics and contacts)
//   3. Start of components that have not had one, in the order they woke
//   4. Update of every enabled component on an active node
//   5. routines waiting for the next frame, game or unscaled seconds, or a condition resume;
//      then systems' OnAfterUpdate (animation, particles, audio playback)
//   6. LateUpdate
//   7. systems' OnRender
//   8. routines waiting for the end of the frame resume
//   9. deferred destroys; then a pending scene load
// Components added during a frame get their Start in the next frame's step 3.
//
// Steps 2, 4 and 6 walk components in the declared order of their types (ComponentOrder: one value
// for fixed and per-frame steps, one for the late step; ties in creation order), not in the order
// they were created. The game declares its order in one table: per frame the run controller, the
// player, the kids, the segments, the HUD, the stick's touch handling; late the camera follow, the
// kids' speech and parking, coin clean-up, the stick's output. The walks' lists are sorted when the
// set of components or a declared value changes, so a steady frame neither sorts nor allocates.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"
#include "engine/core/system.h"

namespace engine {

using SceneBuilder = std::function<void(World&)>;

enum class StepKind { FIXED, UPDATE, LATE };
// Told of every component step just before it runs, in the order run; for tests and profiling.
using StepObserver = void (*)(void* user, const Component& component, StepKind kind);

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being stepped or built, for class-wide lookups; null when there is none.
  static World* Current();

  Clock& Time() { return clock_; }
  const Clock& Time() const { return clock_; }
  RoutineScheduler& Routines() { return routines_; }

  // nodes
  Node* CreateNode(std::string_view name, Node* parent = nullptr);
  void Destroy(Node* node);
  void Destroy(Component* component);
  // Keeps a node (made a root if it is not one) alive across scene loads.
  void KeepOnLoad(Node* node);
  const std::vector<Node*>& Roots() const { return roots_; }
  size_t NodeCount() const { return nodes_.size(); }

  // finding
  Node* FindWithTag(std::string_view tag) const;  // active nodes only
  void FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const;
  // From the scene root: "Canvas/panelMenu/btJogar"; the first segment names a root node.
  Node* FindPath(std::string_view path) const;
  // The one node with this name anywhere, active or not; null when there is none or several.
  Node* FindUniqueName(std::string_view name, int* count = nullptr) const;
  // A path when it has a slash or names a root, else a unique name.
  Node* FindPathOrName(std::string_view pathOrName) const;
  template <class T>
  T* FindComponent() const;  // on an active node
  template <class T>
  void FindComponents(std::vector<T*>& out) const;  // on active nodes
  const std::vector<Component*>& AllComponents() const { return components_; }

  // Creation batches hold back Awake and OnEnable until the outermost batch closes, so that a
  // template's components all exist, with their fields set, before any of them wakes.
  void BeginCreation() { ++creationDepth_; }
  void EndCreation();

  // scenes
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(std::string_view name);
  void LoadScene(std::string_view name);  // at the end of this frame
  // False for an unknown scene or when its builder called FailSceneLoad.
  bool LoadSceneNow(std::string_view name);
  // Called by a scene builder that cannot build what the scene needs (a missing required asset):
  // the load that is under way reports failure with this reason, so a host refuses to start.
  void FailSceneLoad(std::string reason) { sceneFailure_ = std::move(reason); }
  const std::string& SceneLoadFailure() const { return sceneFailure_; }
  const std::string& SceneName() const { return sceneName_; }
  bool SceneLoadPending() const { return !pendingScene_.empty(); }
  int SceneLoads() const { return sceneLoads_; }

  // The frame. `realTime` is the host's clock since start; headless hosts pass the sum of steps.
  void Step(float unscaledDt, double realTime = -1);
  bool InFrame() const { return inFrame_; }
  // One observer at a time; null stops observing.
  void SetStepObserver(StepObserver observer, void* user = nullptr) {
    stepObserver_ = observer;
    stepObserverUser_ = user;
  }

  // systems
  template <class T, class... A>
  T& AddSystem(A&&... args);
  template <class T>
  T* GetSystem() const;

  // Called by nodes and components; not for game code.
  void OnActivated(Node& node);
  void OnDeactivated(Node& node);
  void OnComponentAttached(Component& component);
  void OnComponentEnabledChanged(Component& component);

 private:
  friend class Node;
  void Awaken(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void DestroyNow(Node* node);
  void CollectDestroyed();
  void UnloadScene();
  void RunStarts();
  void SortSteps();
  template <StepKind K>
  void WalkSteps(const std::vector<Component*>& list);

  Clock clock_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Node*> roots_;
  std::vector<Component*> components_;   // creation order
  std::vector<Component*> updateOrder_;  // the same, in declared order for fixed and per-frame steps
  std::vector<Component*> lateOrder_;    // and for the late step
  uint64_t nextSequence_ = 0;
  uint64_t orderVersion_ = 0;  // ComponentOrder's version the lists were sorted under
  bool orderDirty_ = false;
  StepObserver stepObserver_ = nullptr;
  void* stepObserverUser_ = nullptr;
  std::vector<Component*> startQueue_;
  std::vector<Component*> startScratch_;
  std::vector<Component*> awakeQueue_;  // held back by creation batches
  std::vector<Node*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  std::vector<Node*> destroyNodesScratch_;  // capacity kept between collections
  std::vector<Component*> destroyComponentsScratch_;
  std::vector<Node*> destroyStackScratch_;
  std::vector<Node*> markStack_;  // Destroy's walk of a subtree
  bool collecting_ = false;
  std::vector<std::unique_ptr<System>> systems_;
  std::string sceneName_;
  std::string pendingScene_;
  std::string sceneFailure_;
  int sceneLoads_ = 0;
  int creationDepth_ = 0;
  bool inFrame_ = false;
  World* previousCurrent_ = nullptr;
};

template <class T>
T* World::FindComponent() const {
  for (Component* c : components_)
    if (c && c->GetNode().ActiveInHierarchy())
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
void World::FindComponents(std::vector<T*>& out) const {
  for (Component* c : components_)
    if (c && c->GetNode().ActiveInHierarchy())
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
}

template <class T, class... A>
T& World::AddSystem(A&&... args) {
  auto system = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *system;
  systems_.push_back(std::move(system));
  return ref;
}

template <class T>
T* World::GetSystem() const {
  for (const auto& s : systems_)
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  return nullptr;
}

}  // namespace engine
