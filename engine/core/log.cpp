#include "engine/core/log.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  bool toStderr = true;
  std::FILE* file = nullptr;
  std::vector<std::string> memory;
  size_t taken = 0;  // lines of `memory` already handed out by TakeLines
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Line(std::string_view text) {
  LogState& s = State();
  if (s.toStderr) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
  if (s.memory.size() >= kMemoryLimit) {
    size_t drop = kMemoryLimit / 4;
    s.memory.erase(s.memory.begin(), s.memory.begin() + static_cast<long>(drop));
    s.taken = s.taken > drop ? s.taken - drop : 0;
  }
  s.memory.emplace_back(text);
}

void Log::SetStderr(bool on) { State().toStderr = on; }

bool Log::OpenFile(const std::string& path) {
  CloseFile();
  if (path.empty()) return true;
  State().file = std::fopen(path.c_str(), "a");
  return State().file != nullptr;
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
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
