/*
 * Turns a resource name into a file under root_ and returns its text or its parsed JSON. A request
 * that the cache cannot answer goes through FindFile, which has CheckName vet the name before the
 * disk is touched. Text is read again on each call, while FindJson keeps successful parses in
 * jsonCache_ and ReadJson copies from there. Failures are not remembered, so a file that appears
 * later is found.
 */
#include "engine/platform/resources.h"

#include <sys/stat.h>

#include "engine/core/log.h"

namespace engine {

void Resources::SetRoot(std::string_view dir) {
  // Trailing slashes go because FindFile adds its own: "assets//" becomes "assets", while "/"
  // stays as it is.
  root_ = dir;
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
  jsonCache_.clear();
}

bool Resources::CheckName(std::string_view name, std::string& error) {
  auto refuse = [&](const char* why) {
    // A name with a NUL is not echoed, which keeps that byte out of the message and the log.
    error = Concat("resource name \"", name.find('\0') == std::string_view::npos ? name : "(with NUL)",
                   "\" refused: ", why);
    return false;
  };
  if (name.empty()) return refuse("empty");
  if (name.find('\0') != std::string_view::npos) return refuse("it holds a NUL byte");
  if (name.find('\\') != std::string_view::npos) return refuse("backslashes are not separators here");
  if (name.front() == '/') return refuse("absolute paths are not resource names");
  size_t start = 0;
  // The <= matters for a trailing slash: "a/" gives "a", then start is 2, equal to the size, and
  // the empty last part is refused. For plain "a" start also becomes 2, past the size of 1, and
  // the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty()) return refuse("empty part between slashes");
    if (part == "." || part == "..") return refuse("\".\" and \"..\" are not allowed");
    start = end + 1;
  }
  return true;
}

std::string Resources::FindFile(std::string_view name, std::string& error) const {
  if (!CheckName(name, error)) return {};
  if (root_.empty()) {
    error = Concat("resource \"", name, "\": no resource folder set");
    return {};
  }
  const std::string base = Concat(root_, root_ == "/" ? "" : "/", name);
  // Suffixes are appended, not swapped, and the first hit wins: a file named exactly "x" hides
  // "x.json", which hides "x.txt".
  for (const char* suffix : {"", ".json", ".txt"}) {
    std::string path = base + suffix;
    struct stat info {};
    // A folder of the same name ("Cenarios" next to "Cenarios.json") is not the resource.
    if (::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return path;
  }
  error = Concat("resource \"", name, "\" not found under ", root_, " (tried ", name, ", ", name, ".json, ",
                 name, ".txt)");
  return {};
}

bool Resources::ReadText(std::string_view name, std::string& out, std::string& error) const {
  out.clear();
  std::string path = FindFile(name, error);
  if (path.empty()) return false;
  std::string readError;
  // MISSING is a failure here too, as the file can vanish between FindFile's check and this read.
  if (ReadFileLimited(path, limits_.maxBytes, out, readError) != FileReadStatus::OK) {
    error = Concat("resource \"", name, "\": ", readError);
    return false;
  }
  return true;
}

bool Resources::ReadText(std::string_view name, std::string& out) const {
  std::string error;
  if (ReadText(name, out, error)) return true;
  Log::Line(error);
  return false;
}

const nlohmann::json* Resources::FindJson(std::string_view name, std::string& error) {
  std::string key(name);
  auto it = jsonCache_.find(key);
  // No name check is needed on a hit, since a name enters the cache only after FindFile accepted
  // it.
  if (it != jsonCache_.end()) return &it->second;
  std::string path = FindFile(name, error);
  if (path.empty()) return nullptr;
  nlohmann::json doc;
  std::string loadError;
  switch (LoadJsonFile(path, doc, loadError, limits_)) {
    case JsonLoadStatus::OK: break;
    case JsonLoadStatus::INVALID: error = loadError; return nullptr;
    case JsonLoadStatus::MISSING:
    case JsonLoadStatus::UNREADABLE: error = Concat("resource \"", name, "\": ", loadError); return nullptr;
  }
  // Elements of an unordered_map stay put when it grows, so pointers handed out earlier survive
  // later inserts. The key is the name as asked: "x" and "x.json" are parsed and held separately
  // even when both lead to one file.
  return &jsonCache_.emplace(std::move(key), std::move(doc)).first->second;
}

bool Resources::ReadJson(std::string_view name, nlohmann::json& out, std::string& error) {
  const nlohmann::json* doc = FindJson(name, error);
  if (!doc) {
    out = nullptr;
    return false;
  }
  out = *doc;
  return true;
}

// True means only that a file was found; reading or parsing it may still fail.
bool Resources::Exists(std::string_view name) const {
  std::string error;
  return !FindFile(name, error).empty();
}

}  // namespace engine
