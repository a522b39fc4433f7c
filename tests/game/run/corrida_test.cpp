/*
 * Drives a GameManager frame by frame in a small test world and checks the run: building the
 * street, the intro, the speed ramp, the recycling of segments and the count of the distance. The
 * first frame builds the level; after that a test calls Iniciar to go through the intro or
 * ComecarCorrendo to get running, then steps frames or moves the player. Segments are 50 long and
 * stand in cenariosInstanciados from rear to front, with the initial block kept apart in
 * cenarioMenu. The chosen and the loaded level are static fields of GameManager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/run/cenario.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/run/game_manager.h"
#include "game/services/audio_helper.h"
#include "tests/game/run/mundo_corrida.h"

namespace game {
namespace {

using testsupport::MundoCorrida;

// Lists the segment origins in the order of the list, rear first, without the initial block. Each
// reference must be live, since it is used without a test.
std::vector<float> OrigensZ(const GameManager& gm) {
  std::vector<float> z;
  for (const auto& c : gm.cenariosInstanciados) z.push_back(c->GetNode().Position().z);
  return z;
}

TEST(CorridaConstrucao, FirstFrameBuildsTheChosenLevel) {
  MundoCorrida m;
  engine::Log::ClearMemory();
  m.Frames(1);
  GameManager& gm = m.Gm();
  ASSERT_TRUE(gm.CenarioConstruido());
  EXPECT_TRUE(engine::Log::Contains("cenarios buffer 3 - 4"));
  EXPECT_EQ(gm.prefabCenario, "Cenarios/seg");
  EXPECT_EQ(gm.qtdCenarioBuffer, 4);
  ASSERT_TRUE(gm.cenarioMenu);
  EXPECT_EQ(gm.cenariosInstanciados.front(), gm.cenarioInicial);
  // The first segment starts at 50 and each next one 50 further on, where the one before it ends.
  EXPECT_EQ(OrigensZ(gm), (std::vector<float>{50, 100, 150, 200}));
  // Built but switched off: the intro shows them one by one after Iniciar.
  for (const auto& c : gm.cenariosInstanciados) EXPECT_FALSE(c->GetNode().ActiveSelf());
  EXPECT_EQ(GameManager::idCenarioCarregado, 1);
  EXPECT_FLOAT_EQ(gm.tempoParaReviver, 4);
  EXPECT_EQ(m.World().Time().TargetFrameRate(), 60);

  auto* look = m.World().GetSystem<engine::RenderSettings>();
  EXPECT_EQ(look->skyTop, (engine::Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));
  EXPECT_EQ(look->fogColor, (engine::Color{0.5f, 0.25f, 0.125f, 1}));
  EXPECT_FLOAT_EQ(look->fogStart, 15);
  EXPECT_FLOAT_EQ(look->fogEnd, 45);
}

TEST(CorridaConstrucao, UnknownRememberedLevelFallsBackToTheFirst) {
  MundoCorrida::Opcoes o;
  o.idCenario = 42;
  MundoCorrida m(o);
  m.Frames(1);
  EXPECT_TRUE(m.Gm().CenarioConstruido());
  // The chosen id is corrected together with the loaded one. The two have to agree, because a
  // start with a level other than the loaded one asks for a reload.
  EXPECT_EQ(GameManager::idCenarioSelecionado, 1);
  EXPECT_EQ(GameManager::idCenarioCarregado, 1);
  ASSERT_NE(GameManager::cenarioSelecionado, nullptr);
  EXPECT_EQ(GameManager::cenarioSelecionado->id, 1);
}

TEST(CorridaConstrucao, MissingAssetsAreReportedAndNothingRuns) {
  struct Caso {
    const char* nome;
    bool configuracao;
    bool segmento;
    const char* linha;
  };
  const Caso casos[] = {
      {"no configuration", false, true,
       "the run cannot be built: resource \"ConfiguracoesGlobais\" not found"},
      {"no segment template", true, false,
       "the run cannot be built: ConfiguracoesGlobais.json: /listaCenarios/0/caminhoPrefab: level 1: "
       "segment template"},
  };
  for (const Caso& caso : casos) {
    MundoCorrida::Opcoes o;
    o.configuracao = caso.configuracao;
    o.segmento = caso.segmento;
    MundoCorrida m(o);
    engine::Log::ClearMemory();
    m.Frames(1);
    EXPECT_TRUE(engine::Log::Contains(caso.linha)) << caso.nome;
    EXPECT_FALSE(m.Gm().CenarioConstruido()) << caso.nome;
    // Starting after a failed build must be refused with a log line, even when many frames follow.
    m.Gm().Iniciar();
    m.Frames(120);
    EXPECT_FALSE(m.Gm().Inicializado()) << caso.nome;
    EXPECT_TRUE(engine::Log::Contains("the run cannot start")) << caso.nome;
    // The check made ahead of the scene must come to the same verdict as the run itself.
    std::string erro;
    EXPECT_FALSE(ConfigsGeraisHelper::VerificarRecursos(m.World(), erro)) << caso.nome;
  }
}

// The intro: segments one per frame, the menu camera's flight onto the run camera, the switch, the
// HUD report and the countdown 3, 2, 1 in game seconds while the run is already under way.
TEST(CorridaInicio, IntroFliesTheMenuCameraOntoTheRunCameraThenCountsDown) {
  MundoCorrida m;
  m.Frames(1);
  GameManager& gm = m.Gm();
  int iniciou = 0;
  struct Ouvinte {
    int* n;
    void Contar() { ++*n; }
  } ouvinte{&iniciou};
  gm.AoIniciar.Add<&Ouvinte::Contar>(&ouvinte);
  engine::Log::ClearMemory();
  gm.Iniciar();
  // The event is raised inside Iniciar, before any frame has run, and only once.
  EXPECT_EQ(iniciou, 1);
  EXPECT_FLOAT_EQ(gm.xBordaRua, 5.5f);
  EXPECT_FLOAT_EQ(gm.yOffroad, 0.3f);
  EXPECT_EQ(gm.asTrilha->clip, "trilhaBairro");
  EXPECT_TRUE(gm.asTrilha->IsPlaying());
  for (size_t i = 0; i < gm.cenariosInstanciados.size(); ++i) {
    // Before frame i runs, segments 0 to i are shown: the first right after Iniciar, the fourth
    // after three frames.
    for (size_t j = 0; j < gm.cenariosInstanciados.size(); ++j)
      EXPECT_EQ(gm.cenariosInstanciados[j]->GetNode().ActiveSelf(), j <= i)
          << "frame " << i << " segment " << j;
    m.Frames(1);
  }

  auto* menu = m.CameraMenu().GetComponent<engine::Camera>();
  auto* corrida = m.CameraCorrida().GetComponent<engine::Camera>();
  int quadros = 0;
  // The limit turns a flight that never arrives into a failed test instead of an endless loop.
  while (!gm.Inicializado() && quadros < 600) {
    EXPECT_TRUE(menu->Enabled());
    EXPECT_FALSE(corrida->Enabled());
    m.Frames(1);
    ++quadros;
  }
  ASSERT_TRUE(gm.Inicializado());
  EXPECT_GT(quadros, 5);  // a flight, not a jump
  EXPECT_LT(glm::distance(m.CameraMenu().Position(), m.CameraCorrida().Position()), 0.0001f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(glm::dot(m.CameraMenu().Rotation(), m.CameraCorrida().Rotation())), 0.99999f);
  EXPECT_FALSE(menu->Enabled());
  EXPECT_TRUE(corrida->Enabled());
  EXPECT_TRUE(engine::Log::Contains("analytics tela In_Game"));

  std::vector<int> contagem;
  for (int i = 0; i < 60 * 4; ++i) {
    // Only changes are recorded, so the list 3, 2, 1, 0 proves that no number is skipped or comes
    // back. The empty test guards back() on the first pass.
    if (contagem.empty() || contagem.back() != gm.ObterContagemRegressiva())
      contagem.push_back(gm.ObterContagemRegressiva());
    m.Frames(1);
  }
  EXPECT_EQ(contagem, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(gm.IntroEmCurso());
  // The event was given the address of a local that dies before the world does, so it is taken out
  // here.
  gm.AoIniciar.Remove<&Ouvinte::Contar>(&ouvinte);
}

TEST(CorridaInicio, AnotherLevelAsksForAReloadInsteadOfStarting) {
  MundoCorrida m;
  m.Frames(1);
  // A copy of level 2, while the first frame loaded level 1. Iniciar must then request the scene
  // load and leave the intro alone, though the new level's music is already set.
  CenarioInfo parque = *ConfigsGeraisHelper::ObterConfigs()->ObterCenarioPorID(2);
  GameManager::SetCenario(parque);
  m.Gm().Iniciar();
  EXPECT_TRUE(GameManager::trocouCenario);
  EXPECT_TRUE(m.World().SceneLoadPending());
  EXPECT_FALSE(m.Gm().IntroEmCurso());
  EXPECT_EQ(m.Gm().asTrilha->clip, "trilhaParque");
}

// The ramp: with the defaults 401 steps of a little over the delay each, ending at about 50.0998.
// The frame time does not change the steps; a coarse one keeps the test short.
TEST(CorridaVelocidade, DefaultRampTakes401StepsThenStaysFlat) {
  MundoCorrida m;
  m.Frames(1);
  m.ComecarCorrendo();
  GameManager& gm = m.Gm();
  const float dt = 0.25f;
  int passos = 0;
  float ultima = gm.velocidade;
  // Multiples of 0.25 are exact in a double, so the comparison with 2.0 below has no rounding in
  // it.
  double tempo = 0;
  double tempoUltimoPasso = 0;
  // Allows ten frames, 2.5 s, for each step, plus 400 frames over, in which a further step would
  // spoil the count.
  for (int i = 0; i < 401 * 10 + 400; ++i) {
    m.Frames(1, dt);
    tempo += dt;
    if (gm.velocidade != ultima) {
      ++passos;
      EXPECT_NEAR(gm.velocidade - ultima, 0.1f, 1e-4);
      EXPECT_GT(tempo - tempoUltimoPasso, 2.0);
      tempoUltimoPasso = tempo;
      ultima = gm.velocidade;
    }
  }
  EXPECT_EQ(passos, 401);
  // 401 steps of 0.1 add 40.1; the rounding of so many float additions leaves the end at 50.0998
  // rather than 50.1.
  EXPECT_NEAR(gm.velocidade, 50.0998f, 1e-4);
  // The last step is taken whole and not cut at the maximum, so the speed may end above it.
  EXPECT_GE(gm.velocidade, gm.velocidadeMaxima);
}

TEST(CorridaVelocidade, RecoveryStepsUpToTheLastSpeedThenTheRampTakesOver) {
  struct Caso {
    float inicio;
    float ultima;
    std::vector<float> esperado;  // the speed after each step, recovery then the first ramp step
  };
  // Recovery goes in steps of 0.4 and is not cut at the last speed. From 10 towards 11 it passes
  // 10.8, still too low, and stops at 11.2; the ramp then adds 0.1. Towards 10.7 it already stops
  // at 10.8. At 20 and 20 the first step is the ramp's.
  const Caso casos[] = {
      {10, 11, {10.4f, 10.8f, 11.2f, 11.3f}},
      {10, 10.7f, {10.4f, 10.8f, 10.9f}},
      {20, 20, {20.1f}},  // nothing to recover
  };
  for (const Caso& caso : casos) {
    MundoCorrida m;
    m.Frames(1);
    m.ComecarCorrendo();
    GameManager& gm = m.Gm();
    gm.velocidade = caso.inicio;
    gm.ultimaVelocidade = caso.ultima;
    gm.recuperarVelocidade = true;
    gm.tmpDecorUltimoIncrmt = 0;
    std::vector<float> passos;
    float anterior = gm.velocidade;
    for (int i = 0; i < 200 && passos.size() < caso.esperado.size(); ++i) {
      m.Frames(1, 0.25f);
      // The assignment inside the call records the new speed and makes it the base for the next
      // comparison.
      if (gm.velocidade != anterior) passos.push_back(anterior = gm.velocidade);
    }
    ASSERT_EQ(passos.size(), caso.esperado.size()) << caso.inicio;
    for (size_t i = 0; i < passos.size(); ++i)
      EXPECT_NEAR(passos[i], caso.esperado[i], 1e-4) << caso.inicio << " #" << i;
    EXPECT_FALSE(gm.recuperarVelocidade);
  }
}

TEST(CorridaTrilha, RecyclingHappensOnlyBeyondTheEndOfTheSecondSegment) {
  MundoCorrida m;
  m.Frames(1);
  m.ComecarCorrendo();
  GameManager& gm = m.Gm();
  const engine::Ref<Cenario> traseiro = gm.cenariosInstanciados.front();
  // The second segment runs from 100 to 150, and standing exactly on its end is not enough.
  m.MoverJogador(150);  // exactly the end of segment 1
  EXPECT_EQ(OrigensZ(gm), (std::vector<float>{50, 100, 150, 200}));
  m.MoverJogador(150.001f);
  // The rear segment moves from 50 to 250, one length past the front one at 200. It is the same
  // object, reused and not rebuilt.
  EXPECT_EQ(OrigensZ(gm), (std::vector<float>{100, 150, 200, 250}));
  EXPECT_EQ(gm.cenariosInstanciados.back(), traseiro);
  m.MoverJogador(400);  // far past several ends: still one segment per frame
  EXPECT_EQ(OrigensZ(gm), (std::vector<float>{150, 200, 250, 300}));
}

TEST(CorridaTrilha, FloatingOriginKeepsTheDistanceContinuous) {
  MundoCorrida m;
  m.Frames(1);
  m.ComecarCorrendo();
  GameManager& gm = m.Gm();
  engine::Node* bloco = &gm.cenarioMenu->GetNode();
  // The id is kept because the node is destroyed at the first shift; looking it up afterwards
  // shows that it is gone, without touching the old pointer.
  const engine::ObjectId idBloco = bloco->GetId();
  float z = 0;
  float distanciaAnterior = 0;
  int deslocamentos = 0;
  for (int i = 0; i < 3500 / 25; ++i) {
    z += 25;
    m.MoverJogador(z);
    if (gm.nResetsDistancia != deslocamentos) {
      ++deslocamentos;
      // The test's own position has to follow the shift: the first comes at 1025, which turns into
      // 25, and later moves go on from there.
      z -= gm.distanciaLimite;
      EXPECT_FLOAT_EQ(m.Jogador().Position().z, z);
      const std::vector<float> origens = OrigensZ(gm);
      // At 1025 the rear segment is recycled, leaving origins 950, 1000 and 1050 at the back; the
      // shift by 1000 turns them into -50, 0 and 50.
      EXPECT_FLOAT_EQ(origens[0], -50);
      EXPECT_FLOAT_EQ(origens[1], 0);
      EXPECT_FLOAT_EQ(origens[2], 50);
      EXPECT_FALSE(gm.cenarioMenu);
      EXPECT_EQ(engine::Object::Lookup(idBloco), nullptr);
    }
    EXPECT_NEAR(gm.GetDistanciaCorrida() - distanciaAnterior, 25, 1e-3) << "frame " << i;
    distanciaAnterior = gm.GetDistanciaCorrida();
  }
  // Shifts come at 1025, 2025 and 3025 of distance run, so 3500 has passed three.
  EXPECT_EQ(deslocamentos, 3);
  EXPECT_EQ(gm.GetDistanciaCorridaEmInt(), 3500);
  // 3500 run gives 70 coins, one for each 50.
  EXPECT_EQ(gm.ObterQtdMoedasGanhas(), 70);
}

TEST(CorridaTrilha, ShiftComesOnlyPastTheLimit) {
  MundoCorrida m;
  m.Frames(1);
  m.ComecarCorrendo();
  GameManager& gm = m.Gm();
  for (float z = 25; z <= 1000; z += 25) m.MoverJogador(z);
  EXPECT_EQ(gm.nResetsDistancia, 0);
  EXPECT_FLOAT_EQ(m.Jogador().Position().z, 1000);
  EXPECT_FLOAT_EQ(gm.cenariosInstanciados[1]->GetNode().Position().z,
                  950);  // 1000 is its end: no recycling yet
  m.MoverJogador(1000.5f);
  EXPECT_EQ(gm.nResetsDistancia, 1);
  // The player goes back by 1000, from 1000.5 to 0.5, while the distance run stays at 1000.5.
  EXPECT_NEAR(m.Jogador().Position().z, 0.5f, 1e-4);
  EXPECT_NEAR(gm.GetDistanciaCorrida(), 1000.5f, 1e-3);
}

TEST(CorridaQueries, RoundingAndKidsPerSegment) {
  MundoCorrida m;
  m.Frames(1);
  GameManager& gm = m.Gm();
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where std::round would give 3
  // and 4.
  const std::pair<float, int> arredondar[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0, 0}};
  for (auto [d, esperado] : arredondar) {
    gm.distanciaCorrida = d;
    gm.distanciaVoando = d;
    EXPECT_EQ(gm.GetDistanciaCorridaEmInt(), esperado) << d;
    EXPECT_EQ(gm.GetDistanciaVoandoEmInt(), esperado) << d;
  }
  // The figures fit 3 + 7 * d / 3000, cut to a whole number and held between 3 and 10: 1500 gives
  // 6.5 and so 6, and 2999 gives 9.998 and so 9. Below 0 and beyond 3000 the ends apply.
  const std::pair<float, int> criancas[] = {{0, 3},     {1000, 5},  {1500, 6}, {2999, 9},
                                            {3000, 10}, {9000, 10}, {-5, 3}};
  for (auto [d, esperado] : criancas) {
    gm.distanciaCorrida = d;
    EXPECT_EQ(gm.ObterQtdInimigosPorBloco(), esperado) << d;
  }
  EXPECT_FALSE(gm.EstaNoAr());
  EXPECT_FALSE(gm.AfastandoInimigos());
  EXPECT_EQ(gm.ObterMotivoAfastandoInimigos(), MotivoAfastar::NENHUM);
  EXPECT_FALSE(gm.ReviverAberto());
  // The countdown rounds up, so 2.5 s left still shows 3 and 0 appears only when the time is used
  // up.
  gm.delayContinuarCorrendo = 2.5f;
  EXPECT_EQ(gm.ObterContagemRegressiva(), 3);
}

}  // namespace
}  // namespace game
