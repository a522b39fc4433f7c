#include "engine/core/log.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace engine {
namespace {

struct LogState {
  bool toStderr = true;
  std::FILE* file = nullptr;
  std::string filePath;
  // What the file holds, counted as lines go out so that no line costs a stat.
  size_t fileBytes = 0;
  size_t rotateAt = Log::kFileRotateBytes;
  std::vector<std::string> memory;
  size_t taken = 0;  // lines of `memory` already handed out by TakeLines
};

LogState& State() {
  static LogState state;
  return state;
}

void ToStderr(const LogState& s, std::string_view text) {
  if (!s.toStderr) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

void ToFile(LogState& s, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), s.file);
  std::fputc('\n', s.file);
  std::fflush(s.file);
  s.fileBytes += text.size() + 1;
}

void ToMemory(LogState& s, std::string_view text) {
  if (s.memory.size() >= Log::kMemoryLimit) {
    size_t drop = Log::kMemoryLimit / 4;
    s.memory.erase(s.memory.begin(), s.memory.begin() + static_cast<long>(drop));
    s.taken = s.taken > drop ? s.taken - drop : 0;
  }
  s.memory.emplace_back(text);
}

// The full file becomes "<path>.1" and a fresh one starts. If it cannot be renamed, it is emptied
// instead: a bounded log matters more than its old lines, since a full disk would refuse the saves.
void Rotate(LogState& s) {
  std::fclose(s.file);
  const std::string older = s.filePath + ".1";
  const bool moved = std::rename(s.filePath.c_str(), older.c_str()) == 0;
  s.file = std::fopen(s.filePath.c_str(), "w");
  s.fileBytes = 0;
  if (!s.file) {
    const std::string note = "log: could not start a fresh " + s.filePath + "; logging to stderr only";
    ToStderr(s, note);
    ToMemory(s, note);
    return;
  }
  ToFile(s, moved ? "log: the earlier lines are in " + older
                  : "log: could not rename the full log to " + older + "; its earlier lines were dropped");
}

}  // namespace

void Log::Line(std::string_view text) {
  LogState& s = State();
  ToStderr(s, text);
  if (s.file) {
    if (s.rotateAt > 0 && s.fileBytes > 0 && s.fileBytes + text.size() + 1 > s.rotateAt) Rotate(s);
    if (s.file) ToFile(s, text);
  }
  ToMemory(s, text);
}

void Log::SetStderr(bool on) { State().toStderr = on; }

bool Log::OpenFile(const std::string& path) { return OpenFile(path, kFileRotateBytes); }

bool Log::OpenFile(const std::string& path, size_t rotateAtBytes) {
  CloseFile();
  if (path.empty()) return true;
  LogState& s = State();
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) return false;
  s.filePath = path;
  s.rotateAt = rotateAtBytes;
  // A file left by earlier runs counts too; "a" leaves the position unspecified until a write.
  s.fileBytes = 0;
  if (std::fseek(s.file, 0, SEEK_END) == 0) {
    const long end = std::ftell(s.file);
    if (end > 0) s.fileBytes = static_cast<size_t>(end);
  }
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.filePath.clear();
  s.fileBytes = 0;
}

std::vector<std::string> Log::TakeLines() {
  LogState& s = State();
  std::vector<std::string> out(s.memory.begin() + static_cast<long>(s.taken), s.memory.end());
  s.taken = s.memory.size();
  return out;
}

const std::vector<std::string>& Log::Lines() { return State().memory; }

void Log::ClearMemory() {
  State().memory.clear();
  State().taken = 0;
}

bool Log::Contains(std::string_view fragment) {
  for (const std::string& line : State().memory)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

namespace detail {

void AppendText(std::string& out, std::string_view text) { out.append(text); }

void AppendSigned(std::string& out, long long value) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void AppendUnsigned(std::string& out, unsigned long long value) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

// What a default stream writes: six significant digits, %g.
void AppendFloat(std::string& out, double value) {
  char buffer[32];
  int n = std::snprintf(buffer, sizeof buffer, "%g", value);
  if (n > 0) out.append(buffer, static_cast<size_t>(n));
}

void AppendPointer(std::string& out, const void* pointer) {
  if (!pointer) {
    out.push_back('0');
    return;
  }
  char buffer[24];
  int n = std::snprintf(buffer, sizeof buffer, "%p", pointer);
  if (n > 0) out.append(buffer, static_cast<size_t>(n));
}

}  // namespace detail

}  // namespace engine
