#pragma once
// What the simulated game service knows about the player: achievements unlocked or in progress and
// the scores posted per leaderboard. Tests read it; it is kept in
// <services-folder>/game_services.json so a second start of the game sees the same account:
//
//   {"version": 1,
//    "achievements": {"<id>": {"unlocked": true, "steps": 0}},
//    "leaderboards": {"<id>": {"best": 1200, "postCount": 3, "posts": [800, 1200, 950]}}}
//
// Saving is durable (temporary file, fsync, rename). A file that cannot be used is moved aside as
// "game_services.json.broken-<N>" and the record starts empty; a file with some unusable entries
// keeps its good ones and a copy of the original is saved the same way. Never is a file we could not
// read written over.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_ops.h"
#include "engine/platform/record_file.h"

namespace engine {

class GameServicesRecord {
 public:
  static constexpr const char* kFileName = "game_services.json";
  static constexpr int kVersion = 1;
  static constexpr size_t kMaxPostsKept = 1000;  // per leaderboard, the most recent
  static constexpr size_t kMaxFileBytes = size_t{4} * 1024 * 1024;

  struct Achievement {
    bool unlocked = false;
    int steps = 0;
    bool operator==(const Achievement&) const = default;
  };
  struct Leaderboard {
    int64_t best = 0;
    int64_t postCount = 0;       // every post since the account began
    std::vector<int64_t> posts;  // the most recent ones, oldest first
    bool operator==(const Leaderboard&) const = default;
  };

  explicit GameServicesRecord(FileOps& ops = FileOps::System());

  // Forgets everything and loads <folder>/game_services.json; an empty folder keeps the record in
  // memory only. False when a file was there but could not be used as a whole (kept aside, logged).
  bool Open(const std::string& folder);
  // Writes the whole record durably. False, with one log line, when it could not; memory keeps it.
  bool Save();
  const std::string& FilePath() const { return file_.Path(); }

  // Adds a post; the best is kept. True when it is the best so far (strictly above the old best).
  bool AddPost(std::string_view leaderboardId, int64_t score);

  std::map<std::string, Achievement, std::less<>> achievements;
  std::map<std::string, Leaderboard, std::less<>> leaderboards;

 private:
  RecordFile file_;
};

}  // namespace engine
