#pragma once
// Run-time descriptions of component types and of class-wide (static) values. Each type declares
// its fields once, in a field table; that one table loads templates, lets the automation driver
// read and set values by name, and copies components when a node is cloned.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class Component;
class Node;

enum class FieldKind {
  BOOL,
  INT,
  FLOAT,
  STRING,
  ENUM,
  VEC2,
  VEC3,
  COLOR,
  NODE_REF,
  COMPONENT_REF,
  LIST,
  JSON
};

// How node references inside field values are written and read: paths from the scene root for the
// driver, paths from the template root inside templates, exact ids when cloning.
class RefContext {
 public:
  virtual ~RefContext() = default;
  // Null means the path leads nowhere; `error` then says why (a null reference is written as JSON
  // null and never reaches Resolve).
  virtual Node* Resolve(const std::string& path, std::string& error) const = 0;
  virtual Json Describe(const Node* node) const = 0;
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::string typeName;  // for error messages: "float", "list of int", ...
  // Object-less for class-wide fields.
  std::function<Json(const void* object, const RefContext&)> get;
  std::function<bool(void* object, const Json&, const RefContext&, std::string& error)> set;
};

struct TypeInfo {
  std::string name;
  // Adds a fresh component of this type to a node; null for classes that only have static fields.
  std::function<Component*(Node&)> add;
  std::vector<FieldInfo> fields;
  std::vector<FieldInfo> statics;
  // Whether the type has a per-frame, fixed or late step of its own; the world walks only those.
  bool steps = true;

  const FieldInfo* FindField(std::string_view field) const;
  const FieldInfo* FindStatic(std::string_view field) const;
};

class TypeRegistry {
 public:
  static void Add(const TypeInfo* type);
  static const TypeInfo* Find(std::string_view name);
  static const std::vector<const TypeInfo*>& All();
};

}  // namespace engine
