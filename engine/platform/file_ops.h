#pragma once
// The few file system calls that saving needs, behind an interface so tests can make any one of them
// fail (tests run as root, where permission bits deny nothing). The methods follow POSIX: -1 with
// errno set on failure.
//
// The free functions below are the durable-save recipe built on them, shared by everything that
// writes player data: the old file is only ever replaced by a complete, synced new one, and a file we
// could not read is kept under a fresh name rather than overwritten.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;

  virtual int Open(const std::string& path, int flags, int mode) = 0;
  virtual ssize_t Read(int fd, void* data, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  virtual int Fstat(int fd, struct stat& info) = 0;
  // Does not follow a final symbolic link: it tells whether something is at `path` at all.
  virtual int Lstat(const std::string& path, struct stat& info) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Like Rename, but fails with EEXIST instead of replacing an existing `to`.
  virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;

  // The real calls.
  static FileOps& System();
};

enum class WriteResult {
  WRITTEN,
  NOT_WRITTEN,         // `path` is exactly as it was
  WRITTEN_NOT_SYNCED,  // the new contents are in place, but the folder could not be synced
};

// Writes `bytes` to a temporary file next to `path`, syncs it, renames it over `path` and syncs the
// folder. Any failure before the rename leaves `path` untouched and removes the temporary file.
// `error` is one sentence naming the step, the file and the cause (for WRITTEN_NOT_SYNCED, what the
// new contents may not survive).
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                                FileOps& ops = FileOps::System());

// Removes "<path>.tmp-<pid>" files that a process killed while saving left behind: those of a
// process id that is not running (ours is never touched, nor a live process's). Returns how many.
int RemoveStaleTemporaries(const std::string& path);

// Renames `path` to the first free "<path>.broken-<N>" (N from 1), never replacing an existing file.
bool MoveAsideUnique(const std::string& path, std::string& keptPath, std::string& error,
                     FileOps& ops = FileOps::System());

// Writes `bytes` to the first free "<path>.broken-<N>", leaving `path` itself alone.
bool SaveCopyAsideUnique(const std::string& path, std::string_view bytes, std::string& keptPath,
                         std::string& error, FileOps& ops = FileOps::System());

}  // namespace engine
