/*
 * Rasterises glyphs on demand into one shared single-channel bitmap and remembers where each one
 * went. Get looks up the glyph and bucket pair, and on a miss takes its box from the font, asks
 * Place for a spot, draws it inside a blank margin and widens the dirty rectangle. Place tries
 * existing shelves, then a new shelf, then a bigger texture, then the least recently used shelf.
 * BeginFrame has to run once per frame, since only shelves last used in an earlier frame can be
 * emptied.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"

namespace engine {

namespace {

// About 12% apart: scaling a bitmap down by up to that much still reads sharply.
constexpr int kBuckets[] = {8,  10, 12, 14, 16, 18, 20, 23,  26,  29,  32,  36, 40,
                            45, 50, 56, 63, 71, 80, 90, 100, 112, 126, 142, 160};
constexpr int kLargestBucket = 160;

}  // namespace

// The font is held by reference and must outlive the atlas. The clamps keep the side at 16 or more
// and the maximum no smaller than the starting size.
GlyphAtlas::GlyphAtlas(const Font& font, int initialSize, int maxSize)
    : font_(font),
      width_(std::max(initialSize, 16)),
      height_(width_),
      maxSize_(std::max(maxSize, width_)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

int GlyphAtlas::BucketFor(float pixels) {
  for (int bucket : kBuckets) {
    if (pixels <= static_cast<float>(bucket)) return bucket;
  }
  return kLargestBucket;  // bigger titles scale the largest bitmaps up
}

GlyphAtlas::Glyph GlyphAtlas::Get(int glyphIndex, int bucket) {
  const uint64_t key = Key(glyphIndex, bucket);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) {
    Touch(found->second.shelf);
    return found->second;
  }

  const float scale = font_.ScaleForSize(static_cast<float>(bucket));
  Glyph glyph;
  Font::GlyphBox box;
  if (glyphIndex == kBoxGlyph) {
    const Font::VerticalMetrics vertical = font_.Vertical(scale);
    const int height = std::max(3, static_cast<int>(std::lround(vertical.ascent * 0.75f)));
    // Bucket 32 gives a box 32 / 2 - 1 = 15 wide, from x 1 to 16, standing on the baseline; y runs
    // down, hence the negative top.
    box = {1, -height, 1 + std::max(3, bucket / 2 - 1), 0};
  } else {
    box = font_.Box(glyphIndex, scale);
  }
  if (box.Width() <= 0 || box.Height() <= 0) {
    // Cached with shelf -1, which Touch ignores and EmptyShelf never matches, so the entry is
    // never evicted.
    glyph.valid = true;  // nothing to draw, only an advance
    glyphs_.emplace(key, glyph);
    return glyph;
  }

  const int width = box.Width() + 2 * kPadding, height = box.Height() + 2 * kPadding;
  int shelf = -1, x = 0;
  if (!Place(width, height, shelf, x)) {
    if (!reportedFull_) {
      Log::Line(Concat("glyph atlas: full at ", width_, "x", height_, "; glyphs are dropped this frame"));
      reportedFull_ = true;
    }
    return glyph;  // not cached: there may be room next frame
  }
  glyph.valid = true;
  glyph.x = x;
  glyph.y = shelves_[shelf].y;
  glyph.width = width;
  glyph.height = height;
  glyph.offsetX = box.x0 - kPadding;
  glyph.offsetY = box.y0 - kPadding;
  glyph.shelf = shelf;

  if (glyphIndex == kBoxGlyph) {
    DrawBox(glyph, bucket);
  } else {
    // Taken after Place, because Grow may have replaced pixels_ and changed width_.
    uint8_t* origin = &pixels_[static_cast<size_t>(glyph.y + kPadding) * width_ + glyph.x + kPadding];
    font_.Rasterize(glyphIndex, scale, origin, box.Width(), box.Height(), width_);
  }
  MarkDirty(glyph.x, glyph.y, width, height);
  glyphs_.emplace(key, glyph);
  return glyph;
}

void GlyphAtlas::Touch(int shelf) {
  if (shelf >= 0 && shelf < static_cast<int>(shelves_.size())) shelves_[shelf].lastUse = frame_;
}

bool GlyphAtlas::Place(int width, int height, int& shelf, int& x) {
  if (width > maxSize_ || height > maxSize_) return false;
  // A height of 21 rounds up to a row of 24, and existing shelves up to 24 * 3 / 2 + 8 = 44 high
  // are accepted for it.
  const int rowHeight = (height + 7) / 8 * 8;
  for (;;) {
    // The lowest shelf that fits without wasting more than half its height.
    int best = -1;
    for (int i = 0; i < static_cast<int>(shelves_.size()); ++i) {
      const Shelf& s = shelves_[i];
      if (s.height >= height && s.height <= rowHeight * 3 / 2 + 8 && s.nextX + width <= width_ &&
          (best < 0 || s.height < shelves_[best].height)) {
        best = i;
      }
    }
    if (best < 0) {
      const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
      if (top + rowHeight <= height_ && width <= width_) {
        shelves_.push_back(Shelf{top, rowHeight, 0, frame_});
        best = static_cast<int>(shelves_.size()) - 1;
      }
    }
    if (best >= 0) {
      shelf = best;
      x = shelves_[best].nextX;
      shelves_[best].nextX += width;
      shelves_[best].lastUse = frame_;
      return true;
    }
    // Growing also lengthens every existing shelf, so the search starts over.
    if (width_ < maxSize_) {
      Grow();
      continue;
    }
    // Empty the least recently used shelf that is tall enough and not used this frame.
    int victim = -1;
    for (int i = 0; i < static_cast<int>(shelves_.size()); ++i) {
      const Shelf& s = shelves_[i];
      if (s.height >= height && s.lastUse < frame_ && (victim < 0 || s.lastUse < shelves_[victim].lastUse)) {
        victim = i;
      }
    }
    // With no victim, every shelf tall enough is already in use this frame, so Get drops the
    // glyph.
    if (victim < 0 || width > width_) return false;
    EmptyShelf(victim);
    shelf = victim;
    x = 0;
    shelves_[victim].nextX = width;
    shelves_[victim].lastUse = frame_;
    return true;
  }
}

void GlyphAtlas::Grow() {
  const int newSize = std::min(width_ * 2, maxSize_);
  std::vector<uint8_t> bigger(static_cast<size_t>(newSize) * newSize, 0);
  // Rows are copied one by one because the row length changes. Each glyph keeps its texel
  // position, so cached entries stay correct; only coordinates divided by the texture size go
  // stale.
  for (int y = 0; y < height_; ++y) {
    std::copy_n(&pixels_[static_cast<size_t>(y) * width_], width_, &bigger[static_cast<size_t>(y) * newSize]);
  }
  pixels_.swap(bigger);
  width_ = height_ = newSize;
  ++generation_;
  MarkDirty(0, 0, width_, height_);
}

void GlyphAtlas::EmptyShelf(int shelf) {
  Shelf& s = shelves_[shelf];
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    it = it->second.shelf == shelf ? glyphs_.erase(it) : std::next(it);
  }
  // The pixels must go back to zero because later glyphs write only inside their margin, and
  // DrawBox only its outline. nextX bounds the used width, so it is reset after the fill.
  for (int y = s.y; y < s.y + s.height; ++y) {
    std::fill_n(&pixels_[static_cast<size_t>(y) * width_], s.nextX, uint8_t{0});
  }
  MarkDirty(0, s.y, s.nextX, s.height);
  s.nextX = 0;
  ++generation_;
}

void GlyphAtlas::MarkDirty(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (dirty_.width <= 0) {
    dirty_ = DirtyRect{x, y, width, height};
    return;
  }
  const int x0 = std::min(dirty_.x, x), y0 = std::min(dirty_.y, y);
  const int x1 = std::max(dirty_.x + dirty_.width, x + width),
            y1 = std::max(dirty_.y + dirty_.height, y + height);
  dirty_ = DirtyRect{x0, y0, x1 - x0, y1 - y0};
}

void GlyphAtlas::DrawBox(const Glyph& glyph, int bucket) {
  // Integer division gives 2 pixels at bucket 32 but 0 at bucket 8, which the minimum raises to 1.
  const int stroke = std::max(1, bucket / 16);
  const int x0 = glyph.x + kPadding, y0 = glyph.y + kPadding;
  const int x1 = glyph.x + glyph.width - kPadding, y1 = glyph.y + glyph.height - kPadding;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const bool edge = x < x0 + stroke || x >= x1 - stroke || y < y0 + stroke || y >= y1 - stroke;
      if (edge) pixels_[static_cast<size_t>(y) * width_ + x] = 255;
    }
  }
}

}  // namespace engine
