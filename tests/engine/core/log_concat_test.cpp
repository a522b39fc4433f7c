// Concat writes each part as a default stream would, so log lines read the same as they always have.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace {

// Compares Concat with a standard output stream, one kind of value at a time, and then checks a
// line of mixed parts. Streamed supplies the expected text, so the test follows the library's
// formatting instead of fixed strings. Plain is an unscoped enum, which a stream writes as its
// number, 3.
enum Plain { PLAIN_A = 3 };

template <class T>
std::string Streamed(const T& value) {
  // A new stream per value means default formatting with no flags left over: 1234567.0 comes out
  // with six significant digits as 1.23457e+06, and true as 1.
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(LogConcat, EveryKindOfPartReadsAsAStreamWritesIt) {
  const std::string text = "texto";
  const std::string_view view = "vista";
  // Streaming a null character pointer is undefined, so the expected text for it is written out by
  // hand: Concat must add nothing, giving "ab".
  const char* none = nullptr;
  // Exists for its address, which both sides must print alike.
  int local = 0;
  const std::pair<std::string, std::string> cases[] = {
      {engine::Concat(text), Streamed(text)},
      {engine::Concat(view), Streamed(view)},
      {engine::Concat("literal"), Streamed("literal")},
      {engine::Concat('x'), Streamed('x')},
      {engine::Concat(true, false), Streamed(true) + Streamed(false)},
      {engine::Concat(-42), Streamed(-42)},
      {engine::Concat(std::numeric_limits<int64_t>::min()), Streamed(std::numeric_limits<int64_t>::min())},
      {engine::Concat(std::numeric_limits<uint64_t>::max()), Streamed(std::numeric_limits<uint64_t>::max())},
      {engine::Concat(size_t{7}), Streamed(size_t{7})},
      {engine::Concat(0.1f), Streamed(0.1f)},
      {engine::Concat(1234567.0), Streamed(1234567.0)},
      {engine::Concat(1e-7), Streamed(1e-7)},
      {engine::Concat(-2.5), Streamed(-2.5)},
      {engine::Concat(std::nan("")), Streamed(std::nan(""))},
      {engine::Concat(-std::numeric_limits<double>::infinity()),
       Streamed(-std::numeric_limits<double>::infinity())},
      {engine::Concat(PLAIN_A), Streamed(PLAIN_A)},
      {engine::Concat(&local), Streamed(&local)},
      {engine::Concat(static_cast<void*>(nullptr)), Streamed(static_cast<void*>(nullptr))},
      {engine::Concat("a", none, "b"), "ab"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
  EXPECT_EQ(engine::Concat("moedas ", 12, " de ", 3.5f, '!'), "moedas 12 de 3.5!");
}

}  // namespace
