#pragma once
// Lays out UTF-8 text in a screen rectangle as quads over the glyph atlas, so that a renderer only
// uploads the atlas and draws textured quads.
//
// Lines break at '\n'; with wrapping on, a line that would pass the rectangle's width breaks after
// its last space, or between two CJK characters (not before closing punctuation such as 。 or
// after opening punctuation such as 「). Text never passes the rectangle's width: a line that does
// not wrap, or a word too wide to wrap, sets the whole text at the largest size that fits.
// Trailing spaces do not count toward a line's width. Advances and kerning are measured at the
// exact size; bitmaps come from the atlas bucket for that size, scaled.
//
// Screen positions are pixels with the origin at the bottom left, like the UI's rects. Each
// quad covers the glyph's padded bitmap, so there is room around the ink for an outline.
//
// Layout reuses its output and scratch buffers; LayoutCached also keeps one block per key (a
// Label's address, say) and returns it untouched while the text, rectangle, style and atlas are
// unchanged, so a still HUD costs no layout and allocates nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/screen.h"
#include "engine/render/text_align.h"

namespace engine {

class Font;
class GlyphAtlas;

struct GlyphQuad {
  Rect rect;   // screen pixels
  Vec2 uvMin;  // atlas UV at the quad's top-left corner (atlas rows run top down)
  Vec2 uvMax;  // atlas UV at the quad's bottom-right corner
};

struct TextStyle {
  float size = 36;  // pixels: the em square
  TextAlign alignment = TextAlign::MIDDLE_CENTER;
  bool wrap = true;
  float lineSpacing = 1;  // times the font's line height
  bool operator==(const TextStyle&) const = default;
};

struct TextBlock {
  std::vector<GlyphQuad> quads;
  // The laid-out lines, from each line's pen start to its advance width and from the first
  // line's ascent to the last line's descent. Empty text gives an empty rect at the anchor point.
  Rect bounds;
  int lineCount = 0;
};

class TextLayout {
 public:
  // Entries of LayoutCached not asked for in this many frames are dropped.
  static constexpr uint64_t kKeepFrames = 300;

  explicit TextLayout(GlyphAtlas& atlas);

  // ---- frame ----
  // Starts the atlas's frame and drops cache entries no longer used.
  void BeginFrame();

  // ---- layout ----
  // Lays the text out into out; its capacity is kept.
  void Layout(std::string_view text, const Rect& rect, const TextStyle& style, TextBlock& out);
  // The block for this key, laid out again only when something it depends on changed. The
  // reference stays valid until the next BeginFrame.
  const TextBlock& LayoutCached(const void* key, std::string_view text, const Rect& rect,
                                const TextStyle& style);

  // ---- queries ----
  size_t CachedCount() const { return cache_.size(); }
  // Layouts run so far; a cache hit runs none.
  uint64_t LayoutRuns() const { return runs_; }

 private:
  struct Item {
    int glyph = 0;      // atlas glyph index, GlyphAtlas::kBoxGlyph when missing
    float advance = 0;  // pixels
    float kern = 0;     // pixels, against the previous item
    bool space = false;
    bool newline = false;
    bool drawn = true;
    bool breakBefore = false;  // a wrapped line may end just before this item
  };
  struct Line {
    size_t begin = 0, end = 0;
    float width = 0;
  };
  struct Entry {
    std::string text;
    Rect rect;
    TextStyle style;
    uint64_t generation = 0;
    uint64_t lastUse = 0;
    bool filled = false;
    TextBlock block;
    std::vector<int> shelves;  // the atlas shelves the quads sample, kept in use each frame
  };

  void BuildItems(std::string_view text, float scale, float size);
  void BreakLines(float maxWidth);
  float Measure(size_t begin, size_t end, bool trimSpaces) const;
  // The widest run that cannot be broken: a whole line, or with wrapping a word (or a CJK character).
  float WidestUnbreakable(bool wrap) const;
  void Place(const Rect& rect, const TextStyle& style, float scale, TextBlock& out);

  GlyphAtlas& atlas_;
  const Font& font_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<int> usedShelves_;
  std::unordered_map<const void*, Entry> cache_;
  uint64_t frame_ = 1;
  uint64_t runs_ = 0;
};

}  // namespace engine
