#pragma once
// Reading and writing JSON at the file boundary, where the bytes may come from anyone: a hand-edited
// prefs file, a half-written save, an asset from a mod. Everything here returns a status and a message
// instead of throwing, and caps the input size and nesting depth so a hostile file costs a log line,
// not a crash or a stack overflow.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/file_ops.h"

namespace engine {

struct JsonLimits {
  size_t maxBytes = size_t{16} * 1024 * 1024;
  int maxDepth = 64;  // objects and arrays nested inside each other; the top-level value is depth 1
};

// NOT_A_FILE: a folder, a FIFO, a device or a socket, which no retry will make readable.
enum class FileReadStatus { OK, MISSING, TOO_LARGE, NOT_A_FILE, FAILED };

// Reads a whole file, refusing anything larger than maxBytes and anything but a regular file (found
// without waiting: opening a FIFO never blocks). `error` names the path and the cause for every
// status but OK.
FileReadStatus ReadFileLimited(const std::string& path, size_t maxBytes, std::string& out, std::string& error,
                               FileOps& ops = FileOps::System());

// Parses one JSON text (no comments, nothing after the value). On failure `out` is null and `error`
// says where: "parse error at line 3, column 7 (byte 41): ..." or "nesting deeper than 64 levels".
bool ParseJsonLimited(std::string_view text, nlohmann::json& out, std::string& error,
                      const JsonLimits& limits = {});

enum class JsonLoadStatus { OK, MISSING, UNREADABLE, INVALID };

// ReadFileLimited then ParseJsonLimited; the error always starts with the path.
JsonLoadStatus LoadJsonFile(const std::string& path, nlohmann::json& out, std::string& error,
                            const JsonLimits& limits = {});

// Serialises without ever failing: invalid UTF-8 inside strings becomes U+FFFD, so one bad string
// cannot make every later save fail. indent < 0 gives the compact form.
std::string DumpJsonSafe(const nlohmann::json& value, int indent = 2);

}  // namespace engine
