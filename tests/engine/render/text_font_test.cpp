// Fonts: the system font is found and measures sensibly; broken or oversized files are errors that
// name the file and leave a loaded font as it was.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/font.h"
#include "support/test_support.h"
#include "text_test_font.h"

namespace {

using engine::Font;

// Shifts put the most significant byte first, the order sfnt fields use: 0x00010000 becomes 00 01
// 00 00. The braced list of chars keeps zero bytes, so the result is four bytes long for any
// value.
std::string BigEndian32(uint32_t v) {
  return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// An sfnt header with one table entry whose offset and length are given.
std::string OneTableFont(const char* tag, uint32_t offset, uint32_t length) {
  // The literal begins with a zero byte, so its length of 8 is passed; read as a C string it would
  // come out empty. With the version it makes a 12-byte header whose table count is 1.
  std::string bytes = BigEndian32(0x00010000) + std::string("\x00\x01\x00\x10\x00\x00\x00\x00", 8);
  // The single directory entry takes 16 bytes (tag, checksum, offset, length), so the directory
  // ends at byte 28.
  bytes += std::string(tag, 4) + BigEndian32(0) + BigEndian32(offset) + BigEndian32(length);
  // The fixed size of 64 decides the cases below: offset 32 with length 1000 ends at 1032, outside
  // the file, while offset 28 with length 8 ends at 36, inside it.
  bytes.resize(64, '\0');
  return bytes;
}

TEST(TextFont, SystemFontLoadsAndMeasures) {
  // Skipping returns from the test body, so the pointer dereferenced next is not null.
  TEXT_REQUIRE_SYSTEM_FONT();
  const Font& font = *texttest::SystemFont();
  const float scale = font.ScaleForSize(32);
  const Font::VerticalMetrics vertical = font.Vertical(scale);
  EXPECT_GT(vertical.ascent, 16);
  EXPECT_LT(vertical.descent, 0);
  EXPECT_GT(vertical.LineHeight(), 32 * 0.9f);
  const int a = font.GlyphIndex(U'A');
  // Index 0 stands for a missing glyph, so going on with it would measure the wrong shape.
  ASSERT_NE(a, 0);
  EXPECT_GT(font.Advance(a, scale), 10);
  EXPECT_EQ(font.GlyphIndex(0x10FFFD), 0) << "a private-use code point has no glyph";
}

TEST(TextFont, BrokenFilesAreErrorsNamingTheFile) {
  testsupport::TempDir dir;
  std::string realFont;
  const bool haveReal = Font::FindSystemFont(realFont);
  // With no font installed this stays empty, and so does the cut taken from it below.
  const std::string realBytes = haveReal ? testsupport::ReadFile(realFont) : std::string();

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "too short"},
      {"text", "this is not a font at all, only words", "not a TrueType"},
      {"collection with a face past the end",
       "ttcf" + BigEndian32(0x00010000) + BigEndian32(1) + BigEndian32(4096), "face offset"},
      {"directory longer than the file", BigEndian32(0x00010000) + std::string("\x00\x40\0\0\0\0\0\0", 8),
       "table directory"},
      {"table past the end", OneTableFont("cmap", 32, 1000), "past the end"},
      {"required tables missing", OneTableFont("name", 28, 8), "table"},
      {"real font cut short", realBytes.substr(0, 2000), "past the end"},
  };
  for (const Case& c : cases) {
    if (c.bytes.empty() && std::string(c.name) != "empty") continue;  // no real font to cut
    const std::string path = dir.File(std::string(c.name) + ".ttf");
    testsupport::WriteFile(path, c.bytes);
    // A new Font for each case, so Loaded() can only be true if this very load left something
    // behind.
    Font font;
    std::string error;
    EXPECT_FALSE(font.Load(path, error)) << c.name;
    EXPECT_FALSE(font.Loaded()) << c.name;
    EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }

  Font font;
  std::string error;
  EXPECT_FALSE(font.Load(dir.File("missing.ttf"), error));
  EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
}

TEST(TextFont, SizeCapAndFailedLoadKeepTheLoadedFont) {
  TEXT_REQUIRE_SYSTEM_FONT();
  std::string path, error;
  ASSERT_TRUE(Font::FindSystemFont(path));
  Font font;
  // The third argument caps the file size in bytes. The same Font then loads the file without that
  // cap, so a refused load must not spoil a later one.
  EXPECT_FALSE(font.Load(path, error, 1000));
  EXPECT_NE(error.find("larger than 1000 bytes"), std::string::npos) << error;

  ASSERT_TRUE(font.Load(path, error)) << error;
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("bad.ttf"), "junk");
  EXPECT_FALSE(font.Load(dir.File("bad.ttf"), error));
  EXPECT_TRUE(font.Loaded());
  EXPECT_EQ(font.Name(), path);
  EXPECT_NE(font.GlyphIndex(U'A'), 0);
}

}  // namespace
