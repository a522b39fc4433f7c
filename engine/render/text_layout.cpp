/*
 * Turns UTF-8 text into glyph quads inside a rectangle, aligned and wrapped as the style asks.
 * Layout decodes the text into items, sets it smaller when its widest unbreakable piece does not
 * fit, breaks the items into lines and places the glyphs from the atlas. Items, lines and used
 * shelves are scratch members that the next run overwrites, so each stage reads what the one
 * before it left. LayoutCached keeps finished blocks by key; BeginFrame ages those blocks and the
 * atlas.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text_utf8.h"

namespace engine {

namespace {

// Scripts written without spaces between words: BuildItems allows a line break on either side of
// such a character.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// Characters that must not start a line, and ones that must not end it.
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kClosing[] = {
      U'、', U'。', U'，', U'．', U'！', U'？', U'：', U'；', U'）', U'」', U'』', U'】',
      U'〉', U'》', U'〕', U'ー', U'…',  U'・', U'～', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ',
      U'っ', U'ゃ', U'ゅ', U'ょ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ',
      U'ョ', U',',  U'.',  U'!',  U'?',  U':',  U';',  U')',  U']',  U'}',  U'%'};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
bool NoBreakAfter(char32_t c) {
  static constexpr char32_t kOpening[] = {U'（', U'「', U'『', U'【', U'〈', U'《',
                                          U'〔', U'(',  U'[',  U'{',  U'$'};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

TextLayout::TextLayout(GlyphAtlas& atlas) : atlas_(atlas), font_(atlas.GetFont()) {}

void TextLayout::BeginFrame() {
  atlas_.BeginFrame();
  ++frame_;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry last used in frame 10 survives through frame 10 + kKeepFrames and goes in the next
    // one.
    it = it->second.lastUse + kKeepFrames < frame_ ? cache_.erase(it) : std::next(it);
  }
}

void TextLayout::BuildItems(std::string_view text, float scale, float size) {
  items_.clear();
  char32_t previous = 0;
  int previousGlyph = -1;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = DecodeUtf8(text, pos);
    Item item;
    if (c == U'\n') {
      item.newline = true;
      item.drawn = false;
      previousGlyph = -1;
    } else if (c < 0x20 && c != U'\t') {
      // Skipping before `previous` is updated lets the neighbours kern and break as if they were
      // adjacent.
      continue;  // other control characters take no room
    } else {
      item.space = IsSpace(c);
      const int glyph = font_.GlyphIndex(c == U'\t' ? U' ' : c);
      // Index 0 means the font lacks the character: a box of 0.55 of the size stands in, and it
      // kerns with neither neighbour.
      if (glyph == 0 && !item.space) {
        item.glyph = GlyphAtlas::kBoxGlyph;
        item.advance = size * 0.55f;
        previousGlyph = -1;
      } else {
        item.glyph = glyph;
        item.advance = font_.Advance(glyph, scale);
        if (previousGlyph > 0) item.kern = font_.Kerning(previousGlyph, glyph, scale);
        previousGlyph = glyph;
      }
      item.drawn = !item.space;
      // A space never gets a break before it, so a run of spaces stays at the end of its line,
      // where Measure can trim it. After a space a break is allowed even before closing
      // punctuation.
      if (!items_.empty() && !item.space) {
        const bool afterSpace = IsSpace(previous);
        const bool cjk = (IsCjk(previous) || IsCjk(c)) && !NoBreakBefore(c) && !NoBreakAfter(previous);
        item.breakBefore = afterSpace || cjk;
      }
    }
    previous = c;
    items_.push_back(item);
  }
}

// The first item's kern is left out, since its left neighbour is not on this line.
float TextLayout::Measure(size_t begin, size_t end, bool trimSpaces) const {
  if (trimSpaces) {
    while (end > begin && items_[end - 1].space) --end;
  }
  float width = 0;
  for (size_t i = begin; i < end; ++i) width += (i > begin ? items_[i].kern : 0) + items_[i].advance;
  return width;
}

// The widest piece that must stay on one line: the text between allowed breaks when wrapping, else
// between newlines. The loop runs one past the last item to close the final piece.
float TextLayout::WidestUnbreakable(bool wrap) const {
  float widest = 0;
  size_t start = 0;
  for (size_t i = 0; i <= items_.size(); ++i) {
    const bool end = i == items_.size() || items_[i].newline || (wrap && i > start && items_[i].breakBefore);
    if (!end) continue;
    widest = std::max(widest, Measure(start, i, true));
    start = i < items_.size() && items_[i].newline ? i + 1 : i;
  }
  return widest;
}

// Greedy: items are added until one that is not a space passes maxWidth, then the line is cut at
// the latest allowed break, or right before that item if there is none. A maxWidth of 0 breaks
// only at newlines.
void TextLayout::BreakLines(float maxWidth) {
  lines_.clear();
  size_t start = 0;
  size_t lastBreak = 0;  // 0: none in this line (a break at the line's start is no break)
  float x = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.newline) {
      lines_.push_back(Line{start, i, Measure(start, i, true)});
      start = i + 1;
      lastBreak = 0;
      x = 0;
      continue;
    }
    if (i > start && item.breakBefore) lastBreak = i;
    x += (i > start ? item.kern : 0) + item.advance;
    if (maxWidth > 0 && !item.space && i > start && x > maxWidth + 0.01f) {
      const size_t at = lastBreak > start ? lastBreak : i;
      lines_.push_back(Line{start, at, Measure(start, at, true)});
      start = at;
      lastBreak = 0;
      for (size_t j = start + 1; j <= i; ++j) {
        if (items_[j].breakBefore) lastBreak = j;
      }
      // The items from the cut up to this one already belong to the new line, so its width
      // restarts from them.
      x = Measure(start, i + 1, false);
    }
  }
  // Text ending in a newline gets an empty last line, so "a\n" counts two; empty text has none.
  if (!items_.empty()) lines_.push_back(Line{start, items_.size(), Measure(start, items_.size(), true)});
}

void TextLayout::Place(const Rect& rect, const TextStyle& style, float scale, TextBlock& out) {
  out.quads.clear();
  usedShelves_.clear();
  out.lineCount = static_cast<int>(lines_.size());

  const Font::VerticalMetrics vertical = font_.Vertical(scale);
  const float lineHeight = vertical.LineHeight() * style.lineSpacing;
  const float textHeight = vertical.ascent - vertical.descent;
  const float blockHeight = lines_.empty() ? 0 : (lines_.size() - 1) * lineHeight + textHeight;
  // Relies on TextAlign's order of three rows of three: LOWER_CENTER is 7, so column 1 and row 2.
  const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float top = row == 0   ? rect.max.y
                    : row == 1 ? rect.Center().y + blockHeight * 0.5f
                               : rect.min.y + blockHeight;
  const float anchorX = column == 0 ? rect.min.x : column == 1 ? rect.Center().x : rect.max.x;

  // Starts with no width at the anchor and is widened by each line; empty text leaves a single
  // point.
  out.bounds.min = Vec2(anchorX, top - blockHeight);
  out.bounds.max = Vec2(anchorX, top);

  const int bucket = GlyphAtlas::BucketFor(style.size);
  // Glyph images come at the bucket's size and are scaled to the text's: size 24 from a bucket of
  // 32 gives 0.75.
  const float ratio = style.size / static_cast<float>(bucket);
  // Read before any glyph is fetched, so a fetch that changes the atlas can outdate them; Layout
  // then places everything again.
  const float invWidth = 1.0f / static_cast<float>(atlas_.Width());
  const float invHeight = 1.0f / static_cast<float>(atlas_.Height());

  for (size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    const float startX = column == 0   ? rect.min.x
                         : column == 1 ? anchorX - line.width * 0.5f
                                       : rect.max.x - line.width;
    out.bounds.min.x = std::min(out.bounds.min.x, startX);
    out.bounds.max.x = std::max(out.bounds.max.x, startX + line.width);
    // Whole pixels for the pen's start, so text at a bucket size lands texel on pixel.
    const float baseline = std::round(top - vertical.ascent - static_cast<float>(l) * lineHeight);
    float pen = std::round(startX);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items_[i];
      if (i > line.begin) pen += item.kern;
      if (item.drawn) {
        const GlyphAtlas::Glyph glyph = atlas_.Get(item.glyph, bucket);
        if (glyph.valid && glyph.width > 0) {
          GlyphQuad quad;
          const float left = pen + glyph.offsetX * ratio;
          // offsetY counts downwards while the rectangle's y goes up: baseline 100, offset -12 and
          // ratio 0.5 put the top at 106.
          const float quadTop = baseline - glyph.offsetY * ratio;
          quad.rect.min = Vec2(left, quadTop - glyph.height * ratio);
          quad.rect.max = Vec2(left + glyph.width * ratio, quadTop);
          quad.uvMin = Vec2(glyph.x * invWidth, glyph.y * invHeight);
          quad.uvMax = Vec2((glyph.x + glyph.width) * invWidth, (glyph.y + glyph.height) * invHeight);
          out.quads.push_back(quad);
          // Each shelf is noted once, for LayoutCached to touch when it reuses the block.
          if (std::find(usedShelves_.begin(), usedShelves_.end(), glyph.shelf) == usedShelves_.end()) {
            usedShelves_.push_back(glyph.shelf);
          }
        }
      }
      pen += item.advance;
    }
  }
}

void TextLayout::Layout(std::string_view text, const Rect& rect, const TextStyle& style, TextBlock& out) {
  ++runs_;
  float size = std::max(style.size, 1.0f);
  float scale = font_.ScaleForSize(size);
  BuildItems(text, scale, size);
  // Text never passes its rect's width: a line that does not wrap, or a word too long to wrap,
  // is set smaller until it fits (a button sized for one language's word holds another's).
  const float maxWidth = rect.Size().x;
  if (maxWidth > 0) {
    const float widest = WidestUnbreakable(style.wrap);
    if (widest > maxWidth + 0.01f) {
      // Rounded down so the text errs towards fitting: size 20 with 150 wide in 100 becomes 13,
      // not 13.3. The size stops at 1.
      size = std::max(1.0f, std::floor(size * maxWidth / widest));
      scale = font_.ScaleForSize(size);
      // Advances and kerns were computed for the old scale, so the items are built anew before
      // lines are broken.
      BuildItems(text, scale, size);
    }
  }
  BreakLines(style.wrap ? maxWidth : 0.0f);
  TextStyle sized = style;
  sized.size = size;
  // The atlas may grow or empty a shelf while placing; the glyphs placed so far stay (they are in
  // use this frame), so a second pass sees a settled atlas.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint64_t generation = atlas_.Generation();
    Place(rect, sized, scale, out);
    // An unchanged generation means every quad was placed against the same atlas; after three
    // passes the last result stands.
    if (atlas_.Generation() == generation) break;
  }
}

// The key names the entry, not the content: callers sharing one would overwrite each other's
// block. The returned block belongs to the cache, changes when its key is laid out again and goes
// when BeginFrame drops the entry.
const TextBlock& TextLayout::LayoutCached(const void* key, std::string_view text, const Rect& rect,
                                          const TextStyle& style) {
  Entry& entry = cache_[key];
  entry.lastUse = frame_;
  if (entry.filled && entry.generation == atlas_.Generation() && entry.style == style &&
      entry.rect.min == rect.min && entry.rect.max == rect.max && entry.text == text) {
    // A hit fetches no glyphs, so the shelves must be marked as used here or the atlas could take
    // them for idle.
    for (int shelf : entry.shelves) atlas_.Touch(shelf);
    return entry.block;
  }
  Layout(text, rect, style, entry.block);
  entry.text.assign(text);
  entry.rect = rect;
  entry.style = style;
  // Taken after Layout, whose own fetches may have moved the generation on; an earlier value would
  // miss next time.
  entry.generation = atlas_.Generation();
  entry.shelves.assign(usedShelves_.begin(), usedShelves_.end());
  entry.filled = true;
  return entry.block;
}

}  // namespace engine
