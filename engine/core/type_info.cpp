#include "engine/core/type_info.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

// Never destroyed: registrations live as long as the process, and leak checkers see them as reachable.
std::vector<const TypeInfo*>& Types() {
  static auto& types = *new std::vector<const TypeInfo*>();
  return types;
}

// By name, for Find: a template build looks a type up for every component it makes.
std::unordered_map<std::string_view, const TypeInfo*>& ByName() {
  static auto& byName = *new std::unordered_map<std::string_view, const TypeInfo*>();
  return byName;
}

const FieldInfo* FindIn(const std::vector<FieldInfo>& list, std::string_view name) {
  for (const FieldInfo& f : list)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view field) const { return FindIn(fields, field); }
const FieldInfo* TypeInfo::FindStatic(std::string_view field) const { return FindIn(statics, field); }

void TypeRegistry::Add(const TypeInfo* type) {
  for (const TypeInfo*& existing : Types())
    if (existing->name == type->name) {
      Log::Line(Concat("type registered twice: ", type->name));
      existing = type;
      ByName()[type->name] = type;
      return;
    }
  Types().push_back(type);
  ByName()[type->name] = type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  const auto found = ByName().find(name);
  return found == ByName().end() ? nullptr : found->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return Types(); }

}  // namespace engine
