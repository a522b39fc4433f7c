#pragma once
// The main-thread mailbox of the outside services. A service never answers inside the call that asked
// (a real SDK answers later, from its own thread): it posts the answer here with a delay in unscaled
// seconds, and the Sdk system delivers every answer that is due at the start of a frame. So a paused
// game (time scale 0.0001) still hears an advertisement close, handlers always run on the main thread
// at one known point of the frame, and a handler may call the services again without re-entering
// them.
//
// Order: by due time, then in the order posted. An answer posted while answers are being delivered
// waits for the next frame even with no delay, so two services cannot ping-pong inside one frame.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class CallbackQueue {
 public:
  using Action = std::function<void()>;

  // A due time this close to `now` counts as reached, so that a latency of n frames' worth of time
  // is not lost to the rounding of summed frame times.
  static constexpr double kTolerance = 1e-6;

  // Runs `action` at the first delivery at least `delaySeconds` (unscaled, negative as 0) after Now().
  void Post(double delaySeconds, Action action);
  // Advances Now() to `now` and runs every due action that was posted before this call.
  void Deliver(double now);

  // Unscaled seconds as of the last delivery (0 before the first).
  double Now() const { return now_; }
  size_t Pending() const { return items_.size(); }
  // Forgets every pending answer without running it.
  void Clear() { items_.clear(); }

 private:
  struct Item {
    double due;
    uint64_t order;
    Action action;
  };

  std::vector<Item> items_;    // sorted by (due, order)
  std::vector<Item> running_;  // the batch being delivered; kept for its capacity
  double now_ = 0;
  uint64_t nextOrder_ = 0;
  bool delivering_ = false;
};

}  // namespace engine
