/*
 * Keeps a tree of named nodes, their active state and their transforms. World position, rotation
 * and scale are derived on demand from the local values and the parent chain; the matrix, rotation
 * and scale are cached, and InvalidateWorld marks a node and its descendants stale after a change.
 * World setters convert to local space through the parent first. Active state is instead pushed
 * down at once by RefreshActive, which tells the World about each node that changes.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Node::Node(World& world, std::string_view name) : world_(&world), name_(name) {}

// Clearing here destroys the components while the node's other members still exist, whatever their
// declaration order.
Node::~Node() { components_.clear(); }

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // nothing below changes either
  activeInHierarchy_ = now;
  if (now)
    world_->OnActivated(*this);
  else
    world_->OnDeactivated(*this);
  // This node is reported before its children. Indexing re-reads the size each time, so a callback
  // that changes children_ leaves no dangling iterator here.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
  if (parent == parent_) return;
  if (!ENGINE_CHECK(parent != this && !(parent && parent->IsDescendantOf(this)),
                    Concat("cannot parent node \"", name_, "\" under itself or its own descendant")))
    return;
  // World values are read before relinking, because afterwards they would be computed from the new
  // parent.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = LossyScale();

  std::vector<Node*>& from = parent_ ? parent_->children_ : world_->roots_;
  std::erase(from, this);
  parent_ = parent;
  (parent_ ? parent_->children_ : world_->roots_).push_back(this);
  InvalidateWorld();

  if (keepWorldTransform) {
    SetPosition(position);
    SetRotation(rotation);
    const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1);
    // World scale 2 under a parent of scale 4 needs local 0.5. A parent scale of zero allows no
    // division, so the world value is stored as it is.
    for (int i = 0; i < 3; ++i) localScale_[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
    InvalidateWorld();
  }
  // Comes last, so activation callbacks see the node already in its new place.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int Node::SiblingIndex() const {
  const std::vector<Node*>& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Node::SetSiblingIndex(int index) {
  std::vector<Node*>& list = parent_ ? parent_->children_ : world_->roots_;
  std::erase(list, this);
  // The index counts the list without this node: in A, B, C, giving A index 1 yields B, A, C.
  // Negative or too large means last.
  if (index < 0 || static_cast<size_t>(index) > list.size()) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, this);
}

// Takes the first child of each name that is not pending destruction, and does not go back to a
// later namesake if the rest of the path fails. Empty parts are skipped, so "a//b" equals "a/b",
// and an empty path gives this node.
Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (Node* child : at->children_)
      if (child->name_ == part && !child->destroyPending_) {
        next = child;
        break;
      }
    at = next;
  }
  return const_cast<Node*>(at);
}

Node* Node::FindDeep(std::string_view name) const {
  for (Node* child : children_) {
    if (child->name_ == name && !child->destroyPending_) return child;
    if (Node* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

std::string Node::Path() const {
  std::string path = name_;
  for (const Node* n = parent_; n; n = n->parent_) path = n->name_ + "/" + path;
  return path;
}

// Angles are derived from the quaternion, so a yaw set as -90 reads back as about 270.
Vec3 Node::LocalEuler() const { return EulerFromQuat(localRotation_); }
void Node::SetLocalEuler(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

void Node::SetLocalRotation(const Quat& q) {
  localRotation_ = q;
  InvalidateWorld();
}

void Node::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  InvalidateWorld();
}

void Node::InvalidateWorld() {
  // A node with neither a current matrix nor a fresh rotation has descendants in the same state,
  // since refreshing one of them refreshes its ancestors too. The walk can stop here.
  if (worldDirty_ && !rotationFresh_) return;
  worldDirty_ = true;
  rotationFresh_ = false;
  for (Node* child : children_) child->InvalidateWorld();
}

void Node::RefreshWorld() const {
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  if (parent_) {
    // This call comes first because it brings the parent's worldRotation_ and worldScale_ up to
    // date for the two lines after it.
    localToWorld_ = parent_->LocalToWorld() * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
  ++worldVersion_;
}

const Mat4& Node::LocalToWorld() const {
  if (worldDirty_) RefreshWorld();
  return localToWorld_;
}

Mat4 Node::WorldToLocal() const {
  // LocalToWorld may advance worldVersion_, so it runs before the comparison. The inverse is then
  // computed once per matrix.
  const Mat4& m = LocalToWorld();
  if (inverseVersion_ != worldVersion_) {
    worldToLocal_ = glm::inverse(m);
    inverseVersion_ = worldVersion_;
  }
  return worldToLocal_;
}

Vec3 Node::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Node::SetLocalPosition(const Vec3& p) {
  // NaN or infinity is refused before it can spread to the descendants; the old position stays.
  if (!ENGINE_CHECK(Finite(p), Concat("node \"", Path(), "\": position (", p.x, ", ", p.y, ", ", p.z,
                                      ") is not a number")))
    return;
  localPosition_ = p;
  InvalidateWorld();
}

void Node::SetPosition(const Vec3& p) {
  if (!ENGINE_CHECK(Finite(p), Concat("node \"", Path(), "\": position (", p.x, ", ", p.y, ", ", p.z,
                                      ") is not a number")))
    return;
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  InvalidateWorld();
}

Quat Node::Rotation() const {
  if (worldDirty_ && !rotationFresh_) RefreshRotation();
  return worldRotation_;
}

void Node::RefreshRotation() const {
  // The same product RefreshWorld takes, so either way gives the same rotation.
  worldRotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
  // Rotation queries thus skip the matrix work. worldDirty_ stays set, so LocalToWorld still does
  // its full refresh later.
  rotationFresh_ = true;
}

void Node::SetRotation(const Quat& q) {
  // Undoes the parent's rotation: under a parent yawed 90 degrees, a world yaw of 120 is stored as
  // 30. Normalising keeps rounding errors from building up.
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q);
}

Vec3 Node::Euler() const { return EulerFromQuat(Rotation()); }
void Node::SetEuler(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

Vec3 Node::LossyScale() const {
  if (worldDirty_) RefreshWorld();
  return worldScale_;
}

Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }

Vec3 Node::TransformDirection(const Vec3& local) const { return Rotation() * local; }
Vec3 Node::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Node::Right() const { return Rotation() * Vec3(1, 0, 0); }
Vec3 Node::Up() const { return Rotation() * Vec3(0, 1, 0); }

void Node::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 forward = target - Position();
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  Vec3 right = glm::cross(up, forward);
  // With y as up and a target straight above, up and forward are parallel and their cross product
  // vanishes, so z takes the place of up.
  if (glm::length(right) < 1e-6f) right = glm::cross(Vec3(0, 0, 1), forward);
  right = glm::normalize(right);
  const Vec3 trueUp = glm::cross(forward, right);
  SetRotation(glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward))));
}

// Takes ownership; the returned pointer is borrowed. node_ is set and the component stored before
// the World hears of it, so its handler finds the component attached.
Component* Node::AttachComponent(std::unique_ptr<Component> component) {
  component->node_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  world_->OnComponentAttached(*raw);
  return raw;
}

}  // namespace engine
