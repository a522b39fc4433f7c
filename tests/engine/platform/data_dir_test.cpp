/*
 * Checks how the data folder is chosen and then created. Resolve gets the override, XDG and home
 * values as plain arguments, so the table needs no change to the environment, while Ensure runs
 * against real folders inside a temporary directory. Both report failure through an error string.
 */
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

TEST(DataDir, ResolutionFollowsOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;  // nullptr: no folder, an error
  };
  // Rows run from the strongest source to the weakest. The app folder is appended to XDG and home
  // paths but not to an override: "/xdg/" gives "/xdg/PawBolt", while "dados" stays "dados".
  const Case cases[] = {
      {"override wins", "/srv/pb", "/xdg", "/home/ana", "/srv/pb"},
      {"relative override kept as given", "dados", "/xdg", "/home/ana", "dados"},
      {"absolute XDG", "", "/home/ana/.data", "/home/ana", "/home/ana/.data/PawBolt"},
      {"XDG with a trailing slash", "", "/xdg/", "/home/ana", "/xdg/PawBolt"},
      {"empty XDG ignored", "", "", "/home/ana", "/home/ana/.local/share/PawBolt"},
      {"relative XDG ignored", "", "data", "/home/ana", "/home/ana/.local/share/PawBolt"},
      {"XDG unset", "", nullptr, "/home/ana", "/home/ana/.local/share/PawBolt"},
      {"home at the root", "", nullptr, "/", "/.local/share/PawBolt"},
      {"no home at all", "", nullptr, nullptr, nullptr},
      {"relative home", "", "", "ana", nullptr},
  };
  for (const Case& c : cases) {
    // Starts non-empty so the success rows prove that Resolve clears an old error.
    std::string error = "stale";
    std::string dir = DataDir::Resolve(c.overrideDir, c.xdg, c.home, error);
    if (c.expected) {
      EXPECT_EQ(dir, c.expected) << c.name;
      EXPECT_TRUE(error.empty()) << c.name;
    } else {
      EXPECT_TRUE(dir.empty()) << c.name;
      EXPECT_NE(error.find("--data-dir"), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST(DataDir, EnsureCreatesMissingParents) {
  platform_test::TempDir tmp;
  const std::string dir = tmp.File("a/b/PawBolt");
  std::string error;
  ASSERT_TRUE(DataDir::Ensure(dir, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_TRUE(DataDir::Ensure(dir + "/", error)) << "an existing folder is fine";
}

TEST(DataDir, EnsureReportsAFileInTheWay) {
  Log::SetStderr(false);
  platform_test::TempDir tmp;
  tmp.Write("a", "not a folder");
  std::string error;
  EXPECT_FALSE(DataDir::Ensure(tmp.File("a"), error));
  EXPECT_NE(error.find("exists and is not a folder"), std::string::npos) << error;
  EXPECT_TRUE(Log::Contains(error));
  // "a" is a file, so "a/b" cannot be created beneath it; the error must still name the full path
  // that was asked for.
  EXPECT_FALSE(DataDir::Ensure(tmp.File("a/b"), error));
  EXPECT_NE(error.find(tmp.File("a/b")), std::string::npos) << error;
  EXPECT_TRUE(Log::Contains(error));
  Log::SetStderr(true);
}

}  // namespace
}  // namespace engine
