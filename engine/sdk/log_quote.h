#pragma once
// Ids and texts that reach the outside services come from settings and players. They are only ever
// data: in a log line they are quoted, control characters are escaped so one value cannot forge the
// next line, and long values are cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// "\"text\"" with quotes and backslashes escaped, bytes below 0x20 and 0x7f as \xNN, and anything past
// maxBytes replaced by "...".
std::string LogQuote(std::string_view text, size_t maxBytes = 160);

}  // namespace engine
