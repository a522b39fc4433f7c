#include "engine/core/clone.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Both sides of one copy. A node inside the source subtree is written "@k", k being its place in
// the copy order, and read back as the k-th copy; any other node is written with its exact id,
// "#index:generation", and read back as that same node.
class CloneRefContext final : public RefContext {
 public:
  CloneRefContext(const std::unordered_map<const Node*, size_t>& order, const std::vector<Node*>& copies)
      : order_(order), copies_(copies) {}

  Json Describe(const Node* node) const override {
    if (!node) return Json();
    auto it = order_.find(node);
    if (it != order_.end()) return Concat("@", it->second);
    const ObjectId id = node->GetId();
    return Concat("#", id.index, ":", id.generation);
  }

  Node* Resolve(const std::string& text, std::string& error) const override {
    if (text.size() > 1 && text[0] == '@') {
      size_t k = 0;
      if (Parse(text.data() + 1, text.data() + text.size(), k) && k < copies_.size()) return copies_[k];
    } else if (text.size() > 1 && text[0] == '#') {
      const char* end = text.data() + text.size();
      const char* colon = std::find(text.data() + 1, end, ':');
      ObjectId id;
      if (colon != end && Parse(text.data() + 1, colon, id.index) && Parse(colon + 1, end, id.generation)) {
        if (Node* node = dynamic_cast<Node*>(Object::Lookup(id))) return node;
        error = "the referenced node is gone";
        return nullptr;
      }
    }
    error = Concat("bad clone reference \"", text, "\"");
    return nullptr;
  }

 private:
  template <class I>
  static bool Parse(const char* first, const char* last, I& out) {
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
  }

  const std::unordered_map<const Node*, size_t>& order_;
  const std::vector<Node*>& copies_;
};

struct Pending {
  const Component* source;
  Component* copy;
};

}  // namespace

Node* CloneNode(World& world, Node& source, Node* parent) {
  // The source list is taken before anything is created, so cloning a node under itself cannot
  // walk into its own copy.
  std::vector<Node*> sources;
  std::vector<size_t> parentOf;  // index into `sources`, or npos for the root
  constexpr size_t kNone = static_cast<size_t>(-1);
  sources.push_back(&source);
  parentOf.push_back(kNone);
  for (size_t i = 0; i < sources.size(); ++i)
    for (Node* child : sources[i]->Children())
      if (!child->IsDestroyPending()) {
        sources.push_back(child);
        parentOf.push_back(i);
      }

  std::unordered_map<const Node*, size_t> order;
  for (size_t i = 0; i < sources.size(); ++i) order.emplace(sources[i], i);

  world.BeginCreation();
  std::vector<Node*> copies;
  copies.reserve(sources.size());
  std::vector<Pending> pending;
  for (size_t i = 0; i < sources.size(); ++i) {
    const Node& from = *sources[i];
    Node* to = world.CreateNode(from.Name(), parentOf[i] == kNone ? parent : copies[parentOf[i]]);
    copies.push_back(to);
    to->SetTag(from.Tag());
    to->SetLocalPosition(from.LocalPosition());
    to->SetLocalRotation(from.LocalRotation());
    to->SetLocalScale(from.LocalScale());
    // Before the components, so that those of an inactive copy are not queued to wake.
    to->SetActive(from.ActiveSelf());
    for (const auto& component : from.Components()) {
      if (component->IsDestroyPending()) continue;
      const TypeInfo& type = component->Type();
      if (!type.add) {
        Log::Line(Concat("clone of \"", source.Name(), "\": skipped component ", type.name, " on \"",
                         from.Path(), "\": its type cannot be added by name"));
        continue;
      }
      Component* copy = type.add(*to);
      copy->SetEnabled(component->Enabled());
      pending.push_back({component.get(), copy});
    }
  }

  // Fields last, once every copy exists for references to land on.
  CloneRefContext refs(order, copies);
  for (const Pending& p : pending) {
    const TypeInfo& type = p.source->Type();
    for (const FieldInfo& field : type.fields) {
      std::string error;
      if (!field.set(p.copy, field.get(p.source, refs), refs, error))
        Log::Line(Concat("clone of \"", source.Name(), "\": ", type.name, ".", field.name, " on \"",
                         p.copy->GetNode().Path(), "\" not copied: ", error));
    }
  }
  world.EndCreation();
  return copies.front();
}

}  // namespace engine
