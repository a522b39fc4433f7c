/*
 * Turns the simulated account into JSON and back, through two maps that callers may read and
 * change directly. Open empties the maps, picks the file and fills them entry by entry, so one bad
 * entry costs only itself; Save builds a new document from whatever the maps hold at that moment.
 * AddPost changes memory only, so a post outlasts the run only after a Save. Open has to come
 * before Save, since it gives file_ the path.
 */
#include "engine/sdk/game_services_record.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/sdk/log_quote.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Tests for unsigned first, because is_number_integer is also true for unsigned values and reading
// a huge one as int64_t would wrap to a negative. Anything above the int64_t maximum is held at
// it: 9223372036854775808 becomes 9223372036854775807. Fractions, 3.0 included, are refused and
// leave `out` alone.
bool ReadInt64(const Json& j, int64_t& out) {
  if (j.is_number_unsigned()) {
    const uint64_t big = j.get<uint64_t>();
    const auto top = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    out = static_cast<int64_t>(big > top ? top : big);
    return true;
  }
  if (!j.is_number_integer()) return false;
  out = j.get<int64_t>();
  return true;
}

// Refuses negatives but clamps large values, so with a 32-bit int 3000000000 is read as 2147483647
// instead of losing the entry.
bool ReadCount(const Json& j, int& out) {
  int64_t value = 0;
  if (!ReadInt64(j, value) || value < 0) return false;
  out = value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
  return true;
}

bool Fail(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

// One entry of "achievements"; false with the reason when it cannot be used.
bool ReadAchievement(const Json& j, GameServicesRecord::Achievement& out, std::string& why) {
  if (!j.is_object()) return Fail(why, Concat("is a ", j.type_name(), ", not an object"));
  if (auto it = j.find("unlocked"); it != j.end()) {
    if (!it->is_boolean()) return Fail(why, "\"unlocked\" is not true or false");
    out.unlocked = it->get<bool>();
  }
  if (auto it = j.find("steps"); it != j.end())
    if (!ReadCount(*it, out.steps)) return Fail(why, "\"steps\" is not a whole number of 0 or more");
  return true;
}

// Only "best" is required. On failure `out` may be partly filled, so the caller must throw it
// away.
bool ReadLeaderboard(const Json& j, GameServicesRecord::Leaderboard& out, std::string& why) {
  if (!j.is_object()) return Fail(why, Concat("is a ", j.type_name(), ", not an object"));
  auto best = j.find("best");
  if (best == j.end() || !ReadInt64(*best, out.best))
    return Fail(why, "\"best\" is missing or not a whole number");
  if (auto it = j.find("posts"); it != j.end()) {
    if (!it->is_array()) return Fail(why, "\"posts\" is not a list");
    for (const Json& post : *it) {
      int64_t score = 0;
      if (!ReadInt64(post, score)) return Fail(why, "\"posts\" holds something other than whole numbers");
      out.posts.push_back(score);
    }
    // The list runs oldest first, so the surplus comes off the front: of 1200 posts the first 200
    // go.
    if (out.posts.size() > GameServicesRecord::kMaxPostsKept)
      out.posts.erase(out.posts.begin(),
                      out.posts.end() - static_cast<long>(GameServicesRecord::kMaxPostsKept));
  }
  // The kept posts set a floor for the count: 3 posts with a stored count of 2 give 3, while 1000
  // posts with a stored 5000 give 5000.
  out.postCount = static_cast<int64_t>(out.posts.size());
  if (auto it = j.find("postCount"); it != j.end()) {
    int64_t count = 0;
    if (!ReadInt64(*it, count) || count < 0)
      return Fail(why, "\"postCount\" is not a whole number of 0 or more");
    if (count > out.postCount) out.postCount = count;
  }
  return true;
}

}  // namespace

GameServicesRecord::GameServicesRecord(FileOps& ops) : file_("game services", "an empty account", ops) {}

bool GameServicesRecord::Open(const std::string& folder) {
  achievements.clear();
  leaderboards.clear();
  if (folder.empty()) {
    file_.Reset({});  // memory only
    return true;
  }
  file_.Reset(Concat(folder, folder.back() == '/' ? "" : "/", kFileName));

  std::string text;
  Json doc;
  switch (file_.Read(kMaxFileBytes, text, doc)) {
    case RecordFile::ReadStatus::OK: break;
    case RecordFile::ReadStatus::MISSING: return true;
    case RecordFile::ReadStatus::KEPT_ASIDE: return false;
  }
  // A file without a version is accepted; a version of 2, or one that is not a whole number,
  // rejects the file before any entry reaches the maps.
  if (auto version = doc.find("version"); version != doc.end()) {
    int64_t v = 0;
    if (!ReadInt64(*version, v) || v > kVersion) {
      file_.KeepBroken("it was written by a newer version of the game or is damaged");
      return false;
    }
  }

  int skipped = 0;
  auto skip = [&](const char* what, const std::string& id, const std::string& why) {
    ++skipped;
    Log::Line(Concat("game services: ", file_.Path(), ": ", what, " ", LogQuote(id), " ", why, "; ignored"));
  };
  for (const char* section : {"achievements", "leaderboards"}) {
    auto it = doc.find(section);
    if (it == doc.end()) continue;
    if (!it->is_object()) {
      skip("section", section, Concat("is a ", it->type_name(), ", not an object"));
      continue;
    }
    const bool isAchievements = section[0] == 'a';
    for (auto& [id, value] : it->items()) {
      std::string why;
      if (isAchievements) {
        Achievement entry;
        if (ReadAchievement(value, entry, why))
          achievements.emplace(id, entry);
        else
          skip("achievement", id, why);
      } else {
        Leaderboard entry;
        if (ReadLeaderboard(value, entry, why))
          leaderboards.emplace(id, std::move(entry));
        else
          skip("leaderboard", id, why);
      }
    }
  }
  // The next save drops those entries, so the original goes somewhere safe first.
  if (skipped > 0) file_.KeepOriginalCopy(text);
  return true;
}

bool GameServicesRecord::Save() {
  if (file_.Path().empty()) return true;  // memory only
  Json doc = Json::object();
  doc["version"] = kVersion;
  // Starting from an empty object matters: an empty map would otherwise be saved as null, which
  // Open reports as an unusable section.
  Json& achievementsJson = doc["achievements"] = Json::object();
  for (const auto& [id, a] : achievements)
    achievementsJson[id] = {{"unlocked", a.unlocked}, {"steps", a.steps}};
  Json& boardsJson = doc["leaderboards"] = Json::object();
  for (const auto& [id, b] : leaderboards)
    boardsJson[id] = {{"best", b.best}, {"postCount", b.postCount}, {"posts", b.posts}};
  return file_.Save(doc);
}

bool GameServicesRecord::AddPost(std::string_view leaderboardId, int64_t score) {
  auto [it, added] = leaderboards.try_emplace(std::string(leaderboardId));
  Leaderboard& board = it->second;
  // A first post wins whatever its value, so -5 becomes the best even though the field starts at
  // 0. An equal score is not a new best.
  const bool best = added || board.postCount == 0 || score > board.best;
  if (best) board.best = score;
  ++board.postCount;
  board.posts.push_back(score);
  if (board.posts.size() > kMaxPostsKept) board.posts.erase(board.posts.begin());
  return best;
}

}  // namespace engine
