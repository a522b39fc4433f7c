#include "engine/platform/record_file.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"

namespace engine {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

RecordFile::RecordFile(std::string label, std::string emptyState, FileOps& ops)
    : label_(std::move(label)), emptyState_(std::move(emptyState)), ops_(ops) {}

void RecordFile::Reset(std::string path) {
  path_ = std::move(path);
  mustMoveAside_ = false;
}

RecordFile::ReadStatus RecordFile::Read(size_t maxBytes, std::string& text, nlohmann::json& doc) {
  text.clear();
  doc = nullptr;
  if (path_.empty()) return ReadStatus::MISSING;
  std::string error;
  switch (ReadFileLimited(path_, maxBytes, text, error)) {
    case FileReadStatus::OK: break;
    case FileReadStatus::MISSING: return ReadStatus::MISSING;
    case FileReadStatus::TOO_LARGE:
    case FileReadStatus::FAILED: KeepBroken(error); return ReadStatus::KEPT_ASIDE;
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
    return;
  }
  mustMoveAside_ = true;
  Log::Line(Concat(label_, ": ", path_, " could not be used (", reason, ") nor moved aside (", error,
                   "); started with ", emptyState_, " and will not save over it"));
}

void RecordFile::KeepOriginalCopy(std::string_view original) {
  std::string kept;
  std::string error;
  if (SaveCopyAsideUnique(path_, original, kept, error, ops_)) {
    Log::Line(Concat(label_, ": kept a copy of the original ", path_, " as ", kept));
    return;
  }
  mustMoveAside_ = true;
  Log::Line(Concat(label_, ": ", error, "; ", path_, " will be moved aside before it is next saved"));
}

bool RecordFile::Save(const nlohmann::json& doc) {
  if (path_.empty()) return true;  // memory only
  if (mustMoveAside_) {
    std::string kept;
    std::string error;
    if (MoveAsideUnique(path_, kept, error, ops_)) {
      Log::Line(Concat(label_, ": kept the earlier unusable ", path_, " as ", kept));
    } else if (Exists(path_)) {
      Log::Line(Concat(label_, ": not saved: ", error, ", and it must not be overwritten"));
      return false;
    }
    // Gone by other means (the player removed it): nothing is left to protect.
    mustMoveAside_ = false;
  }
  std::string error;
  if (!WriteFileAtomically(path_, DumpJsonSafe(doc) + "\n", error, ops_)) {
    Log::Line(Concat(label_, ": not saved: ", error));
    return false;
  }
  return true;
}

}  // namespace engine
