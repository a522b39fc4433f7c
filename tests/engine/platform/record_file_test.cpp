#include "engine/platform/record_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tests/engine/platform/faulty_file_ops.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

using platform_test::FaultyFileOps;
using platform_test::TempDir;
using Op = FaultyFileOps::Op;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Log::ClearMemory();
  }
  void TearDown() override { Log::SetStderr(true); }

  TempDir dir;
  FaultyFileOps ops;
  RecordFile file{"save", "a fresh save", ops};
};

// Entries were dropped and the copy could not be made: the original must still survive the next
// save, by being moved aside whole before anything is written.
TEST_F(RecordFileTest, OriginalThatCouldNotBeCopiedIsMovedAsideBeforeTheNextSave) {
  const std::string original = R"({"good": 1, "bad": null})";
  dir.Write("save.json", original);
  file.Reset(dir.File("save.json"));
  std::string text;
  nlohmann::json doc;
  ASSERT_EQ(file.Read(1024, text, doc), RecordFile::ReadStatus::OK);

  ops.FailOn(Op::OPEN, 1, ENOSPC);
  file.KeepOriginalCopy(text);
  EXPECT_TRUE(file.MustMoveAside());
  EXPECT_TRUE(Log::Contains("save: could not create"));
  EXPECT_TRUE(Log::Contains("will be moved aside before it is next saved"));
  EXPECT_EQ(dir.Names(), std::set<std::string>{"save.json"});

  ops.FailOn(Op::NONE);
  ASSERT_TRUE(file.Save(nlohmann::json{{"good", 1}}));
  EXPECT_FALSE(file.MustMoveAside());
  EXPECT_EQ(dir.Read("save.json.broken-1"), original);
  EXPECT_EQ(dir.Read("save.json"), "{\n  \"good\": 1\n}\n");
  EXPECT_TRUE(Log::Contains("save: kept the earlier unusable"));
}

// The refusal protects a file, not a name: once the unusable file is gone by other means (the player
// deleted it), saving goes ahead.
TEST_F(RecordFileTest, OwedMoveIsDroppedWhenTheFileIsGone) {
  dir.Write("save.json", "{broken");
  file.Reset(dir.File("save.json"));
  std::string text;
  nlohmann::json doc;
  ops.FailOn(Op::RENAME_NO_REPLACE, 1, EACCES);
  EXPECT_EQ(file.Read(1024, text, doc), RecordFile::ReadStatus::KEPT_ASIDE);
  EXPECT_TRUE(Log::Contains("and will not save over it"));
  EXPECT_TRUE(Log::Contains("started with a fresh save"));
  ASSERT_TRUE(file.MustMoveAside());

  ::unlink(dir.File("save.json").c_str());
  Log::TakeLines();
  EXPECT_TRUE(file.Save(nlohmann::json::object()));
  EXPECT_TRUE(Log::TakeLines().empty());
  EXPECT_EQ(dir.Names(), std::set<std::string>{"save.json"});
}

}  // namespace
}  // namespace engine
