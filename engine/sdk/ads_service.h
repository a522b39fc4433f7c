#pragma once
// The advertising client as the game sees it: initialise once, then load and show interstitial and
// rewarded advertisements by unit id. Each unit holds at most one advertisement and walks
//   NOT_LOADED -> LOADING -> LOADED -> SHOWING -> NOT_LOADED
// so a shown advertisement is used up and the unit needs a fresh Load before the next show.
//
// Every outcome arrives later, through the events below, on the main thread at the start of a frame
// (see CallbackQueue); never inside the call that asked. For a rewarded unit the reward, when the
// player earned it, comes before the close. The close comes after the advertisement has left the
// screen: State() already reads NOT_LOADED inside onClosed.

#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class AdFormat { INTERSTITIAL, REWARDED };
enum class AdState { NOT_LOADED, LOADING, LOADED, SHOWING };

enum class AdErrorCode {
  NONE,
  NOT_INITIALISED,  // Load before Initialize
  INVALID_REQUEST,  // empty unit id, a unit loaded as the other format, a unit that is showing
  NO_FILL,          // the network had no advertisement to give
  NETWORK,          // no connection
  NOT_LOADED,       // Show of a unit with no loaded advertisement
  ALREADY_SHOWING,  // Show while another advertisement is on screen
  INTERNAL,         // the advertisement could not be shown
};

struct AdError {
  AdErrorCode code = AdErrorCode::NONE;
  std::string message;
};

struct AdReward {
  std::string type;
  int amount = 0;
};

const char* AdFormatName(AdFormat format);
const char* AdStateName(AdState state);
const char* AdErrorCodeName(AdErrorCode code);

class AdsService {
 public:
  virtual ~AdsService() = default;

  // Once per process; later calls do nothing. onInitialized follows.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  // Asks for an advertisement for the unit. A unit that is already loading keeps its one request; a
  // loaded one throws its advertisement away and loads anew. onLoaded or onLoadFailed follows.
  virtual void Load(std::string_view unitId, AdFormat format) = 0;
  // Shows the unit's loaded advertisement: onOpened, (onRewarded), onClosed follow, or onShowFailed.
  virtual void Show(std::string_view unitId) = 0;

  virtual AdState State(std::string_view unitId) const = 0;
  bool IsLoaded(std::string_view unitId) const { return State(unitId) == AdState::LOADED; }
  // Some advertisement is on screen (the game's input and sound are held meanwhile).
  virtual bool IsShowing() const = 0;

  // events; the string is the unit id
  Event<> onInitialized;
  Event<const std::string&> onLoaded;
  Event<const std::string&, const AdError&> onLoadFailed;
  Event<const std::string&> onOpened;
  Event<const std::string&, const AdReward&> onRewarded;
  Event<const std::string&> onClosed;
  Event<const std::string&, const AdError&> onShowFailed;
};

}  // namespace engine
