// The simulated account on disk: a round trip through a second start, and files that cannot be used
// are kept aside, never written over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/faulty_file_ops.h"
#include "engine/sdk/game_services_record.h"
#include "sdk_fixture.h"
#include "support/test_support.h"

namespace {

using engine::GameServicesRecord;
namespace fs = std::filesystem;

// Each start reads the account file from a temporary folder and each change writes it back, so
// calling Make() again with the same settings plays the part of restarting the game. Tests that
// need a damaged file write it before Make(), because it is read during the start. They then look
// at the record in memory, the file itself and the copy kept beside it.
class GameServicesFileTest : public sdk_test::SdkWorld {
 protected:
  void SetUp() override { Make(WithDir()); }
  engine::Sdk::Settings WithDir() {
    engine::Sdk::Settings s;
    s.dataDir = dir.Path() + "/data";  // not there yet: the services folder is created
    // With zero latency, one frame is enough for a request to be answered and saved.
    s.gameServices.latency = 0;
    return s;
  }
  std::string FilePath() const { return dir.Path() + "/data/services/game_services.json"; }

  testsupport::TempDir dir;
};

TEST_F(GameServicesFileTest, RoundTripThroughASecondStart) {
  Sdk().GamesSim().settings.achievements = {{"steps", 10}, {"done", 0}};
  engine::GameServices& games = Sdk().Games();
  games.SignIn(engine::SignInMode::SILENT);
  Frames(1);
  games.UnlockAchievement("done");
  games.IncrementAchievement("steps", 3);
  games.SubmitScore("park", 700);
  // Lower than the 700 before it, so the best must stay at 700 while the post is still taken.
  games.SubmitScore("park", 650);
  games.SubmitScore("moon", -5);
  Frames(1);
  // A copy, not a reference: the next Make() replaces the SDK that owns the record, and the
  // comparison needs the values from before.
  const GameServicesRecord first = Sdk().GamesSim().Record();
  ASSERT_EQ(first.achievements.size(), 2u);
  ASSERT_EQ(first.leaderboards.size(), 2u);

  Make(WithDir());  // a new process with the same data dir
  EXPECT_EQ(Sdk().GamesSim().Record().achievements, first.achievements);
  EXPECT_EQ(Sdk().GamesSim().Record().leaderboards, first.leaderboards);
  EXPECT_EQ(Sdk().GamesSim().Record().leaderboards.at("park").best, 700);
  for (const auto& entry : fs::directory_iterator(dir.Path() + "/data/services"))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "temporary file left behind: " << entry.path();
}

TEST_F(GameServicesFileTest, UnusableFileIsKeptAsideAndNeverOverwritten) {
  const std::string cases[] = {
      "{\"achievements\": {\"a\": {\"unlocked\": tru",  // cut short
      "[1, 2, 3]",                                      // not an object
      "{\"version\": 99, \"achievements\": {}}",        // from a newer game
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    // Starts each row from an empty folder, so the kept file gets the suffix 1 every time and
    // cannot be one left by the row before.
    fs::remove_all(dir.Path() + "/data");
    fs::create_directories(dir.Path() + "/data/services");
    testsupport::WriteFile(FilePath(), bytes);
    // Empties the log first, so the message looked for below must come from this row's start.
    engine::Log::TakeLines();

    Make(WithDir());
    EXPECT_TRUE(Sdk().GamesSim().Record().achievements.empty());
    EXPECT_EQ(testsupport::ReadFile(FilePath() + ".broken-1"), bytes);
    EXPECT_TRUE(engine::Log::Contains("could not be used"));

    Sdk().Games().SignIn(engine::SignInMode::SILENT);
    Frames(1);
    // The first change after the bad start forces a save. It must create a new file under the
    // usual name and leave the kept one as it was.
    Sdk().Games().UnlockAchievement("fresh");
    Frames(1);
    EXPECT_EQ(testsupport::ReadFile(FilePath() + ".broken-1"), bytes) << "the kept file was touched";
    EXPECT_NE(testsupport::ReadFile(FilePath()).find("fresh"), std::string::npos);
  }
}

TEST_F(GameServicesFileTest, BadEntriesAreDroppedButTheOriginalIsKept) {
  fs::create_directories(dir.Path() + "/data/services");
  // One good achievement sits beside one with negative steps and one that is not an object; the
  // "moon" board has an empty list of posts and no best. Only "good" and "park" survive.
  const std::string bytes = R"({"version": 1,
    "achievements": {"good": {"unlocked": true}, "bad": {"steps": -3}, "worse": 7},
    "leaderboards": {"park": {"best": 900, "postCount": 12, "posts": [900]}, "moon": {"posts": []}}})";
  testsupport::WriteFile(FilePath(), bytes);
  Make(WithDir());
  const GameServicesRecord& record = Sdk().GamesSim().Record();
  EXPECT_EQ(record.achievements.size(), 1u);
  EXPECT_TRUE(record.achievements.at("good").unlocked);
  ASSERT_EQ(record.leaderboards.size(), 1u);
  // The stored count is taken as it stands, not worked out from the list, which holds a single
  // post here.
  EXPECT_EQ(record.leaderboards.at("park").postCount, 12);
  EXPECT_EQ(testsupport::ReadFile(FilePath() + ".broken-1"), bytes);
  // The usable entries are loaded from a file that stays in place, so at this point the same bytes
  // exist under both names. A later save may then drop the bad entries without losing them for
  // good.
  EXPECT_EQ(testsupport::ReadFile(FilePath()), bytes) << "nothing is rewritten until the next change";
}

TEST(GameServicesRecordFile, RefusesToSaveOverAFileItCouldNotMoveAside) {
  testsupport::TempDir dir;
  const std::string path = dir.File(GameServicesRecord::kFileName);
  testsupport::WriteFile(path, "not json");
  platform_test::FaultyFileOps ops;
  // The move aside fails during Open(), so the unreadable file stays under its own name.
  ops.FailOn(platform_test::FaultyFileOps::Op::RENAME_NO_REPLACE, 1, EACCES);
  GameServicesRecord record(ops);
  EXPECT_FALSE(record.Open(dir.Path()));
  record.achievements["x"].unlocked = true;
  // Armed again because Save() makes its own attempt at the move. While that fails it must return
  // false and write nothing, or the only copy of the old bytes would be lost.
  ops.FailOn(platform_test::FaultyFileOps::Op::RENAME_NO_REPLACE, 1, EACCES);
  EXPECT_FALSE(record.Save());
  EXPECT_EQ(testsupport::ReadFile(path), "not json");
  // Once it can be moved, it is, and the save goes through.
  ops.FailOn(platform_test::FaultyFileOps::Op::NONE);
  // The entry added before the failed save is still in memory, so this save writes it without its
  // being set again.
  EXPECT_TRUE(record.Save());
  EXPECT_EQ(testsupport::ReadFile(path + ".broken-1"), "not json");
  EXPECT_NE(testsupport::ReadFile(path).find("\"x\""), std::string::npos);
}

// The values 0 to kMaxPostsKept + 4 are posted in rising order, five more than the list holds. The
// posts 0 to 4 fall out at the front, which leaves 5 as the oldest, while the count still covers
// every post and the best is the last value.
TEST(GameServicesRecordFile, KeepsOnlyTheMostRecentPosts) {
  GameServicesRecord record;
  for (size_t i = 0; i < GameServicesRecord::kMaxPostsKept + 5; ++i)
    record.AddPost("park", static_cast<int64_t>(i));
  const GameServicesRecord::Leaderboard& park = record.leaderboards.at("park");
  EXPECT_EQ(park.posts.size(), GameServicesRecord::kMaxPostsKept);
  EXPECT_EQ(park.posts.front(), 5);
  EXPECT_EQ(park.postCount, static_cast<int64_t>(GameServicesRecord::kMaxPostsKept + 5));
  EXPECT_EQ(park.best, static_cast<int64_t>(GameServicesRecord::kMaxPostsKept + 4));
}

}  // namespace
