#pragma once
// UTF-8 decoding for text layout. Label text comes from JSON, translations and player names, so a
// bad byte must not stop the line: each maximal ill-formed run becomes one U+FFFD and decoding goes
// on at the next byte that could start a character.

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The code point starting at text[pos]; pos moves past it. Overlong forms, surrogates, values past
// U+10FFFF and truncated sequences give kReplacementChar. pos must be < text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// The number of code points DecodeUtf8 would produce.
size_t CountUtf8(std::string_view text);

}  // namespace engine
