/*
 * Gives each field type a matching Get and Set over JSON, and lets FieldTable turn a class's
 * members into type-erased entries of a TypeInfo. Registration picks a FieldTraits specialisation
 * at compile time and stores its kind, its name and two lambdas, which later take an object
 * address and a RefContext that converts between nodes and paths. A Set that fails returns false
 * with a message in error and leaves the target as it was. Lists and component references build on
 * the traits of their element or node.
 */
#pragma once
// Field traits: how each supported C++ type is read from and written to JSON, with checks of type
// and range so that data files and driver commands can never produce a wrapped or undefined value.
// Supported: bool, int, float, double, std::string, enums (as integers), Vec2, Vec3, Color,
// Ref<Node>, Ref<SomeComponent>, and std::vector of any of these.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

// Enable stays void unless a specialisation puts enable_if_t there, which is how one definition
// covers enums and another covers references to components.
template <class T, class Enable = void>
struct FieldTraits;  // an unsupported field type fails to compile here

namespace detail {
bool ReadFloats(const Json& j, float* out, int count, std::string& error);
bool ReadColor(const Json& j, Color& out, std::string& error);
std::string JsonTypeName(const Json& j);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::BOOL;
  static std::string Name() { return "bool"; }
  static Json Get(const bool& v, const RefContext&) { return v; }
  static bool Set(bool& v, const Json& j, const RefContext&, std::string& error) {
    if (!j.is_boolean()) {
      error = "expected a boolean, got " + detail::JsonTypeName(j);
      return false;
    }
    v = j.get<bool>();
    return true;
  }
};

// Shared by int and int64_t, and by enums through the int64_t version. The JSON library keeps
// signed, unsigned and float numbers apart, and Set handles them separately because each form
// needs its own range comparison.
template <class I>
struct IntegerTraits {
  static Json Get(const I& v, const RefContext&) { return static_cast<int64_t>(v); }
  static bool Set(I& v, const Json& j, const RefContext&, std::string& error) {
    using Limits = std::numeric_limits<I>;
    if (j.is_number_integer() || j.is_number_unsigned()) {
      // is_number_integer is true for unsigned values too, so this test has to come first. The
      // comparison stays in uint64_t: for an int64_t field, 9223372036854775808 read as signed
      // would turn negative and pass the limits.
      if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(Limits::max())) {
          error = "integer out of range";
          return false;
        }
        v = static_cast<I>(u);
        return true;
      }
      int64_t s = j.get<int64_t>();
      if (s < static_cast<int64_t>(Limits::min()) || s > static_cast<int64_t>(Limits::max())) {
        error = "integer out of range";
        return false;
      }
      v = static_cast<I>(s);
      return true;
    }
    // A float is accepted when it has no fractional part: 3.0 becomes 3, while 3.5 fails because
    // floor gives 3. NaN fails the same test, being unequal to itself.
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (std::floor(d) != d || d < static_cast<double>(Limits::min()) ||
          d > static_cast<double>(Limits::max())) {
        error = "expected a whole number in range, got " + j.dump();
        return false;
      }
      v = static_cast<I>(d);
      return true;
    }
    error = "expected an integer, got " + detail::JsonTypeName(j);
    return false;
  }
};

template <>
struct FieldTraits<int> : IntegerTraits<int> {
  static constexpr FieldKind kind = FieldKind::INT;
  static std::string Name() { return "int"; }
};

template <>
struct FieldTraits<int64_t> : IntegerTraits<int64_t> {
  static constexpr FieldKind kind = FieldKind::INT;
  static std::string Name() { return "int64"; }
};

template <class F>
struct FloatTraits {
  // Widening to double is exact, so a finite float casts back to the same value in Set, even
  // though 0.1f shows more digits in JSON.
  static Json Get(const F& v, const RefContext&) { return static_cast<double>(v); }
  static bool Set(F& v, const Json& j, const RefContext&, std::string& error) {
    // is_number covers integers as well, so 2 is a valid value for a float field.
    if (!j.is_number()) {
      error = "expected a number, got " + detail::JsonTypeName(j);
      return false;
    }
    double d = j.get<double>();
    // The limit depends on F: 1e39 is refused for a float, which cannot hold it, but fits a
    // double.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max())) {
      error = "number out of range";
      return false;
    }
    v = static_cast<F>(d);
    return true;
  }
};

template <>
struct FieldTraits<float> : FloatTraits<float> {
  static constexpr FieldKind kind = FieldKind::FLOAT;
  static std::string Name() { return "float"; }
};

template <>
struct FieldTraits<double> : FloatTraits<double> {
  static constexpr FieldKind kind = FieldKind::FLOAT;
  static std::string Name() { return "double"; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::STRING;
  static std::string Name() { return "string"; }
  static Json Get(const std::string& v, const RefContext&) { return v; }
  static bool Set(std::string& v, const Json& j, const RefContext&, std::string& error) {
    if (!j.is_string()) {
      error = "expected a string, got " + detail::JsonTypeName(j);
      return false;
    }
    v = j.get<std::string>();
    return true;
  }
};

// Enumerations are stored and exchanged as their integer values.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Under = std::underlying_type_t<E>;
  static constexpr FieldKind kind = FieldKind::ENUM;
  static std::string Name() { return "enum"; }
  static Json Get(const E& v, const RefContext& c) {
    return IntegerTraits<int64_t>::Get(static_cast<int64_t>(v), c);
  }
  static bool Set(E& v, const Json& j, const RefContext& c, std::string& error) {
    int64_t raw = 0;
    // Reads as int64_t first, then checks the underlying type, so 256 for an enum over uint8_t is
    // refused instead of wrapping to 0. Only the range is tested; a number without an enumerator
    // is still stored.
    if (!IntegerTraits<int64_t>::Set(raw, j, c, error)) return false;
    if (raw < static_cast<int64_t>(std::numeric_limits<Under>::min()) ||
        raw > static_cast<int64_t>(std::numeric_limits<Under>::max())) {
      error = "enum value out of range";
      return false;
    }
    v = static_cast<E>(raw);
    return true;
  }
};

// Raw JSON, for structured data a component interprets itself (animation clips, for one).
template <>
struct FieldTraits<Json> {
  static constexpr FieldKind kind = FieldKind::JSON;
  static std::string Name() { return "json"; }
  static Json Get(const Json& v, const RefContext&) { return v; }
  // Accepts whatever it is given, null included, so the component that owns the field has to check
  // the structure when it reads it.
  static bool Set(Json& v, const Json& j, const RefContext&, std::string&) {
    v = j;
    return true;
  }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr FieldKind kind = FieldKind::VEC2;
  static std::string Name() { return "vec2"; }
  static Json Get(const Vec2& v, const RefContext&) { return Json::array({v.x, v.y}); }
  static bool Set(Vec2& v, const Json& j, const RefContext&, std::string& error) {
    float f[2];
    // Read into a scratch array, since ReadFloats may fail after it has stored x.
    if (!detail::ReadFloats(j, f, 2, error)) return false;
    v = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr FieldKind kind = FieldKind::VEC3;
  static std::string Name() { return "vec3"; }
  static Json Get(const Vec3& v, const RefContext&) { return Json::array({v.x, v.y, v.z}); }
  static bool Set(Vec3& v, const Json& j, const RefContext&, std::string& error) {
    float f[3];
    if (!detail::ReadFloats(j, f, 3, error)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
};

template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::COLOR;
  static std::string Name() { return "color"; }
  // Written as four raw floats. Set clamps list components to 0..1, so a channel of 1.5 comes back
  // as 1.
  static Json Get(const Color& c, const RefContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
  static bool Set(Color& v, const Json& j, const RefContext&, std::string& error) {
    return detail::ReadColor(j, v, error);
  }
};

template <>
struct FieldTraits<Ref<Node>> {
  static constexpr FieldKind kind = FieldKind::NODE_REF;
  static std::string Name() { return "node"; }
  static Json Get(const Ref<Node>& v, const RefContext& c) { return c.Describe(v.Get()); }
  static bool Set(Ref<Node>& v, const Json& j, const RefContext& c, std::string& error) {
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) {
      error = "expected a node path, got " + detail::JsonTypeName(j);
      return false;
    }
    Node* n = c.Resolve(j.get<std::string>(), error);
    if (!n) {
      // Resolve may have explained the failure already; the general message fills in only when
      // error is still empty. Pass error in empty, or an old message would stay.
      if (error.empty()) error = "no node at " + j.get<std::string>();
      return false;
    }
    v = n;
    return true;
  }
};

// A reference to a component is written as the path of its node; the first component of the
// type on that node is taken.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kind = FieldKind::COMPONENT_REF;
  static std::string Name() { return "component"; }
  static Json Get(const Ref<T>& v, const RefContext& c) {
    T* t = v.Get();
    return c.Describe(t ? &t->GetNode() : nullptr);
  }
  static bool Set(Ref<T>& v, const Json& j, const RefContext& c, std::string& error) {
    Ref<Node> node;
    // Path handling, null included, is left to the node traits, so both kinds of reference accept
    // the same JSON.
    if (!FieldTraits<Ref<Node>>::Set(node, j, c, error)) return false;
    if (!node) {
      v = nullptr;
      return true;
    }
    T* t = node->GetComponent<T>();
    if (!t) {
      // j is known to be a string here, because a non-empty node can only have come from a path.
      error = "node " + j.get<std::string>() + " has no component of the referenced type";
      return false;
    }
    v = t;
    return true;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr FieldKind kind = FieldKind::LIST;
  static std::string Name() { return "list of " + FieldTraits<T>::Name(); }
  static Json Get(const std::vector<T>& v, const RefContext& c) {
    Json out = Json::array();
    for (const T& item : v) out.push_back(FieldTraits<T>::Get(item, c));
    return out;
  }
  static bool Set(std::vector<T>& v, const Json& j, const RefContext& c, std::string& error) {
    if (!j.is_array()) {
      error = "expected a list, got " + detail::JsonTypeName(j);
      return false;
    }
    // Elements go into a fresh vector that replaces v only after the last one succeeds, so one bad
    // element leaves the old list whole. T has to be default-constructible.
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldTraits<T>::Set(out[i], j[i], c, error)) {
        // Each level puts its index in front, so the message leads to the bad element: a null
        // inside nested integer lists gives "[2]: [0]: expected an integer, got null".
        error = "[" + std::to_string(i) + "]: " + error;
        return false;
      }
    v = std::move(out);
    return true;
  }
};

// Declares the fields of one type. Used inside the ENGINE_REGISTER_* macros.
template <class C>
class FieldTable {
 public:
  // Only borrows info. The lambdas capture the member or variable pointer and not the table, so
  // the table may go away once the fields are listed.
  explicit FieldTable(TypeInfo& info) : info_(info) {}

  // The lambdas take void* and cast it straight back to C, so callers must pass the address of the
  // C object itself; a pointer to a base at another offset would make them touch the wrong bytes.
  // Entries keep the order of the calls.
  template <class T>
  FieldTable& Field(std::string name, T C::*member) {
    using Tr = FieldTraits<T>;
    info_.fields.push_back(FieldInfo{std::move(name), Tr::kind, Tr::Name(),
                                     [member](const void* o, const RefContext& c) {
                                       return Tr::Get(static_cast<const C*>(o)->*member, c);
                                     },
                                     [member](void* o, const Json& j, const RefContext& c, std::string& e) {
                                       return Tr::Set(static_cast<C*>(o)->*member, j, c, e);
                                     }});
    return *this;
  }

  // A derived type lists the fields it inherits the same way: `f.Field("som", &Moeda::som)` names a
  // member of the base, which deduction alone would not take as one of C's.
  template <class T, class B>
  requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>) FieldTable& Field(std::string name,
                                                                               T B::*member) {
    // Converting to a member pointer of C lets inherited fields use the same void* cast in the
    // lambdas; the compiler applies the base's offset.
    return Field(std::move(name), static_cast<T C::*>(member));
  }

  // For a variable that belongs to no object: its address is captured and the object argument is
  // ignored. The variable has to outlive the entry in the TypeInfo.
  template <class T>
  FieldTable& Static(std::string name, T* variable) {
    using Tr = FieldTraits<T>;
    info_.statics.push_back(
        FieldInfo{std::move(name), Tr::kind, Tr::Name(),
                  [variable](const void*, const RefContext& c) { return Tr::Get(*variable, c); },
                  [variable](void*, const Json& j, const RefContext& c, std::string& e) {
                    return Tr::Set(*variable, j, c, e);
                  }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

}  // namespace engine
