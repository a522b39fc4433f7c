#pragma once
// A clip whose samples are made as they are played instead of held whole: a minute of music is
// 10 MB of float samples, its recipe a few kB. Each player reads through a Reader of its own, in
// order, a piece at a time; what it reads is the same samples the whole clip would hold.
//
// A reader is made on the main thread and then read on whichever thread plays it (a device's
// audio thread); reading allocates nothing and takes no lock.

#include <cstddef>
#include <memory>

namespace engine {

class ClipStream {
 public:
  class Reader {
   public:
    virtual ~Reader() = default;
    // Back to the clip's first sample.
    virtual void Rewind() = 0;
    // The next `count` samples (interleaved) from where the last read ended. Past the end, a
    // looping read goes on from the start; else it gives silence.
    virtual void Read(float* out, size_t count, bool loop) = 0;
  };

  virtual ~ClipStream() = default;
  virtual size_t Frames() const = 0;
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;
  virtual std::unique_ptr<Reader> NewReader() const = 0;
};

}  // namespace engine
