/*
 * Maps the game-service enums to fixed text held in string literals, which stay valid for the
 * whole run and need no freeing.
 */
#include "engine/sdk/game_services.h"

namespace engine {

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::SUCCESS: return "SUCCESS";
    case SignInStatus::FAILED: return "FAILED";
    case SignInStatus::CANCELLED: return "CANCELLED";
  }
  // A fallback for values that match no enumerator, so callers get printable text and not null; a
  // new enumerator needs its own case above or it ends here.
  return "?";
}

const char* GameServicesErrorName(GameServicesError error) {
  switch (error) {
    case GameServicesError::NONE: return "NONE";
    case GameServicesError::NOT_SIGNED_IN: return "NOT_SIGNED_IN";
    case GameServicesError::OFFLINE: return "OFFLINE";
    case GameServicesError::UNKNOWN_ID: return "UNKNOWN_ID";
    case GameServicesError::NOT_INCREMENTAL: return "NOT_INCREMENTAL";
    case GameServicesError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case GameServicesError::SERVER_ERROR: return "SERVER_ERROR";
  }
  return "?";
}

const char* GameScreenName(GameScreen screen) {
  switch (screen) {
    case GameScreen::ACHIEVEMENTS: return "achievements";
    case GameScreen::LEADERBOARDS: return "leaderboards";
  }
  return "?";
}

}  // namespace engine
