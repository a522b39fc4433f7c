#include "engine/platform/prefs_store.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/file_ops.h"
#include "engine/platform/json_io.h"

namespace engine {
namespace {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool ValidUtf8Prefs(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end - p <= more || p[1] < low || p[1] > high) return false;
    for (int k = 2; k <= more; ++k)
      if (p[k] < 0x80 || p[k] > 0xBF) return false;
    p += more + 1;
  }
  return true;
}

// How many bytes each byte's escape adds: 1 for \" \\ \b \t \n \f \r, 5 for \u00XX, 0 for the
// rest (bytes from 0x80 up are copied as they are, once the text is known to be valid UTF-8).
constexpr auto kEscapeExtraPrefs = [] {
  std::array<uint8_t, 256> extra{};
  for (int c = 0; c < 0x20; ++c) extra[c] = 5;
  for (unsigned char c : {'"', '\\', '\b', '\t', '\n', '\f', '\r'}) extra[c] = 1;
  return extra;
}();

// Appends `text` as a quoted JSON string exactly as DumpJsonSafe writes it. The store's values are
// nearly always valid UTF-8, whose only escapes are the quote, the backslash and control
// characters; anything else goes through the library, for its own replacement of bad bytes. One
// pass sizes the output, a second fills it: the saved profile's text is mostly quotes and short
// words, where growing the string escape by escape cost more than the escaping.
void AppendJsonStringPrefs(std::string& out, std::string_view text) {
  size_t extra = 0;
  bool ascii = true;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    extra += kEscapeExtraPrefs[c];
    ascii &= c < 0x80;
  }
  if (!ascii && !ValidUtf8Prefs(text)) {
    out += DumpJsonSafe(nlohmann::json(std::string(text)));
    return;
  }
  const size_t at = out.size();
  out.resize(at + text.size() + extra + 2);
  char* w = out.data() + at;
  *w++ = '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (kEscapeExtraPrefs[c] == 0) {
      *w++ = ch;
      continue;
    }
    *w++ = '\\';
    switch (c) {
      case '"': *w++ = '"'; break;
      case '\\': *w++ = '\\'; break;
      case '\b': *w++ = 'b'; break;
      case '\t': *w++ = 't'; break;
      case '\n': *w++ = 'n'; break;
      case '\f': *w++ = 'f'; break;
      case '\r': *w++ = 'r'; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        *w++ = 'u';
        *w++ = '0';
        *w++ = '0';
        *w++ = kHex[c >> 4];
        *w++ = kHex[c & 0xF];
      }
    }
  }
  *w = '"';
}

}  // namespace

PrefsStore::PrefsStore(FileOps& ops) : file_("prefs", "empty preferences", ops) {}

bool PrefsStore::Open(const std::string& dataDir) {
  values_.clear();
  if (dataDir.empty())
    file_.Reset(kFileName);
  else
    file_.Reset(Concat(dataDir, dataDir.back() == '/' ? "" : "/", kFileName));

  RemoveStaleTemporaries(file_.Path());
  std::string text;
  nlohmann::json doc;
  switch (file_.Read(kMaxFileBytes, text, doc)) {
    case RecordFile::ReadStatus::OK: break;
    case RecordFile::ReadStatus::MISSING: return true;
    case RecordFile::ReadStatus::KEPT_ASIDE: return false;
  }

  int skipped = 0;
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values_.emplace(key, value.get<std::string>());
    } else if (value.is_number_unsigned()) {
      uint64_t big = value.get<uint64_t>();
      const auto top = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
      values_.emplace(key, static_cast<int64_t>(big > top ? top : big));
    } else if (value.is_number_integer()) {
      values_.emplace(key, value.get<int64_t>());
    } else {
      ++skipped;
      Log::Line(Concat("prefs: ", file_.Path(), ": key \"", key, "\" holds a ", value.type_name(),
                       ", not text or an integer; ignored"));
    }
  }
  // The next flush will drop those values, so the original goes somewhere safe first.
  if (skipped > 0) file_.KeepOriginalCopy(text);
  return true;
}

bool PrefsStore::Flush() {
  if (file_.Path().empty()) {
    Log::Line("prefs: flush before the store was opened; nothing saved");
    return false;
  }
  // Written straight from the values, byte for byte what DumpJsonSafe makes of the same object:
  // building a JSON document first copied every value and escaped the saved profile's text in the
  // library's slower per-byte loop, a tenth of a save's own work.
  std::string out;
  size_t estimate = 4;
  for (const auto& [key, value] : values_) {
    const auto* text = std::get_if<std::string>(&value);
    estimate += key.size() + (text ? text->size() + text->size() / 8 : 20) + 10;
  }
  out.reserve(estimate);
  out += values_.empty() ? "{" : "{\n";
  bool first = true;
  for (const auto& [key, value] : values_) {
    if (!first) out += ",\n";
    first = false;
    out += "  ";
    AppendJsonStringPrefs(out, key);
    out += ": ";
    if (const auto* text = std::get_if<std::string>(&value)) {
      AppendJsonStringPrefs(out, *text);
    } else {
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, std::get<int64_t>(value)).ptr;
      out.append(digits, end);
    }
  }
  out += values_.empty() ? "}\n" : "\n}\n";
  return file_.SaveText(out);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int64_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* number = std::get_if<int64_t>(&it->second);
  if (!number) return defaultValue;
  if (*number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (*number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(*number);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void PrefsStore::DeleteAll() { values_.clear(); }

std::vector<std::string> PrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

}  // namespace engine
