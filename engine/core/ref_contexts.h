#pragma once
// The two public ways node references are written as text in field values:
//   - SceneRefContext: from the scene's roots, "Canvas/panelMenu/btJogar", or a name that is unique
//     in the whole scene, "Player". The automation driver reads and sets fields this way.
//   - TemplateRefContext: relative to one node, the root of a template instance: "Modelo/Cabeca",
//     with "" or "." for the root itself. Templates are written and read this way.
// Cloning uses a third, private form (exact ids), in clone.cpp.

#include <string>

#include "engine/core/type_info.h"

namespace engine {

class World;

class SceneRefContext final : public RefContext {
 public:
  explicit SceneRefContext(const World& world) : world_(world) {}

  Node* Resolve(const std::string& path, std::string& error) const override;
  // Node::Path(), or null for no node.
  Json Describe(const Node* node) const override;

 private:
  const World& world_;
};

class TemplateRefContext final : public RefContext {
 public:
  explicit TemplateRefContext(const Node& root) : root_(root) {}

  Node* Resolve(const std::string& path, std::string& error) const override;
  // "." for the root, "a/b" below it, null for no node or for a node outside the root's subtree
  // (a template cannot say where that is).
  Json Describe(const Node* node) const override;

 private:
  const Node& root_;
};

}  // namespace engine
