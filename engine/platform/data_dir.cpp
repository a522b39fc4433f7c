#include "engine/platform/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

bool IsAbsolute(const char* value) { return value && value[0] == '/'; }

std::string Join(std::string_view base, std::string_view tail) {
  std::string out(base);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out != "/") out += '/';
  out += tail;
  return out;
}

}  // namespace

std::string DataDir::Resolve(std::string_view overrideDir, const char* xdgDataHome, const char* home,
                             std::string& error) {
  error.clear();
  // The override is the player's own choice, so a relative one is taken as given (from the
  // working folder).
  if (!overrideDir.empty()) return std::string(overrideDir);
  if (IsAbsolute(xdgDataHome)) return Join(xdgDataHome, kAppFolder);
  if (IsAbsolute(home)) return Join(Join(home, ".local/share"), kAppFolder);
  error = "no data folder: XDG_DATA_HOME is not an absolute path and HOME is ";
  error += (home && home[0]) ? Concat("relative (\"", home, "\")") : std::string("not set");
  error += "; pass --data-dir";
  return {};
}

std::string DataDir::ResolveFromEnvironment(std::string_view overrideDir, std::string& error) {
  return Resolve(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
}

bool DataDir::Ensure(const std::string& dir, std::string& error) {
  error.clear();
  if (dir.empty()) {
    error = "data folder: no path given";
    Log::Line(error);
    return false;
  }
  // Walk down from the top, creating each missing level; an existing level is fine when it is a
  // folder (or a link to one).
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    std::string level = dir.substr(0, pos);
    if (level.empty() || level.back() == '/') continue;
    if (::mkdir(level.c_str(), 0700) == 0) continue;
    int err = errno;
    struct stat info {};
    if (err == EEXIST && ::stat(level.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    error =
        Concat("data folder ", dir, " cannot be created: ", level,
               err == EEXIST ? std::string(" exists and is not a folder") : Concat(": ", std::strerror(err)));
    Log::Line(error);
    return false;
  }
  return true;
}

}  // namespace engine
