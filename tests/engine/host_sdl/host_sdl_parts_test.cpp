// The windowed host's parts that need no GL: its flags and the primitives' meshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/host/sdl/primitive_mesh.h"
#include "engine/host/sdl/window_options.h"

namespace {

// Runs tables of command lines through ExtractWindowOptions, then builds primitive and plane
// meshes and measures them by geometry instead of by stored vertex lists. Each option row starts
// from fresh outputs, so a row sees the defaults plus its own flags. The mesh tests go from bounds
// and normals, to winding, to coarser plane grids compared with the full plane. They share only
// the constant lists of shapes and detail levels, so the tests can run in any order.
TEST(WindowOptionsTest, TakesItsFlagsAndLeavesTheRest) {
  // In rows with ok false only argv and ok are compared; the loop moves on before the other
  // columns, so their values there are fillers.
  struct Case {
    const char* name;
    std::vector<const char*> argv;
    bool ok;
    int width, height;
    bool fullscreen, vsync, headlessGl;
    // In the "size as next word" row, five arguments go in, --window and its value are taken out,
    // and three are left.
    size_t rest;  // arguments left, argv[0] included
  };
  const Case cases[] = {
      {"defaults", {"pawbolt"}, true, 1280, 720, false, true, false, 1},
      {"size as next word",
       {"pawbolt", "--window", "800x600", "--seed", "3"},
       true,
       800,
       600,
       false,
       true,
       false,
       3},
      {"size after =", {"pawbolt", "--window=640X480"}, true, 640, 480, false, true, false, 1},
      {"switches",
       {"pawbolt", "--fullscreen", "--no-vsync", "--headless-gl"},
       true,
       1280,
       720,
       true,
       false,
       true,
       1},
      {"size without x", {"pawbolt", "--window", "800"}, false, 0, 0, false, true, false, 0},
      {"size too small", {"pawbolt", "--window", "10x10"}, false, 0, 0, false, true, false, 0},
      {"size missing", {"pawbolt", "--window"}, false, 0, 0, false, true, false, 0},
      {"trailing junk", {"pawbolt", "--window", "800x600px"}, false, 0, 0, false, true, false, 0},
      {"font", {"pawbolt", "--font", "/f.ttf", "--headless-gl"}, true, 1280, 720, false, true, true, 1},
      {"font missing", {"pawbolt", "--font"}, false, 0, 0, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::WindowOptions o;
    std::vector<const char*> rest;
    std::string error;
    const bool ok =
        engine::ExtractWindowOptions(static_cast<int>(c.argv.size()), c.argv.data(), o, rest, error);
    // An ASSERT ends the whole test, so the rows after a mismatch are not run.
    ASSERT_EQ(ok, c.ok) << error;
    if (!ok) {
      // The error has to name the flag at fault. A failing row counts as a --font one only if
      // --font is its last argument, and as a --window one otherwise, so a failing row for another
      // flag needs this choice extended.
      EXPECT_NE(error.find(c.argv.back() == std::string("--font") ? "--font" : "--window"),
                std::string::npos);
      continue;
    }
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
    EXPECT_EQ(o.fullscreen, c.fullscreen);
    EXPECT_EQ(o.vsync, c.vsync);
    EXPECT_EQ(o.headlessGl, c.headlessGl);
    EXPECT_EQ(rest.size(), c.rest);
    // The row's name is the key here: renaming the "font" row, or adding a second row with a font,
    // breaks this expectation.
    EXPECT_EQ(o.font, std::string(c.name) == "font" ? "/f.ttf" : "");
  }
}

TEST(WindowOptionsTest, RenderScaleFromAQuarterToOne) {
  struct Case {
    std::vector<const char*> argv;
    bool ok;
    float scale;
  };
  // Both ends are included: 0.25 and 1 pass while 0.2 and 1.5 are refused. "0.5x" is refused too,
  // so the whole word has to be a number.
  const Case cases[] = {
      {{"pawbolt"}, true, 1},
      {{"pawbolt", "--render-scale", "0.5"}, true, 0.5f},
      {{"pawbolt", "--render-scale=0.25", "--headless-gl"}, true, 0.25f},
      {{"pawbolt", "--render-scale", "1"}, true, 1},
      {{"pawbolt", "--render-scale", "0.2"}, false, 0},
      {{"pawbolt", "--render-scale", "1.5"}, false, 0},
      {{"pawbolt", "--render-scale", "half"}, false, 0},
      {{"pawbolt", "--render-scale", "0.5x"}, false, 0},
      {{"pawbolt", "--render-scale"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.back());
    engine::WindowOptions o;
    std::vector<const char*> rest;
    std::string error;
    ASSERT_EQ(engine::ExtractWindowOptions(static_cast<int>(c.argv.size()), c.argv.data(), o, rest, error),
              c.ok);
    if (c.ok) {
      // The accepted scales are exact in binary, so plain equality is enough.
      EXPECT_EQ(o.renderScale, c.scale);
      EXPECT_EQ(rest.size(), 1u);
    } else {
      // Out of range, not a number and no value at all give the same message.
      EXPECT_NE(error.find("--render-scale needs a number from 0.25 to 1"), std::string::npos) << error;
    }
  }
}

// NONE stays out: its mesh has no indices, and the tests looping over this list require some. A
// new primitive is covered only once it is added here.
constexpr engine::Primitive kShapes[] = {engine::Primitive::BOX,      engine::Primitive::SPHERE,
                                         engine::Primitive::CYLINDER, engine::Primitive::CONE,
                                         engine::Primitive::PLANE,    engine::Primitive::CAPSULE};

constexpr engine::RoundDetail kDetails[] = {engine::RoundDetail::FINE, engine::RoundDetail::MEDIUM,
                                            engine::RoundDetail::COARSE};

TEST(PrimitiveMeshTest, FitsTheDocumentedBoundsWithUnitNormals) {
  for (engine::Primitive p : kShapes)
    for (engine::RoundDetail detail : kDetails) {
      SCOPED_TRACE(testing::Message() << engine::PrimitiveName(p) << " detail " << static_cast<int>(detail));
      const engine::MeshData mesh = engine::BuildPrimitiveMesh(p, detail);
      std::string error;
      ASSERT_TRUE(mesh.Validate(error)) << error;
      ASSERT_FALSE(mesh.indices.empty());
      const engine::Bounds expected = engine::PrimitiveBounds(p);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.bounds.min[axis], expected.min[axis], 1e-4f);
        EXPECT_NEAR(mesh.bounds.max[axis], expected.max[axis], 1e-4f);
      }
      for (const engine::Vec3& n : mesh.normals)
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1, 1e-4f);
    }
  // A far round shape costs a quarter of the triangles, a medium one half.
  EXPECT_EQ(engine::BuildPrimitiveMesh(engine::Primitive::SPHERE, true).indices.size() * 4,
            engine::BuildPrimitiveMesh(engine::Primitive::SPHERE).indices.size());
  // Multiplying the smaller count keeps this exact, where dividing the larger could round a
  // difference away.
  EXPECT_EQ(
      engine::BuildPrimitiveMesh(engine::Primitive::SPHERE, engine::RoundDetail::MEDIUM).indices.size() * 2,
      engine::BuildPrimitiveMesh(engine::Primitive::SPHERE).indices.size());
  EXPECT_TRUE(engine::BuildPrimitiveMesh(engine::Primitive::NONE).indices.empty());
}

// Back-face culling keeps what winds counter-clockwise seen from outside, so every triangle's
// right-hand normal has to agree with its vertex normals (caps included). Triangles squeezed to
// nothing at a pole or a tip have no direction and are skipped.
TEST(PrimitiveMeshTest, EveryTriangleWindsOutward) {
  for (engine::Primitive p : kShapes)
    for (engine::RoundDetail detail : kDetails) {
      SCOPED_TRACE(testing::Message() << engine::PrimitiveName(p) << " detail " << static_cast<int>(detail));
      const engine::MeshData mesh = engine::BuildPrimitiveMesh(p, detail);
      int inward = 0, checked = 0;
      // Written as t + 2 < size because size() - 2 would wrap around on an empty, unsigned count.
      for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // With a at the origin, b = (0, 0, 1) and c = (1, 0, 0) the cross product is (0, 1, 0):
        // up. Its length is twice the triangle's area.
        const engine::Vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // Without this skip a squeezed triangle, whose dot product is about 0, could be counted as
        // inward.
        if (glm::length(face) < 1e-6f) continue;
        ++checked;
        // Only the sign matters, so the summed normals need no scaling to unit length.
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0) ++inward;
      }
      // Keeps the test from passing because every triangle was skipped.
      EXPECT_GT(checked, 0);
      EXPECT_EQ(inward, 0) << "of " << checked << " triangles";
    }
}

// A narrow plane (a kerb, a pavement strip) is drawn with fewer cells: the same square, facing up,
// wound outward, with only vertices the full grid has too (so the bend moves them alike).
TEST(PrimitiveMeshTest, CoarserPlaneGridsCoverTheSameSquareWithTheFullGridsVertices) {
  const engine::MeshData full = engine::BuildPrimitiveMesh(engine::Primitive::PLANE);
  struct Grid {
    int cellsX, cellsZ, triangles;
  };
  // Two triangles a cell: 2 x 5 cells give 20, 5 x 5 give 50. The last row asks for counts out of
  // range and expects the 20 triangles of a 1 x 10 grid.
  const Grid grids[] = {{1, 10, 20}, {10, 1, 20}, {2, 5, 20}, {5, 5, 50}, {10, 10, 200}, {0, 99, 20}};
  for (const Grid& g : grids) {
    SCOPED_TRACE(testing::Message() << g.cellsX << " x " << g.cellsZ);
    const engine::MeshData mesh = engine::BuildPlaneMesh(g.cellsX, g.cellsZ);
    std::string error;
    ASSERT_TRUE(mesh.Validate(error)) << error;
    EXPECT_EQ(static_cast<int>(mesh.indices.size()), g.triangles * 3);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh.bounds.min[axis], full.bounds.min[axis], 1e-4f);
      EXPECT_NEAR(mesh.bounds.max[axis], full.bounds.max[axis], 1e-4f);
    }
    for (const engine::Vec3& v : mesh.positions) {
      // Checked one way only: a coarse grid may leave out the full grid's vertices but not add its
      // own.
      const bool onFullGrid = std::any_of(full.positions.begin(), full.positions.end(),
                                          [&v](const engine::Vec3& f) { return glm::length(f - v) < 1e-4f; });
      EXPECT_TRUE(onFullGrid) << v.x << ", " << v.z;
    }
    float area = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const engine::Vec3 a = mesh.positions[mesh.indices[t]];
      const engine::Vec3 face =
          glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
      // Strictly above 0, so unlike in the winding test a triangle squeezed to nothing fails.
      EXPECT_GT(face.y, 0);  // outward: up, as the vertex normals
      area += glm::length(face) / 2;
    }
    // With 1 x 10 cells, 20 triangles of area 5 make 100. A cell left out or laid twice changes
    // the sum even when the bounds still match.
    EXPECT_NEAR(area, 100, 1e-2f);
  }
}

}  // namespace
