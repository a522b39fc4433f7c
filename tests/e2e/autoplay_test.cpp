// `pawbolt --headless --autoplay`: the bot plays a run by itself and tells it in one line; it gets
// farther than an animal nobody steers on the same seed.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/test_support.h"

namespace {

struct SaidaAutoplay {
  int codigo = -1;
  std::string out;
  std::string err;
};

SaidaAutoplay RodarAutoplay(const testsupport::TempDir& dir, const std::string& args) {
  const std::string linha =
      std::string(PAWBOLT_BINARY) + " " + args + " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
  const int status = std::system(linha.c_str());
  SaidaAutoplay s;
  s.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.out = testsupport::ReadFile(dir.File("out.txt"));
  s.err = testsupport::ReadFile(dir.File("err.txt"));
  return s;
}

const std::string kPadraoAutoplay =
    R"(autoplay: (\d+) m, (\d+) coins, (\d+) items, (caught at (\d+) m|not caught), (\d+) frames/s)";
const std::regex kResumo(kPadraoAutoplay);
const std::regex kSaidaSoDoResumo(kPadraoAutoplay + "\n");

// The distance an animal nobody steers runs on a seed, to its game over.
int DistanciaParado(int semente) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("s.txt"),
                         "until GameManager.gameOver == true 600\nget GameManager.distanciaCorrida\n");
  const SaidaAutoplay s =
      RodarAutoplay(dir, "--headless --play --seed " + std::to_string(semente) + " --data-dir " +
                             dir.File("d") + " --script " + dir.File("s.txt"));
  const std::string ultima = s.out.substr(s.out.rfind("{\"ok\":true,\"value\":"));
  return static_cast<int>(std::stod(ultima.substr(19)));
}

TEST(Autoplay, PlaysFartherThanAnIdleAnimalAndPrintsOneLine) {
  for (int semente : {5, 7}) {
    SCOPED_TRACE(semente);
    testsupport::TempDir dir;
    const SaidaAutoplay s = RodarAutoplay(
        dir, "--headless --autoplay=600 --seed " + std::to_string(semente) + " --data-dir " + dir.File("d"));
    ASSERT_EQ(s.codigo, 0) << s.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(s.out, m, kSaidaSoDoResumo)) << s.out;
    const int distancia = std::stoi(m[1]);
    if (m[5].matched) {
      EXPECT_EQ(std::stoi(m[5]), distancia) << "caught where the run ended";
    }
    EXPECT_GT(std::stoi(m[6]), 0);
    EXPECT_GT(distancia, DistanciaParado(semente) + 20) << s.out;
  }
}

// A script keeps standard output for its answers; the line goes to the log, with the run as far as
// it went when the script ended.
TEST(Autoplay, UnderAScriptTheLineGoesToTheLog) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("s.txt"), "seconds 12\nget GameManager.fase\n");
  const SaidaAutoplay s = RodarAutoplay(
      dir, "--headless --autoplay --seed 3 --data-dir " + dir.File("d") + " --script " + dir.File("s.txt"));
  ASSERT_EQ(s.codigo, 0) << s.err;
  EXPECT_EQ(s.out, "{\"ok\":true,\"frames\":720}\n{\"ok\":true,\"value\":2}\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(s.err, m, kResumo)) << s.err;
  EXPECT_EQ(m[4], "not caught");
  EXPECT_NE(testsupport::ReadFile(dir.File("d") + "/pawbolt.log").find(m[0].str()), std::string::npos);
}

TEST(Autoplay, RefusesABadTimeLimit) {
  for (const char* valor : {"0", "-3", "x", ""}) {
    SCOPED_TRACE(valor);
    testsupport::TempDir dir;
    const SaidaAutoplay s = RodarAutoplay(dir, std::string("--headless --autoplay=") + valor);
    EXPECT_EQ(s.codigo, 2);
    EXPECT_NE(s.err.find("--autoplay= needs seconds of game time above 0"), std::string::npos) << s.err;
    EXPECT_EQ(s.out, "");
  }
}

}  // namespace
