#pragma once
// Real file calls, except that one chosen call (or a run of them) fails with a chosen errno, and
// writes can be made short or interrupted, to walk every failure path of a durable save and of the
// read that comes before it.

#include <cerrno>
#include <string>

#include "engine/platform/file_ops.h"

namespace platform_test {

class FaultyFileOps : public engine::FileOps {
 public:
  enum class Op {
    NONE,
    OPEN,
    WRITE,
    FSYNC,
    CLOSE,
    RENAME,
    RENAME_NO_REPLACE,
    UNLINK,
    READ,
    FSTAT,
    LSTAT,
    COUNT
  };

  // Makes the `nth` call (from 1) of `op` fail with `err`, and the `times - 1` calls after it too;
  // times 0 fails every call from the `nth` on. Replaces every earlier fault; Op::NONE disarms.
  void FailOn(Op op, int nth = 1, int err = EIO, int times = 1) {
    for (Fault& f : faults_) f = Fault{};
    ResetCounts();
    AlsoFailOn(op, nth, err, times);
  }
  // Adds a fault of another call to those armed, counting from now.
  void AlsoFailOn(Op op, int nth = 1, int err = EIO, int times = 1) {
    if (op == Op::NONE) return;
    faults_[static_cast<int>(op)] = Fault{true, counts_[static_cast<int>(op)] + nth, times, err};
  }
  // Every write accepts at most `bytes` (0: no limit), and every other write is interrupted first.
  void ShortWrites(size_t bytes, bool interrupt) {
    maxWrite_ = bytes;
    interrupt_ = interrupt;
  }
  int Calls(Op op) const { return counts_[static_cast<int>(op)]; }
  void ResetCounts() {
    for (int& c : counts_) c = 0;
  }

  int Open(const std::string& path, int flags, int mode) override {
    if (Fail(Op::OPEN)) return -1;
    return System().Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, size_t size) override {
    return Fail(Op::READ) ? -1 : System().Read(fd, data, size);
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    if (Fail(Op::WRITE)) return -1;
    if (interrupt_ && (interrupted_ = !interrupted_)) {
      errno = EINTR;
      return -1;
    }
    if (maxWrite_ > 0 && size > maxWrite_) size = maxWrite_;
    return System().Write(fd, data, size);
  }
  int Fstat(int fd, struct stat& info) override { return Fail(Op::FSTAT) ? -1 : System().Fstat(fd, info); }
  int Lstat(const std::string& path, struct stat& info) override {
    return Fail(Op::LSTAT) ? -1 : System().Lstat(path, info);
  }
  int Fsync(int fd) override { return Fail(Op::FSYNC) ? -1 : System().Fsync(fd); }
  int Close(int fd) override {
    if (Fail(Op::CLOSE)) {
      const int err = errno;
      System().Close(fd);  // the descriptor is gone either way, as with a real failed close
      errno = err;
      return -1;
    }
    return System().Close(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fail(Op::RENAME) ? -1 : System().Rename(from, to);
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return Fail(Op::RENAME_NO_REPLACE) ? -1 : System().RenameNoReplace(from, to);
  }
  int Unlink(const std::string& path) override { return Fail(Op::UNLINK) ? -1 : System().Unlink(path); }

 private:
  struct Fault {
    bool armed = false;
    int first = 0;  // the call count at which failing starts
    int times = 1;
    int err = EIO;
  };

  bool Fail(Op op) {
    const int n = ++counts_[static_cast<int>(op)];
    const Fault& f = faults_[static_cast<int>(op)];
    if (!f.armed || n < f.first) return false;
    if (f.times > 0 && n >= f.first + f.times) return false;
    errno = f.err;
    return true;
  }

  Fault faults_[static_cast<int>(Op::COUNT)] = {};
  int counts_[static_cast<int>(Op::COUNT)] = {};
  size_t maxWrite_ = 0;
  bool interrupt_ = false;
  bool interrupted_ = false;
};

}  // namespace platform_test
