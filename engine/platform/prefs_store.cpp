#include "engine/platform/prefs_store.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/file_ops.h"

namespace engine {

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
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* text = std::get_if<std::string>(&value))
      doc[key] = *text;
    else
      doc[key] = std::get<int64_t>(value);
  }
  return file_.Save(doc);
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
