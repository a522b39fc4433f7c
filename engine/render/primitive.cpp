/*
 * Maps shape names to Primitive values and back through one table, and gives each built-in shape
 * its local box.
 */
#include "engine/render/primitive.h"

namespace engine {
namespace {

struct Named {
  const char* name;
  Primitive primitive;
};

// MESH is left out, so no name parses to it.
constexpr Named kNames[] = {
    {"box", Primitive::BOX},   {"sphere", Primitive::SPHERE}, {"cylinder", Primitive::CYLINDER},
    {"cone", Primitive::CONE}, {"plane", Primitive::PLANE},   {"capsule", Primitive::CAPSULE},
};

}  // namespace

// On an unknown name `out` is left untouched, so the caller must check the result.
bool ParsePrimitive(std::string_view name, Primitive& out) {
  if (name.empty()) {
    out = Primitive::NONE;
    return true;
  }
  for (const Named& n : kNames)
    if (name == n.name) {
      out = n.primitive;
      return true;
    }
  return false;
}

// NONE gives "", which parses back to NONE.
const char* PrimitiveName(Primitive primitive) {
  for (const Named& n : kNames)
    if (n.primitive == primitive) return n.name;
  return primitive == Primitive::MESH ? "mesh" : "";
}

Bounds PrimitiveBounds(Primitive primitive) {
  switch (primitive) {
    case Primitive::BOX:
    case Primitive::SPHERE:
    case Primitive::CYLINDER:
    case Primitive::CONE: return Bounds::FromCenterSize(Vec3(0), Vec3(1));
    case Primitive::CAPSULE: return Bounds::FromCenterSize(Vec3(0), Vec3(0.5f, 1, 0.5f));
    // The plane's box has zero height.
    case Primitive::PLANE: return Bounds::FromCenterSize(Vec3(0), Vec3(10, 0, 10));
    case Primitive::NONE:
    case Primitive::MESH: break;
  }
  return {};
}

}  // namespace engine
