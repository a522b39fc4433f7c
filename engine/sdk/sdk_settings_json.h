#pragma once
// The Sdk settings as JSON, so a host flag or the automation driver can pick latencies and faults
// without a rebuild:
//
//   {"ads": {"loadLatency": 0.5, "fillRate": 0, "userSkipsRewarded": true},
//    "gameServices": {"signInOutcome": "CANCELLED", "offline": false,
//                     "achievements": [{"id": "collector", "totalSteps": 5}]},
//    "analytics": [{"offline": true}, {}],
//    "push": {"permissionDenied": true},
//    "share": {"userCancels": true}}
//
// Every key is optional and changes only its own value; keys are the field names of the settings
// structs. An unknown key or a value of the wrong kind is an error naming its path
// ("ads.fillRate: expected a number, got a string"), and then nothing at all is changed.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/sdk/sdk.h"

namespace engine {

bool ReadSdkSettings(const nlohmann::json& json, SdkSettings& settings, std::string& error);
nlohmann::json SdkSettingsToJson(const SdkSettings& settings);

}  // namespace engine
