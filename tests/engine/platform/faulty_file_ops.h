#pragma once
// Real file calls, except that one chosen call fails with a chosen errno, and writes can be made
// short or interrupted, to walk every failure path of a durable save.

#include <cerrno>
#include <string>

#include "engine/platform/file_ops.h"

namespace platform_test {

class FaultyFileOps : public engine::FileOps {
 public:
  enum class Op { NONE, OPEN, WRITE, FSYNC, CLOSE, RENAME, RENAME_NO_REPLACE, UNLINK };

  // Makes the `nth` call (from 1) of `op` fail with `err`; Op::NONE disarms.
  void FailOn(Op op, int nth = 1, int err = EIO) {
    failOp_ = op;
    failNth_ = nth;
    failErrno_ = err;
    ResetCounts();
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
  ssize_t Write(int fd, const void* data, size_t size) override {
    if (Fail(Op::WRITE)) return -1;
    if (interrupt_ && (interrupted_ = !interrupted_)) {
      errno = EINTR;
      return -1;
    }
    if (maxWrite_ > 0 && size > maxWrite_) size = maxWrite_;
    return System().Write(fd, data, size);
  }
  int Fsync(int fd) override { return Fail(Op::FSYNC) ? -1 : System().Fsync(fd); }
  int Close(int fd) override {
    if (Fail(Op::CLOSE)) {
      System().Close(fd);  // the descriptor is gone either way, as with a real failed close
      errno = failErrno_;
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
  int Unlink(const std::string& path) override {
    return Fail(Op::UNLINK) ? -1 : System().Unlink(path);
  }

 private:
  bool Fail(Op op) {
    int n = ++counts_[static_cast<int>(op)];
    if (op != failOp_ || n != failNth_) return false;
    errno = failErrno_;
    return true;
  }

  Op failOp_ = Op::NONE;
  int failNth_ = 0;
  int failErrno_ = EIO;
  int counts_[8] = {};
  size_t maxWrite_ = 0;
  bool interrupt_ = false;
  bool interrupted_ = false;
};

}  // namespace platform_test
