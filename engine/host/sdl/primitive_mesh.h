#pragma once
// Triangle meshes of the built-in primitives, with normals, in the sizes engine/render/primitive.h
// gives them. The GL backend uploads each once. Round shapes are lathed from a profile; the plane is
// a grid of 10 x 10 cells so that the street bend, which moves vertices, can curve it. Every triangle
// winds counter-clockwise seen from outside (its right-hand normal agrees with its vertex normals),
// which back-face culling relies on.

#include "engine/render/mesh_data.h"
#include "engine/render/primitive.h"

namespace engine {

// Empty mesh data for NONE and MESH. `coarse` round shapes have half the segments each way (a
// quarter of the triangles), for shapes a few pixels across.
MeshData BuildPrimitiveMesh(Primitive primitive, bool coarse = false);

// How finely a round shape is lathed: 24, 16 or 12 segments around (8, 6 or 4 steps a quarter of a
// sphere's profile). A circle of n segments strays from the true one by r (1 - cos(pi / n)): under
// half a pixel up to 117, 52 and 29 pixels across.
enum class RoundDetail { FINE, MEDIUM, COARSE };
MeshData BuildPrimitiveMesh(Primitive primitive, RoundDetail detail);

// The plane's full grid has this many cells each way.
constexpr int kPlaneCells = 10;

// The plane with fewer cells along x or z (1 to kPlaneCells each): a narrow strip needs no cells
// across it, since the bend moves a line across the street as one.
MeshData BuildPlaneMesh(int cellsX, int cellsZ);

}  // namespace engine
