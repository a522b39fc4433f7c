// `pawbolt --play [--level N]`: the real executable starts a run by itself, on the chosen level,
// and refuses a bad level on the command line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Json = nlohmann::json;

// Starts the executable with and without --play and --level and checks which screen, street or
// error comes of it. Rodar is the one launcher: given a script, it adds the headless flags and a
// data dir and collects one parsed answer per stdout line; given none, it passes the arguments on
// as they are, for command lines that end by themselves. A script run starts on a new temporary
// directory, so no saved profile affects the level. Answers are matched to commands by position.
struct Execucao {
  int codigo = -1;
  std::vector<Json> respostas;
  std::string saida;
  std::string erros;
};

// Runs the binary with `args` and, when given, a script; every stdout line parsed as JSON.
Execucao Rodar(const testsupport::TempDir& dir, const std::string& args, const std::string& script = "") {
  std::string linha = std::string(PAWBOLT_BINARY) + " " + args;
  // An empty script also leaves out --headless and --data-dir. The arguments must then make the
  // program exit on its own, as --help or a bad option does, because std::system waits for it.
  if (!script.empty()) {
    testsupport::WriteFile(dir.File("script.txt"), script);
    linha += " --headless --data-dir " + dir.Path() + " --script " + dir.File("script.txt");
  }
  linha += " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
  Execucao e;
  const int status = std::system(linha.c_str());
  e.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  e.saida = testsupport::ReadFile(dir.File("out.txt"));
  e.erros = testsupport::ReadFile(dir.File("err.txt"));
  std::istringstream in(e.saida);
  for (std::string l; std::getline(in, l);) e.respostas.push_back(Json::parse(l, nullptr, false));
  return e;
}

// Reads the label a second apart and expects 3, 2, 1. The last wait is 1.1 seconds, so 3.1 have
// passed in all and the count of 3 is over when the label is checked for being hidden.
TEST(RunPlay, StartsARunByItselfWithTheCountdown) {
  testsupport::TempDir dir;
  const Execucao e = Rodar(dir, "--play",
                           "until GameManager.inicializado == true 10\n"
                           "frames 1\n"
                           "get label lbContagem\n"
                           "seconds 1\n"
                           "get label lbContagem\n"
                           "seconds 1\n"
                           "get label lbContagem\n"
                           "seconds 1.1\n"
                           "get node lbContagem\n"
                           "get GameManager.inicializado\n"
                           "get HUD.estado\n"
                           "get static GameManager.idCenarioCarregado\n");
  ASSERT_EQ(e.codigo, 0) << e.erros;
  ASSERT_EQ(e.respostas.size(), 12u) << e.saida;
  for (const Json& r : e.respostas) ASSERT_EQ(r["ok"], true) << r;
  // until reports the frames it waited; more than 0 means inicializado was not yet true at the
  // start.
  EXPECT_GT(e.respostas[0]["frames"].get<int>(), 0) << "the intro flight comes first";
  EXPECT_EQ(e.respostas[2]["value"], "3");
  EXPECT_EQ(e.respostas[4]["value"], "2");
  EXPECT_EQ(e.respostas[6]["value"], "1");
  EXPECT_EQ(e.respostas[8]["value"]["active"], false) << "hidden once the count reaches 0";
  EXPECT_EQ(e.respostas[9]["value"], true);
  EXPECT_EQ(e.respostas[10]["value"], 2) << "IN_GAME";
  EXPECT_EQ(e.respostas[11]["value"], 1) << "a fresh profile plays the neighbourhood";
}

TEST(RunPlay, LevelChoosesTheStreetBeforeItIsBuilt) {
  struct Caso {
    const char* args;
    int id;
    const char* segmento;
  };
  // Level 1 is not in the list because a fresh profile loads it anyway, so it would not show that
  // the option works. The rows also cover both spellings, "--level 3" and "--level=2", and both
  // orders of the two flags.
  const Caso casos[] = {{"--play --level 3", 3, "Cenarios/halloween"},
                        {"--level=2 --play", 2, "Cenarios/parque"},
                        {"--play --level 4", 4, "Cenarios/natal"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    testsupport::TempDir dir;
    const Execucao e = Rodar(dir, c.args,
                             "until GameManager.inicializado == true 10\n"
                             "get static GameManager.idCenarioCarregado\n"
                             "get GameManager.prefabCenario\n");
    ASSERT_EQ(e.codigo, 0) << e.erros;
    ASSERT_EQ(e.respostas.size(), 3u) << e.saida;
    EXPECT_EQ(e.respostas[0]["ok"], true) << e.respostas[0];
    EXPECT_EQ(e.respostas[1]["value"], c.id);
    // The id says which level was chosen; the segment path shows that the choice also reached the
    // scenery.
    EXPECT_EQ(e.respostas[2]["value"], c.segmento);
  }
}

// The counterpart of the first test: without --play five seconds go by, and still no run is
// initialised.
TEST(RunPlay, WithoutPlayTheMenuWaits) {
  testsupport::TempDir dir;
  const Execucao e = Rodar(dir, "", "seconds 5\nget GameManager.inicializado\nget HUD.estado\n");
  ASSERT_EQ(e.codigo, 0) << e.erros;
  ASSERT_EQ(e.respostas.size(), 3u) << e.saida;
  EXPECT_EQ(e.respostas[1]["value"], false);
  EXPECT_EQ(e.respostas[2]["value"], 0) << "MENU";
}

TEST(RunPlay, BadLevelIsACommandLineError) {
  // Levels go from 1 to 4, so 0 and 5 are the nearest values outside. The others are a word, a
  // missing value, and --level without --play.
  const char* ruins[] = {"--play --level 0", "--play --level 5", "--play --level tres", "--play --level",
                         "--level 2 --headless"};
  for (const char* args : ruins) {
    SCOPED_TRACE(args);
    testsupport::TempDir dir;
    const Execucao e = Rodar(dir, args);
    // A bad command line ends with 2, unlike the 1 of a settings or recording file that cannot be
    // used.
    EXPECT_EQ(e.codigo, 2);
    EXPECT_NE(e.erros.find("--level"), std::string::npos) << e.erros;
    EXPECT_TRUE(e.saida.empty()) << e.saida;
  }
  // Help is not an error: it exits with 0 and writes to stdout, where the refused command lines
  // above leave nothing.
  testsupport::TempDir dir;
  const Execucao ajuda = Rodar(dir, "--help");
  EXPECT_EQ(ajuda.codigo, 0);
  EXPECT_NE(ajuda.saida.find("--play"), std::string::npos) << ajuda.saida;
  EXPECT_NE(ajuda.saida.find("--level N"), std::string::npos);
}

}  // namespace
