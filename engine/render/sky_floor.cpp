#include "engine/render/sky_floor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Signed distances inside the near (z >= -w) and far (z <= w) planes.
float SkyFloorNear(const Vec4& v) { return v.z + v.w; }
float SkyFloorFar(const Vec4& v) { return v.w - v.z; }

// Cuts a convex polygon by one plane; the point on a cut edge is found from its inside end, so a
// neighbour sharing the edge finds the same point.
template <typename Distance>
int SkyFloorClip(const Vec4* in, int count, Vec4* out, Distance distance) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const Vec4& p = in[i];
    const Vec4& q = in[(i + 1) % count];
    const float dp = distance(p), dq = distance(q);
    if (dp >= 0) out[n++] = p;
    if ((dp >= 0) != (dq >= 0)) {
      const Vec4& inside = dp >= 0 ? p : q;
      const Vec4& outside = dp >= 0 ? q : p;
      const float di = dp >= 0 ? dp : dq, dout = dp >= 0 ? dq : dp;
      out[n++] = inside + (outside - inside) * (di / (di - dout));
    }
  }
  return n;
}

}  // namespace

void SkyFloor::Begin(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  words_ = (height_ + 63) / 64;
  bandPixels_ = std::max(kMinBandPixels, (width_ + kMaxBands - 1) / kMaxBands);
  covered_.assign(static_cast<size_t>(width_) * static_cast<size_t>(words_), 0);
  crossingY_.resize(static_cast<size_t>(width_) * kMaxCrossings);
  crossingDirection_.resize(static_cast<size_t>(width_) * kMaxCrossings);
  crossings_.assign(static_cast<size_t>(width_), 0);
  bandRows_.clear();
  bandRows_.reserve(kMaxBands);
}

void SkyFloor::AddTriangle(const Vec4& a, const Vec4& b, const Vec4& c) {
  if (width_ == 0 || height_ == 0) return;
  // Wholly past one plane: nothing to draw.
  if (SkyFloorNear(a) < 0 && SkyFloorNear(b) < 0 && SkyFloorNear(c) < 0) return;
  if (SkyFloorFar(a) < 0 && SkyFloorFar(b) < 0 && SkyFloorFar(c) < 0) return;
  Vec4 first[5] = {a, b, c};
  Vec4 second[5];
  int n = 3;
  const bool cutNear = SkyFloorNear(a) < 0 || SkyFloorNear(b) < 0 || SkyFloorNear(c) < 0;
  const bool cutFar = SkyFloorFar(a) < 0 || SkyFloorFar(b) < 0 || SkyFloorFar(c) < 0;
  const Vec4* polygon = first;
  if (cutNear) {
    n = SkyFloorClip(first, n, second, SkyFloorNear);
    polygon = second;
  }
  if (cutFar) {
    Vec4* out = polygon == first ? second : first;
    n = SkyFloorClip(polygon, n, out, SkyFloorFar);
    polygon = out;
  }
  if (n >= 3) AddLoop(polygon, n);
}

void SkyFloor::AddLoop(const Vec4* clip, int count) {
  if (count < 3 || count > kMaxLoop || width_ == 0 || height_ == 0) return;
  float xs[kMaxLoop], ys[kMaxLoop];
  float minX = std::numeric_limits<float>::max(), maxX = -minX;
  for (int i = 0; i < count; ++i) {
    if (clip[i].w <= 0) return;
    xs[i] = (clip[i].x / clip[i].w * 0.5f + 0.5f) * static_cast<float>(width_);
    ys[i] = (clip[i].y / clip[i].w * 0.5f + 0.5f) * static_cast<float>(height_);
    minX = std::min(minX, xs[i]);
    maxX = std::max(maxX, xs[i]);
  }
  // The columns whose centres the loop spans.
  const int first = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
  const int last = std::min(width_ - 1, static_cast<int>(std::floor(maxX - 0.5f)));
  if (first > last) return;
  std::fill(crossings_.begin() + first, crossings_.begin() + last + 1, 0);
  for (int i = 0; i < count; ++i) {
    const int j = (i + 1) % count;
    AddEdge(xs[i], ys[i], xs[j], ys[j]);
  }
  const auto rows = static_cast<float>(height_);
  for (int x = first; x <= last; ++x) {
    const int n = crossings_[static_cast<size_t>(x)];
    if (n < 2 || n > kMaxCrossings) continue;
    float* y = &crossingY_[static_cast<size_t>(x) * kMaxCrossings];
    signed char* d = &crossingDirection_[static_cast<size_t>(x) * kMaxCrossings];
    for (int i = 1; i < n; ++i)  // a handful: by insertion
      for (int k = i; k > 0 && y[k] < y[k - 1]; --k) {
        std::swap(y[k], y[k - 1]);
        std::swap(d[k], d[k - 1]);
      }
    uint64_t* column = &covered_[static_cast<size_t>(x) * static_cast<size_t>(words_)];
    int winding = 0;
    for (int i = 0; i + 1 < n; ++i) {
      winding += d[i];
      if (winding == 0) continue;
      // Rows whose centres lie between this crossing and the next.
      const int r0 = std::max(0, static_cast<int>(std::ceil(std::max(y[i], 0.0f) - 0.5f)));
      const int r1 = std::min(height_ - 1, static_cast<int>(std::floor(std::min(y[i + 1], rows) - 0.5f)));
      for (int w = r0 / 64; r0 <= r1 && w <= r1 / 64; ++w) {
        const int from = std::max(r0, w * 64) - w * 64, to = std::min(r1, w * 64 + 63) - w * 64;
        const uint64_t upTo = to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1;
        column[w] |= upTo & ~((uint64_t{1} << from) - 1);
      }
    }
  }
}

void SkyFloor::AddEdge(float x0, float y0, float x1, float y1) {
  if (x0 == x1) return;  // a vertical edge crosses no column's centre line but at its ends
  const signed char direction = x1 > x0 ? 1 : -1;
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  // Centres in [x0, x1): a column through a shared end counts it once.
  const int first = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
  int last = std::min(width_ - 1, static_cast<int>(std::floor(x1 - 0.5f)));
  if (last >= 0 && static_cast<float>(last) + 0.5f >= x1) --last;
  const float slope = (y1 - y0) / (x1 - x0);
  for (int x = first; x <= last; ++x) {
    unsigned char& n = crossings_[static_cast<size_t>(x)];
    if (n < kMaxCrossings) {
      const size_t at = static_cast<size_t>(x) * kMaxCrossings + n;
      crossingY_[at] = y0 + (static_cast<float>(x) + 0.5f - x0) * slope;
      crossingDirection_[at] = direction;
    }
    if (n <= kMaxCrossings) ++n;  // one past the most: the column is left out
  }
}

int SkyFloor::ColumnRows(int column) const {
  if (column < 0 || column >= width_) return 0;
  const uint64_t* words = &covered_[static_cast<size_t>(column) * static_cast<size_t>(words_)];
  int rows = 0;
  for (int w = 0; w < words_; ++w) {
    const int run = std::countr_one(words[w]);
    rows += run;
    if (run < 64) break;
  }
  return std::min(rows, height_);
}

void SkyFloor::Finish() {
  bandRows_.clear();
  for (int x = 0; x < width_; x += bandPixels_) {
    int rows = height_;
    for (int c = x; c < std::min(width_, x + bandPixels_); ++c) rows = std::min(rows, ColumnRows(c));
    // One row kept back: the rasteriser snaps vertices to a fraction of a pixel.
    bandRows_.push_back(std::max(0, rows - 1));
  }
}

}  // namespace engine
