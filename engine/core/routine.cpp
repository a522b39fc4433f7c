/*
 * Runs coroutines across frames, each tied to a record that says what it waits for. Start takes
 * over the coroutine frame and runs it to its first wait; the awaitables store that wait in the
 * record, and the two frame passes resume the innermost routine once Ready agrees. Finish retires
 * the record and destroys the frame. A routine that is executing cannot be destroyed, so stopping
 * it only sets a flag that Resume acts on when control comes back.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  // Empty after Release, when the scheduler owns the frame instead.
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  // The child shares its parent's record and becomes the leaf, so a wait inside it suspends the
  // whole chain and the scheduler resumes it directly.
  child.record = parent.promise().record;
  child.parent = parent;
  child.record->leaf = handle_;
  return handle_;  // start the child now
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle done) noexcept {
  promise_type& p = done.promise();
  if (p.parent) {
    // The parent becomes the leaf again before it continues, or its next wait would resume the
    // finished child.
    p.record->leaf = p.parent;
    return p.parent;  // the child's frame is freed by the Routine temporary in the parent
  }
  // A root has nobody to continue, so control returns to Resume, which sees done and calls Finish.
  p.record->done = true;
  return std::noop_coroutine();
}

namespace {

RoutineRecord& Suspend(Routine::Handle h, WaitKind kind) {
  RoutineRecord& r = *h.promise().record;
  r.wait = kind;
  r.suspendFrame = r.scheduler->GetWorld().Time().FrameCount();
  // Ready compares this stamp with the current pass to keep a routine from resuming twice in one
  // pass.
  r.suspendPass = r.scheduler->CurrentPass();
  return r;
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, WaitKind::NEXT_FRAME); }
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, WaitKind::END_OF_FRAME); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineRecord& r = Suspend(h, WaitKind::GAME_SECONDS);
  // Waiting 1 second from time 10.5 wakes on the first frame pass at 11.5 or later; zero seconds
  // still waits for a later pass.
  r.wakeTime = r.scheduler->GetWorld().Time().Time() + seconds;
}

void WaitUnscaled::await_suspend(Routine::Handle h) const noexcept {
  RoutineRecord& r = Suspend(h, WaitKind::UNSCALED_SECONDS);
  r.wakeTime = r.scheduler->GetWorld().Time().UnscaledTime() + seconds;
}

void detail::SuspendOnCondition(Routine::Handle h, bool (*fn)(const void*), const void* ctx, bool wanted) {
  RoutineRecord& r = Suspend(h, WaitKind::CONDITION);
  r.condition = fn;
  // The context is the awaiter itself, which lives in the suspended coroutine frame for as long as
  // the wait lasts.
  r.conditionContext = ctx;
  r.conditionWanted = wanted;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  // On either refusal the by-value routine frees its frame on return, with none of its body run.
  if (!routine.Valid()) return {};
  if (!owner.GetNode().ActiveInHierarchy() || owner.IsDestroyPending()) {
    Log::Line(Concat("routine not started: node \"", owner.GetNode().Name(), "\" is inactive"));
    return {};
  }
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  RoutineRecord& r = records_[index];
  // The generation outlives the reset, so ids from the slot's earlier routines keep missing.
  uint32_t generation = r.generation;
  r = RoutineRecord{};
  r.generation = generation;
  r.index = index;
  r.scheduler = this;
  r.live = true;
  r.owner = &owner;
  r.root = routine.Release();
  r.leaf = r.root;
  r.root.promise().record = &r;
  ++owner.routineCount_;
  ++liveCount_;
  // Ids count from 1, leaving 0 as null: slot 0 at generation 1 gives {1, 1}. The id is built
  // before Resume because a routine that ends at once bumps the generation, and its id then
  // correctly reads as not running.
  RoutineId id{index + 1, generation};
  Resume(r);
  return id;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
  r.running = true;
  r.wait = WaitKind::NONE;
  r.leaf.resume();
  r.running = false;
  if (r.done || r.stopRequested) Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord& r) {
  if (!r.live) return;
  // The record is retired before the frame is destroyed, so a destructor in the frame that calls
  // Stop with the old id finds nothing live to finish again.
  Routine::Handle root = r.root;
  r.root = {};
  r.leaf = {};
  r.live = false;
  ++r.generation;
  if (r.owner) --r.owner->routineCount_;
  r.owner = nullptr;
  --liveCount_;
  free_.push_back(r.index);
  if (root) root.destroy();  // also frees any child routine it was waiting on
}

void RoutineScheduler::Stop(RoutineId id) {
  // The index is one-based, so one equal to the record count is still valid.
  if (id.IsNull() || id.index > records_.size()) return;
  RoutineRecord& r = records_[id.index - 1];
  if (!r.live || r.generation != id.generation) return;
  if (r.running)
    r.stopRequested = true;
  else
    Finish(r);
}

void RoutineScheduler::StopAll(Component& owner) {
  // The owner's count spares a scan of every record when it has no routines.
  if (owner.routineCount_ == 0) return;
  for (RoutineRecord& r : records_) {
    if (!r.live || r.owner != &owner) continue;
    if (r.running)
      r.stopRequested = true;
    else
      Finish(r);
  }
}

void RoutineScheduler::StopEverything() {
  for (RoutineRecord& r : records_)
    if (r.live) {
      if (r.running)
        r.stopRequested = true;
      else
        Finish(r);
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  if (id.IsNull() || id.index > records_.size()) return false;
  const RoutineRecord& r = records_[id.index - 1];
  // A routine asked to stop reads as ended even while it is still executing.
  return r.live && r.generation == id.generation && !r.stopRequested;
}

bool RoutineScheduler::Ready(const RoutineRecord& r, bool endOfFrame) const {
  // A wait begun in pass 5 can resume from pass 6 on. Both kinds of pass share the counter, so
  // EndOfFrame awaited during the frame pass can still resume at the end of that same frame.
  if (!r.live || r.running || r.stopRequested || r.suspendPass >= pass_) return false;
  const Clock& clock = world_.Time();
  if (endOfFrame) return r.wait == WaitKind::END_OF_FRAME;
  switch (r.wait) {
    // The pass check alone would let through a wait begun earlier in this same frame.
    case WaitKind::NEXT_FRAME: return clock.FrameCount() > r.suspendFrame;
    case WaitKind::GAME_SECONDS: return clock.Time() >= r.wakeTime;
    case WaitKind::UNSCALED_SECONDS: return clock.UnscaledTime() >= r.wakeTime;
    case WaitKind::CONDITION: return r.condition(r.conditionContext) == r.conditionWanted;
    default: return false;
  }
}

void RoutineScheduler::ResumeFrame() {
  // Counted up before resuming, so a routine started during the pass in a reused slot below count
  // is stamped with this pass and held back too.
  ++pass_;
  const size_t count = records_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < count; ++i)
    if (Ready(records_[i], false)) Resume(records_[i]);
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++pass_;
  const size_t count = records_.size();
  // Indexed because a resumed routine may start others and grow the deque, which would invalidate
  // iterators.
  for (size_t i = 0; i < count; ++i)
    if (Ready(records_[i], true)) Resume(records_[i]);
}

}  // namespace engine
