// The game-services and analytics fault settings read from JSON, as a settings file or the driver
// gives them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/sdk/sdk_settings_json.h"

namespace game_services_settings_json_test {

// Each fault key given here must land in its own field, and the last three lines check that the
// writer and the reader agree on all of them.
TEST(GameServicesSettingsJson, FaultsReadAndWriteBack) {
  engine::SdkSettings s;
  std::string error;
  ASSERT_TRUE(engine::ReadSdkSettings(nlohmann::json::parse(R"({
      "gameServices": {"signInHangs": true, "signInDelay": 4.5, "promptWaitsForPlayer": true,
                       "dropSignInAfter": 1.5, "failNextReports": 3, "reportsHang": true, "reportsTwice": true},
      "analytics": [{"failWrites": true}]})"),
                                      s, error))
      << error;
  const engine::LocalGameServices::Settings& g = s.gameServices;
  EXPECT_TRUE(g.signInHangs);
  EXPECT_FLOAT_EQ(g.signInDelay, 4.5f);
  EXPECT_TRUE(g.promptWaitsForPlayer);
  EXPECT_FLOAT_EQ(g.dropSignInAfter, 1.5f);
  EXPECT_EQ(g.failNextReports, 3);
  EXPECT_TRUE(g.reportsHang);
  EXPECT_TRUE(g.reportsTwice);
  EXPECT_TRUE(s.analytics[0].failWrites);
  // The JSON list holds one object, so it reaches sink 0 alone. Sink 1 keeps its default, which
  // shows that entries are matched to sinks by position.
  EXPECT_FALSE(s.analytics[1].failWrites);

  engine::SdkSettings again;
  // The structs are compared through their JSON. A value that is written but not read back would
  // leave `again` at its default and make the two texts differ.
  ASSERT_TRUE(engine::ReadSdkSettings(engine::SdkSettingsToJson(s), again, error)) << error;
  EXPECT_EQ(engine::SdkSettingsToJson(again), engine::SdkSettingsToJson(s));
}

// An error gives the full path of the bad value, what was expected there and the JSON type that
// was found, but not the value itself: -1 is reported as "a number".
TEST(GameServicesSettingsJson, AWrongValueNamesItsPathAndChangesNothing) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"gameServices": {"signInDelay": -1}})",
       "sdk settings: gameServices.signInDelay: expected a number of seconds, 0 or more, got a number"},
      {R"({"gameServices": {"signInHangs": true, "failNextReports": "two"}})",
       "sdk settings: gameServices.failNextReports: expected a whole number, 0 or more, got a string"},
      {R"({"analytics": [{}, {"failWrites": 1}]})",
       "sdk settings: analytics[1].failWrites: expected true or false, got a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    engine::SdkSettings s;
    std::string error;
    EXPECT_FALSE(engine::ReadSdkSettings(nlohmann::json::parse(c.json), s, error));
    EXPECT_EQ(error, c.error);
    // The second case pairs a valid signInHangs with a bad failNextReports, so this would catch an
    // object that was applied in part.
    EXPECT_FALSE(s.gameServices.signInHangs) << "nothing changed";
  }
}

}  // namespace game_services_settings_json_test
