// Commands about the simulated outside services: their settings (latencies and faults) read and
// changed while the game runs, and advertisements loaded and shown by hand, so that every success
// and failure path of the game can be played from a script.

#include <cctype>
#include <climits>

#include "engine/core/log.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/sdk_settings_json.h"

namespace engine {
namespace {

// "ads.failNextShows" or "analytics[1].offline" as the settings object that sets only that key.
bool SdkKeyObject(std::string_view key, const Json& value, Json& out, std::string& error) {
  // Both sides of the first dot must have text, so `ads`, `.offline` and `ads.` are all refused
  // with the expected form.
  const size_t dot = key.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size()) {
    error = Concat("KEY must be SECTION.NAME (ads.failNextShows, analytics[1].offline), got ",
                   AutomationReply::Quote(key));
    return false;
  }
  std::string section(key.substr(0, dot));
  const std::string name(key.substr(dot + 1));
  // For `analytics[1]` the bracket is at 9 and the length is 12, so one character from position 10
  // is parsed: "1". The test for a closing bracket comes first and guarantees that the length,
  // size - open - 2, does not wrap below zero; `analytics[]` gives an empty text, which ParseInt
  // refuses.
  if (const size_t open = section.find('['); open != std::string::npos) {
    int64_t index = -1;
    if (section.back() != ']' ||
        !CommandArgs::ParseInt(std::string_view(section).substr(open + 1, section.size() - open - 2),
                               index) ||
        index < 0 || index >= SdkSettings::kAnalyticsSinks) {
      error = Concat("in ", AutomationReply::Quote(key), " the index must be 0 or 1");
      return false;
    }
    Json list = Json::array();
    // The place in the array is the index, so earlier places are filled with empty objects that
    // set nothing: `analytics[1].offline` with true becomes {"analytics":[{},{"offline":true}]}.
    for (int64_t i = 0; i <= index; ++i) list.push_back(Json::object());
    list[static_cast<size_t>(index)][name] = value;
    out = Json{{section.substr(0, open), list}};
    return true;
  }
  // `ads.failNextShows` with 2 becomes {"ads":{"failNextShows":2}}.
  out = Json{{section, Json{{name, value}}}};
  return true;
}

// Changes one setting by turning the key and value into a small settings object and reading that
// over the current settings, so the same reader that knows the names and types of the settings
// also checks this command.
AutomationReply SetSdkCommand(AutomationDriver& d, CommandArgs& args) {
  std::string key, error;
  Json value;
  Sdk* sdk = d.Need<Sdk>("Sdk system", error);
  if (!sdk || !args.Word("KEY", key, error) || !args.RestValue("VALUE", value, error))
    return AutomationReply::Error(error);
  Json patch;
  if (!SdkKeyObject(key, value, patch, error)) return AutomationReply::Error(error);
  // The patch is read into a local copy. If the reader refuses the key or the value, the function
  // returns before ApplySettings and the running services keep what they had.
  Sdk::Settings settings = sdk->CurrentSettings();
  if (!ReadSdkSettings(patch, settings, error)) return AutomationReply::Error(error);
  sdk->ApplySettings(settings);
  // Logged only once the change is applied. QuoteJson shortens a long value, so the log line stays
  // readable.
  Log::Line(Concat("sdk: ", key, " set to ", AutomationReply::QuoteJson(value), " by the driver"));
  return AutomationReply::Ok();
}

AutomationReply GetSdkCommand(AutomationDriver& d, CommandArgs& args) {
  std::string error;
  Sdk* sdk = d.Need<Sdk>("Sdk system", error);
  if (!sdk || !args.Done(error)) return AutomationReply::Error(error);
  return AutomationReply::Value(SdkSettingsToJson(sdk->CurrentSettings()));
}

Json UnitJson(const LocalAds& ads, const std::string& unit) {
  // All the counts come from one Stats call, so they belong to the same moment.
  const LocalAds::UnitStats s = ads.Stats(unit);
  return {{"unit", unit},
          {"state", AdStateName(ads.State(unit))},
          {"loads", s.loads},
          {"filled", s.filled},
          {"loadFailures", s.loadFailures},
          {"shows", s.shows},
          {"showFailures", s.showFailures},
          {"rewards", s.rewards},
          {"closes", s.closes}};
}

// Answers in two shapes: with a unit, that unit's state and counts; without one, whether the
// client is initialised and what is on screen.
AutomationReply GetAdsCommand(AutomationDriver& d, CommandArgs& args) {
  std::string unit, error;
  Sdk* sdk = d.Need<Sdk>("Sdk system", error);
  if (!sdk || (!args.AtEnd() && !args.Word("UNIT", unit, error)) || !args.Done(error))
    return AutomationReply::Error(error);
  LocalAds& ads = sdk->AdsSim();
  if (!unit.empty()) return AutomationReply::Value(UnitJson(ads, unit));
  LocalAds::OnScreen shown;
  // "showing" starts as null and is replaced only if ShownAd reports an advertisement and fills
  // `shown`, so a script can always look for the key.
  Json value = {{"initialised", ads.IsInitialized()}, {"showing", nullptr}};
  if (ads.ShownAd(shown))
    value["showing"] = {{"unit", std::string(shown.unitId)},
                        {"format", AdFormatName(shown.format)},
                        {"elapsed", shown.elapsed},
                        {"duration", shown.duration},
                        {"ended", shown.ended},
                        {"earns", shown.earns},
                        {"canClose", shown.canClose}};
  return AutomationReply::Value(std::move(value));
}

AutomationReply LoadAdCommand(AutomationDriver& d, CommandArgs& args) {
  std::string unit, format, error;
  Sdk* sdk = d.Need<Sdk>("Sdk system", error);
  if (!sdk || !args.Word("UNIT", unit, error) || !args.Word("interstitial|rewarded", format, error) ||
      !args.Done(error))
    return AutomationReply::Error(error);
  // Checked before the client is touched, so a misspelt format neither initialises it nor starts a
  // load.
  if (format != "interstitial" && format != "rewarded")
    return AutomationReply::Error(
        Concat("expected interstitial or rewarded, got ", AutomationReply::Quote(format)));
  LocalAds& ads = sdk->AdsSim();
  // Asks whether initialising was requested, not whether it has finished, so a second load sent
  // before it completes does not start it again.
  if (!ads.InitializeCalled()) ads.Initialize();
  ads.Load(unit, format == "rewarded" ? AdFormat::REWARDED : AdFormat::INTERSTITIAL);
  // Ok says only that the request was made. Step some frames and then use `get ads UNIT` to see
  // whether it was filled or failed.
  return AutomationReply::Ok();
}

AutomationReply ShowAdCommand(AutomationDriver& d, CommandArgs& args) {
  std::string unit, error;
  Sdk* sdk = d.Need<Sdk>("Sdk system", error);
  if (!sdk || !args.Word("UNIT", unit, error) || !args.Done(error)) return AutomationReply::Error(error);
  // Show's outcome is not looked at, so the reply is Ok even if nothing could be shown; the unit's
  // counts in `get ads UNIT` are the place to check.
  sdk->Ads().Show(unit);
  return AutomationReply::Ok();
}

}  // namespace

void AutomationDriver::AddSdkCommands() {
  AddCommand("get sdk", "get sdk: every outside service's settings (latencies and faults) as JSON",
             GetSdkCommand);
  AddCommand("set sdk",
             "set sdk SECTION.KEY VALUE: changes one service setting now (set sdk ads.failNextShows 2); "
             "errors name the key and the value it expects",
             SetSdkCommand);
  AddCommand("get ads",
             "get ads [UNIT]: the advertisement on screen (unit, format, elapsed, canClose), or one unit's "
             "state and counts",
             GetAdsCommand);
  AddCommand("ads load",
             "ads load UNIT interstitial|rewarded: asks for an advertisement as the game would (initialises "
             "the client first if needed); the answer arrives in later frames",
             LoadAdCommand);
  AddCommand("ads show", "ads show UNIT: shows the unit's loaded advertisement as the game would",
             ShowAdCommand);
}

}  // namespace engine
