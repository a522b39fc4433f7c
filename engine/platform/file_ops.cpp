#include "engine/platform/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

class SystemFileOps final : public FileOps {
 public:
  int Open(const std::string& path, int flags, int mode) override {
    return ::open(path.c_str(), flags, mode);
  }
  ssize_t Read(int fd, void* data, size_t size) override { return ::read(fd, data, size); }
  ssize_t Write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
  int Fstat(int fd, struct stat& info) override { return ::fstat(fd, &info); }
  int Lstat(const std::string& path, struct stat& info) override { return ::lstat(path.c_str(), &info); }
  int Fsync(int fd) override { return ::fsync(fd); }
  int Close(int fd) override { return ::close(fd); }
  int Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str());
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    // File systems without the flag: a hard link cannot replace anything either.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str());
    if (errno == EEXIST || errno == ENOENT) return -1;
    // No hard links (FAT and the like): check, then rename. Racy, but nothing else writes here.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
      errno = EEXIST;
      return -1;
    }
    return ::rename(from.c_str(), to.c_str());
  }
  int Unlink(const std::string& path) override { return ::unlink(path.c_str()); }
};

std::string ErrnoText(int err) { return std::strerror(err); }

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Loops over short writes and interrupted calls; on failure errno holds the cause.
bool WriteAll(FileOps& ops, int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ops.Write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (wrote == 0) {
      errno = EIO;  // a write that makes no progress would loop for ever
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

std::string BrokenName(const std::string& path, int n) { return Concat(path, ".broken-", n); }

constexpr int kMaxBrokenCopies = 10000;

}  // namespace

FileOps& FileOps::System() {
  static SystemFileOps ops;
  return ops;
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                                FileOps& ops) {
  // One temporary name per process: a leftover from a crash of this same process id is simply
  // truncated, and a second game instance cannot interleave its bytes with ours.
  const std::string temp = Concat(path, ".tmp-", ::getpid());
  const std::string unchanged = Concat("; ", path, " is unchanged");
  int fd = ops.Open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = Concat("could not create ", temp, ": ", ErrnoText(errno), unchanged);
    return WriteResult::NOT_WRITTEN;
  }
  auto fail = [&](const char* step, int err, bool open) {
    if (open) ops.Close(fd);
    error = Concat("could not ", step, " ", temp, ": ", ErrnoText(err), unchanged);
    if (ops.Unlink(temp) != 0 && errno != ENOENT)
      error += Concat(" (and the temporary file could not be removed: ", ErrnoText(errno), ")");
    return WriteResult::NOT_WRITTEN;
  };
  if (!WriteAll(ops, fd, bytes)) return fail("write", errno, true);
  if (ops.Fsync(fd) != 0) return fail("sync", errno, true);
  // Close can be where a network file system reports a failed write, so it counts too.
  if (ops.Close(fd) != 0) return fail("close", errno, false);
  if (ops.Rename(temp, path) != 0) return fail("rename into place", errno, false);

  // From here the new contents are in place; a failure only means they may not survive a power cut.
  const std::string folder = FolderOf(path);
  int dirFd = ops.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd < 0) {
    error = Concat("saved ", path, " but could not open its folder to sync it: ", ErrnoText(errno),
                   "; the new contents may not survive a power cut");
    return WriteResult::WRITTEN_NOT_SYNCED;
  }
  // Some file systems cannot sync a folder at all; that is no reason to report the save as failed.
  if (ops.Fsync(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    int err = errno;
    ops.Close(dirFd);
    error = Concat("saved ", path, " but could not sync its folder ", folder, ": ", ErrnoText(err),
                   "; the new contents may not survive a power cut");
    return WriteResult::WRITTEN_NOT_SYNCED;
  }
  ops.Close(dirFd);
  return WriteResult::WRITTEN;
}

int RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const size_t slash = path.find_last_of('/');
  const std::string prefix = Concat(slash == std::string::npos ? path : path.substr(slash + 1), ".tmp-");
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    // A live process (even one we may not signal) may be mid-save: leave its file alone.
    if (pid == ::getpid() || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    const std::string stale = Concat(folder, "/", name);
    if (::unlink(stale.c_str()) == 0) {
      ++removed;
      Log::Line(Concat("removed ", stale, ", left by a save that was interrupted"));
    }
  }
  ::closedir(dir);
  return removed;
}

bool MoveAsideUnique(const std::string& path, std::string& keptPath, std::string& error, FileOps& ops) {
  for (int n = 1; n <= kMaxBrokenCopies; ++n) {
    std::string candidate = BrokenName(path, n);
    if (ops.RenameNoReplace(path, candidate) == 0) {
      keptPath = candidate;
      return true;
    }
    if (errno != EEXIST) {
      error = Concat("could not rename ", path, " to ", candidate, ": ", ErrnoText(errno));
      return false;
    }
  }
  error = Concat("could not move ", path, " aside: ", kMaxBrokenCopies, " broken copies already exist");
  return false;
}

bool SaveCopyAsideUnique(const std::string& path, std::string_view bytes, std::string& keptPath,
                         std::string& error, FileOps& ops) {
  for (int n = 1; n <= kMaxBrokenCopies; ++n) {
    std::string candidate = BrokenName(path, n);
    int fd = ops.Open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = Concat("could not create ", candidate, ": ", ErrnoText(errno));
      return false;
    }
    bool ok = WriteAll(ops, fd, bytes) && ops.Fsync(fd) == 0;
    int err = errno;
    if (ops.Close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      ops.Unlink(candidate);
      error = Concat("could not write ", candidate, ": ", ErrnoText(err));
      return false;
    }
    keptPath = candidate;
    return true;
  }
  error = Concat("could not copy ", path, " aside: ", kMaxBrokenCopies, " broken copies already exist");
  return false;
}

}  // namespace engine
