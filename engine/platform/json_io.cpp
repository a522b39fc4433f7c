#include "engine/platform/json_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

// Builds the tree like nlohmann's own DOM parser, but stops at the depth limit instead of letting a
// file of a million '[' grow the tree without bound. Only the innermost open container is ever
// modified, so the pointers on the stack stay valid while children are appended.
class LimitedDomBuilder {
 public:
  LimitedDomBuilder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool value) { return Put(value) != nullptr; }
  bool number_integer(json::number_integer_t value) { return Put(value) != nullptr; }
  bool number_unsigned(json::number_unsigned_t value) { return Put(value) != nullptr; }
  bool number_float(json::number_float_t value, const json::string_t&) { return Put(value) != nullptr; }
  bool string(json::string_t& value) { return Put(std::move(value)) != nullptr; }
  bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))) != nullptr; }

  bool start_object(size_t) { return Open(json::object()); }
  bool start_array(size_t) { return Open(json::array()); }
  bool key(json::string_t& name) {
    slot_ = &(*stack_.back())[name];  // a repeated key keeps the last value, as the stock parser does
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(size_t position, const std::string&, const json::exception& ex) {
    errorPosition_ = position;
    errorDetail_ = ex.what();
    return false;
  }

  bool TooDeep() const { return tooDeep_; }
  size_t ErrorPosition() const { return errorPosition_; }
  const std::string& ErrorDetail() const { return errorDetail_; }

 private:
  json* Put(json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
      return &top.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  bool Open(json container) {
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    stack_.push_back(Put(std::move(container)));
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  int maxDepth_;
  std::vector<json*> stack_;
  json* slot_ = nullptr;
  bool tooDeep_ = false;
  size_t errorPosition_ = 0;
  std::string errorDetail_;
};

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5: syntax
// error ..."; keep only the part after the position, which we report ourselves with the byte offset.
std::string ParseErrorDetail(const std::string& what) {
  size_t column = what.find("column ");
  size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
  if (colon == std::string::npos) return what;
  return what.substr(colon + 2);
}

std::string ErrnoText(int err) { return std::strerror(err); }

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

}  // namespace

FileReadStatus ReadFileLimited(const std::string& path, size_t maxBytes, std::string& out, std::string& error,
                               FileOps& ops) {
  out.clear();
  // Without O_NONBLOCK, opening a FIFO waits for a writer for ever. A regular file ignores the flag.
  int fd = ops.Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    int err = errno;
    error = Concat(path, ": ", ErrnoText(err));
    return err == ENOENT ? FileReadStatus::MISSING : FileReadStatus::FAILED;
  }
  auto fail = [&](int err) {
    error = Concat(path, ": ", ErrnoText(err));
    ops.Close(fd);
    out.clear();
    return FileReadStatus::FAILED;
  };
  struct stat info {};
  if (ops.Fstat(fd, info) != 0) return fail(errno);
  if (!S_ISREG(info.st_mode)) {
    error = Concat(path, ": is ", KindOfFile(info.st_mode), ", not a regular file");
    ops.Close(fd);
    return FileReadStatus::NOT_A_FILE;
  }
  if (info.st_size > 0 && static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = Concat(path, ": ", info.st_size, " bytes is larger than the limit of ", maxBytes);
    ops.Close(fd);
    return FileReadStatus::TOO_LARGE;
  }
  // The size from fstat is only a hint (the file may grow): read until end of file, one byte past
  // the limit at most.
  out.resize(info.st_size > 0 ? static_cast<size_t>(info.st_size) : 4096);
  size_t total = 0;
  for (;;) {
    if (total == out.size()) {
      if (total > maxBytes) break;
      out.resize(std::min(maxBytes + 1, out.size() * 2));
    }
    ssize_t got = ops.Read(fd, out.data() + total, out.size() - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  ops.Close(fd);
  if (total > maxBytes) {
    error = Concat(path, ": larger than the limit of ", maxBytes, " bytes");
    out.clear();
    return FileReadStatus::TOO_LARGE;
  }
  out.resize(total);
  return FileReadStatus::OK;
}

bool ParseJsonLimited(std::string_view text, nlohmann::json& out, std::string& error,
                      const JsonLimits& limits) {
  out = nullptr;
  if (text.size() > limits.maxBytes) {
    error = Concat("text of ", text.size(), " bytes is larger than the limit of ", limits.maxBytes);
    return false;
  }
  nlohmann::json parsed;
  LimitedDomBuilder builder(parsed, limits.maxDepth);
  if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
    out = std::move(parsed);
    return true;
  }
  if (builder.TooDeep()) {
    error = Concat("nesting deeper than ", limits.maxDepth, " levels");
    return false;
  }
  // The reported position counts bytes read, so the offending byte is the one before it.
  size_t offset = builder.ErrorPosition() > 0 ? builder.ErrorPosition() - 1 : 0;
  offset = std::min(offset, text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  error = Concat("parse error at line ", line, ", column ", offset - lineStart + 1, " (byte ", offset,
                 "): ", ParseErrorDetail(builder.ErrorDetail()));
  return false;
}

JsonLoadStatus LoadJsonFile(const std::string& path, nlohmann::json& out, std::string& error,
                            const JsonLimits& limits) {
  out = nullptr;
  std::string text;
  switch (ReadFileLimited(path, limits.maxBytes, text, error)) {
    case FileReadStatus::OK: break;
    case FileReadStatus::MISSING: return JsonLoadStatus::MISSING;
    case FileReadStatus::TOO_LARGE:
    case FileReadStatus::NOT_A_FILE:
    case FileReadStatus::FAILED: return JsonLoadStatus::UNREADABLE;
  }
  std::string parseError;
  if (!ParseJsonLimited(text, out, parseError, limits)) {
    error = Concat(path, ": ", parseError);
    return JsonLoadStatus::INVALID;
  }
  return JsonLoadStatus::OK;
}

std::string DumpJsonSafe(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
