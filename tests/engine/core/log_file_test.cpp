// The log file stays bounded however long the game runs: it moves to "<file>.1" before it would grow
// past its limit, so the disk never holds more than two files' worth, and no line is lost on the way.

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  void TearDown() override {
    Log::CloseFile();
    Log::SetStderr(true);
    Log::ClearMemory();
  }

  platform_test::TempDir dir;
};

TEST_F(LogFileTest, RotatesBeforeTheLimitKeepingOneOlderFile) {
  const std::string path = dir.File("pawbolt.log");
  ASSERT_TRUE(Log::OpenFile(path, 1000));
  std::vector<std::string> written;
  for (int i = 0; i < 100; ++i) {
    written.push_back(Concat("save ", i, " ", std::string(40, 'x')));
    Log::Line(written.back());
  }
  const std::string current = dir.Read("pawbolt.log");
  const std::string older = dir.Read("pawbolt.log.1");
  EXPECT_LE(current.size(), 1000u);
  EXPECT_LE(older.size(), 1000u);
  EXPECT_GT(older.size(), 900u) << "a file is used nearly to its limit before it moves";
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"pawbolt.log", "pawbolt.log.1"}));

  // Each file begins by saying where the lines before it went; after that, the newest lines in order.
  std::vector<std::string> lines = LinesOf(older);
  std::vector<std::string> newer = LinesOf(current);
  ASSERT_FALSE(newer.empty());
  EXPECT_EQ(newer.front(), "log: the earlier lines are in " + path + ".1");
  lines.erase(lines.begin());
  lines.insert(lines.end(), newer.begin() + 1, newer.end());
  ASSERT_LE(lines.size(), written.size());
  EXPECT_EQ(lines, std::vector<std::string>(written.end() - static_cast<long>(lines.size()), written.end()));
}

TEST_F(LogFileTest, AFileLeftByEarlierRunsCountsTowardsTheLimit) {
  dir.Write("pawbolt.log", std::string(999, 'o') + "\n");
  ASSERT_TRUE(Log::OpenFile(dir.File("pawbolt.log"), 1000));
  Log::Line("first line of this run");
  EXPECT_EQ(dir.Read("pawbolt.log.1"), std::string(999, 'o') + "\n");
  EXPECT_EQ(LinesOf(dir.Read("pawbolt.log")).back(), "first line of this run");

  // The default limit is a few megabytes, not unbounded.
  EXPECT_GE(Log::kFileRotateBytes, size_t{1} << 20);
  EXPECT_LE(Log::kFileRotateBytes, size_t{16} << 20);
}

}  // namespace
}  // namespace engine
