/*
 * Turns one frame's measured time into the scaled and unscaled clocks.
 */
#include "engine/core/clock.h"

namespace engine {

void Clock::BeginFrame(float unscaledDt, double realTime) {
  // Tested this way round so that NaN counts as 0 too.
  if (!(unscaledDt > 0)) unscaledDt = 0;
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDt;
  deltaTime_ = (unscaledDt > kMaxDeltaTime ? kMaxDeltaTime : unscaledDt) * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDt;
  realTime_ = realTime >= 0 ? realTime : unscaledTime_;
  fixedAccumulator_ += deltaTime_;
}

}  // namespace engine
