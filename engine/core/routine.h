#pragma once
// Routines: C++20 coroutines owned by a component, for sequences that span frames. They read top
// to bottom:
//
//   engine::Routine Contagem() {
//     for (int i = 3; i > 0; --i) { ShowNumber(i); co_await engine::WaitSeconds{1}; }
//     co_await FadeOut();   // another routine, run to its end
//   }
//   ... StartRoutine(Contagem());
//
// Waits: WaitSeconds (game time, so pausing holds it), WaitUnscaled (real time), NextFrame,
// EndOfFrame, WaitUntil / WaitWhile (a condition checked every frame after the per-frame step).
// The coroutine frame is allocated once, when the routine is created.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <vector>

namespace engine {

class Component;
class World;
struct RoutineRecord;

struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNull() const { return index == 0; }
  bool operator==(const RoutineId&) const = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle done) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<promise_type> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // game logic has no exceptions
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from another runs it as a child until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle_;
};

enum class WaitKind { NONE, NEXT_FRAME, GAME_SECONDS, UNSCALED_SECONDS, END_OF_FRAME, CONDITION };

class RoutineScheduler;

struct RoutineRecord {
  RoutineScheduler* scheduler = nullptr;
  uint32_t index = 0;
  uint32_t generation = 1;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
  Component* owner = nullptr;
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost child routine, the one that waits
  // what it waits for
  WaitKind wait = WaitKind::NONE;
  double wakeTime = 0;
  uint64_t suspendFrame = 0;
  uint64_t suspendPass = 0;
  bool (*condition)(const void*) = nullptr;
  const void* conditionContext = nullptr;
  bool conditionWanted = true;
};

// Awaitables. Each records its wait in the routine's record; the scheduler resumes the routine.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUnscaled {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

namespace detail {
void SuspendOnCondition(Routine::Handle h, bool (*fn)(const void*), const void* ctx, bool wanted);
}

// Resumes once the predicate returns true (WaitUntil) or false (WaitWhile). The predicate lives in
// the awaiter, inside the coroutine frame, so waiting allocates nothing.
template <class F>
struct WaitUntil {
  F predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const noexcept { detail::SuspendOnCondition(h, &Call, this, true); }
  void await_resume() const noexcept {}
  static bool Call(const void* self) { return static_cast<const WaitUntil*>(self)->predicate(); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

template <class F>
struct WaitWhile {
  F predicate;
  bool await_ready() const { return !predicate(); }
  void await_suspend(Routine::Handle h) const noexcept { detail::SuspendOnCondition(h, &Call, this, false); }
  void await_resume() const noexcept {}
  static bool Call(const void* self) { return static_cast<const WaitWhile*>(self)->predicate(); }
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

// Owned by the world. Records sit in a deque so that a promise's pointer to its record stays valid.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(Component& owner);
  void StopEverything();
  bool IsRunning(RoutineId id) const;
  size_t LiveCount() const { return liveCount_; }

  // Frame steps: the resume after the per-frame step, and the one at the end of the frame.
  void ResumeFrame();
  void ResumeEndOfFrame();

  // Used by the awaitables.
  World& GetWorld() const { return world_; }
  uint64_t CurrentPass() const { return pass_; }

 private:
  void Resume(RoutineRecord& r);
  void Finish(RoutineRecord& r);
  bool Ready(const RoutineRecord& r, bool endOfFrame) const;

  World& world_;
  std::deque<RoutineRecord> records_;
  std::vector<uint32_t> free_;
  size_t liveCount_ = 0;
  uint64_t pass_ = 1;
};

}  // namespace engine
