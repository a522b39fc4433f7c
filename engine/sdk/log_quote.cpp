/*
 * Quotes text for a log line, escaping quotes, backslashes and control bytes so that it stays on
 * one line.
 */
#include "engine/sdk/log_quote.h"

namespace engine {

std::string LogQuote(std::string_view text, size_t maxBytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() < maxBytes ? text.size() + 2 : maxBytes + 5);
  out += '"';
  // The limit counts input bytes before escaping, so the result can be longer.
  const size_t shown = text.size() < maxBytes ? text.size() : maxBytes;
  for (size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // High digit first: byte 0x1f gives 1, then f.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown < text.size()) out += "...";
  out += '"';
  return out;
}

}  // namespace engine
