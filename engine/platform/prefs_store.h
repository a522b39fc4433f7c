#pragma once
// The preference store: text and integer values by key, kept in memory and written to
// <data-dir>/prefs.json only when Flush() is called. The file is one JSON object whose values are
// strings or integers, keys in sorted order so the file diffs cleanly.
//
// Nothing the player had is ever lost to a bad file. A read that fails is tried again; a file that
// still cannot be read, or cannot be parsed, or is not a regular file, is renamed to
// "prefs.json.broken-<N>" and the store starts empty; a file that parses but holds values of other
// kinds keeps its good values, and a copy of the original is saved under the same kind of name. A
// flush that fails at any step leaves the previous file exactly as it was, and a file whose state
// cannot be told is never flushed over.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/file_ops.h"
#include "engine/platform/record_file.h"

namespace engine {

class PrefsStore {
 public:
  static constexpr size_t kMaxFileBytes = size_t{16} * 1024 * 1024;
  static constexpr const char* kFileName = "prefs.json";

  explicit PrefsStore(FileOps& ops = FileOps::System());

  // Forgets every value and loads <dataDir>/prefs.json. A missing file is an empty store. Returns
  // false when the file was there but could not be used as a whole (it is kept aside and logged).
  bool Open(const std::string& dataDir);
  // Writes every value durably. Returns false, with one log line, when the file could not be
  // replaced; the values stay in memory and the next Flush tries again from scratch.
  bool Flush();

  // values
  void SetString(std::string_view key, std::string_view value);
  // The default is returned when the key is missing or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int64_t value);
  // Stored integers are 64-bit; values outside int are clamped. The default is returned when the key
  // is missing or holds text.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // sorted

  const std::string& FilePath() const { return file_.Path(); }

  // Every file kept aside since Open, oldest first: the store's own unusable file or its original's
  // copy, and whatever owners of values noted (the game keeps an unreadable record beside the store).
  // The game shows these to the player, who may want them back.
  const std::vector<std::string>& KeptAside() const { return file_.KeptAside(); }
  void NoteKeptAside(std::string path) { file_.NoteKeptAside(std::move(path)); }

 private:
  using Value = std::variant<std::string, int64_t>;

  std::map<std::string, Value, std::less<>> values_;
  RecordFile file_;
};

}  // namespace engine
