// Building template instances: nodes and components first, references once the tree exists, all in
// one creation batch that is undone on the first fault.

#include <algorithm>
#include <array>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/ref_contexts.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using namespace std::string_view_literals;

// One JSON-pointer step: '~' and '/' inside a key are escaped as the pointer syntax asks.
std::string Step(std::string_view key) {
  std::string out = "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string Step(size_t index) { return "/" + std::to_string(index); }

// "Cenarios/casa" -> "casa"; "mem/x.json" -> "x".
std::string BaseName(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.ends_with(".json")) name.remove_suffix(5);
  return name.empty() ? std::string("Node") : std::string(name);
}

// List fields report a bad item as "[2]: expected ..."; those indexes belong in the pointer.
void MoveIndexesIntoPointer(std::string& pointer, std::string& message) {
  while (message.size() > 4 && message[0] == '[') {
    const size_t close = message.find("]: ");
    if (close == std::string::npos || close == 1) return;
    const std::string digits = message.substr(1, close - 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return;
    pointer += "/" + digits;
    message.erase(0, close + 3);
  }
}

// References are set in the second pass; anything else that asks for one during the first is a
// bug here, not in the data.
class NoRefs final : public RefContext {
 public:
  Node* Resolve(const std::string&, std::string& error) const override {
    error = "references cannot be read here";
    return nullptr;
  }
  Json Describe(const Node*) const override { return Json(); }
};

// Lists say what they hold only in their type name: "list of node", "list of component".
bool HoldsReferences(const FieldInfo& field) {
  if (field.kind == FieldKind::NODE_REF || field.kind == FieldKind::COMPONENT_REF) return true;
  return field.kind == FieldKind::LIST &&
         (field.typeName.ends_with(" node") || field.typeName.ends_with(" component"));
}

}  // namespace

class TemplateLibrary::Builder {
 public:
  Builder(TemplateLibrary& library, World& world) : library_(library), world_(world) {}

  Node* Run(const Json& tree, const std::string& file, std::string_view rootName,
            std::string_view templateName, Node* parent, std::string& error) {
    if (!templateName.empty()) chain_.emplace_back(templateName);
    world_.BeginCreation();
    const Doc doc{file, {}};
    Node* root = BuildNode(tree, "", parent, doc, nullptr, rootName, 0);
    if (root) root = ResolveLater() ? root : nullptr;
    if (!root)
      for (Node* n : created_) world_.Destroy(n);  // before the batch closes: nothing of it wakes
    world_.EndCreation();
    error = error_;
    return root;
  }

 private:
  // Where a document's faults are reported: its file, and the chain of includes that led to it,
  // innermost first.
  struct Doc {
    const std::string& file;
    std::string includedFrom;
  };

  struct Deferred {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    const Node* root;
    const std::string* file;
    std::string pointer;
    std::string includedFrom;
  };

  bool Fail(const Doc& doc, std::string pointer, std::string message) {
    return Fail(doc.file, std::move(pointer), std::move(message), doc.includedFrom);
  }

  bool Fail(const std::string& file, std::string pointer, std::string message,
            const std::string& includedFrom) {
    MoveIndexesIntoPointer(pointer, message);
    error_ = file + ": " + (pointer.empty() ? "" : pointer + ": ") + message;
    if (!includedFrom.empty()) error_ += " (included from " + includedFrom + ")";
    return false;
  }

  Node* Create(std::string_view name, Node* parent) {
    Node* node = world_.CreateNode(name, parent);
    created_.push_back(node);
    return node;
  }

  // A node object's values by key, read in one pass over its keys: looking each possible key up
  // by name (nine node keys and every shorthand) was a third of a build's instructions.
  struct NodeKeys {
    std::array<const Json*, NODE_KEYS> node{};             // by NodeKey; null where absent
    std::array<const Json*, kMaxShorthands> shorthands{};  // in the library's order; null where absent
  };

  // False with the fault when a key is neither a node key nor a shorthand.
  bool ReadKeys(const Json& j, const std::string& pointer, const Doc& doc, NodeKeys& keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string_view key = it.key();
      const int index = NodeKeyIndex(key);
      const Json** slot = index >= 0 ? &keys.node[static_cast<size_t>(index)] : nullptr;
      for (size_t i = 0; !slot && i < library_.shorthands_.size(); ++i)
        if (library_.shorthands_[i].key == key) slot = &keys.shorthands[i];
      if (!slot) return Fail(doc, pointer + Step(key), "unknown key \"" + it.key() + "\"");
      *slot = &it.value();
    }
    return true;
  }

  // `docRoot` is the root of the document `j` belongs to, null when `j` is that root.
  Node* BuildNode(const Json& j, const std::string& pointer, Node* parent, const Doc& doc, Node* docRoot,
                  std::string_view defaultName, int depth) {
    if (depth >= kMaxNodeDepth) {
      Fail(doc, pointer, Concat("nodes nested deeper than ", kMaxNodeDepth, " levels"));
      return nullptr;
    }
    if (!j.is_object()) {
      Fail(doc, pointer, "expected a node object, got " + detail::JsonTypeName(j));
      return nullptr;
    }
    NodeKeys keys;
    if (!ReadKeys(j, pointer, doc, keys)) return nullptr;

    Node* node = nullptr;
    if (keys.node[TEMPLATE])
      node = BuildBase(*keys.node[TEMPLATE], pointer + "/template", parent, doc, depth);
    else
      node = Create(defaultName, parent);
    if (!node) return nullptr;
    Node* root = docRoot ? docRoot : node;
    if (!ApplyIdentity(keys, pointer, *node, doc) || !ApplyComponents(keys, pointer, *node, *root, doc))
      return nullptr;

    if (const Json* children = keys.node[CHILDREN]) {
      const std::string at = pointer + "/children";
      if (!children->is_array()) {
        Fail(doc, at, "expected a list of nodes, got " + detail::JsonTypeName(*children));
        return nullptr;
      }
      for (size_t i = 0; i < children->size(); ++i)
        if (!BuildNode((*children)[i], at + Step(i), node, doc, root, "Node", depth + 1)) return nullptr;
    }
    return node;
  }

  Node* BuildBase(const Json& value, const std::string& pointer, Node* parent, const Doc& doc, int depth) {
    if (!value.is_string()) {
      Fail(doc, pointer, "expected a template name, got " + detail::JsonTypeName(value));
      return nullptr;
    }
    const std::string name = value.get<std::string>();
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
      std::string cycle;
      for (const std::string& link : chain_) cycle += link + " -> ";
      Fail(doc, pointer, "template cycle " + cycle + name);
      return nullptr;
    }
    if (chain_.size() >= static_cast<size_t>(kMaxTemplateDepth)) {
      Fail(doc, pointer, Concat("templates nested deeper than ", kMaxTemplateDepth, " levels"));
      return nullptr;
    }
    std::string loadError;
    const Loaded* base = library_.Load(name, loadError);
    if (!base) {
      Fail(doc, pointer, loadError);
      return nullptr;
    }
    const Doc inner{base->file,
                    doc.file + ": " + pointer + (doc.includedFrom.empty() ? "" : ", " + doc.includedFrom)};
    chain_.push_back(name);
    Node* node = BuildNode(base->tree, "", parent, inner, nullptr, BaseName(name), depth);
    chain_.pop_back();
    return node;
  }

  bool ApplyIdentity(const NodeKeys& keys, const std::string& pointer, Node& node, const Doc& doc) {
    std::string error;
    const NoRefs none;
    if (const Json* it = keys.node[NAME]) {
      std::string name;
      if (!FieldTraits<std::string>::Set(name, *it, none, error)) return Fail(doc, pointer + "/name", error);
      if (name.find('/') != std::string::npos)
        return Fail(doc, pointer + "/name", "a node name cannot hold '/', which separates paths");
      node.SetName(name);
    }
    if (const Json* it = keys.node[TAG]) {
      std::string tag;
      if (!FieldTraits<std::string>::Set(tag, *it, none, error)) return Fail(doc, pointer + "/tag", error);
      node.SetTag(tag);
    }
    // Before the components, so that those of an inactive node are not queued to wake.
    if (const Json* it = keys.node[ACTIVE]) {
      bool active = true;
      if (!FieldTraits<bool>::Set(active, *it, none, error)) return Fail(doc, pointer + "/active", error);
      node.SetActive(active);
    }
    if (const Json* it = keys.node[POSITION]) {
      Vec3 p;
      if (!FieldTraits<Vec3>::Set(p, *it, none, error)) return Fail(doc, pointer + "/position", error);
      node.SetLocalPosition(p);
    }
    if (const Json* it = keys.node[ROTATION]) {
      Vec3 euler;
      if (!FieldTraits<Vec3>::Set(euler, *it, none, error)) return Fail(doc, pointer + "/rotation", error);
      node.SetLocalRotation(QuatFromEuler(euler));
    }
    if (const Json* it = keys.node[SCALE]) {
      Vec3 s;
      float uniform = 1;
      if (it->is_number()) {
        if (!FieldTraits<float>::Set(uniform, *it, none, error)) return Fail(doc, pointer + "/scale", error);
        s = Vec3(uniform);
      } else if (!FieldTraits<Vec3>::Set(s, *it, none, error)) {
        return Fail(doc, pointer + "/scale",
                    "expected a number or a list of 3 numbers, got " + detail::JsonTypeName(*it));
      }
      node.SetLocalScale(s);
    }
    return true;
  }

  // Counts entries per type on one node, so that the k-th entry of a type lands on the k-th
  // component of that type the base template made.
  struct Matcher {
    size_t baseCount;
    std::vector<std::pair<const TypeInfo*, size_t>> used;

    Component* FromBase(Node& node, const TypeInfo& type) {
      size_t* n = nullptr;
      for (auto& [t, count] : used)
        if (t == &type) n = &count;
      if (!n) n = &used.emplace_back(&type, 0).second;
      size_t skip = (*n)++;
      for (size_t i = 0; i < baseCount; ++i) {
        Component* c = node.Components()[i].get();
        if (&c->Type() == &type && skip-- == 0) return c;
      }
      return nullptr;
    }
  };

  // `where` spells out the JSON pointer of what is being read; it is called only for a fault or a
  // deferred reference, since most of a build sets fine and building every pointer cost a tenth.
  template <typename Where>
  Component* Attach(Node& node, const TypeInfo& type, Matcher& matcher, const Where& where, const Doc& doc) {
    if (Component* existing = matcher.FromBase(node, type)) return existing;
    if (!type.add) {
      Fail(doc, where(), type.name + " is not a component that can be added to a node");
      return nullptr;
    }
    return type.add(node);
  }

  bool ApplyComponents(const NodeKeys& keys, const std::string& pointer, Node& node, const Node& root,
                       const Doc& doc) {
    Matcher matcher{node.Components().size(), {}};
    for (size_t i = 0; i < library_.shorthands_.size(); ++i) {
      const Json* it = keys.shorthands[i];
      if (!it) continue;
      const Shorthand& s = library_.shorthands_[i];
      const auto at = [&] { return pointer + Step(s.key); };
      const TypeInfo* type = TypeRegistry::Find(s.type);
      if (!type) return Fail(doc, at(), "component type \"" + s.type + "\" is not registered");
      Component* c = Attach(node, *type, matcher, at, doc);
      if (!c || !ApplyFields(*it, at, *c, *type, root, doc)) return false;
    }

    const Json* list = keys.node[COMPONENTS];
    if (!list) return true;
    const auto at = [&] { return pointer + "/components"; };
    if (!list->is_array())
      return Fail(doc, at(), "expected a list of components, got " + detail::JsonTypeName(*list));
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& entry = (*list)[i];
      const auto here = [&] { return at() + Step(i); };
      if (!entry.is_object())
        return Fail(doc, here(), "expected a component object, got " + detail::JsonTypeName(entry));
      const Json *typeName = nullptr, *fields = nullptr, *enabled = nullptr;
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string_view key = it.key();
        const Json** slot = key == "type"sv      ? &typeName
                            : key == "fields"sv  ? &fields
                            : key == "enabled"sv ? &enabled
                                                 : nullptr;
        if (!slot) return Fail(doc, here() + Step(it.key()), "unknown key \"" + it.key() + "\"");
        *slot = &it.value();
      }
      if (!typeName) return Fail(doc, here(), "missing \"type\"");
      if (!typeName->is_string())
        return Fail(doc, here() + "/type", "expected a type name, got " + detail::JsonTypeName(*typeName));
      const std::string& name = typeName->get_ref<const std::string&>();
      const TypeInfo* type = TypeRegistry::Find(name);
      if (!type) return Fail(doc, here() + "/type", "unknown component type \"" + name + "\"");
      Component* c = Attach(
          node, *type, matcher, [&] { return here() + "/type"; }, doc);
      if (!c) return false;
      if (enabled) {
        bool on = true;
        std::string error;
        if (!FieldTraits<bool>::Set(on, *enabled, NoRefs(), error))
          return Fail(doc, here() + "/enabled", error);
        c->SetEnabled(on);
      }
      if (fields && !ApplyFields(
                        *fields, [&] { return here() + "/fields"; }, *c, *type, root, doc))
        return false;
    }
    return true;
  }

  template <typename Where>
  bool ApplyFields(const Json& values, const Where& where, Component& c, const TypeInfo& type,
                   const Node& root, const Doc& doc) {
    if (!values.is_object())
      return Fail(doc, where(),
                  "expected an object of " + type.name + " fields, got " + detail::JsonTypeName(values));
    for (auto it = values.begin(); it != values.end(); ++it) {
      const auto at = [&] { return where() + Step(it.key()); };
      const FieldInfo* field = type.FindField(it.key());
      if (!field) return Fail(doc, at(), type.name + " has no field \"" + it.key() + "\"");
      if (HoldsReferences(*field)) {
        deferred_.push_back({&c, field, &it.value(), &root, &doc.file, at(), doc.includedFrom});
        continue;
      }
      std::string error;
      if (!field->set(&c, it.value(), NoRefs(), error)) return Fail(doc, at(), error);
    }
    return true;
  }

  // The second pass: every node exists, so paths can be followed.
  bool ResolveLater() {
    for (const Deferred& d : deferred_) {
      const TemplateRefContext refs(*d.root);
      std::string error;
      if (!d.field->set(d.component, *d.value, refs, error))
        return Fail(*d.file, d.pointer, error, d.includedFrom);
    }
    return true;
  }

  TemplateLibrary& library_;
  World& world_;
  std::vector<std::string> chain_;  // templates being built, outermost first
  std::vector<Node*> created_;
  std::vector<Deferred> deferred_;
  std::string error_;
};

Node* TemplateLibrary::Build(World& world, const Json& tree, const std::string& file,
                             std::string_view rootName, std::string_view templateName, Node* parent,
                             std::string& error) {
  Builder builder(*this, world);
  Node* root = builder.Run(tree, file, rootName, templateName, parent, error);
  if (!root) Log::Line("template not instantiated: " + error);
  return root;
}

Node* TemplateLibrary::Instantiate(World& world, std::string_view name, Node* parent, std::string& error) {
  const Loaded* loaded = Load(name, error);
  if (!loaded) {
    Log::Line("template not instantiated: " + error);
    return nullptr;
  }
  return Build(world, loaded->tree, loaded->file, BaseName(name), name, parent, error);
}

Node* TemplateLibrary::InstantiateJson(World& world, const Json& tree, std::string_view sourceName,
                                       Node* parent, std::string& error) {
  const std::string file(sourceName);
  return Build(world, tree, file, BaseName(sourceName), {}, parent, error);
}

}  // namespace engine
