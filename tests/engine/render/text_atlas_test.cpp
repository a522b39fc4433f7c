// The glyph atlas: Latin and CJK text leaves ink in the texture, sizes share buckets, missing glyphs
// draw a box, changed texels are reported for upload, and a full atlas grows then reuses the shelf
// used least recently without touching glyphs in use this frame.

#include <gtest/gtest.h>

#include "engine/render/glyph_atlas.h"
#include "engine/render/text_layout.h"
#include "text_test_font.h"

namespace {

using engine::GlyphAtlas;
using engine::Rect;
using engine::TextBlock;
using engine::TextLayout;
using engine::TextStyle;
using engine::Vec2;

// Counts the texels that are not zero in the glyph's whole rectangle, padding included. A glyph
// without a bitmap, such as a space, gives 0.
int InkInside(const GlyphAtlas& atlas, const GlyphAtlas::Glyph& g) {
  int ink = 0;
  for (int y = g.y; y < g.y + g.height; ++y) {
    for (int x = g.x; x < g.x + g.width; ++x) ink += atlas.Pixel(x, y) != 0;
  }
  return ink;
}

// The padding ring around the bitmap stays empty, so an outline can be dilated into it.
bool PaddingIsEmpty(const GlyphAtlas& atlas, const GlyphAtlas::Glyph& g) {
  for (int y = g.y; y < g.y + g.height; ++y) {
    for (int x = g.x; x < g.x + g.width; ++x) {
      // Half-open on both axes: the padding is taken off each side, and what remains is the
      // bitmap, whose texels may hold anything.
      const bool inside = x >= g.x + GlyphAtlas::kPadding && x < g.x + g.width - GlyphAtlas::kPadding &&
                          y >= g.y + GlyphAtlas::kPadding && y < g.y + g.height - GlyphAtlas::kPadding;
      if (!inside && atlas.Pixel(x, y) != 0) return false;
    }
  }
  return true;
}

// Runs over the whole texture as one flat row of width times height texels, so it counts every
// glyph in the atlas together.
int CountInk(const GlyphAtlas& atlas) {
  int ink = 0;
  for (int i = 0; i < atlas.Width() * atlas.Height(); ++i) ink += atlas.Pixels()[i] != 0;
  return ink;
}

TEST(TextAtlas, LatinAndCjkTextLeaveInk) {
  TEXT_REQUIRE_SYSTEM_FONT();
  struct Case {
    const char* name;
    const char* text;
    // Quads expected, not characters: the space draws nothing, so the nine characters of "Paw
    // Bolt!" give 8.
    size_t glyphs;
    bool needsCjk;
  };
  const Case cases[] = {
      {"Latin", "Paw Bolt!", 8, false},
      {"Latin with accents", "Olá, você", 8, false},
      {"CJK", "北京欢迎你", 5, true},
  };
  for (const Case& c : cases) {
    // A font without CJK fails this case outright instead of skipping it, and the remaining cases
    // still run.
    if (c.needsCjk && !texttest::SystemFontHasCjk()) {
      ADD_FAILURE() << "the system font has no CJK glyphs; install fonts-wqy-microhei";
      continue;
    }
    // A new atlas for each case, so the ink counted belongs to that text alone.
    GlyphAtlas atlas(*texttest::SystemFont(), 256);
    TextLayout layout(atlas);
    TextBlock block;
    layout.Layout(c.text, Rect{{0, 0}, {1000, 100}}, TextStyle{32}, block);
    EXPECT_EQ(block.quads.size(), c.glyphs) << c.name;
    // An average of more than 40 texels a glyph, for example over 320 for the Latin text, so a few
    // stray texels do not pass.
    EXPECT_GT(CountInk(atlas), static_cast<int>(c.glyphs) * 40) << c.name;
    EXPECT_TRUE(atlas.Dirty()) << c.name;
    for (const engine::GlyphQuad& q : block.quads) {
      EXPECT_GT(q.rect.Size().x, 0) << c.name;
      EXPECT_GT(q.uvMax.x, q.uvMin.x) << c.name;
      EXPECT_GT(q.uvMax.y, q.uvMin.y) << c.name;
      EXPECT_LE(q.uvMax.x, 1.0f) << c.name;
    }
  }
}

TEST(TextAtlas, GlyphsArePaddedAndSizesShareBuckets) {
  TEXT_REQUIRE_SYSTEM_FONT();
  const engine::Font& font = *texttest::SystemFont();
  GlyphAtlas atlas(font, 256);
  EXPECT_EQ(GlyphAtlas::BucketFor(33), GlyphAtlas::BucketFor(35));
  EXPECT_LT(GlyphAtlas::BucketFor(12), GlyphAtlas::BucketFor(36));
  // The bucket is not smaller than the size asked for, so the bitmap is not stretched up to 33 px.
  EXPECT_GE(GlyphAtlas::BucketFor(33), 33);

  // Kept by value, so its place can still be compared after further calls to Get.
  const GlyphAtlas::Glyph g = atlas.Get(font.GlyphIndex(U'W'), GlyphAtlas::BucketFor(33));
  ASSERT_TRUE(g.valid);
  EXPECT_GT(InkInside(atlas, g), 50);
  EXPECT_TRUE(PaddingIsEmpty(atlas, g));
  // Get adds to the cache on a miss, so an unchanged count after the next call shows that it found
  // the existing bitmap.
  const size_t cached = atlas.GlyphCount();
  const GlyphAtlas::Glyph again = atlas.Get(font.GlyphIndex(U'W'), GlyphAtlas::BucketFor(35));
  EXPECT_EQ(atlas.GlyphCount(), cached) << "33 px and 35 px share one bitmap";
  EXPECT_EQ(again.x, g.x);
  EXPECT_EQ(again.y, g.y);

  const GlyphAtlas::Glyph space = atlas.Get(font.GlyphIndex(U' '), 36);
  // Valid and empty are separate answers: the space succeeds, though it has nothing to draw.
  EXPECT_TRUE(space.valid);
  EXPECT_EQ(space.width, 0) << "a space has no bitmap";
}

TEST(TextAtlas, MissingGlyphsDrawABox) {
  TEXT_REQUIRE_SYSTEM_FONT();
  GlyphAtlas atlas(*texttest::SystemFont(), 256);
  TextLayout layout(atlas);
  TextBlock block;
  // A private-use character and a bad byte (U+FFFD may be missing too): both still draw.
  layout.Layout(
      "a\xF4\x8F\xBF\xBD"
      "b",
      Rect{{0, 0}, {500, 100}}, TextStyle{24}, block);
  // The four escaped bytes form one character, so the quads are a, the box and b. The literal is
  // split because a hex escape would otherwise take the b as another digit.
  ASSERT_EQ(block.quads.size(), 3u);
  // The box is fetched through Get like a glyph, under an index of its own, and so has a bitmap
  // for each bucket.
  const GlyphAtlas::Glyph box = atlas.Get(GlyphAtlas::kBoxGlyph, GlyphAtlas::BucketFor(24));
  ASSERT_TRUE(box.valid);
  EXPECT_GT(InkInside(atlas, box), 20);
  EXPECT_TRUE(PaddingIsEmpty(atlas, box));
  // Hollow: the centre texel is empty.
  EXPECT_EQ(atlas.Pixel(box.x + box.width / 2, box.y + box.height / 2), 0);
}

TEST(TextAtlas, DirtyRectCoversNewGlyphsOnly) {
  TEXT_REQUIRE_SYSTEM_FONT();
  const engine::Font& font = *texttest::SystemFont();
  GlyphAtlas atlas(font, 256);
  EXPECT_FALSE(atlas.Dirty());
  const GlyphAtlas::Glyph a = atlas.Get(font.GlyphIndex(U'A'), 32);
  const GlyphAtlas::Glyph b = atlas.Get(font.GlyphIndex(U'B'), 32);
  ASSERT_TRUE(atlas.Dirty());
  // A single rectangle spans the changes since the last ClearDirty, so it has to hold both glyphs
  // at once.
  const GlyphAtlas::DirtyRect& d = atlas.DirtyArea();
  for (const GlyphAtlas::Glyph& g : {a, b}) {
    EXPECT_LE(d.x, g.x);
    EXPECT_LE(d.y, g.y);
    EXPECT_GE(d.x + d.width, g.x + g.width);
    EXPECT_GE(d.y + d.height, g.y + g.height);
  }
  // Stands in for an upload; from here on only new changes count.
  atlas.ClearDirty();
  atlas.Get(font.GlyphIndex(U'A'), 32);
  EXPECT_FALSE(atlas.Dirty()) << "a cached glyph changes no texel";
}

TEST(TextAtlas, FullAtlasGrowsThenReusesTheLeastRecentlyUsedShelf) {
  TEXT_REQUIRE_SYSTEM_FONT();
  const engine::Font& font = *texttest::SystemFont();
  // Starts at 64 and may grow to 128, small enough for the capitals to fill it.
  GlyphAtlas atlas(font, 64, 128);
  const int bucket = 36;

  // Frame 1: capitals until nothing fits; the atlas doubles once on the way.
  const uint64_t generation = atlas.Generation();
  const char32_t capitals[] = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int placed = 0;
  // Stops at the first glyph that is refused. Every shelf then holds glyphs fetched in this frame,
  // so none may be reused yet.
  for (const char32_t* c = capitals; *c && atlas.Get(font.GlyphIndex(*c), bucket).valid; ++c) ++placed;
  EXPECT_EQ(atlas.Width(), 128);
  EXPECT_LT(placed, 26) << "the test needs a full atlas";
  EXPECT_NE(atlas.Generation(), generation) << "growing moves UVs";
  EXPECT_EQ(atlas.DirtyArea().width, 128) << "a grown atlas is uploaded whole";

  // Frame 2: 'A' is in use; a new glyph takes a shelf that is not.
  atlas.BeginFrame();
  // Fetching 'A' again marks its shelf as used in this frame, which protects it from the next
  // request.
  const GlyphAtlas::Glyph a = atlas.Get(font.GlyphIndex(U'A'), bucket);
  ASSERT_TRUE(a.valid);
  const size_t before = atlas.GlyphCount();
  const uint64_t beforeEviction = atlas.Generation();
  // A lower-case letter, so it cannot be in the cache and has to find room in a full atlas.
  const GlyphAtlas::Glyph fresh = atlas.Get(font.GlyphIndex(U'k'), bucket);
  ASSERT_TRUE(fresh.valid);
  EXPECT_NE(fresh.shelf, a.shelf);
  // Reuse changes the generation just as growing does, since UVs kept for the evicted glyphs now
  // point at other ink.
  EXPECT_NE(atlas.Generation(), beforeEviction);
  // Had nothing been evicted, the count would be exactly before + 1.
  EXPECT_LT(atlas.GlyphCount(), before + 1) << "the emptied shelf's glyphs left the cache";
  EXPECT_GT(InkInside(atlas, fresh), 50);
  EXPECT_TRUE(PaddingIsEmpty(atlas, fresh)) << "the old shelf's texels were cleared";
  const GlyphAtlas::Glyph aAgain = atlas.Get(font.GlyphIndex(U'A'), bucket);
  // 'A' must keep its place and its ink, as quads laid out earlier in the frame may already point
  // at it.
  EXPECT_EQ(aAgain.x, a.x);
  EXPECT_EQ(aAgain.y, a.y);
  EXPECT_GT(InkInside(atlas, aAgain), 50);
  EXPECT_EQ(atlas.Width(), 128) << "never past the maximum size";
}

}  // namespace
