// UTF-8 decoding: well-formed characters of each length, and each kind of bad byte run becoming
// one replacement character without swallowing the character after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_utf8.h"

namespace {

using engine::DecodeUtf8;
using engine::kReplacementChar;

// The loop has no step of its own: DecodeUtf8 moves pos past what it read, and the loop ends only
// because each call, bad bytes included, consumes at least one byte.
std::u32string DecodeAll(std::string_view text) {
  std::u32string out;
  for (size_t pos = 0; pos < text.size();) out += DecodeUtf8(text, pos);
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

TEST(TextUtf8, DecodesAndReplacesBadBytes) {
  // A cut-off but valid start such as E5 8C becomes one R, while E0 80 AF becomes three, because
  // 80 may not follow E0 and each byte is then bad by itself. Some literals are split because a
  // hex escape takes in every hex digit after it, so a following a or b would join the escape.
  const char32_t R = kReplacementChar;
  const Case cases[] = {
      {"ASCII", "Run!", U"Run!"},
      {"two-byte e acute", "caf\xC3\xA9", U"caf\u00E9"},
      {"three-byte CJK", "\xE5\x8C\x97\xE4\xBA\xAC", U"\u5317\u4EAC"},
      {"four-byte emoji", "\xF0\x9F\x90\xBE", U"\U0001F43E"},
      {"lone continuation byte",
       "a\x80"
       "b",
       std::u32string{U'a', R, U'b'}},
      {"invalid lead bytes",
       "\xFF\xFE"
       "a",
       std::u32string{R, R, U'a'}},
      {"overlong slash", "\xC0\xAF", std::u32string{R, R}},
      {"overlong three-byte", "\xE0\x80\xAF", std::u32string{R, R, R}},
      {"surrogate half", "\xED\xA0\x80", std::u32string{R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::u32string{R, R, R, R}},
      {"truncated at the end", "ok\xE5\x8C", std::u32string{U'o', U'k', R}},
      {"truncated before ASCII keeps the ASCII",
       "\xE5\x8C"
       "x",
       std::u32string{R, U'x'}},
      {"truncated before a good character keeps it", "\xC3\xE5\x8C\x97", std::u32string{R, U'\u5317'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes), c.expected) << c.name;
    // Counting must agree with decoding on bad input too: "ok" followed by E5 8C counts as 3.
    EXPECT_EQ(engine::CountUtf8(c.bytes), c.expected.size()) << c.name;
  }
}

}  // namespace
