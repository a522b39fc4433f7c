// `pawbolt --record FILE` and its replay by `pawbolt --headless --script FILE` alone: the file
// names its own start (seed, level), so the replay on a fresh data dir ends on the catch frame with
// the same distance and coins; a file that cannot be written stops the start.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Records a run to a file, plays that file back as an ordinary script and compares how the two
// runs end. RodarGravacao starts the executable through the shell, waits for it and returns its
// exit code, parsed answers and stderr. Questions appended to the end of a script give the answers
// to compare, so the tests count back from the last answer and need not know how many came before.
// The recording and its replay share one temporary directory for scripts but have separate data
// dirs, so what the replay knows of the first run comes through the recording.
struct SaidaGravacao {
  int codigo = -1;
  std::vector<nlohmann::json> respostas;
  std::string err;
};

// The caller gives the full argument line, data dir included, which lets several runs share dir.
// The next call overwrites out.txt and err.txt, so both are read into the result here.
SaidaGravacao RodarGravacao(const testsupport::TempDir& dir, const std::string& args) {
  const std::string linha =
      std::string(PAWBOLT_BINARY) + " " + args + " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
  const int status = std::system(linha.c_str());
  SaidaGravacao s;
  s.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream out(testsupport::ReadFile(dir.File("out.txt")));
  for (std::string l; std::getline(out, l);) s.respostas.push_back(nlohmann::json::parse(l, nullptr, false));
  s.err = testsupport::ReadFile(dir.File("err.txt"));
  return s;
}

// What both runs are asked at their end.
constexpr const char* kPerguntas =
    "get time\nget GameManager.fase\nget GameManager.distanciaCorrida\nget PlayerStatus.moedasColetadas\n";

// The bot plays level 1 until the catch while the run is recorded; the replay then gets neither
// bot, seed nor level on its command line.
TEST(GravarCorrida, TheRecordingAloneReplaysTheRunToItsCatch) {
  testsupport::TempDir dir;
  // The frame step changes several times (0.04, 0.3, 0.0125, then about a sixtieth of a second),
  // so a replay at one fixed step would not end the same way.
  testsupport::WriteFile(dir.File("jogar.txt"), std::string("until GameManager.inicializado == true 10\n"
                                                            "dt 0.04\nframes 25\nkey Space tap\n"
                                                            "dt 0.3\nframes 1\ndt 0.0125\nframes 30\n"
                                                            "dt 0.0166666675\n"
                                                            "until GameManager.fase >= 4 120\n") +
                                                    kPerguntas);
  const SaidaGravacao gravada =
      RodarGravacao(dir, "--headless --autoplay --level 1 --seed 26 --data-dir " + dir.File("d1") +
                             " --record " + dir.File("corrida.txt") + " --script " + dir.File("jogar.txt"));
  ASSERT_EQ(gravada.codigo, 0) << gravada.err;
  ASSERT_GE(gravada.respostas.size(), 4u);
  // The last four answers belong to kPerguntas, in its order: time, phase, distance, coins.
  const std::vector<nlohmann::json> fimGravado(gravada.respostas.end() - 4, gravada.respostas.end());
  // Two equal ends would prove little if the run was never caught or picked up nothing, so both
  // are required before the replay.
  ASSERT_GE(fimGravado[1]["value"].get<int>(), 4) << "the run was not caught";
  ASSERT_GT(fimGravado[3]["value"].get<int>(), 0) << "no coin was picked up";

  const std::string gravacao = testsupport::ReadFile(dir.File("corrida.txt"));
  // The recorded start is not a copy of the command typed above: --scene Jogo, --play and --ads
  // sdk are spelled out although the test did not pass them, and the data dir is left out.
  EXPECT_NE(gravacao.find("\n# args: --seed 26 --scene Jogo --play --level 1 --ads sdk\n"), std::string::npos)
      << gravacao.substr(0, 600);
  EXPECT_EQ(gravacao.find("autoplay"), std::string::npos) << "the bot's presses are input: no bot replays";
  // The questions must come last, after the recorded input, because their answers are counted from
  // the end.
  testsupport::WriteFile(dir.File("repetir.txt"), gravacao + kPerguntas);

  const SaidaGravacao repetida =
      RodarGravacao(dir, "--headless --data-dir " + dir.File("d2") + " --script " + dir.File("repetir.txt"));
  ASSERT_EQ(repetida.codigo, 0) << repetida.err;
  ASSERT_GE(repetida.respostas.size(), 4u);
  for (const nlohmann::json& r : repetida.respostas) EXPECT_EQ(r["ok"], true) << r.dump();
  const std::vector<nlohmann::json> fimRepetido(repetida.respostas.end() - 4, repetida.respostas.end());
  // Frame and time are compared exactly, with no tolerance: the same frame at another time would
  // mean the replay took different steps.
  EXPECT_EQ(fimRepetido[0]["value"]["frame"], fimGravado[0]["value"]["frame"]) << "the catch frame";
  EXPECT_EQ(fimRepetido[0]["value"]["unscaledTime"], fimGravado[0]["value"]["unscaledTime"]);
  EXPECT_EQ(fimRepetido[1], fimGravado[1]);
  EXPECT_EQ(fimRepetido[2], fimGravado[2]) << "the distance";
  EXPECT_EQ(fimRepetido[3], fimGravado[3]) << "the coins";
}

// One recording is replayed on two data dirs. The recorded prefs are taken up where the data dir
// has none, and prefs already there win over them.
TEST(GravarCorrida, AReplayOnANewDataDirStartsFromTheRecordedPrefs) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("d1"));
  testsupport::WriteFile(dir.File("d1/prefs.json"), R"({"marca":"x y","n":3})");
  testsupport::WriteFile(dir.File("s.txt"), "frames 5\n");
  const SaidaGravacao gravada = RodarGravacao(dir, "--headless --data-dir " + dir.File("d1") + " --record " +
                                                       dir.File("r.txt") + " --script " + dir.File("s.txt"));
  ASSERT_EQ(gravada.codigo, 0) << gravada.err;
  const std::string gravacao = testsupport::ReadFile(dir.File("r.txt"));
  // The text looked for stops before the closing brace, so keys written after n would not break
  // the check.
  EXPECT_NE(gravacao.find("\n# prefs at the start: {\"marca\":\"x y\",\"n\":3"), std::string::npos)
      << gravacao;
  testsupport::WriteFile(dir.File("rr.txt"), gravacao + "get prefs marca\nget prefs n\n");

  struct Caso {
    const char* nome;
    const char* proprias;  // the replay's data dir's own prefs.json; null: a new data dir
    // A null here is the expected answer for a key that is not stored; get prefs still replies
    // with ok true for it.
    nlohmann::json marca, n;
    const char* log;
  };
  const Caso casos[] = {
      {"a new data dir", nullptr, "x y", 3, "replay: the prefs start as the recording's (2 keys)"},
      {"a data dir with prefs of its own", R"({"outra":"z"})", nullptr, nullptr,
       "replay: this data dir has prefs of its own, not the ones the recording started from"},
  };
  int i = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string dados = dir.File("r" + std::to_string(i++));
    // The folder is made in both cases, so what tells a new data dir from a used one is the
    // prefs.json inside it.
    std::filesystem::create_directories(dados);
    if (c.proprias) testsupport::WriteFile(dados + "/prefs.json", c.proprias);
    const SaidaGravacao s =
        RodarGravacao(dir, "--headless --data-dir " + dados + " --script " + dir.File("rr.txt"));
    ASSERT_EQ(s.codigo, 0) << s.err;
    ASSERT_GE(s.respostas.size(), 2u);
    for (const nlohmann::json& r : s.respostas) EXPECT_EQ(r["ok"], true) << r.dump();
    EXPECT_EQ(s.respostas.end()[-2]["value"], c.marca);
    EXPECT_EQ(s.respostas.end()[-1]["value"], c.n);
    EXPECT_NE(s.err.find(c.log), std::string::npos) << s.err;
  }
}

// The parent folders do not exist, so the file cannot be created. The run must end with code 1 and
// name the full path.
TEST(GravarCorrida, AFileThatCannotBeWrittenStopsTheStart) {
  testsupport::TempDir dir;
  const SaidaGravacao s = RodarGravacao(dir, "--headless --play --data-dir " + dir.File("d") + " --record " +
                                                 dir.File("no/such/folder/corrida.txt"));
  EXPECT_EQ(s.codigo, 1);
  EXPECT_NE(s.err.find("record: cannot write \"" + dir.File("no/such/folder/corrida.txt") + "\""),
            std::string::npos)
      << s.err;
}

}  // namespace
