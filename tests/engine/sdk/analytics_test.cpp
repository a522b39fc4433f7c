// Two analytics sinks: both get every report, in memory and as JSON lines; offline reports wait and
// go out in order.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk_fixture.h"
#include "support/test_support.h"

namespace {

using engine::AnalyticsParam;
using engine::AnalyticsReport;

// Parses each line as a JSON document of its own. A blank or half-written line makes the parser
// throw, which fails the test that asked.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::istringstream in(testsupport::ReadFile(path));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Keeps the order of sending, so a comparison checks sequence as well as content.
std::vector<std::string> Names(const engine::LocalAnalytics& sink) {
  std::vector<std::string> out;
  for (const AnalyticsReport& r : sink.Sent()) out.push_back(r.name);
  return out;
}

class AnalyticsTest : public sdk_test::SdkWorld {
 protected:
  // Gives the SDK a temporary data folder, so the sinks write files that FileOf() can find and
  // that no other test shares.
  void SetUp() override {
    engine::Sdk::Settings s;
    s.dataDir = dir.Path();
    Make(s);
  }
  std::string FileOf(int sink) { return Sdk().AnalyticsSim(sink).FilePath(); }
  testsupport::TempDir dir;
};

TEST_F(AnalyticsTest, BothSinksReceiveEveryReport) {
  const AnalyticsParam params[] = {AnalyticsParam::Text("breed", "golden retriever"),
                                   AnalyticsParam::Number("level", 2)};
  Sdk().ReportScreen("Main Menu");
  // Puts time between the two reports, so that the strict comparison of their "t" values below can
  // hold.
  Frames(3);
  Sdk().ReportEvent("Pick", params);

  for (int sink = 0; sink < engine::Sdk::kAnalyticsSinks; ++sink) {
    SCOPED_TRACE(sink);
    const engine::LocalAnalytics& a = Sdk().AnalyticsSim(sink);
    ASSERT_EQ(a.Sent().size(), 2u);
    EXPECT_EQ(a.Sent()[0].kind, AnalyticsReport::Kind::SCREEN);
    EXPECT_EQ(a.Sent()[0].name, "Main Menu") << "names go out exactly as given";
    // Both parameters must come through with their order, kind and value intact.
    EXPECT_EQ(a.Sent()[1].params, (std::vector<AnalyticsParam>(std::begin(params), std::end(params))));

    const std::vector<nlohmann::json> lines = ReadLines(FileOf(sink));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "screen");
    EXPECT_EQ(lines[0]["name"], "Main Menu");
    // Numbering starts at 1 and is checked for both sinks, so each has a count of its own.
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[1]["kind"], "event");
    EXPECT_EQ(lines[1]["params"]["breed"], "golden retriever");
    EXPECT_EQ(lines[1]["params"]["level"], 2.0);
    EXPECT_GT(lines[1]["t"].get<double>(), lines[0]["t"].get<double>());
  }
  EXPECT_EQ(FileOf(0), dir.Path() + "/services/analytics-primary.jsonl");
  EXPECT_EQ(FileOf(1), dir.Path() + "/services/analytics-secondary.jsonl");
}

TEST_F(AnalyticsTest, OfflineReportsWaitAndGoOutInOrder) {
  engine::LocalAnalytics& a = Sdk().AnalyticsSim(0);
  // Only the first sink goes offline; the second must go on writing, as its file shows below.
  a.settings.offline = true;
  Sdk().ReportScreen("one");
  Sdk().ReportEvent("two");
  Frames(5);
  EXPECT_TRUE(a.Sent().empty());
  EXPECT_EQ(a.Queued().size(), 2u);
  EXPECT_FALSE(testsupport::ReadFile(FileOf(1)).empty()) << "the other sink was online";

  a.settings.offline = false;
  // No new report is needed to empty the queue; a frame is enough.
  Frames(1);  // the next frame sends the queue
  Sdk().ReportEvent("three");
  a.settings.offline = true;
  Sdk().ReportEvent("four");
  a.settings.offline = false;
  // No frame passes between "four" being queued and this report, so the report itself must send
  // the queue first. Otherwise "five" would overtake "four".
  Sdk().ReportEvent("five");  // back online: what waited goes first
  EXPECT_EQ(Names(a), (std::vector<std::string>{"one", "two", "three", "four", "five"}));
  std::vector<uint64_t> sequence;
  // The numbers in the file follow the order of sending without a gap, although three of the five
  // reports had waited.
  for (const nlohmann::json& line : ReadLines(FileOf(0))) sequence.push_back(line["seq"]);
  EXPECT_EQ(sequence, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
  // "one" was made before the five frames offline and "three" after them. Had "one" been stamped
  // when it was sent, the gap would shrink to a single frame.
  EXPECT_LT(a.Sent()[0].time, a.Sent()[2].time) << "each report keeps the time it was made";
}

TEST_F(AnalyticsTest, OfflineQueueDropsTheOldestPastItsLimit) {
  engine::LocalAnalytics& a = Sdk().AnalyticsSim(1);
  a.settings.offline = true;
  // With room for three, "d" pushes out "a" and "e" pushes out "b". That leaves "c", "d" and "e"
  // to send and a dropped count of 2.
  a.settings.maxQueued = 3;
  for (const char* name : {"a", "b", "c", "d", "e"}) Sdk().ReportScreen(name);
  a.settings.offline = false;
  Frames(1);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(a.Dropped(), 2u);
}

TEST(AnalyticsSinkName, OnlyPlainNamesBecomeFileNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The accepted rows show letters, digits, underscore and hyphen. Path separators, dots, spaces
  // and line breaks are refused, since the name becomes part of a file path.
  const Case cases[] = {{"primary", true},
                        {"Sink_2-b", true},
                        {"", false},
                        {"../../etc", false},
                        {"a/b", false},
                        {"with space", false},
                        {"x\nanalytics", false},
                        {"0123456789012345678901234567890123", false}};
  for (const Case& c : cases) EXPECT_EQ(engine::LocalAnalytics::IsValidName(c.name), c.valid) << c.name;

  testsupport::TempDir dir;
  // Declared before the sink, which refers to it, so it is destroyed after it.
  engine::CallbackQueue clock;
  // The name is invalid, so the sink takes the fallback for both its name and its file and stays
  // inside the folder. That folder is used as given; the "services" part seen in the other tests
  // comes from the SDK.
  engine::LocalAnalytics sink(clock, {"../escape"}, dir.Path(), "fallback");
  EXPECT_EQ(sink.Name(), "fallback");
  EXPECT_EQ(sink.FilePath(), dir.Path() + "/analytics-fallback.jsonl");
}

}  // namespace
