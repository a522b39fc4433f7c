#pragma once
// One answer of the automation driver: {"ok":true, ...} or {"ok":false,"error":"..."}, written as
// a single JSON line with "ok" first. Text that is not valid UTF-8 (a node name, a label) is
// replaced, never allowed to break the line.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AutomationReply {
 public:
  // A word quoted back in an error keeps this many bytes: a script's huge word gives a short answer.
  static constexpr size_t kMaxQuotedBytes = 64;
  // No error text is longer than this, whatever it was built from.
  static constexpr size_t kMaxErrorBytes = 2048;

  static AutomationReply Ok() { return AutomationReply(true); }
  // A query's answer: {"ok":true,"value":V}.
  static AutomationReply Value(nlohmann::json value) { return Ok().With("value", std::move(value)); }
  // What a command that steps the world answers: {"ok":true,"frames":n}.
  static AutomationReply Frames(int64_t frames) { return Ok().With("frames", frames); }
  static AutomationReply Error(std::string message);

  // Adds a member after "ok" (a later one with the same key replaces it).
  AutomationReply& With(const std::string& key, nlohmann::json value);

  bool IsOk() const { return ok_; }
  const std::string& ErrorText() const { return error_; }
  // The member's value, or null when there is none.
  const nlohmann::json* Find(const std::string& key) const;
  // Prefixes the error text ("frames: " + error).
  void PrefixError(const std::string& prefix) { error_ = prefix + error_; }

  // The line, without its newline.
  std::string ToLine() const;
  // Compact JSON text that never throws: invalid UTF-8 is replaced.
  static std::string Dump(const nlohmann::json& value);
  // `text` in double quotes for an error, cut to its first kMaxQuotedBytes (at a character
  // boundary) with "..." after the cut.
  static std::string Quote(std::string_view text);
  // A JSON value as compact text, cut the same way.
  static std::string QuoteJson(const nlohmann::json& value);

 private:
  explicit AutomationReply(bool ok) : ok_(ok) {}

  bool ok_;
  std::string error_;
  std::vector<std::pair<std::string, nlohmann::json>> members_;
};

}  // namespace engine
