/*
 * Converts the Sdk settings from JSON and back. Reading is table-driven: each setting name maps to
 * a Field, a small function that checks one JSON value and writes it through a reference into a
 * working copy of the settings. ReadObject walks the keys of a section, looks each one up and puts
 * its path in front of the message when a value is refused. ReadSdkSettings does the same for the
 * top-level sections and replaces the caller's settings only when the whole document was accepted.
 * SdkSettingsToJson writes the same key names, so a new setting needs an entry in both directions.
 */
#include "engine/sdk/sdk_settings_json.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;
// Reads one value into the settings copy; false with `error` set (without the path).
using Field = std::function<bool(const Json&, std::string&)>;

// Returns false every time, so a reader can refuse a value and set its message in one return
// statement. The article follows the JSON type: "got an array", "got a string", but plain "got
// null".
bool Expected(std::string& error, const char* what, const Json& j) {
  const char* article = j.is_array() || j.is_object() ? "an " : "a ";
  error = Concat("expected ", what, ", got ", j.is_null() ? "null" : Concat(article, j.type_name()));
  return false;
}

// Like the other makers below, this keeps a reference to its target, so the target must outlive
// the returned Field. There is no conversion: 1 and "true" are both refused.
Field Bool(bool& out) {
  return [&out](const Json& j, std::string& e) {
    if (!j.is_boolean()) return Expected(e, "true or false", j);
    out = j.get<bool>();
    return true;
  };
}

Field Seconds(float& out) {
  return [&out](const Json& j, std::string& e) {
    // Whole and fractional numbers both pass, so 2 and 0.5 are fine. The type is tested first
    // because get<double>() throws on a text or a list.
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0)
      return Expected(e, "a number of seconds, 0 or more", j);
    out = j.get<float>();
    return true;
  };
}

Field Share(float& out) {
  return [&out](const Json& j, std::string& e) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!j.is_number() || !(j.get<double>() >= 0 && j.get<double>() <= 1))
      return Expected(e, "a number from 0 to 1", j);
    out = j.get<float>();
    return true;
  };
}

Field Count(int& out) {
  return [&out](const Json& j, std::string& e) {
    // 3.0 is refused, since JSON keeps it as a floating-point number. An unsigned value too large
    // for int64_t turns negative in the conversion and fails the second test; 2147483648 fails the
    // third, being one more than a 32-bit int holds.
    if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > std::numeric_limits<int>::max())
      return Expected(e, "a whole number, 0 or more", j);
    out = j.get<int>();
    return true;
  };
}

Field Repeats(int& out) {
  return [&out](const Json& j, std::string& e) {
    // Zero is refused here, unlike in Count, and values outside the range are errors rather than
    // being clamped.
    if (!j.is_number_integer() || j.get<int64_t>() < 1 || j.get<int64_t>() > 6)
      return Expected(e, "a whole number from 1 to 6", j);
    out = j.get<int>();
    return true;
  };
}

Field Size(size_t& out) {
  return [&out](const Json& j, std::string& e) {
    // The signed read catches negative numbers before the cast, which would turn -1 into a huge
    // size.
    if (!j.is_number_integer() || j.get<int64_t>() < 0) return Expected(e, "a whole number, 0 or more", j);
    out = static_cast<size_t>(j.get<int64_t>());
    return true;
  };
}

Field Seed(uint64_t& out) {
  return [&out](const Json& j, std::string& e) {
    // The full unsigned 64-bit range is allowed, so the sign is tested only for values stored as
    // signed; reading a large unsigned seed as int64_t would make it look negative.
    if (!j.is_number_integer() || (!j.is_number_unsigned() && j.get<int64_t>() < 0))
      return Expected(e, "a whole number, 0 or more", j);
    out = j.get<uint64_t>();
    return true;
  };
}

Field Text(std::string& out) {
  return [&out](const Json& j, std::string& e) {
    if (!j.is_string()) return Expected(e, "a text", j);
    out = j.get<std::string>();
    return true;
  };
}

Field Texts(std::vector<std::string>& out) {
  return [&out](const Json& j, std::string& e) {
    if (!j.is_array()) return Expected(e, "a list of texts", j);
    // Collected apart and moved over at the end, so a bad item leaves the target untouched. The
    // new list replaces the old one rather than adding to it, and [] empties it.
    std::vector<std::string> read;
    for (const Json& item : j) {
      if (!item.is_string()) return Expected(e, "a list of texts", j);
      read.push_back(item.get<std::string>());
    }
    out = std::move(read);
    return true;
  };
}

Field Outcome(SignInStatus& out) {
  return [&out](const Json& j, std::string& e) {
    // Compares with the names SignInStatusName gives, the same ones SdkSettingsToJson writes. The
    // match is exact, so "success" is refused, and a value that is not a text falls through to the
    // error.
    for (SignInStatus s : {SignInStatus::SUCCESS, SignInStatus::FAILED, SignInStatus::CANCELLED})
      if (j.is_string() && j.get<std::string>() == SignInStatusName(s)) {
        out = s;
        return true;
      }
    return Expected(e, "\"SUCCESS\", \"FAILED\" or \"CANCELLED\"", j);
  };
}

// Each item needs a text "id" and may have "totalSteps", which is 0 when left out. As in Texts,
// the list is replaced as a whole and only if every item is good.
Field Achievements(std::vector<AchievementDefinition>& out) {
  return [&out](const Json& j, std::string& e) {
    if (!j.is_array()) return Expected(e, "a list of {\"id\", \"totalSteps\"}", j);
    std::vector<AchievementDefinition> read;
    for (const Json& item : j) {
      // find is used only on objects; for anything else id takes the end position, and the next
      // test refuses the item.
      auto id = item.is_object() ? item.find("id") : item.end();
      if (!item.is_object() || id == item.end() || !id->is_string() || item.size() > 2)
        return Expected(e, "a list of {\"id\", \"totalSteps\"}", item);
      AchievementDefinition def{id->get<std::string>(), 0};
      if (auto steps = item.find("totalSteps"); steps != item.end()) {
        // Borrows the Count reader for the number, so its message speaks of a whole number and not
        // of the list.
        if (!Count(def.totalSteps)(*steps, e)) return false;
      } else if (item.size() > 1) {
        // A second key that is not "totalSteps" ends up here: {"id": "a", "steps": 3} has two keys
        // but no "totalSteps", so it is refused instead of silently losing the 3.
        return Expected(e, "a list of {\"id\", \"totalSteps\"}", item);
      }
      read.push_back(std::move(def));
    }
    out = std::move(read);
    return true;
  };
}

// Goes through the keys that are present in the JSON, not through the table, so settings that are
// not mentioned keep their values. It stops at the first problem, and fields read before it have
// already been written; that is harmless only because they go into the caller's working copy.
bool ReadObject(const Json& j, const std::string& path, const std::map<std::string, Field>& fields,
                std::string& error) {
  if (!j.is_object()) {
    Expected(error, "an object", j);
    error = Concat(path, ": ", error);
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    auto field = fields.find(key);
    if (field == fields.end()) {
      error = Concat(path, ".", key, ": unknown setting");
      return false;
    }
    if (!field->second(value, error)) {
      // The reader's message knows no path, so it is added here: "expected a number from 0 to 1,
      // got a string" becomes "ads.fillRate: expected a number from 0 to 1, got a string".
      error = Concat(path, ".", key, ": ", error);
      return false;
    }
  }
  return true;
}

}  // namespace

// Returns true with the settings updated, or false with error set and the settings as they were.
// An empty object is valid and changes nothing; error is not touched on success.
bool ReadSdkSettings(const Json& json, SdkSettings& settings, std::string& error) {
  // The copy starts from the current values, which is how omitted keys keep them. Every Field
  // below refers to this copy, so it must stay in place until the last section has been read.
  SdkSettings s = settings;
  std::map<std::string, Field> sections;
  sections["ads"] = [&s](const Json& j, std::string& e) {
    LocalAds::Settings& a = s.ads;
    return ReadObject(j, "ads",
                      {{"initLatency", Seconds(a.initLatency)},
                       {"loadLatency", Seconds(a.loadLatency)},
                       {"fillRate", Share(a.fillRate)},
                       {"seed", Seed(a.seed)},
                       {"failNextLoads", Count(a.failNextLoads)},
                       {"offline", Bool(a.offline)},
                       {"showDuration", Seconds(a.showDuration)},
                       {"closesByItself", Bool(a.closesByItself)},
                       {"skipAfter", Seconds(a.skipAfter)},
                       {"userSkipsRewarded", Bool(a.userSkipsRewarded)},
                       {"failNextShows", Count(a.failNextShows)},
                       {"loadNeverAnswers", Bool(a.loadNeverAnswers)},
                       {"closeNeverArrives", Bool(a.closeNeverArrives)},
                       {"callbackRepeats", Repeats(a.callbackRepeats)},
                       {"rewardAfterClose", Bool(a.rewardAfterClose)},
                       {"rewardType", Text(a.rewardType)},
                       {"rewardAmount", Count(a.rewardAmount)},
                       {"testDeviceIds", Texts(a.testDeviceIds)}},
                      e);
  };
  sections["gameServices"] = [&s](const Json& j, std::string& e) {
    LocalGameServices::Settings& g = s.gameServices;
    return ReadObject(j, "gameServices",
                      {{"latency", Seconds(g.latency)},
                       {"signInOutcome", Outcome(g.signInOutcome)},
                       {"offline", Bool(g.offline)},
                       {"screenDuration", Seconds(g.screenDuration)},
                       {"signOutOnScreen", Bool(g.signOutOnScreen)},
                       {"playerId", Text(g.playerId)},
                       {"playerName", Text(g.playerName)},
                       {"achievements", Achievements(g.achievements)},
                       {"leaderboards", Texts(g.leaderboards)},
                       {"signInHangs", Bool(g.signInHangs)},
                       {"signInDelay", Seconds(g.signInDelay)},
                       {"promptWaitsForPlayer", Bool(g.promptWaitsForPlayer)},
                       {"dropSignInAfter", Seconds(g.dropSignInAfter)},
                       {"failNextReports", Count(g.failNextReports)},
                       {"reportsHang", Bool(g.reportsHang)},
                       {"reportsTwice", Bool(g.reportsTwice)}},
                      e);
  };
  sections["analytics"] = [&s](const Json& j, std::string& e) {
    // The size test also protects the indexing below, as the settings hold an array of exactly
    // kAnalyticsSinks entries.
    if (!j.is_array() || j.size() > SdkSettings::kAnalyticsSinks)
      return Expected(e, "a list of at most 2 sink settings", j);
    for (size_t i = 0; i < j.size(); ++i) {
      // Entries are matched by position: [{}, {"offline": true}] changes only the second sink, and
      // a list with one entry leaves the second as it is.
      LocalAnalytics::Settings& a = s.analytics[i];
      if (!ReadObject(j[i], Concat("analytics[", i, "]"),
                      {{"name", Text(a.name)},
                       {"offline", Bool(a.offline)},
                       {"maxQueued", Size(a.maxQueued)},
                       {"failWrites", Bool(a.failWrites)}},
                      e))
        return false;
    }
    return true;
  };
  sections["push"] = [&s](const Json& j, std::string& e) {
    LocalPush::Settings& p = s.push;
    return ReadObject(j, "push",
                      {{"latency", Seconds(p.latency)},
                       {"initFails", Bool(p.initFails)},
                       {"initNeverAnswers", Bool(p.initNeverAnswers)},
                       {"permissionDenied", Bool(p.permissionDenied)},
                       {"subscribedByDefault", Bool(p.subscribedByDefault)}},
                      e);
  };
  sections["share"] = [&s](const Json& j, std::string& e) {
    return ReadObject(j, "share",
                      {{"latency", Seconds(s.share.latency)},
                       {"userCancels", Bool(s.share.userCancels)},
                       {"waitsForPlayer", Bool(s.share.waitsForPlayer)}},
                      e);
  };
  // A plain text at the top level, so its reader is used directly instead of going through
  // ReadObject.
  sections["dataDir"] = Text(s.dataDir);

  std::string inner;
  if (!json.is_object()) {
    Expected(inner, "an object", json);
    error = Concat("sdk settings: ", inner);
    return false;
  }
  for (const auto& [key, value] : json.items()) {
    auto section = sections.find(key);
    if (section == sections.end()) {
      error = Concat("sdk settings: ", key, ": unknown setting");
      return false;
    }
    // The prefix test avoids naming a section twice. "analytics[1].name: ..." already starts with
    // its key, while a wrong dataDir, or an analytics value that is not a list, gives a bare
    // "expected ..." and gets the key put in front.
    if (!section->second(value, inner)) {
      // Section readers put their own path first; plain fields do not.
      error = Concat("sdk settings: ", inner.rfind(key, 0) == 0 ? "" : Concat(key, ": "), inner);
      return false;
    }
  }
  // The only write to the caller's settings, reached after every key was accepted.
  settings = std::move(s);
  return true;
}

// Writes every setting, including those at their defaults, under the keys ReadSdkSettings knows.
Json SdkSettingsToJson(const SdkSettings& s) {
  // Made an array explicitly, because an empty list must come out as []; a default Json is null,
  // which the Achievements reader refuses.
  Json achievements = Json::array();
  for (const AchievementDefinition& d : s.gameServices.achievements)
    achievements.push_back({{"id", d.id}, {"totalSteps", d.totalSteps}});
  Json analytics = Json::array();
  for (const LocalAnalytics::Settings& a : s.analytics)
    analytics.push_back(
        {{"name", a.name}, {"offline", a.offline}, {"maxQueued", a.maxQueued}, {"failWrites", a.failWrites}});
  const LocalAds::Settings& a = s.ads;
  const LocalGameServices::Settings& g = s.gameServices;
  // The JSON library turns a braced list into an object when every element is a pair starting with
  // a text, so each entry here must keep its {"key", value} form.
  return {
      {"dataDir", s.dataDir},
      {"ads",
       {{"initLatency", a.initLatency},
        {"loadLatency", a.loadLatency},
        {"fillRate", a.fillRate},
        {"seed", a.seed},
        {"failNextLoads", a.failNextLoads},
        {"offline", a.offline},
        {"showDuration", a.showDuration},
        {"closesByItself", a.closesByItself},
        {"skipAfter", a.skipAfter},
        {"userSkipsRewarded", a.userSkipsRewarded},
        {"failNextShows", a.failNextShows},
        {"loadNeverAnswers", a.loadNeverAnswers},
        {"closeNeverArrives", a.closeNeverArrives},
        {"callbackRepeats", a.callbackRepeats},
        {"rewardAfterClose", a.rewardAfterClose},
        {"rewardType", a.rewardType},
        {"rewardAmount", a.rewardAmount},
        {"testDeviceIds", a.testDeviceIds}}},
      {"gameServices",
       {{"latency", g.latency},
        {"signInOutcome", SignInStatusName(g.signInOutcome)},
        {"offline", g.offline},
        {"screenDuration", g.screenDuration},
        {"signOutOnScreen", g.signOutOnScreen},
        {"playerId", g.playerId},
        {"playerName", g.playerName},
        {"achievements", achievements},
        {"leaderboards", g.leaderboards},
        {"signInHangs", g.signInHangs},
        {"signInDelay", g.signInDelay},
        {"promptWaitsForPlayer", g.promptWaitsForPlayer},
        {"dropSignInAfter", g.dropSignInAfter},
        {"failNextReports", g.failNextReports},
        {"reportsHang", g.reportsHang},
        {"reportsTwice", g.reportsTwice}}},
      {"analytics", analytics},
      {"push",
       {{"latency", s.push.latency},
        {"initFails", s.push.initFails},
        {"initNeverAnswers", s.push.initNeverAnswers},
        {"permissionDenied", s.push.permissionDenied},
        {"subscribedByDefault", s.push.subscribedByDefault}}},
      {"share",
       {{"latency", s.share.latency},
        {"userCancels", s.share.userCancels},
        {"waitsForPlayer", s.share.waitsForPlayer}}},
  };
}

}  // namespace engine
