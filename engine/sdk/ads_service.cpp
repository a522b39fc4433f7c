/*
 * Maps the advertising enums to fixed text; the results are string literals, so callers never free
 * them and may keep the pointers.
 */
#include "engine/sdk/ads_service.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::INTERSTITIAL: return "interstitial";
    case AdFormat::REWARDED: return "rewarded";
  }
  // Reached only by a value outside the enum, such as a cast integer. Without a default label,
  // compilers can warn when a new enumerator has no case.
  return "?";
}

const char* AdStateName(AdState state) {
  switch (state) {
    case AdState::NOT_LOADED: return "not loaded";
    case AdState::LOADING: return "loading";
    case AdState::LOADED: return "loaded";
    case AdState::SHOWING: return "showing";
  }
  return "?";
}

const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::NONE: return "NONE";
    case AdErrorCode::NOT_INITIALISED: return "NOT_INITIALISED";
    case AdErrorCode::INVALID_REQUEST: return "INVALID_REQUEST";
    case AdErrorCode::NO_FILL: return "NO_FILL";
    case AdErrorCode::NETWORK: return "NETWORK";
    case AdErrorCode::NOT_LOADED: return "NOT_LOADED";
    case AdErrorCode::ALREADY_SHOWING: return "ALREADY_SHOWING";
    case AdErrorCode::INTERNAL: return "INTERNAL";
  }
  return "?";
}

}  // namespace engine
