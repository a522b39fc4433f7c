/*
 * Turns a push state into readable text, giving "?" for a value outside the four named states.
 */
#include "engine/sdk/push_service.h"

namespace engine {

const char* PushStateName(PushState state) {
  switch (state) {
    case PushState::NOT_INITIALISED: return "not initialised";
    case PushState::INITIALISING: return "initialising";
    case PushState::READY: return "ready";
    case PushState::FAILED: return "failed";
  }
  return "?";
}

}  // namespace engine
