// A recorded run played again: the bot plays a run of the real scene under uneven frame times
// (a long frame among them) with a few extra presses, the recorder writes it, and the file alone,
// replayed on a fresh game with the start its header names, ends in the same state: the same
// distance, coins, pickups and the same frame of the catch.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/host/headless/host_options.h"
#include "engine/host/headless/run_recorder.h"
#include "game/bot/piloto_automatico.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "tests/game/support/cena_headless.h"
#include "tests/support/test_support.h"

namespace {

using game::FaseCorrida;
using game::GameManager;

constexpr uint64_t kSementeGravada = 26;  // a street where the bot picks coins up
constexpr int kMaxQuadrosGravados = 60 * 180;

struct FimDaCorrida {
  int64_t quadros = 0;
  int64_t quadroDaCaptura = -1;  // the first frame that ends in the revive offer or the game over
  float distancia = 0;
  int moedas = 0;
  float posicaoX = 0;
};

int64_t Quadros(testsupport::CenaHeadless& cena) {
  return static_cast<int64_t>(cena.World().Time().FrameCount());
}

bool Capturado() {
  const GameManager* gm = GameManager::GetInstance();
  return gm && static_cast<int>(gm->Fase()) >= static_cast<int>(FaseCorrida::OFERTA_REVIVER);
}

FimDaCorrida Estado(testsupport::CenaHeadless& cena, int64_t captura) {
  FimDaCorrida fim;
  fim.quadros = Quadros(cena);
  fim.quadroDaCaptura = captura;
  if (const GameManager* gm = GameManager::GetInstance()) {
    fim.distancia = gm->GetDistanciaCorrida();
    if (gm->jogador.Get()) fim.posicaoX = gm->jogador.Get()->Position().x;
  }
  if (const game::PlayerStatus* ps = game::PlayerStatus::GetInstance())
    fim.moedas = ps->ObterMoedasColetads();
  return fim;
}

// One script line; a line that steps frames is stepped one frame at a time so the catch is seen on
// its own frame.
void Executar(testsupport::CenaHeadless& cena, const std::string& linha, int64_t& captura) {
  std::istringstream palavras(linha);
  std::string comando;
  int64_t n = 0;
  palavras >> comando;
  if (comando == "frames" && (palavras >> n)) {
    for (int64_t i = 0; i < n; ++i) {
      ASSERT_EQ(cena.Run("frames 1"), R"({"ok":true,"frames":1})");
      if (captura < 0 && Capturado()) captura = Quadros(cena);
    }
    return;
  }
  if (engine::AutomationDriver::IsSkipped(linha)) return;
  const std::string resposta = cena.Run(linha);
  ASSERT_EQ(resposta.rfind(R"({"ok":true)", 0), 0u) << linha << ": " << resposta;
  if (captura < 0 && Capturado()) captura = Quadros(cena);
}

struct Ritmo {
  const char* nome;
  std::vector<std::string> passos;     // before the run's own frames, at the frame time each names
  std::vector<std::string> noArquivo;  // lines the recording must hold
};

void PrintTo(const Ritmo& ritmo, std::ostream* os) { *os << ritmo.nome; }

class CorridaGravada : public testing::TestWithParam<Ritmo> {};

TEST_P(CorridaGravada, TheFileAloneReplaysItToTheSameEnd) {
  testsupport::TempDir pasta;
  const std::string arquivo = pasta.File("corrida.txt");

  // ---- the run, recorded ----
  FimDaCorrida gravada;
  {
    game::PilotoAutomatico::Pedir(true);
    game::PedirPartidaDireta(1);
    testsupport::CenaHeadless::Opcoes opcoes;
    opcoes.seed = kSementeGravada;
    testsupport::CenaHeadless cena(opcoes);
    game::PilotoAutomatico::Pedir(false);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    engine::RunRecorder gravador;
    engine::HostOptions inicio;
    inicio.seed = kSementeGravada;
    inicio.scene = "Jogo";
    inicio.language = "en";
    inicio.record = arquivo;
    inicio.recordGameArgs = "--play --level 1 --ads sdk";
    std::string erro;
    ASSERT_TRUE(gravador.Begin(inicio, cena.World(), "headless", cena.DataDir(), erro)) << erro;
    cena.Driver().SetRecorder(&gravador);

    int64_t captura = -1;
    for (const std::string& passo : GetParam().passos) {
      Executar(cena, passo, captura);
      if (HasFatalFailure()) return;
    }
    ASSERT_LT(captura, 0) << "caught before the steady part: the extra presses did nothing";
    while (captura < 0 && Quadros(cena) < kMaxQuadrosGravados) {
      Executar(cena, "frames 1", captura);
      if (HasFatalFailure()) return;
    }
    ASSERT_GE(captura, 0) << "no catch in " << kMaxQuadrosGravados << " frames";
    Executar(cena, "frames 30", captura);  // a little past the catch
    gravada = Estado(cena, captura);
    cena.Driver().SetRecorder(nullptr);
    gravador.Finish();
  }
  EXPECT_GT(gravada.moedas, 0) << "the run picked nothing up";
  EXPECT_GT(gravada.distancia, 20.0f);

  const std::string texto = testsupport::ReadFile(arquivo);
  for (const std::string& esperada : GetParam().noArquivo)
    EXPECT_NE(texto.find("\n" + esperada + "\n"), std::string::npos) << esperada << "\n"
                                                                     << texto.substr(0, 2000);

  // ---- the start the header names ----
  const std::vector<std::string> args = engine::RunRecorder::ScriptArgs(arquivo);
  std::vector<const char*> argv{"pawbolt"};
  bool play = false;
  int level = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--play") {
      play = true;
    } else if (args[i] == "--level" && i + 1 < args.size()) {
      level = std::stoi(args[++i]);
    } else if (args[i] == "--ads" && i + 1 < args.size()) {
      EXPECT_EQ(args[++i], "sdk");
    } else {
      argv.push_back(args[i].c_str());
    }
  }
  const engine::ParsedCommandLine linha =
      engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), engine::HostOptions{});
  ASSERT_EQ(linha.action, engine::HostAction::RUN) << linha.error;
  EXPECT_EQ(linha.options.seed, kSementeGravada);
  ASSERT_TRUE(play);
  EXPECT_EQ(level, 1);

  // ---- the replay: a fresh game, no bot, the file's lines ----
  FimDaCorrida repetida;
  {
    game::PedirPartidaDireta(level);
    testsupport::CenaHeadless::Opcoes opcoes;
    opcoes.seed = linha.options.seed;
    testsupport::CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    ASSERT_EQ(game::PilotoAutomatico::GetInstance(), nullptr);
    std::ifstream in(arquivo);
    std::string l;
    int64_t captura = -1;
    while (std::getline(in, l)) {
      Executar(cena, l, captura);
      if (HasFatalFailure()) return;
    }
    repetida = Estado(cena, captura);
  }
  EXPECT_EQ(repetida.quadros, gravada.quadros);
  EXPECT_EQ(repetida.quadroDaCaptura, gravada.quadroDaCaptura);
  EXPECT_FLOAT_EQ(repetida.distancia, gravada.distancia);
  EXPECT_EQ(repetida.moedas, gravada.moedas);
  EXPECT_FLOAT_EQ(repetida.posicaoX, gravada.posicaoX);
}

// Each rhythm starts once the intro is over, with presses of its own and frame times a window
// would give; the bot then plays on at 60 Hz until the catch.
const Ritmo kRitmos[] = {
    {"Steady",
     {"until GameManager.inicializado == true 10", "key Space tap", "frames 90", "key Right down",
      "frames 12", "key Right up"},
     {"queue key Space down", "queue key Right down", "queue key Left down"}},
    {"UnevenWithALongFrame",
     {"until GameManager.inicializado == true 10", "dt 0.05", "frames 30", "key Space tap", "dt 0.3",
      "frames 1", "dt 0.0123", "queue axis Horizontal 0.6", "frames 20", "queue axis Horizontal 0",
      "queue pointer 300 200 move", "set sdk ads.loadLatency 0.75", "dt 0.0166666675", "frames 40",
      "queue key Up down gamepad", "frames 1", "queue key Up up gamepad", "queue unplug", "key Space tap"},
     {"dt 0.300000012", "dt 0.0122999996", "queue axis Horizontal 0.600000024",
      "queue pointer 300 200 move 0", "set sdk ads.loadLatency 0.75", "dt 0.0166666675",
      "queue key Up down gamepad", "queue key Up up gamepad", "queue unplug", "queue key Left down"}},
};

INSTANTIATE_TEST_SUITE_P(Ritmos, CorridaGravada, testing::ValuesIn(kRitmos),
                         [](const testing::TestParamInfo<Ritmo>& info) {
                           return std::string(info.param.nome);
                         });

}  // namespace
