/*
 * Builds one reply and turns it into a single JSON line. Members are kept in the order they were
 * added and written after "ok"; a failed reply writes only its error text. Long quoted words and
 * errors are cut on character boundaries, and all values pass through Dump.
 */
#include "engine/host/headless/automation_reply.h"

namespace engine {
namespace {

// The length of `text` cut to at most `max` bytes without splitting a UTF-8 sequence.
size_t CutAt(std::string_view text, size_t max) {
  if (text.size() <= max) return text.size();
  // Steps back over continuation bytes: with max 64 and a three-byte character at 63 to 65, the
  // cut becomes 63.
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace

std::string AutomationReply::Quote(std::string_view text) {
  const size_t cut = CutAt(text, kMaxQuotedBytes);
  std::string out;
  // Five more bytes: two quotes and the dots.
  out.reserve(cut + 5);
  out += '"';
  out.append(text.substr(0, cut));
  if (cut < text.size()) out += "...";
  out += '"';
  return out;
}

std::string AutomationReply::QuoteJson(const nlohmann::json& value) {
  const std::string text = Dump(value);
  const size_t cut = CutAt(text, kMaxQuotedBytes);
  return cut < text.size() ? text.substr(0, cut) + "..." : text;
}

std::string AutomationReply::Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AutomationReply AutomationReply::Error(std::string message) {
  AutomationReply reply(false);
  reply.error_ = std::move(message);
  return reply;
}

AutomationReply& AutomationReply::With(const std::string& key, nlohmann::json value) {
  // Replacing in place keeps the member's original position in the line.
  for (auto& [name, existing] : members_)
    if (name == key) {
      existing = std::move(value);
      return *this;
    }
  members_.emplace_back(key, std::move(value));
  return *this;
}

const nlohmann::json* AutomationReply::Find(const std::string& key) const {
  for (const auto& [name, value] : members_)
    if (name == key) return &value;
  return nullptr;
}

std::string AutomationReply::ToLine() const {
  if (!ok_) {
    // Cut before escaping, so the written line can be longer than the limit.
    const size_t cut = CutAt(error_, kMaxErrorBytes);
    const std::string error = cut < error_.size() ? error_.substr(0, cut) + "..." : error_;
    return "{\"ok\":false,\"error\":" + Dump(error) + "}";
  }
  std::string line = "{\"ok\":true";
  for (const auto& [name, value] : members_) {
    if (name == "ok" || name == "error") continue;  // the two keys the protocol itself owns
    line += ',';
    line += Dump(name);
    line += ':';
    line += Dump(value);
  }
  line += '}';
  return line;
}

}  // namespace engine
