#pragma once
// The built-in shapes a MeshRenderer can draw by name, and their local bounds.
//
// Every shape is centred on its node's origin and fits the unit cube, except the plane:
//   "box"       1 x 1 x 1
//   "sphere"    diameter 1
//   "cylinder"  diameter 1, height 1, axis along y
//   "cone"      base diameter 1 at y = -0.5, tip at y = +0.5
//   "capsule"   diameter 0.5, height 1 including the round ends, axis along y
//   "plane"     10 x 10 in x and z, facing +y, no thickness (as usual engines make it)
// Scale the node to get other sizes.

#include <string_view>

#include "engine/core/bounds.h"

namespace engine {

enum class Primitive { NONE, BOX, SPHERE, CYLINDER, CONE, PLANE, CAPSULE, MESH };

// "" reads as NONE (draws nothing); false for an unknown name.
bool ParsePrimitive(std::string_view name, Primitive& out);
const char* PrimitiveName(Primitive primitive);
// Empty at the origin for NONE and MESH (mesh data carries its own bounds).
Bounds PrimitiveBounds(Primitive primitive);

}  // namespace engine
