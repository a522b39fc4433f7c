#pragma once
// Where the sky can still show after the opaque meshes: the pixels that given triangles surely
// cover, found on the CPU, so that the sky's pass can leave out the part of the screen below the
// ground's horizon instead of depth testing every pixel there (a software rasteriser pays nearly
// as much for a pixel it rejects as for one it shades).
//
// A surface drawn as triangles (a plane's grid, bent and projected) is given by the loop of its
// border: every pixel centre the loop winds round (the non-zero rule) is inside the surface's
// image whatever it folds, so it is covered; a pixel in a fold the loop does not wind round is only
// missed. Pieces cut by the near or far plane go in as triangles, cut as the rasteriser cuts them.
// The result is, per band of columns, how many rows from the bottom are covered in every column
// of the band. It errs only one way: one row is kept back for the rasteriser's snapping of vertices
// to its subpixel grid, and a covered pixel it misses only leaves the sky a few rows more to test.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SkyFloor {
 public:
  // The most bands across a frame: wider frames get wider bands.
  // Bands of whole 64-pixel tiles (a software rasteriser's), more across very wide frames.
  static constexpr int kMaxBands = 64;
  static constexpr int kMinBandPixels = 64;

  // A frame of width x height pixels, nothing covered yet.
  void Begin(int width, int height);
  // A triangle by its clip-space vertices (before the divide by w). The parts nearer than the near
  // plane or past the far plane are cut away, as the rasteriser clips them.
  void AddTriangle(const Vec4& a, const Vec4& b, const Vec4& c);
  // The border of a surface of triangles, in clip space, every point of it between the near and
  // far planes (InsideClip); at most kMaxLoop points.
  void AddLoop(const Vec4* clip, int count);
  static constexpr int kMaxLoop = 64;
  static bool InsideClip(const Vec4& v) { return v.z + v.w >= 0 && v.w - v.z >= 0 && v.w > 0; }
  // Per band of BandPixels() columns (the last one may be narrower): the rows from the bottom that
  // every column of it has covered.
  void Finish();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BandPixels() const { return bandPixels_; }
  int Bands() const { return static_cast<int>(bandRows_.size()); }
  int BandRows(int band) const { return bandRows_[static_cast<size_t>(band)]; }
  // The rows covered from the bottom in one column, before the margin is kept back.
  int ColumnRows(int column) const;

 private:
  void AddEdge(float x0, float y0, float x1, float y1);
  // Up to this many border crossings a column; a column with more takes nothing from the loop.
  static constexpr int kMaxCrossings = 8;

  int width_ = 0, height_ = 0;
  int words_ = 0;  // 64-row words per column
  int bandPixels_ = kMinBandPixels;
  std::vector<uint64_t> covered_;  // column after column, bit r of a column is row r from the bottom
  // One loop's crossings per column while it is marked: heights, and +1 or -1 by direction.
  std::vector<float> crossingY_;
  std::vector<signed char> crossingDirection_;
  std::vector<unsigned char> crossings_;
  std::vector<int> bandRows_;
};

}  // namespace engine
