#pragma once
// One JSON file of player data (prefs, the game-services account, the save) and the rule that keeps
// what the player had: a file that cannot be used is never written over.
//
// - Unusable as a whole (unreadable, not JSON, not an object, or the owner says so): it is renamed to
//   the first free "<file>.broken-<N>" and the owner starts empty.
// - Usable but some entries had to be dropped: a copy of the original is saved under such a name
//   first, since the next save loses those entries.
// - When neither can be done the file stays where it is, and every save first tries again to move it
//   aside and refuses to write while it is still there. If even whether it is there cannot be told,
//   nothing more is written for the rest of the session: the owner goes on in memory.
// - A read that fails is tried again a few times first: a passing I/O error is not a broken file.
//
// The owner reads the entries and writes the document; this class does the file side and its log
// lines, each starting with the owner's label ("prefs: ...").

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/file_ops.h"

namespace engine {

class RecordFile {
 public:
  enum class ReadStatus {
    MISSING,     // no file yet: start empty
    OK,          // `doc` holds a JSON object
    KEPT_ASIDE,  // unusable; already logged and kept (or marked), start empty
  };

  // `label` starts every log line; `emptyState` says what the owner starts with when the file is
  // unusable ("empty preferences", "an empty account").
  RecordFile(std::string label, std::string emptyState, FileOps& ops = FileOps::System());

  static constexpr int kReadAttempts = 3;

  // Points at `path` and forgets whatever was owed to the previous file. An empty path means memory
  // only; Save then has nothing to do.
  void Reset(std::string path);
  const std::string& Path() const { return path_; }

  // Reads at most `maxBytes` and parses them. `text` keeps the bytes for KeepOriginalCopy.
  ReadStatus Read(size_t maxBytes, std::string& text, nlohmann::json& doc);
  // The file parsed but cannot be used as a whole (say, a newer version wrote it).
  void KeepBroken(std::string_view reason);
  // Some entries were dropped on reading: `original` (the bytes read) is saved aside.
  void KeepOriginalCopy(std::string_view original);

  // Writes `doc` durably, after moving aside a file that could not be kept earlier. False with one
  // log line when nothing was written; the previous file is then exactly as it was.
  bool Save(const nlohmann::json& doc);
  // The same with the file's text already written out (a JSON object and its final newline).
  bool SaveText(std::string_view text);

  // An unusable file is still at Path() and the next Save must move it first.
  bool MustMoveAside() const { return mustMoveAside_; }
  // Saving is refused until the next Reset: the file could not be moved nor examined.
  bool Refusing() const { return refusing_; }

  // Where this file's unusable contents were kept since the last Reset, oldest first, so that the
  // player can be told; NoteKeptAside adds what the owner kept by other means.
  const std::vector<std::string>& KeptAside() const { return keptAside_; }
  void NoteKeptAside(std::string path) { keptAside_.push_back(std::move(path)); }

 private:
  std::string label_;
  std::string emptyState_;
  FileOps& ops_;
  std::string path_;
  std::vector<std::string> keptAside_;
  bool mustMoveAside_ = false;
  bool refusing_ = false;
};

}  // namespace engine
