// The game service's account across two runs of the real program on one data dir: the first signs
// in, has a run checked and saves; the second finds the player signed in again by itself, the
// unlock in the profile and the service's record, and the level's best score.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace social_restart_test {

using Json = nlohmann::json;

// The answers of one headless run of the program on `script`.
std::vector<Json> RodarSocial(const testsupport::TempDir& dir, const std::string& script) {
  testsupport::WriteFile(dir.File("script.txt"), script);
  const std::string linha = std::string(PAWBOLT_BINARY) + " --headless --data-dir " + dir.Path() +
                            " --script " + dir.File("script.txt") + " >" + dir.File("out.txt") +
                            " 2>/dev/null";
  const int status = std::system(linha.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<Json> respostas;
  std::istringstream in(testsupport::ReadFile(dir.File("out.txt")));
  for (std::string l; std::getline(in, l);) respostas.push_back(Json::parse(l, nullptr, false));
  return respostas;
}

TEST(SocialRestart, TheAccountUnlocksAndScoresOutliveTheProgram) {
  testsupport::TempDir dir;
  const std::vector<Json> primeira = RodarSocial(dir,
                                                 "seconds 1\n"
                                                 "social state\n"
                                                 "social run 0 3 800\n"
                                                 "seconds 1\n"
                                                 "save\n"
                                                 "quit\n");
  ASSERT_GE(primeira.size(), 2u);
  EXPECT_EQ(primeira[1]["value"]["signedIn"], true) << "a first start signs in: the social flag is on";

  const std::vector<Json> segunda = RodarSocial(dir,
                                                "seconds 1\n"
                                                "social state\n"
                                                "get profile\n"
                                                "quit\n");
  ASSERT_GE(segunda.size(), 3u);
  EXPECT_EQ(segunda[1]["value"]["signedIn"], true);
  const Json perfil = Json::parse(segunda[2]["value"].get<std::string>());
  const Json& ids = perfil["conquistasDesbloqueadasIDs"];
  EXPECT_NE(std::find(ids.begin(), ids.end(), "C13"), ids.end()) << "warming up, 500 m in one run: " << ids;

  const Json conta = Json::parse(testsupport::ReadFile(dir.File("services/game_services.json")));
  EXPECT_EQ(conta["achievements"]["pawbolt_achievement_warming_up"]["unlocked"], true);
  EXPECT_EQ(conta["leaderboards"]["pawbolt_leaderboard_halloween"]["best"], 800);
}

}  // namespace social_restart_test
