#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/check.h"
#include "engine/core/log.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

std::map<std::string, SceneBuilder, std::less<>>& Scenes() {
  static std::map<std::string, SceneBuilder, std::less<>> scenes;
  return scenes;
}

}  // namespace

World::World() : routines_(*this) {
  previousCurrent_ = currentWorld;
  currentWorld = this;
  // Destroying during a run (a level's first block, for one) should not have to grow these first.
  constexpr size_t kDestroyLists = 256, kDestroyStacks = 2048;
  destroyQueue_.reserve(kDestroyLists);
  destroyComponentQueue_.reserve(kDestroyLists);
  destroyNodesScratch_.reserve(kDestroyLists);
  destroyComponentsScratch_.reserve(kDestroyLists);
  destroyStackScratch_.reserve(kDestroyStacks);
  markStack_.reserve(kDestroyStacks);
}

World::~World() {
  World* saved = currentWorld;
  currentWorld = this;
  for (Node* root : std::vector<Node*>(roots_)) Destroy(root);
  CollectDestroyed();
  routines_.StopEverything();
  nodes_.clear();
  // In the order they were added, whatever the library's clear does: the audio system (and its
  // device) goes before the clip library whose samples a voice may still be reading.
  for (auto& system : systems_) system.reset();
  systems_.clear();
  currentWorld = saved == this ? previousCurrent_ : saved;
}

World* World::Current() { return currentWorld; }

// ---- nodes -------------------------------------------------------------------------------------

Node* World::CreateNode(std::string_view name, Node* parent) {
  nodes_.push_back(std::unique_ptr<Node>(new Node(*this, name)));
  Node* node = nodes_.back().get();
  if (parent) {
    node->parent_ = parent;
    parent->children_.push_back(node);
    node->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(node);
  }
  return node;
}

void World::Destroy(Node* node) {
  if (!node || node->destroyPending_) return;
  // The whole subtree is pending from now on, so nothing finds it any more.
  markStack_.clear();
  markStack_.push_back(node);
  while (!markStack_.empty()) {
    Node* n = markStack_.back();
    markStack_.pop_back();
    n->destroyPending_ = true;
    for (Node* child : n->children_) markStack_.push_back(child);
  }
  destroyQueue_.push_back(node);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  destroyComponentQueue_.push_back(component);
}

void World::KeepOnLoad(Node* node) {
  if (!node) return;
  if (node->parent_) node->SetParent(nullptr, true);
  node->survivesLoad_ = true;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void World::OnComponentAttached(Component& c) {
  c.order_ = ComponentOrder::Of(c.Type());
  c.sequence_ = nextSequence_++;
  components_.push_back(&c);
  orderDirty_ = true;
  if (c.node_->activeInHierarchy_) Awaken(c);
}

void World::Awaken(Component& c) {
  if (c.awakened_) return;
  if (creationDepth_ > 0) {
    awakeQueue_.push_back(&c);
    return;
  }
  c.awakened_ = true;
  World* saved = currentWorld;
  currentWorld = this;
  c.Awake();
  if (c.enabled_ && c.node_->activeInHierarchy_ && !c.destroyPending_) Enable(c);
  if (!c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
  currentWorld = saved;
}

void World::EndCreation() {
  if (!ENGINE_CHECK(creationDepth_ > 0, "EndCreation without a BeginCreation")) return;
  if (--creationDepth_ > 0) return;
  std::vector<Component*> queue;
  queue.swap(awakeQueue_);
  for (Component* c : queue)
    if (!c->destroyPending_ && !c->node_->destroyPending_ && c->node_->activeInHierarchy_) Awaken(*c);
}

void World::Enable(Component& c) {
  if (c.enableCalled_) return;
  c.enableCalled_ = true;
  c.OnEnable();
  // One that waited, disabled or inactive, for its Start rejoins the queue now, rather than the
  // queue walking every waiting component every frame.
  if (c.awakened_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void World::Disable(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.OnDisable();
}

void World::OnActivated(Node& node) {
  for (size_t i = 0; i < node.components_.size(); ++i) {
    Component& c = *node.components_[i];
    if (!c.awakened_)
      Awaken(c);
    else if (c.enabled_)
      Enable(c);
  }
}

void World::OnDeactivated(Node& node) {
  for (size_t i = 0; i < node.components_.size(); ++i) {
    Component& c = *node.components_[i];
    Disable(c);
    routines_.StopAll(c);
  }
}

void World::OnComponentEnabledChanged(Component& c) {
  if (!c.awakened_ || !c.node_->activeInHierarchy_) return;
  if (c.enabled_)
    Enable(c);
  else
    Disable(c);
}

void World::RunStarts() {
  if (startQueue_.empty()) return;
  // The two lists swap roles every frame, so a warm frame allocates nothing.
  startScratch_.clear();
  startScratch_.swap(startQueue_);
  for (Component* c : startScratch_) {
    if (c->destroyPending_ || c->node_->destroyPending_ || c->started_) continue;
    if (!c->enabled_ || !c->node_->activeInHierarchy_) {
      c->startQueued_ = false;  // Enable queues it again once it is enabled and active
      continue;
    }
    c->started_ = true;
    c->Start();
  }
}

// ---- destruction -------------------------------------------------------------------------------

void World::CollectDestroyed() {
  // The lists are reused from one collection to the next, so destroying during a run allocates
  // nothing once they have grown; a collection started from inside another uses fresh ones.
  std::vector<Node*> nodes;
  std::vector<Component*> comps;
  std::vector<Node*> stack;
  const bool outermost = !collecting_;
  if (outermost) {
    collecting_ = true;
    nodes.swap(destroyNodesScratch_);
    comps.swap(destroyComponentsScratch_);
    stack.swap(destroyStackScratch_);
  }
  for (int round = 0; round < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
    nodes.clear();
    comps.clear();
    nodes.swap(destroyQueue_);
    comps.swap(destroyComponentQueue_);

    auto finish = [this](Component& c) {
      Disable(c);
      routines_.StopAll(c);
      if (c.awakened_) c.OnDestroy();
    };
    for (Component* c : comps)
      if (!c->node_->destroyPending_) finish(*c);
    for (Node* root : nodes) {
      stack.clear();
      stack.push_back(root);
      while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < n->components_.size(); ++i) finish(*n->components_[i]);
        for (Node* child : n->children_) stack.push_back(child);
      }
    }

    // Unlink, then free: nothing freed is still reachable from a list.
    for (Node* root : nodes) {
      if (root->parent_ && !root->parent_->destroyPending_)
        std::erase(root->parent_->children_, root);
      else if (!root->parent_)
        std::erase(roots_, root);
    }
    auto gone = [](Component* c) { return c->destroyPending_ || c->node_->destroyPending_; };
    std::erase_if(components_, gone);
    // Removing keeps the walks' lists sorted, so destroying never needs a sort.
    std::erase_if(updateOrder_, gone);
    std::erase_if(lateOrder_, gone);
    std::erase_if(startQueue_, gone);
    std::erase_if(awakeQueue_, gone);
    for (Component* c : comps)
      if (!c->node_->destroyPending_)
        std::erase_if(c->node_->components_, [c](const auto& p) { return p.get() == c; });
    if (!nodes.empty()) std::erase_if(nodes_, [](const auto& n) { return n->destroyPending_; });
  }
  if (outermost) {
    nodes.clear();
    comps.clear();
    destroyNodesScratch_.swap(nodes);
    destroyComponentsScratch_.swap(comps);
    destroyStackScratch_.swap(stack);
    collecting_ = false;
  }
}

// ---- finding -----------------------------------------------------------------------------------

Node* World::FindWithTag(std::string_view tag) const {
  for (const auto& n : nodes_)
    if (n->activeInHierarchy_ && !n->destroyPending_ && n->tag_ == tag) return n.get();
  return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const {
  for (const auto& n : nodes_)
    if (n->activeInHierarchy_ && !n->destroyPending_ && n->tag_ == tag) out.push_back(n.get());
}

Node* World::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Node* root : roots_) {
    if (root->name_ != first || root->destroyPending_) continue;
    if (slash == std::string_view::npos) return root;
    if (Node* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Node* World::FindUniqueName(std::string_view name, int* count) const {
  Node* found = nullptr;
  int n = 0;
  for (const auto& node : nodes_)
    if (!node->destroyPending_ && node->name_ == name) {
      found = node.get();
      ++n;
    }
  if (count) *count = n;
  return n == 1 ? found : nullptr;
}

Node* World::FindPathOrName(std::string_view pathOrName) const {
  if (pathOrName.find('/') != std::string_view::npos) return FindPath(pathOrName);
  if (Node* unique = FindUniqueName(pathOrName)) return unique;
  return FindPath(pathOrName);
}

// ---- scenes ------------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  Scenes()[name] = std::move(builder);
}

bool World::HasScene(std::string_view name) { return Scenes().find(name) != Scenes().end(); }

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Line(Concat("unknown scene \"", name, "\""));
    return;
  }
  pendingScene_ = name;
}

void World::UnloadScene() {
  for (Node* root : std::vector<Node*>(roots_))
    if (!root->survivesLoad_) Destroy(root);
  CollectDestroyed();
  for (auto& s : systems_) s->OnSceneUnloaded(*this);
}

bool World::LoadSceneNow(std::string_view name) {
  auto it = Scenes().find(name);
  if (it == Scenes().end()) {
    Log::Line(Concat("unknown scene \"", name, "\""));
    return false;
  }
  World* saved = currentWorld;
  currentWorld = this;
  UnloadScene();
  sceneName_ = it->first;
  ++sceneLoads_;
  sceneFailure_.clear();
  BeginCreation();
  it->second(*this);
  EndCreation();
  currentWorld = saved;
  return sceneFailure_.empty();
}

// ---- the frame ---------------------------------------------------------------------------------

void World::SortSteps() {
  const uint64_t version = ComponentOrder::Version();
  if (version != orderVersion_) {
    // A type's declared value changed: every component takes its type's value again.
    orderVersion_ = version;
    for (Component* c : components_) c->order_ = ComponentOrder::Of(c->Type());
    orderDirty_ = true;
  }
  if (!orderDirty_) return;
  orderDirty_ = false;
  // The lists keep their capacity, and std::sort works in place: sorting allocates nothing once
  // the lists have grown to the scene. Sequences are unique, so the result is the stable order.
  // Only types with a step of their own are walked: most components (rects, images, labels,
  // meshes, colliders) are driven by their systems and would only be skipped, every frame.
  updateOrder_.clear();
  for (Component* c : components_)
    if (c->Type().steps) updateOrder_.push_back(c);
  lateOrder_.assign(updateOrder_.begin(), updateOrder_.end());
  std::sort(updateOrder_.begin(), updateOrder_.end(), [](const Component* a, const Component* b) {
    return a->order_.update != b->order_.update ? a->order_.update < b->order_.update
                                                : a->sequence_ < b->sequence_;
  });
  std::sort(lateOrder_.begin(), lateOrder_.end(), [](const Component* a, const Component* b) {
    return a->order_.late != b->order_.late ? a->order_.late < b->order_.late : a->sequence_ < b->sequence_;
  });
}

template <StepKind K>
void World::WalkSteps(const std::vector<Component*>& list) {
  // Components added during the walk join the lists at the next sort; they have not started yet
  // anyway. Destroying is deferred, so the list only shrinks between walks.
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->enabled_ || !c->node_->activeInHierarchy_) continue;
    if (stepObserver_) stepObserver_(stepObserverUser_, *c, K);
    if constexpr (K == StepKind::FIXED)
      c->FixedUpdate();
    else if constexpr (K == StepKind::UPDATE)
      c->Update();
    else
      c->LateUpdate();
  }
}

void World::Step(float unscaledDt, double realTime) {
  if (!ENGINE_CHECK(std::isfinite(unscaledDt) && unscaledDt >= 0,
                    Concat("frame time ", unscaledDt, " is not a time; taking 0")))
    unscaledDt = 0;
  World* saved = currentWorld;
  currentWorld = this;
  inFrame_ = true;
  clock_.BeginFrame(unscaledDt, realTime);

  for (auto& s : systems_) s->OnInput(*this);

  const double fixed = Clock::kFixedDeltaTime;
  while (clock_.fixedAccumulator_ >= fixed - 1e-9) {
    clock_.fixedAccumulator_ -= fixed;
    clock_.fixedTime_ += fixed;
    clock_.inFixedStep_ = true;
    SortSteps();
    WalkSteps<StepKind::FIXED>(updateOrder_);
    for (auto& s : systems_) s->OnFixedStep(*this, Clock::kFixedDeltaTime);
    clock_.inFixedStep_ = false;
  }

  RunStarts();

  SortSteps();
  WalkSteps<StepKind::UPDATE>(updateOrder_);
  routines_.ResumeFrame();
  for (auto& s : systems_) s->OnAfterUpdate(*this);
  SortSteps();
  WalkSteps<StepKind::LATE>(lateOrder_);
  for (auto& s : systems_) s->OnRender(*this);
  routines_.ResumeEndOfFrame();

  CollectDestroyed();
  for (auto& s : systems_) s->OnFrameEnd(*this);
  inFrame_ = false;
  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    LoadSceneNow(name);
  }
  currentWorld = saved;
}

}  // namespace engine
