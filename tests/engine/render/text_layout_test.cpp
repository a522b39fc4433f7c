// Text layout: the nine alignments place the block inside the rect, wrapping splits at spaces and
// between CJK characters within the width, text too wide for it is set smaller, kerning tightens
// pairs, and laying out the same text again reuses what it has.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text_layout.h"
#include "text_test_font.h"

namespace {

using engine::GlyphAtlas;
using engine::Rect;
using engine::TextAlign;
using engine::TextBlock;
using engine::TextLayout;
using engine::TextStyle;
using engine::Vec2;

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (texttest::SystemFont() == nullptr) GTEST_SKIP() << "no system font installed";
    atlas_ = std::make_unique<GlyphAtlas>(*texttest::SystemFont(), 512);
    layout_ = std::make_unique<TextLayout>(*atlas_);
  }
  // The lines' quads grouped by their top edge, top line first (y up, so larger y first).
  std::vector<std::vector<Rect>> LinesOf(const TextBlock& block) const {
    std::vector<std::vector<Rect>> lines;
    float lastBaselineGuess = 1e9f;
    for (const engine::GlyphQuad& q : block.quads) {
      if (lines.empty() || std::abs(q.rect.Center().y - lastBaselineGuess) > 12) lines.emplace_back();
      lines.back().push_back(q.rect);
      lastBaselineGuess = q.rect.Center().y;
    }
    return lines;
  }
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<TextLayout> layout_;
};

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBoundsInTheRect) {
  const Rect rect{{100, 50}, {500, 250}};
  struct Case {
    TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  const Case cases[] = {
      {TextAlign::UPPER_LEFT, 0, 0},  {TextAlign::UPPER_CENTER, 1, 0},  {TextAlign::UPPER_RIGHT, 2, 0},
      {TextAlign::MIDDLE_LEFT, 0, 1}, {TextAlign::MIDDLE_CENTER, 1, 1}, {TextAlign::MIDDLE_RIGHT, 2, 1},
      {TextAlign::LOWER_LEFT, 0, 2},  {TextAlign::LOWER_CENTER, 1, 2},  {TextAlign::LOWER_RIGHT, 2, 2},
  };
  for (const Case& c : cases) {
    TextBlock block;
    layout_->Layout("Score 1200", rect, TextStyle{32, c.align, false}, block);
    const Rect& b = block.bounds;
    const int index = static_cast<int>(c.align);
    ASSERT_EQ(block.lineCount, 1) << index;
    EXPECT_GT(b.Size().x, 100) << index;
    EXPECT_LT(b.Size().x, 300) << index;
    EXPECT_GT(b.Size().y, 28) << index;
    const float expectedX = c.column == 0   ? rect.min.x
                            : c.column == 1 ? rect.Center().x - b.Size().x / 2
                                            : rect.max.x - b.Size().x;
    const float expectedY = c.row == 0   ? rect.max.y - b.Size().y
                            : c.row == 1 ? rect.Center().y - b.Size().y / 2
                                         : rect.min.y;
    EXPECT_NEAR(b.min.x, expectedX, 0.01f) << index;
    EXPECT_NEAR(b.min.y, expectedY, 0.01f) << index;
    // The ink sits inside the bounds, give or take the outline padding.
    for (const engine::GlyphQuad& q : block.quads) {
      const float pad = GlyphAtlas::kPadding + 2.0f;
      EXPECT_GE(q.rect.min.x, b.min.x - pad) << index;
      EXPECT_LE(q.rect.max.x, b.max.x + pad) << index;
      EXPECT_GE(q.rect.min.y, b.min.y - pad) << index;
      EXPECT_LE(q.rect.max.y, b.max.y + pad) << index;
    }
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkWithinTheWidth) {
  struct Case {
    const char* name;
    const char* text;
    float width;
    std::vector<size_t> glyphsPerLine;  // empty: only check the line count is above one
    bool needsCjk;
  };
  const Case cases[] = {
      {"words break at spaces", "run jump roll", 120, {3, 4, 4}, false},
      {"a newline always breaks", "run\njump", 1000, {3, 4}, false},
      {"no wrap when it fits", "run jump roll", 1000, {11}, false},
      {"a word wider than the width is set smaller, whole", "aaaaaaaaaaaaaaaaaaaa", 100, {20}, false},
      {"the smaller size wraps the rest", "aaaaaaaa run", 100, {8, 3}, false},
      {"CJK breaks between characters", "北京欢迎你们来玩", 100, {3, 3, 2}, true},
      {"closing punctuation stays on its line", "北京欢。迎你", 100, {2, 3, 1}, true},
  };
  for (const Case& c : cases) {
    if (c.needsCjk && !texttest::SystemFontHasCjk()) continue;
    const Rect rect{{0, 0}, {c.width, 400}};
    TextBlock block;
    layout_->Layout(c.text, rect, TextStyle{30, TextAlign::UPPER_LEFT, true}, block);
    const auto lines = LinesOf(block);
    if (c.glyphsPerLine.empty()) {
      EXPECT_GT(block.lineCount, 1) << c.name;
    } else {
      ASSERT_EQ(lines.size(), c.glyphsPerLine.size()) << c.name;
      for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), c.glyphsPerLine[i]) << c.name << " line " << i;
    }
    EXPECT_EQ(block.lineCount, static_cast<int>(lines.size())) << c.name;
    EXPECT_LE(block.bounds.Size().x, c.width + 0.01f) << c.name;
    for (const auto& line : lines) {
      EXPECT_LE(line.back().max.x, c.width + GlyphAtlas::kPadding + 2) << c.name;
    }
  }
}

// A line that does not wrap is set smaller until it fits its rect (one language's label on a
// button sized for another's); text that fits, or a rect with no width, keeps the size asked for.
TEST_F(TextLayoutTest, WrapOffKeepsOneLineWithinTheWidth) {
  const auto heightOf = [](const TextBlock& block) { return block.bounds.Size().y; };
  TextBlock free;
  layout_->Layout("run jump roll", Rect{{0, 0}, {1000, 100}}, TextStyle{30, TextAlign::MIDDLE_CENTER, false},
                  free);
  ASSERT_GT(free.bounds.Size().x, 100);
  struct Case {
    const char* name;
    float width;
    bool smaller;
  };
  const Case cases[] = {
      {"wider than the rect", 100, true},
      {"just fits", free.bounds.Size().x + 1, false},
      {"a rect with no width", 0, false},
  };
  for (const Case& c : cases) {
    TextBlock block;
    layout_->Layout("run jump roll", Rect{{0, 0}, {c.width, 100}},
                    TextStyle{30, TextAlign::MIDDLE_CENTER, false}, block);
    EXPECT_EQ(block.lineCount, 1) << c.name;
    EXPECT_EQ(block.quads.size(), free.quads.size()) << c.name;
    if (c.smaller) {
      EXPECT_LE(block.bounds.Size().x, c.width + 0.01f) << c.name;
      EXPECT_GT(block.bounds.Size().x, c.width * 0.85f) << c.name;  // as large as fits, not tiny
      EXPECT_LT(heightOf(block), heightOf(free)) << c.name;
    } else {
      EXPECT_FLOAT_EQ(block.bounds.Size().x, free.bounds.Size().x) << c.name;
      EXPECT_FLOAT_EQ(heightOf(block), heightOf(free)) << c.name;
    }
  }
}

TEST_F(TextLayoutTest, KerningTightensPairsTheFontKerns) {
  const engine::Font& font = *texttest::SystemFont();
  const float scale = font.ScaleForSize(64);
  const float kern = font.Kerning(font.GlyphIndex(U'A'), font.GlyphIndex(U'V'), scale);
  if (kern == 0) GTEST_SKIP() << "the system font does not kern A and V";
  TextBlock pair, a, v;
  const Rect rect{{0, 0}, {1000, 100}};
  const TextStyle style{64, TextAlign::UPPER_LEFT, false};
  layout_->Layout("AV", rect, style, pair);
  layout_->Layout("A", rect, style, a);
  layout_->Layout("V", rect, style, v);
  EXPECT_NEAR(pair.bounds.Size().x, a.bounds.Size().x + v.bounds.Size().x + kern, 0.01f);
}

TEST_F(TextLayoutTest, SameTextAgainReusesItsBlock) {
  const Rect rect{{0, 0}, {300, 100}};
  const TextStyle style{28, TextAlign::MIDDLE_LEFT, true};
  int labelA = 0, labelB = 0;

  const TextBlock& first = layout_->LayoutCached(&labelA, "Coins 42", rect, style);
  const engine::GlyphQuad* data = first.quads.data();
  const uint64_t runs = layout_->LayoutRuns();
  layout_->BeginFrame();
  const TextBlock& again = layout_->LayoutCached(&labelA, "Coins 42", rect, style);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.quads.data(), data);
  EXPECT_EQ(layout_->LayoutRuns(), runs) << "an unchanged label is not laid out again";

  // A change lays out again into the same buffer; another key has its own block.
  const TextBlock& changed = layout_->LayoutCached(&labelA, "Coins 43", rect, style);
  EXPECT_EQ(layout_->LayoutRuns(), runs + 1);
  EXPECT_EQ(changed.quads.data(), data);
  layout_->LayoutCached(&labelB, "Coins 43", rect, style);
  EXPECT_EQ(layout_->CachedCount(), 2u);

  // Plain Layout into a reused block keeps its storage.
  TextBlock block;
  layout_->Layout("Distance 100 m", rect, style, block);
  const engine::GlyphQuad* blockData = block.quads.data();
  const size_t capacity = block.quads.capacity();
  layout_->Layout("Distance 101 m", rect, style, block);
  EXPECT_EQ(block.quads.data(), blockData);
  EXPECT_EQ(block.quads.capacity(), capacity);

  // Keys not asked for drop out after a while.
  for (uint64_t i = 0; i <= TextLayout::kKeepFrames + 1; ++i) {
    layout_->BeginFrame();
    layout_->LayoutCached(&labelB, "Coins 43", rect, style);
  }
  EXPECT_EQ(layout_->CachedCount(), 1u);
}

TEST_F(TextLayoutTest, EmptyTextHasEmptyBoundsAtTheAnchor) {
  TextBlock block;
  layout_->Layout("", Rect{{0, 0}, {200, 100}}, TextStyle{30, TextAlign::MIDDLE_CENTER, true}, block);
  EXPECT_TRUE(block.quads.empty());
  EXPECT_EQ(block.lineCount, 0);
  EXPECT_EQ(block.bounds.min, Vec2(100, 50));
  EXPECT_EQ(block.bounds.max, Vec2(100, 50));
}

}  // namespace
