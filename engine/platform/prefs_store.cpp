#include "engine/platform/prefs_store.h"

#include <sys/stat.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"

namespace engine {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

PrefsStore::PrefsStore(FileOps& ops) : ops_(ops) {}

bool PrefsStore::Open(const std::string& dataDir) {
  values_.clear();
  mustMoveAside_ = false;
  if (dataDir.empty())
    path_ = kFileName;
  else
    path_ = Concat(dataDir, dataDir.back() == '/' ? "" : "/", kFileName);

  std::string text;
  std::string error;
  switch (ReadFileLimited(path_, kMaxFileBytes, text, error)) {
    case FileReadStatus::OK: break;
    case FileReadStatus::MISSING: return true;
    case FileReadStatus::TOO_LARGE:
    case FileReadStatus::FAILED: KeepBrokenFile(error); return false;
  }

  JsonLimits limits;
  limits.maxBytes = kMaxFileBytes;
  nlohmann::json doc;
  if (!ParseJsonLimited(text, doc, error, limits)) {
    KeepBrokenFile(error);
    return false;
  }
  if (!doc.is_object()) {
    KeepBrokenFile(Concat("the file holds a JSON ", doc.type_name(), ", not an object"));
    return false;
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
      Log::Line(Concat("prefs: ", path_, ": key \"", key, "\" holds a ", value.type_name(),
                       ", not text or an integer; ignored"));
    }
  }
  if (skipped > 0) {
    // The next flush will drop those values, so the original goes somewhere safe first.
    std::string kept;
    if (SaveCopyAsideUnique(path_, text, kept, error, ops_)) {
      Log::Line(Concat("prefs: kept a copy of the original ", path_, " as ", kept));
    } else {
      mustMoveAside_ = true;
      Log::Line(Concat("prefs: ", error, "; ", path_, " will be moved aside before it is next saved"));
    }
  }
  return true;
}

void PrefsStore::KeepBrokenFile(const std::string& reason) {
  std::string kept;
  std::string error;
  if (MoveAsideUnique(path_, kept, error, ops_)) {
    Log::Line(Concat("prefs: ", path_, " could not be used (", reason, "); kept it as ", kept,
                     " and started with empty preferences"));
    return;
  }
  mustMoveAside_ = true;
  Log::Line(Concat("prefs: ", path_, " could not be used (", reason, ") nor moved aside (", error,
                   "); started with empty preferences and will not save over it"));
}

bool PrefsStore::Flush() {
  if (path_.empty()) {
    Log::Line("prefs: flush before the store was opened; nothing saved");
    return false;
  }
  if (mustMoveAside_) {
    std::string kept;
    std::string error;
    if (MoveAsideUnique(path_, kept, error, ops_)) {
      Log::Line(Concat("prefs: kept the earlier unusable ", path_, " as ", kept));
    } else if (Exists(path_)) {
      Log::Line(Concat("prefs: not saved: ", error, ", and it must not be overwritten"));
      return false;
    }
    mustMoveAside_ = false;
  }

  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* text = std::get_if<std::string>(&value))
      doc[key] = *text;
    else
      doc[key] = std::get<int64_t>(value);
  }
  std::string error;
  if (!WriteFileAtomically(path_, DumpJsonSafe(doc) + "\n", error, ops_)) {
    Log::Line(Concat("prefs: not saved: ", error));
    return false;
  }
  return true;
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
