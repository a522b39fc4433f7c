#pragma once
// Plain diagnostic lines, with no levels: each goes to standard error, to the log file when one is
// open, and to an in-memory list that tests and the automation driver read. Standard output is never
// written, since the automation driver owns it.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  static void Line(std::string_view text);

  // Where lines go besides memory. The file is appended to; an empty path closes it. Before a line
  // would take the file past `rotateAtBytes` (0: never), it is renamed to "<path>.1", replacing the
  // older one, and a fresh file begins: the log never holds more than twice that on disk.
  static void SetStderr(bool on);
  static bool OpenFile(const std::string& path);
  static bool OpenFile(const std::string& path, size_t rotateAtBytes);
  static void CloseFile();
  static constexpr size_t kFileRotateBytes = size_t{4} * 1024 * 1024;

  // Lines logged since the previous call (or since start), oldest first. Memory keeps at most
  // kMemoryLimit lines; older ones are dropped first.
  static std::vector<std::string> TakeLines();
  // Every line still in memory, without consuming them.
  static const std::vector<std::string>& Lines();
  static void ClearMemory();
  static bool Contains(std::string_view fragment);

  static constexpr size_t kMemoryLimit = 20000;
};

// Joins any streamable values into one line: Log::Line(Concat("moedas ", n)).
template <class... A>
std::string Concat(const A&... parts);

}  // namespace engine

#include <sstream>
template <class... A>
std::string engine::Concat(const A&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}
