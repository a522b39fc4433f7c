#pragma once
// Plain diagnostic lines, with no levels: each goes to standard error, to the log file when one is
// open, and to an in-memory list that tests and the automation driver read. Standard output is never
// written, since the automation driver owns it.

#include <string>
#include <string_view>
#include <type_traits>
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

// Joins values into one line: Log::Line(Concat("moedas ", n)). Strings, characters, numbers (as a
// stream writes them: integers in decimal, floating point as %g), bools (1 or 0), unscoped enums
// and pointers; without a stream, so this header stays cheap to include.
template <class... A>
std::string Concat(const A&... parts);

namespace detail {
void AppendText(std::string& out, std::string_view text);
void AppendSigned(std::string& out, long long value);
void AppendUnsigned(std::string& out, unsigned long long value);
void AppendFloat(std::string& out, double value);
void AppendPointer(std::string& out, const void* pointer);

template <class T>
void AppendPart(std::string& out, const T& part) {
  if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>)
    out.push_back(static_cast<char>(part));
  else if constexpr (std::is_same_v<T, bool>)
    out.push_back(part ? '1' : '0');
  else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
    AppendSigned(out, part);
  else if constexpr (std::is_integral_v<T>)
    AppendUnsigned(out, part);
  else if constexpr (std::is_floating_point_v<T>)
    AppendFloat(out, static_cast<double>(part));
  else if constexpr (std::is_enum_v<T> && std::is_convertible_v<T, long long>)
    AppendSigned(out, part);
  else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    if (part) AppendText(out, part);  // a stream writes nothing for a null string
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>)
    AppendText(out, std::string_view(part));
  else if constexpr (std::is_pointer_v<T>)
    AppendPointer(out, part);
  else
    static_assert(sizeof(T) == 0, "Concat takes strings, characters, numbers, enums and pointers");
}
}  // namespace detail

}  // namespace engine

template <class... A>
std::string engine::Concat(const A&... parts) {
  std::string out;
  (detail::AppendPart(out, parts), ...);
  return out;
}
