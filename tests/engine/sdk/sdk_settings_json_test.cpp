// Sdk settings from JSON: every key changes only its value; a bad key or value changes nothing.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/sdk/sdk_settings_json.h"
#include "sdk_fixture.h"

namespace {

using Json = nlohmann::json;

// Reads a few keys from four sections and checks both sides: the given keys changed, and their
// neighbours did not.
TEST(SdkSettingsJson, ReadsOnlyTheKeysGiven) {
  engine::SdkSettings s;
  std::string error;
  ASSERT_TRUE(engine::ReadSdkSettings(Json::parse(R"({
      "ads": {"fillRate": 0.25, "userSkipsRewarded": true, "testDeviceIds": ["A", "B"],
              "loadNeverAnswers": true, "closeNeverArrives": true, "callbackRepeats": 4, "rewardAfterClose": true},
      "gameServices": {"signInOutcome": "CANCELLED", "achievements": [{"id": "c", "totalSteps": 5}, {"id": "d"}]},
      "analytics": [{}, {"offline": true}],
      "share": {"userCancels": true}})"),
                                      s, error))
      << error;
  EXPECT_FLOAT_EQ(s.ads.fillRate, 0.25f);
  EXPECT_TRUE(s.ads.userSkipsRewarded);
  EXPECT_EQ(s.ads.testDeviceIds.size(), 2u);
  EXPECT_TRUE(s.ads.loadNeverAnswers);
  EXPECT_TRUE(s.ads.closeNeverArrives);
  EXPECT_EQ(s.ads.callbackRepeats, 4);
  EXPECT_TRUE(s.ads.rewardAfterClose);
  // Compared with a freshly made Settings and not with a number, so the test still holds when the
  // default is changed.
  EXPECT_FLOAT_EQ(s.ads.loadLatency, engine::LocalAds::Settings{}.loadLatency) << "untouched";
  EXPECT_EQ(s.gameServices.signInOutcome, engine::SignInStatus::CANCELLED);
  ASSERT_EQ(s.gameServices.achievements.size(), 2u);
  EXPECT_EQ(s.gameServices.achievements[0].totalSteps, 5);
  // The empty object at index 0 only holds the place, so that the second object reaches sink 1.
  EXPECT_FALSE(s.analytics[0].offline);
  EXPECT_TRUE(s.analytics[1].offline);
  // The second sink was given only `offline`, so its default name has to survive the merge.
  EXPECT_EQ(s.analytics[1].name, "secondary");
  EXPECT_TRUE(s.share.userCancels);

  // What is written reads back the same.
  engine::SdkSettings again;
  // Reads into fresh settings, so any value that differs from its default has to come from the
  // written JSON.
  ASSERT_TRUE(engine::ReadSdkSettings(engine::SdkSettingsToJson(s), again, error)) << error;
  EXPECT_EQ(engine::SdkSettingsToJson(again), engine::SdkSettingsToJson(s));
}

// Covers a wrong type, a number out of range, an unknown key, too long a list and a wrong shape at
// the top, where there is no path to name.
TEST(SdkSettingsJson, ErrorsNameThePathAndChangeNothing) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Numbers out of range get the same "expected" text as a wrong type, so 1.5 and "half" differ
  // only in the type at the end. callbackRepeats is tried at 0 and 7, on either side of its range
  // of 1 to 6. The misspelt loadLatncy is intended: an unknown key is an error, so a typing
  // mistake can't pass unnoticed.
  const Case cases[] = {
      {R"({"ads": {"fillRate": "half"}})",
       "sdk settings: ads.fillRate: expected a number from 0 to 1, got a string"},
      {R"({"ads": {"fillRate": 1.5}})",
       "sdk settings: ads.fillRate: expected a number from 0 to 1, got a number"},
      {R"({"ads": {"loadLatncy": 1}})", "sdk settings: ads.loadLatncy: unknown setting"},
      {R"({"ads": {"loadLatency": -1}})",
       "sdk settings: ads.loadLatency: expected a number of seconds, 0 or more, got a number"},
      {R"({"gameServices": {"signInOutcome": "MAYBE"}})",
       "sdk settings: gameServices.signInOutcome: expected \"SUCCESS\", \"FAILED\" or \"CANCELLED\", got a "
       "string"},
      {R"({"analytics": [{}, {}, {}]})",
       "sdk settings: analytics: expected a list of at most 2 sink settings, got an array"},
      {R"({"analytics": [{"offline": 1}]})",
       "sdk settings: analytics[0].offline: expected true or false, got a number"},
      {R"({"ads": {"callbackRepeats": 7}})",
       "sdk settings: ads.callbackRepeats: expected a whole number from 1 to 6, got a number"},
      {R"({"ads": {"callbackRepeats": 0}})",
       "sdk settings: ads.callbackRepeats: expected a whole number from 1 to 6, got a number"},
      {R"({"ads": {"closeNeverArrives": "yes"}})",
       "sdk settings: ads.closeNeverArrives: expected true or false, got a string"},
      {R"({"push": 3})", "sdk settings: push: expected an object, got a number"},
      {R"({"ads": {"offline": true}, "shares": {}})", "sdk settings: shares: unknown setting"},
      {R"([])", "sdk settings: expected an object, got an array"},
  };
  for (const Case& c : cases) {
    engine::SdkSettings s;
    std::string error;
    // The texts are all well-formed JSON, so parse doesn't throw and the refusal comes from
    // ReadSdkSettings.
    EXPECT_FALSE(engine::ReadSdkSettings(Json::parse(c.json), s, error)) << c.json;
    EXPECT_EQ(error, c.error);
    // Compares the whole of the settings with the defaults. This matters most for the case with a
    // valid `ads` section beside the unknown `shares`: the good section must not be applied
    // either.
    EXPECT_EQ(engine::SdkSettingsToJson(s), engine::SdkSettingsToJson(engine::SdkSettings{}))
        << c.json << ": a failed read changed something";
  }
}

using SdkConfigureTest = sdk_test::SdkWorld;

// Changes the settings of an Sdk that is already running. The new name is accepted by the reader,
// but the live sink goes on as "primary".
TEST_F(SdkConfigureTest, LiveSettingsChangeButNamesStay) {
  // Starts from the live settings, so the keys missing from the JSON keep their current values
  // when the whole struct is applied.
  engine::Sdk::Settings s = Sdk().CurrentSettings();
  std::string error;
  ASSERT_TRUE(engine::ReadSdkSettings(Json::parse(R"({"ads": {"fillRate": 0, "loadLatency": 0},
                                                      "analytics": [{"name": "renamed"}]})"),
                                      s, error));
  Sdk().ApplySettings(s);
  EXPECT_EQ(Sdk().AnalyticsSim(0).Name(), "primary");
  Sdk().Ads().Initialize();
  Frames(1);
  // A fill rate of 0 leaves no chance of an advertisement, and with a latency of 0 one frame is
  // enough for the answer, so the result is certain and quick.
  Sdk().Ads().Load("rv", engine::AdFormat::REWARDED);
  Frames(1);
  // Only the last line is checked, as the start of the service has put a line before it.
  EXPECT_EQ(Rec().Lines().back(), "load failed rv NO_FILL");
}

}  // namespace
