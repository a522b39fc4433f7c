#pragma once
// A node of the scene: name, tag, active flag, transform and components, in a tree. The world owns
// every node; parents and children are plain links inside that ownership, and anything that must
// outlive a frame holds a Ref. Destroying is deferred to the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class World;

class Node final : public Object {
 public:
  ~Node() override;

  // identity
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = tag; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  World& GetWorld() const { return *world_; }

  // activity
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyPending() const { return destroyPending_; }
  bool SurvivesLoad() const { return survivesLoad_; }

  // hierarchy
  Node* Parent() const { return parent_; }
  void SetParent(Node* parent, bool keepWorldTransform = true);
  const std::vector<Node*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  // A descendant by a path of child names, "a/b/c"; inactive nodes included.
  Node* Find(std::string_view path) const;
  // A descendant anywhere below, by name, depth first.
  Node* FindDeep(std::string_view name) const;
  bool IsDescendantOf(const Node* ancestor) const;
  Node* Root();
  // Path of names from the root: "Canvas/panelMenu/btJogar".
  std::string Path() const;

  // transform, local
  // A position that is not a number is a programmer error (engine/core/check.h): where checks do
  // not stop, the node keeps the position it had.
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalEuler() const;
  void SetLocalEuler(const Vec3& degrees);
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  // transform, world
  // The world matrix, rotation and scale are cached and recomputed on the first query after the
  // node or any ancestor moved or was reparented: most nodes stand still while many read them.
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  Vec3 Euler() const;
  void SetEuler(const Vec3& degrees);
  Vec3 LossyScale() const;
  const Mat4& LocalToWorld() const;
  // Changes whenever the world transform is recomputed: what depends on it can cache by it.
  uint32_t WorldVersion() const {
    if (worldDirty_) RefreshWorld();
    return worldVersion_;
  }
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 Forward() const;  // +z
  Vec3 Right() const;    // +x
  Vec3 Up() const;       // +y
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  // components
  template <class T>
  T* AddComponent();
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  Node(World& world, std::string_view name);

  Component* AttachComponent(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  // Marks this node and everything below as needing its world transform again. A dirty node's
  // descendants are always dirty too, so the walk stops at the first node already marked.
  void InvalidateWorld();
  void RefreshWorld() const;
  void RefreshRotation() const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool survivesLoad_ = false;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable bool worldDirty_ = true;
  // While the matrix waits, the world rotation alone may be brought up to date (a kid turned,
  // then asked its heading, then moved): it needs no matrix. A node's rotation is fresh only
  // while its parent's is.
  mutable bool rotationFresh_ = false;
  mutable uint32_t worldVersion_ = 0;
  mutable Mat4 localToWorld_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  // The inverse, kept for the world version it was taken at (0: none yet): a parent that stands
  // still while its children are placed in world space (a street's kids) inverts once.
  mutable uint32_t inverseVersion_ = 0;
  mutable Mat4 worldToLocal_{1};
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
T* Node::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(AttachComponent(std::make_unique<T>()));
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
void Node::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Node* child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (Node* child : children_) child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (T* t = n->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
