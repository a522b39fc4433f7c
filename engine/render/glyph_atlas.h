#pragma once
// The glyph cache: one single-channel texture that the GL host uploads and samples.
//
// Sizes. Bitmaps are rasterised at a few bucket sizes (BucketFor): a label at 33 px samples the
// 36 px bitmaps scaled down a little, so the many label sizes of the UI share glyphs. Advances
// and kerning are still measured at the exact size by the layout.
//
// Outline. Every bitmap keeps kPadding empty pixels on each side, and a glyph's quad covers that
// margin. The shader draws the outline by taking the largest coverage within one or two texels
// under the fill; the GL host uploads that dilated copy beside the ink as a second channel, so
// the atlas keeps one bitmap.
//
// Packing. Glyphs go on shelves (rows whose height is a multiple of 8). When the texture is full
// it doubles, up to the maximum size; after that the shelf used least recently is emptied and
// reused. Shelves used since the last BeginFrame are never emptied, so quads built this frame stay
// valid. Growing or emptying bumps Generation(): quads built before then hold stale coordinates.
//
// Upload. Changed pixels are collected in one dirty rectangle; the host uploads it (the whole
// texture when Width/Height changed) and calls ClearDirty.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

class GlyphAtlas {
 public:
  static constexpr int kPadding = 3;
  // Stands for a code point the font has no glyph for: a hollow box drawn by us, since many
  // fonts' own missing glyph is blank.
  static constexpr int kBoxGlyph = -1;

  struct Glyph {
    bool valid = false;         // false when the atlas had no room even after emptying shelves
    int x = 0, y = 0;           // top-left texel of the padded bitmap, rows top down
    int width = 0, height = 0;  // padded size; 0 for glyphs with no ink (space)
    // Top-left of the padded bitmap relative to the pen on the baseline, y down, at the bucket size.
    int offsetX = 0, offsetY = 0;
    int shelf = -1;
  };
  struct DirtyRect {
    int x = 0, y = 0, width = 0, height = 0;
  };

  explicit GlyphAtlas(const Font& font, int initialSize = 1024, int maxSize = 2048);

  // The bucket size whose bitmaps draw text of this size.
  static int BucketFor(float pixels);

  // ---- frame ----
  // Starts a frame: shelves used before now may be emptied to make room.
  void BeginFrame() { ++frame_; }

  // ---- glyphs ----
  // The glyph's bitmap at a bucket size, rasterised on first use; marks its shelf used.
  Glyph Get(int glyphIndex, int bucket);
  // Marks a shelf used this frame (for layouts kept from an earlier frame).
  void Touch(int shelf);

  // ---- texture ----
  int Width() const { return width_; }
  int Height() const { return height_; }
  const uint8_t* Pixels() const { return pixels_.data(); }
  uint8_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  bool Dirty() const { return dirty_.width > 0; }
  const DirtyRect& DirtyArea() const { return dirty_; }
  void ClearDirty() { dirty_ = DirtyRect{}; }
  uint64_t Generation() const { return generation_; }
  const Font& GetFont() const { return font_; }
  size_t GlyphCount() const { return glyphs_.size(); }

 private:
  struct Shelf {
    int y = 0, height = 0, nextX = 0;
    uint64_t lastUse = 0;
  };

  static uint64_t Key(int glyphIndex, int bucket) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(glyphIndex + 1)) << 16) |
           static_cast<uint32_t>(bucket);
  }
  // A free spot of this size; grows the texture or empties a shelf when needed. False when full.
  bool Place(int width, int height, int& shelf, int& x);
  void Grow();
  void EmptyShelf(int shelf);
  void MarkDirty(int x, int y, int width, int height);
  void DrawBox(const Glyph& glyph, int bucket);

  const Font& font_;
  int width_, height_, maxSize_;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  DirtyRect dirty_;
  uint64_t frame_ = 1;
  uint64_t generation_ = 0;
  bool reportedFull_ = false;
};

}  // namespace engine
