#pragma once
// The world's clocks. Game time advances with the time scale; unscaled time does not. Pausing sets
// the scale to a tiny positive value so per-frame steps keep running while game-time waits stand still.

#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A long hitch (a debugger, a dragged window) is not allowed to fast-forward the game.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double Time() const { return time_; }                  // game clock: sum of scaled frame time
  double UnscaledTime() const { return unscaledTime_; }  // sum of unscaled frame time
  double RealTime() const { return realTime_; }          // since start, as the host measured it
  float FixedDeltaTime() const { return kFixedDeltaTime; }
  double FixedTime() const { return fixedTime_; }
  bool InFixedStep() const { return inFixedStep_; }
  uint64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // The frame rate the host should aim for; -1 means the host's own default.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  friend class World;
  void BeginFrame(float unscaledDt, double realTime);

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  bool inFixedStep_ = false;
  uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
};

}  // namespace engine
