/*
 * Turns node references into text and back, for a whole scene or for one template's subtree.
 * Resolve reports a miss through a null return and a filled error string. Describe gives a null
 * Json for a node it cannot name.
 */
#include "engine/core/ref_contexts.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

// ---- scene -------------------------------------------------------------------------------------

Node* SceneRefContext::Resolve(const std::string& path, std::string& error) const {
  if (path.empty()) {
    error = "empty node path";
    return nullptr;
  }
  if (Node* node = world_.FindPathOrName(path)) return node;
  // Only a bare name can be ambiguous; a path with a slash leaves count at 0 and gets the "no
  // node" message.
  int count = 0;
  if (path.find('/') == std::string::npos) world_.FindUniqueName(path, &count);
  error = count > 1 ? Concat(count, " nodes are named \"", path, "\"; give a path from the root")
                    : Concat("no node at \"", path, "\"");
  return nullptr;
}

Json SceneRefContext::Describe(const Node* node) const { return node ? Json(node->Path()) : Json(); }

// ---- template ----------------------------------------------------------------------------------

Node* TemplateRefContext::Resolve(const std::string& path, std::string& error) const {
  std::string_view rest = path;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  // "", "." and "./" all end here as the root itself.
  if (rest.empty() || rest == ".") return const_cast<Node*>(&root_);
  if (Node* node = root_.Find(rest)) return node;
  error = Concat("no node \"", path, "\" in the template");
  return nullptr;
}

Json TemplateRefContext::Describe(const Node* node) const {
  if (!node) return Json();
  if (node == &root_) return ".";
  // This check also guarantees that the climb below meets root_ before it runs out of parents.
  if (!node->IsDescendantOf(&root_)) return Json();
  std::string path = node->Name();
  for (const Node* n = node->Parent(); n != &root_; n = n->Parent()) path = n->Name() + "/" + path;
  return path;
}

}  // namespace engine
