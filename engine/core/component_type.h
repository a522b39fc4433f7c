#pragma once
// Registration of component types and of class-wide values. In a component's .cpp:
//
//   ENGINE_REGISTER_COMPONENT(GameManager, [](engine::FieldTable<GameManager>& f) {
//     f.Field("velocidade", &GameManager::velocidade);
//     f.Static("podeIniciar", &GameManager::podeIniciar);
//   })
//
// The default of each field is the member's initialiser: the table says only which members are
// exposed and under what name. A class that is not a component but has class-wide values uses
// ENGINE_REGISTER_STATICS(Class, ...) the same way, with Static entries only.

#include <type_traits>

#include "engine/core/fields.h"
#include "engine/core/node.h"

namespace engine {

// Whether C has a step hook of its own. `&C::Update` names Component's when C does not override it;
// an override declared private cannot be named here, and counts as one.
template <class C>
constexpr bool HasOwnSteps() {
  constexpr bool update = [] {
    if constexpr (requires { &C::Update; }) return !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
    return true;
  }();
  constexpr bool late = [] {
    if constexpr (requires { &C::LateUpdate; })
      return !std::is_same_v<decltype(&C::LateUpdate), void (Component::*)()>;
    return true;
  }();
  constexpr bool fixed = [] {
    if constexpr (requires { &C::FixedUpdate; })
      return !std::is_same_v<decltype(&C::FixedUpdate), void (Component::*)()>;
    return true;
  }();
  return update || late || fixed;
}

template <class C, class... Describe>
const TypeInfo& MakeType(const char* name, Describe... describe) {
  auto* info = new TypeInfo();  // lives for the whole process, like the class itself
  info->name = name;
  if constexpr (std::is_base_of_v<Component, C> && !std::is_abstract_v<C>)
    info->add = [](Node& node) -> Component* { return node.AddComponent<C>(); };
  if constexpr (std::is_base_of_v<Component, C>) info->steps = HasOwnSteps<C>();
  FieldTable<C> table(*info);
  (describe(table), ...);
  TypeRegistry::Add(info);
  return *info;
}

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(Class, ...)                                                             \
  const ::engine::TypeInfo& Class::StaticType() {                                                         \
    static const ::engine::TypeInfo& info = ::engine::MakeType<Class>(#Class __VA_OPT__(, ) __VA_ARGS__); \
    return info;                                                                                          \
  }                                                                                                       \
  [[maybe_unused]] static const bool engineRegistered##Class = (Class::StaticType(), true);

#define ENGINE_REGISTER_STATICS(Class, ...)                 \
  [[maybe_unused]] static const bool engineStatics##Class = \
      (::engine::MakeType<Class>(#Class, __VA_ARGS__), true);
