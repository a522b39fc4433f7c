/*
 * Loads one JSON object from disk and later replaces it, carrying between the two what is still
 * owed to the old file. Read retries, parses, and passes what it cannot use to KeepBroken, which
 * renames the file. If that rename fails, or the copy in KeepOriginalCopy does, mustMoveAside_ is
 * set and SaveText must settle it before writing. refusing_ holds until Reset clears it. Save only
 * serialises and hands over to SaveText, so both obey the same two flags.
 */
#include "engine/platform/record_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"

namespace engine {

RecordFile::RecordFile(std::string label, std::string emptyState, FileOps& ops)
    : label_(std::move(label)), emptyState_(std::move(emptyState)), ops_(ops) {}

void RecordFile::Reset(std::string path) {
  path_ = std::move(path);
  keptAside_.clear();
  mustMoveAside_ = false;
  refusing_ = false;
}

// Callers must go by the returned status: after KEPT_ASIDE, text and doc may still hold what was
// read, such as a parsed array.
RecordFile::ReadStatus RecordFile::Read(size_t maxBytes, std::string& text, nlohmann::json& doc) {
  text.clear();
  doc = nullptr;
  if (path_.empty()) return ReadStatus::MISSING;
  std::string error;
  std::string firstError;
  for (int attempt = 1;; ++attempt) {
    const FileReadStatus status = ReadFileLimited(path_, maxBytes, text, error, ops_);
    if (status == FileReadStatus::OK && attempt > 1)
      Log::Line(Concat(label_, ": ", firstError, "; read on attempt ", attempt, ", nothing lost"));
    if (status == FileReadStatus::OK) break;
    if (status == FileReadStatus::MISSING) return ReadStatus::MISSING;
    // Only FAILED earns another try. With kReadAttempts at 3 the calling thread pauses at most
    // twice, 20 ms each, before the file is given up.
    if (status != FileReadStatus::FAILED || attempt == kReadAttempts) {
      KeepBroken(attempt > 1 ? Concat(error, ", after ", attempt, " attempts") : error);
      return ReadStatus::KEPT_ASIDE;
    }
    // The next attempt reuses error, so the first reason is saved for the line logged on recovery.
    if (attempt == 1) firstError = error;
    // A short pause gives a passing fault (a busy network share, a waking disk) a chance to clear.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  JsonLimits limits;
  limits.maxBytes = maxBytes;
  if (!ParseJsonLimited(text, doc, error, limits)) {
    KeepBroken(error);
    return ReadStatus::KEPT_ASIDE;
  }
  if (!doc.is_object()) {
    KeepBroken(Concat("the file holds a JSON ", doc.type_name(), ", not an object"));
    return ReadStatus::KEPT_ASIDE;
  }
  return ReadStatus::OK;
}

void RecordFile::KeepBroken(std::string_view reason) {
  std::string kept;
  std::string error;
  if (MoveAsideUnique(path_, kept, error, ops_)) {
    Log::Line(Concat(label_, ": ", path_, " could not be used (", reason, "); kept it as ", kept,
                     " and started with ", emptyState_));
    // Moved only now, since the log line above still needed the name.
    keptAside_.push_back(std::move(kept));
    return;
  }
  // The file is still at path_, so the next SaveText has to try the rename again.
  mustMoveAside_ = true;
  Log::Line(Concat(label_, ": ", path_, " could not be used (", reason, ") nor moved aside (", error,
                   "); started with ", emptyState_, " and will not save over it"));
}

void RecordFile::KeepOriginalCopy(std::string_view original) {
  std::string kept;
  std::string error;
  if (SaveCopyAsideUnique(path_, original, kept, error, ops_)) {
    Log::Line(Concat(label_, ": kept a copy of the original ", path_, " as ", kept));
    keptAside_.push_back(std::move(kept));
    return;
  }
  // The original is still in place; renaming it before the next write preserves it as the copy
  // would have.
  mustMoveAside_ = true;
  Log::Line(Concat(label_, ": ", error, "; ", path_, " will be moved aside before it is next saved"));
}

bool RecordFile::Save(const nlohmann::json& doc) {
  if (path_.empty()) return true;  // memory only
  return SaveText(DumpJsonSafe(doc) + "\n");
}

bool RecordFile::SaveText(std::string_view text) {
  if (path_.empty()) return true;  // memory only
  if (refusing_) {
    Log::Line(Concat(label_, ": not saved: the state of ", path_,
                     " is unknown (see above); nothing more is saved this session"));
    return false;
  }
  if (mustMoveAside_) {
    std::string kept;
    std::string error;
    if (MoveAsideUnique(path_, kept, error, ops_)) {
      Log::Line(Concat(label_, ": kept the earlier unusable ", path_, " as ", kept));
      keptAside_.push_back(std::move(kept));
    } else {
      struct stat info {};
      // Lstat looks at a symbolic link itself, so a dangling one still counts as present. errno
      // must be read before another call can change it: ENOENT lets the save go on, while EACCES,
      // for one, stops saving until Reset.
      if (ops_.Lstat(path_, info) == 0) {
        Log::Line(Concat(label_, ": not saved: ", error, ", and it must not be overwritten"));
        return false;
      }
      if (errno != ENOENT) {
        // It may still hold what the player had; writing would be a guess.
        refusing_ = true;
        Log::Line(Concat(label_, ": not saved: ", error, ", and ", path_, " could not be examined (",
                         std::strerror(errno), "), so it is never written over: nothing more is saved ",
                         "this session and the game goes on in memory"));
        return false;
      }
    }
    // Gone by other means (the player removed it): nothing is left to protect.
    mustMoveAside_ = false;
  }
  std::string error;
  switch (WriteFileAtomically(path_, text, error, ops_)) {
    case WriteResult::WRITTEN: return true;
    // This counts as saved: the caller sees true, and only the log tells it from WRITTEN.
    case WriteResult::WRITTEN_NOT_SYNCED: Log::Line(Concat(label_, ": ", error)); return true;
    case WriteResult::NOT_WRITTEN: break;
  }
  Log::Line(Concat(label_, ": not saved: ", error));
  return false;
}

}  // namespace engine
