// The sky's floor: the rows it calls covered are covered by the triangles as a rasteriser draws
// them (pixel centres inside), cut by the near and far planes, whatever a surface's border folds.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/sky_floor.h"

namespace {

using engine::SkyFloor;
using engine::Vec4;

constexpr int kWidth = 256, kHeight = 128;  // four bands of 64 columns

// A point at pixel (x, y) from the bottom left, in clip space with w = 1, depth z.
Vec4 Px(float x, float y, float z = 0) { return {x / kWidth * 2 - 1, y / kHeight * 2 - 1, z, 1}; }

struct Shape {
  std::vector<Vec4> points;
  bool loop = false;  // else triangles, three points each
};

struct FloorCase {
  const char* name;
  std::vector<Shape> shapes;
  int rows[4];  // expected per band
};

TEST(SkyFloor, CoversWhatTheTrianglesCoverBandByBand) {
  const FloorCase cases[] = {
      {"the screen as two triangles on one diagonal",
       {{{Px(0, 0), Px(256, 0), Px(256, 128), Px(0, 0), Px(256, 128), Px(0, 128)}}},
       {127, 127, 127, 127}},
      {"the lower half as one loop", {{{Px(0, 0), Px(256, 0), Px(256, 64), Px(0, 64)}, true}}, {63, 63, 63, 63}},
      {"two halves side by side with a gap of two columns in the third band",
       {{{Px(0, 0), Px(140.8f, 0), Px(140.8f, 64), Px(0, 64)}, true},
        {{Px(143.4f, 0), Px(256, 0), Px(256, 64), Px(143.4f, 64)}, true}},
       {63, 63, 0, 63}},
      {"a step: the second band's ground ends lower", {{{Px(0, 0), Px(256, 0), Px(256, 64), Px(128, 64),
                                                       Px(128, 32), Px(64, 32), Px(64, 64), Px(0, 64)},
                                                      true}},
       {63, 31, 63, 63}},
      {"wholly past the far plane", {{{Px(0, 0, 2), Px(256, 0, 2), Px(0, 128, 2)}}}, {0, 0, 0, 0}},
      {"behind the eye", {{{{0, 0, 0, -1}, {1, 0, 0, -1}, {0, 1, 0, -1}}}}, {0, 0, 0, 0}},
      // Depth runs from 0 at the bottom to 2 at the top: the far plane (z = w) cuts it halfway.
      {"cut by the far plane halfway up",
       {{{Px(0, 0, 0), Px(256, 0, 0), Px(256, 128, 2), Px(0, 0, 0), Px(256, 128, 2), Px(0, 128, 2)}}},
       {63, 63, 63, 63}},
      // Folded over itself: the loop winds round the lower half twice and the fold not at all.
      {"a border winding twice still covers",
       {{{Px(0, 0), Px(256, 0), Px(256, 64), Px(0, 64), Px(0, 0), Px(256, 0), Px(256, 64), Px(0, 64)}, true}},
       {63, 63, 63, 63}},
  };
  for (const FloorCase& c : cases) {
    SkyFloor floor;
    floor.Begin(kWidth, kHeight);
    for (const Shape& s : c.shapes) {
      if (s.loop)
        floor.AddLoop(s.points.data(), static_cast<int>(s.points.size()));
      else
        for (size_t i = 0; i + 2 < s.points.size(); i += 3) floor.AddTriangle(s.points[i], s.points[i + 1], s.points[i + 2]);
    }
    floor.Finish();
    ASSERT_EQ(floor.Bands(), 4) << c.name;
    for (int b = 0; b < 4; ++b) EXPECT_EQ(floor.BandRows(b), c.rows[b]) << c.name << ", band " << b;
  }
}

// Pixel centres inside a screen triangle, either winding, edges included (exact in double).
bool CentreInside(double px, double py, const double* x, const double* y) {
  double sign = 0;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const double e = (x[j] - x[i]) * (py - y[i]) - (y[j] - y[i]) * (px - x[i]);
    if (e == 0) continue;
    if (sign == 0) sign = e;
    if ((e > 0) != (sign > 0)) return false;
  }
  return true;
}

// Random grids bent out of shape, folds and all, given by their border as the backend gives a
// plane's grid: every row called covered holds pixel centres inside some triangle of the grid.
TEST(SkyFloor, ALoopsBandsNeverClaimAPixelItsTrianglesLeave) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-30, 30);
  int claimed = 0;
  for (int trial = 0; trial < 40; ++trial) {
    constexpr int kCells = 4;
    Vec4 grid[kCells + 1][kCells + 1];
    for (int z = 0; z <= kCells; ++z)
      for (int x = 0; x <= kCells; ++x) {
        // A ground from below the screen to about its middle, pushed about; some trials fold it.
        const float fold = trial % 3 == 0 ? 2.5f : 1.0f;
        grid[z][x] = Px(-20 + 74.0f * static_cast<float>(x) + jitter(random),
                        -10 + 18.0f * fold * static_cast<float>(z) * (z > 2 && trial % 3 == 0 ? -0.6f : 1.0f) +
                            jitter(random) * 0.3f);
      }
    std::vector<Vec4> border;
    for (int x = 0; x <= kCells; ++x) border.push_back(grid[0][x]);
    for (int z = 1; z <= kCells; ++z) border.push_back(grid[z][kCells]);
    for (int x = kCells - 1; x >= 0; --x) border.push_back(grid[kCells][x]);
    for (int z = kCells - 1; z > 0; --z) border.push_back(grid[z][0]);
    SkyFloor floor;
    floor.Begin(kWidth, kHeight);
    floor.AddLoop(border.data(), static_cast<int>(border.size()));
    floor.Finish();
    for (int b = 0; b < floor.Bands(); ++b)
      for (int column = b * floor.BandPixels(); column < std::min(kWidth, (b + 1) * floor.BandPixels()); ++column)
        for (int row = 0; row < floor.BandRows(b); ++row) {
          bool inside = false;
          for (int z = 0; z < kCells && !inside; ++z)
            for (int x = 0; x < kCells && !inside; ++x) {
              const Vec4* t[2][3] = {{&grid[z][x], &grid[z + 1][x], &grid[z + 1][x + 1]},
                                     {&grid[z][x], &grid[z + 1][x + 1], &grid[z][x + 1]}};
              for (const auto& tri : t) {
                double xs[3], ys[3];
                for (int k = 0; k < 3; ++k) {
                  xs[k] = (tri[k]->x * 0.5 + 0.5) * kWidth;
                  ys[k] = (tri[k]->y * 0.5 + 0.5) * kHeight;
                }
                inside = inside || CentreInside(column + 0.5, row + 0.5, xs, ys);
              }
            }
          ASSERT_TRUE(inside) << "trial " << trial << ", column " << column << ", row " << row;
          ++claimed;
        }
  }
  EXPECT_GT(claimed, 40 * kWidth * 4) << "the grids cover the bottom rows; the floor should say so";
}

}  // namespace
