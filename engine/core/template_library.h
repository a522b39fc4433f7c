#pragma once
// Templates (prefabs): JSON node trees under assets/, instantiated as copies.
//
// One JSON object per node; every key is optional:
//
//   { "name": "Carro", "tag": "Obstaculo", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (euler degrees), "scale": [x, y, z] or a number,
//     "template": "Cenarios/casa",
//     "mesh": { field: value, ... }, "collider": {...}, ...   (one component by its shorthand key)
//     "components": [ { "type": "GameManager", "enabled": true,
//                       "fields": { "velocidade": 12.5, "player": "Modelo/Cabeca" } } ],
//     "children": [ {...}, ... ] }
//
// "template" builds another template here first, as the base of this node; the object's other keys
// then override it: name, tag, flags and transform replace the base's, a component entry of a type
// the base node already has sets fields on that component (the k-th entry of a type on the k-th
// such component), any other entry adds a component, and children are added after the base's.
// Shorthand keys are applied in the order of the shorthand table, then "components" in order.
//
// Field values go through each type's field table, which checks type and range. References are
// paths relative to the root of the template that wrote them ("" or "." is that root), resolved
// once the whole tree exists. The tree is built in one creation batch, so every component has all
// its fields and references set before any of them wakes.
//
// The first fault stops the build, the partial tree is destroyed before anything wakes, and the
// error names the file and the JSON pointer of the fault:
//   assets/Cenarios/bairro.json: /children/2/components/0/fields/velocidade: expected a number, got a string
// A fault inside an included template also says where it was included from.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/type_info.h"

namespace engine {

class World;

class TemplateLibrary final : public System {
 public:
  // Reads the template called `name` into `out`; `file` is what errors call it ("assets/x.json").
  using Loader =
      std::function<bool(const std::string& name, Json& out, std::string& file, std::string& error)>;

  struct Loaded {
    Json tree;
    std::string file;
  };

  static constexpr size_t kMaxFileBytes = size_t{8} * 1024 * 1024;
  static constexpr int kMaxJsonDepth = 64;      // nested objects and lists in one file
  static constexpr int kMaxTemplateDepth = 16;  // templates built inside each other
  static constexpr int kMaxNodeDepth = 64;      // nodes inside each other in one instance
  static constexpr size_t kMaxShorthands = 32;  // the standard 16 and room for a game's own

  // Reads "assets/<name>.json" until the host wires its resources loader.
  TemplateLibrary();

  // Forgets every cached template: the same name may mean another file now.
  void SetLoader(Loader loader);
  // Reads "<root>/<name>.json", refusing names that could leave the root, files larger than
  // maxBytes and nesting deeper than maxDepth.
  static Loader FileLoader(std::string root, size_t maxBytes = kMaxFileBytes, int maxDepth = kMaxJsonDepth);
  // On: FileLoader's parsed trees are kept for the process and reused while a file's text is
  // unchanged (test programs that build the scene over and over). Off (the default) clears them.
  static void SetSharedParses(bool on);

  // The parsed template, read once per name; null with `error` on failure (not cached, so a fixed
  // file is read again). Valid until SetLoader or ClearCache.
  const Loaded* Load(std::string_view name, std::string& error);
  void ClearCache() { cache_.clear(); }

  // Adds or remaps a shorthand key; new keys are applied after the standard ones. A node key, or a
  // type nobody registered, is a programmer error (engine/core/check.h).
  void SetShorthand(std::string_view key, std::string_view typeName);

  // The root of a new instance under `parent` (a root when null), or null with `error`, which is
  // also logged. No node of a failed instance is left once the frame ends, and none of its
  // components ever wakes.
  Node* Instantiate(World& world, std::string_view name, Node* parent, std::string& error);
  // The same from a tree already in memory; `sourceName` stands for the file in errors.
  Node* InstantiateJson(World& world, const Json& tree, std::string_view sourceName, Node* parent,
                        std::string& error);

 private:
  class Builder;
  struct Shorthand {
    std::string key;
    std::string type;
  };

  // The keys a node object has besides the shorthands, numbered as NodeKeyIndex numbers them.
  enum NodeKey : uint8_t {
    NAME,
    TAG,
    ACTIVE,
    POSITION,
    ROTATION,
    SCALE,
    TEMPLATE,
    COMPONENTS,
    CHILDREN,
    NODE_KEYS
  };
  static int NodeKeyIndex(std::string_view key);  // -1 when `key` is no node key
  Node* Build(World& world, const Json& tree, const std::string& file, std::string_view rootName,
              std::string_view templateName, Node* parent, std::string& error);

  Loader loader_;
  std::map<std::string, Loaded, std::less<>> cache_;  // node-based: entries stay put while building
  std::vector<Shorthand> shorthands_;
};

// The template that would build a copy of `root` and its subtree: every field of every component
// that can be added by name, references inside the subtree as relative paths, references outside
// it as null. For the automation driver and for debugging.
Json TemplateFromNode(const Node& root);

}  // namespace engine
