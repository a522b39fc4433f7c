// The simulated outside services through the real executable: their settings from
// --sdk-settings FILE (a bad file stops the start and says why), read and changed by the driver's
// `get sdk` and `set sdk`, and the house advertisement over the running game, closed by path.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Json = nlohmann::json;

// Drives the real executable as a child process and judges it by its exit code and its two output
// streams. A test writes its input files into a temporary directory, and RunServices joins script
// and flags into one shell command, waits for it to end and hands back a ServicesRun with the exit
// code, both streams as text and one parsed answer per stdout line. The tests find an answer by
// the position of its command in the script, so adding or removing a script line moves the indices
// after it. They check the exit code first and print stderr when it is wrong.
struct ServicesRun {
  int exitCode = -1;
  std::vector<Json> answers;
  std::string out;
  std::string err;
};

// A headless run of the script with the extra flags; every stdout line parsed as JSON.
ServicesRun RunServices(const testsupport::TempDir& dir, const std::string& flags,
                        const std::string& script) {
  // The script and both captured streams have fixed names in dir, so a second run on the same dir
  // overwrites them; the returned struct is what keeps a run's results.
  testsupport::WriteFile(dir.File("script.txt"), script);
  // The shell splits this line into words. That lets flags carry several arguments at once, and it
  // also means the paths must hold no spaces or shell characters.
  const std::string command = std::string(PAWBOLT_BINARY) + " --headless --data-dir " + dir.Path() +
                              " --script " + dir.File("script.txt") + " " + flags + " >" +
                              dir.File("out.txt") + " 2>" + dir.File("err.txt");
  ServicesRun run;
  // std::system gives a wait status, not an exit code, so the code has to be taken out with
  // WEXITSTATUS. A command that did not exit normally leaves -1, which matches neither the 0 nor
  // the 1 the tests expect.
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testsupport::ReadFile(dir.File("out.txt"));
  run.err = testsupport::ReadFile(dir.File("err.txt"));
  std::istringstream in(run.out);
  // With exceptions turned off, a line that is not JSON becomes a discarded value and still takes
  // its place, so the indices stay in step with the output lines.
  for (std::string line; std::getline(in, line);) run.answers.push_back(Json::parse(line, nullptr, false));
  return run;
}

// Looks at the settings from two sides: the values as get sdk reports them, and their effect,
// since the forced load failure must turn up in the ad's own counters.
TEST(OutsideServices, ASettingsFileIsAppliedAtStart) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("sdk.json"),
                         R"({"ads": {"loadLatency": 0.25, "failNextLoads": 1, "callbackRepeats": 3,
                                     "closeNeverArrives": true},
                             "gameServices": {"signInOutcome": "CANCELLED"}})");
  // The 0.3 seconds are chosen against the file's loadLatency of 0.25: the load has its outcome
  // before get ads reads the counters. A latency above 0.3 would need a longer wait here.
  const ServicesRun run = RunServices(dir, "--sdk-settings " + dir.File("sdk.json"),
                                      "get sdk\n"
                                      "ads load rv rewarded\n"
                                      "seconds 0.3\n"
                                      "get ads rv\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Four commands, four answers: index 0 is get sdk and index 3 is get ads rv.
  ASSERT_EQ(run.answers.size(), 4u) << run.out;
  const Json& ads = run.answers[0]["value"]["ads"];
  EXPECT_FLOAT_EQ(ads["loadLatency"].get<float>(), 0.25f);
  EXPECT_EQ(ads["callbackRepeats"], 3);
  EXPECT_EQ(ads["closeNeverArrives"], true);
  EXPECT_EQ(ads["fillRate"], 1.0) << "keys the file leaves out keep their defaults";
  EXPECT_EQ(run.answers[0]["value"]["gameServices"]["signInOutcome"], "CANCELLED");
  EXPECT_EQ(run.answers[0]["value"]["dataDir"], dir.Path()) << "the services' files stay in the data dir";
  EXPECT_EQ(run.answers[3]["value"]["loadFailures"], 1) << "the file's failNextLoads";
}

// A refused file must end the run with code 1, leave stdout empty, and name both the file and the
// fault on stderr.
TEST(OutsideServices, ABadSettingsFileStopsTheStartAndSaysWhy) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* fault;
  };
  // The faults give the full path of the key. The unknown key is one letter short of the real
  // failNextShows, and 9 lies outside the range 1 to 6; for it the message reports the type it
  // got, not the value.
  const Case cases[] = {
      {"missing", nullptr, "cannot be used: there is no such file"},
      {"not JSON", "{\"ads\": {", "cannot be used: parse error at line 1"},
      {"unknown key", R"({"ads": {"failNextShow": 2}})", "sdk settings: ads.failNextShow: unknown setting"},
      {"wrong value", R"({"ads": {"callbackRepeats": 9}})",
       "sdk settings: ads.callbackRepeats: expected a whole number from 1 to 6, got a number"},
      {"unknown service", R"({"adverts": {}})", "sdk settings: adverts: unknown setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory per case, so that no case can pick up the sdk.json of another.
    testsupport::TempDir dir;
    if (c.text) testsupport::WriteFile(dir.File("sdk.json"), c.text);
    const ServicesRun run = RunServices(dir, "--sdk-settings " + dir.File("sdk.json"), "get sdk\n");
    EXPECT_EQ(run.exitCode, 1) << "the run cannot start";
    // The script does hold a command, so an empty stdout shows that the settings are checked
    // before anything is answered.
    EXPECT_TRUE(run.out.empty()) << "no command ran: " << run.out;
    EXPECT_NE(run.err.find("the sdk settings file \"" + dir.File("sdk.json") + "\" cannot be used"),
              std::string::npos)
        << run.err;
    // In the first two cases the fault continues the "cannot be used" phrase with its reason; in
    // the other three it is the settings check's own message, which starts with "sdk settings:".
    EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
  }
}

// Three changes and a get sdk succeed, four changes are refused, and a second get sdk must equal
// the first. The ad commands at the end show a changed setting at work.
TEST(OutsideServices, SetSdkChangesOneSettingAndGetSdkShowsIt) {
  testsupport::TempDir dir;
  const ServicesRun run = RunServices(dir, "",
                                      "set sdk ads.failNextShows 2\n"
                                      "set sdk analytics[1].offline true\n"
                                      "set sdk gameServices.signInOutcome FAILED\n"
                                      "get sdk\n"
                                      "set sdk ads.failNextShow 2\n"
                                      "set sdk ads.rewardAfterClose yes\n"
                                      "set sdk ads 2\n"
                                      "set sdk analytics[2].offline true\n"
                                      "get sdk\n"
                                      "ads load it interstitial\n"
                                      "seconds 1.1\n"
                                      "ads show it\n"
                                      "frames 1\n"
                                      "get ads it\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.answers.size(), 14u) << run.out;
  for (int i : {0, 1, 2, 3}) EXPECT_EQ(run.answers[i]["ok"], true) << run.answers[i];
  // The state after the accepted changes, kept to compare with the one after the refused changes.
  const Json& value = run.answers[3]["value"];
  EXPECT_EQ(value["ads"]["failNextShows"], 2);
  EXPECT_EQ(value["analytics"][1]["offline"], true);
  // Entry 0 staying false shows that the index in analytics[1] reached the second entry alone.
  EXPECT_EQ(value["analytics"][0]["offline"], false);
  EXPECT_EQ(value["analytics"][1]["name"], "secondary");
  EXPECT_EQ(value["gameServices"]["signInOutcome"], "FAILED");

  // errors[i] belongs to answer 4 + i, so this order must follow the script: errors[2] is the
  // reply to "set sdk ads 2", answer 6.
  const char* errors[] = {
      "set sdk: sdk settings: ads.failNextShow: unknown setting",
      "set sdk: sdk settings: ads.rewardAfterClose: expected true or false, got a string",
      "set sdk: KEY must be SECTION.NAME (ads.failNextShows, analytics[1].offline), got \"ads\"",
      "set sdk: in \"analytics[2].offline\" the index must be 0 or 1",
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(run.answers[4 + i]["ok"], false);
    EXPECT_EQ(run.answers[4 + i]["error"], errors[i]);
  }
  // Compares the whole settings tree, so a refused change that was half applied in some other
  // section would show too.
  EXPECT_EQ(run.answers[8]["value"], value) << "a refused change changed nothing";
  // failNextShows was 2 and the script shows the ad once, so one failure is counted.
  EXPECT_EQ(run.answers[13]["value"]["showFailures"], 1) << "the show failed as set";
  EXPECT_EQ(run.answers[13]["value"]["state"], "not loaded");
}

// Shows the same rewarded ad twice, first closed by a click during its countdown, then left to run
// out. The counters add up over both: 0 rewards and 1 close after the first, 1 reward and 2 closes
// after the second.
TEST(OutsideServices, TheHouseAdvertisementCoversTheRunningGameAndClosesByPath) {
  testsupport::TempDir dir;
  const ServicesRun run = RunServices(dir, "--play",
                                      "until GameManager.inicializado == true 10\n"
                                      "ads load rv rewarded\n"
                                      "seconds 1.2\n"
                                      "ads show rv\n"
                                      "frames 2\n"
                                      "get node AnuncioSimulado\n"
                                      "get label AnuncioSimulado/lbContagem\n"
                                      "seconds 1\n"
                                      "get label AnuncioSimulado/lbContagem\n"
                                      "click AnuncioSimulado/btFechar\n"
                                      "get ads rv\n"
                                      "get node AnuncioSimulado\n"
                                      "ads load rv rewarded\n"
                                      "seconds 1.2\n"
                                      "ads show rv\n"
                                      "seconds 3.1\n"
                                      "get ads rv\n"
                                      "get node AnuncioSimulado\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.answers.size(), 18u) << run.out;
  for (const Json& answer : run.answers) EXPECT_EQ(answer["ok"], true) << answer;
  EXPECT_EQ(run.answers[5]["value"]["active"], true) << "the advertisement is on screen";
  // Two frames after the show the label still reads 3, and a second later 2. The second show is
  // given 3.1 seconds, just past the whole count.
  EXPECT_EQ(run.answers[6]["value"], "3");
  EXPECT_EQ(run.answers[8]["value"], "2") << "its countdown runs";
  EXPECT_EQ(run.answers[10]["value"]["rewards"], 0) << "closed early: no reward";
  EXPECT_EQ(run.answers[10]["value"]["closes"], 1);
  // The closed advertisement is inactive, not missing: get node must still find it, since the loop
  // above wants ok from this answer as well.
  EXPECT_EQ(run.answers[11]["value"]["active"], false);
  EXPECT_EQ(run.answers[16]["value"]["rewards"], 1) << "watched to the end: rewarded";
  EXPECT_EQ(run.answers[16]["value"]["closes"], 2);
  EXPECT_EQ(run.answers[17]["value"]["active"], false);
}

}  // namespace
