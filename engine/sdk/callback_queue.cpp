#include "engine/sdk/callback_queue.h"

#include <algorithm>

namespace engine {

void CallbackQueue::Post(double delaySeconds, Action action) {
  if (!action) return;
  Item item{now_ + (delaySeconds > 0 ? delaySeconds : 0), nextOrder_++, std::move(action)};
  auto at = std::upper_bound(items_.begin(), items_.end(), item, [](const Item& a, const Item& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  items_.insert(at, std::move(item));
}

void CallbackQueue::Deliver(double now) {
  if (delivering_) return;  // a handler stepping a world from inside a delivery: answer next time
  if (now > now_) now_ = now;
  size_t due = 0;
  while (due < items_.size() && items_[due].due <= now_ + kTolerance) ++due;
  if (due == 0) return;

  // The due batch leaves the queue before any of it runs: what its handlers post lands in items_
  // and waits for the next delivery.
  running_.clear();
  std::move(items_.begin(), items_.begin() + static_cast<long>(due), std::back_inserter(running_));
  items_.erase(items_.begin(), items_.begin() + static_cast<long>(due));
  delivering_ = true;
  for (Item& item : running_) item.action();
  delivering_ = false;
  running_.clear();
}

}  // namespace engine
