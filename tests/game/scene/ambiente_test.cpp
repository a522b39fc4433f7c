// The run's ambient effects and developer aids in the real scene: one live snow emitter however
// many segments carry one, the frame counter and the screenshot key with its file names.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/host/headless/headless_host.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/platform.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/label.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/run/camera_manager.h"
#include "game/run/dev_helper.h"
#include "game/run/game_manager.h"
#include "game/run/mostrar_fps.h"
#include "game/run/neve.h"
#include "game/scene/game_scene.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

// Four segments, 50 units apart, each with its own snow as a level's segments would carry it.
engine::Node* SegmentosComNeve(engine::World& world) {
  // The snow sits at (3, 4, 5) inside its segment, deliberately off the street's centre: a final x
  // and y of 0 can then only come from Neve moving its node, not from the template.
  engine::Json arvore = {{"name", "segmentos"}, {"children", engine::Json::array()}};
  for (int i = 0; i < 4; ++i) {
    const std::string seg = "seg" + std::to_string(i);
    // All four snow nodes share the name "neve", so the "particulas" path carries the segment's
    // name too ("seg2/neve" for i = 2). Each component thus drives the emitter on its own node.
    arvore["children"].push_back(
        {{"name", seg},
         {"position", {0, 0, 50 * i}},
         {"children",
          {{{"name", "neve"},
            {"position", {3, 4, 5}},
            {"particles", {{"rate", 40}}},
            {"components",
             {{{"type", "Neve"},
               {"fields", {{"particulas", seg + "/neve"}, {"offsetCamera", {0, 0, 12}}}}}}}}}}});
  }
  std::string erro;
  engine::Node* raiz =
      world.GetSystem<engine::TemplateLibrary>()->InstantiateJson(world, arvore, "segmentos", nullptr, erro);
  // A fatal ASSERT needs a function returning void, so this one only records the failure with the
  // parser's message. The caller has to check for null before using the tree.
  EXPECT_NE(raiz, nullptr) << erro;
  return raiz;
}

TEST(Neve, OnlyTheFirstLivesAndItLeavesItsSegment) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  engine::Node* segmentos = SegmentosComNeve(cena.World());
  ASSERT_NE(segmentos, nullptr);
  cena.Frames(3);

  // The search passes over components on inactive nodes, so the size of the list is the number of
  // live emitters, not of Neve components in the world.
  std::vector<Neve*> vivas;
  cena.World().FindComponents(vivas);
  ASSERT_EQ(vivas.size(), 1u) << "exactly one emitter is active";
  Neve* neve = vivas.front();
  EXPECT_EQ(Neve::GetInstance(), neve);
  EXPECT_EQ(neve->GetNode().Parent(), nullptr) << "detached from its segment";
  // The live snow has left its parent, so of the four nodes only three are still found under the
  // segments, and each must be switched off: 4 - 1 = 3.
  int desligadas = 0;
  for (engine::Node* seg : segmentos->Children())
    for (engine::Node* filho : seg->Children()) desligadas += filho->ActiveSelf() ? 0 : 1;
  EXPECT_EQ(desligadas, 3);

  // It stays centred on the street just ahead of the camera, whatever the camera's x and y.
  engine::Node& camera = CameraManager::GetInstance()->GetNode();
  // The 12 expected in z below is the z of "offsetCamera" in the template.
  const engine::Vec3 p = neve->GetNode().Position();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_NEAR(p.z, camera.Position().z + 12, 1e-4);

  // Flakes fly at twice the run's speed.
  GameManager::GetInstance()->velocidade = 23;
  // The emitter takes the new speed during a frame, so one must pass before the check: 23 x 2 =
  // 46.
  cena.Frames(1);
  EXPECT_FLOAT_EQ(neve->particulas->startSpeed, 46);

  // Recycling or destroying its segment no longer touches it.
  cena.World().Destroy(segmentos);
  // Destroy only queues the nodes; the frame lets the removal happen, so the checks after it see
  // the world without the segments.
  cena.Frames(1);
  EXPECT_EQ(Neve::GetInstance(), neve);
  EXPECT_TRUE(neve->GetNode().ActiveInHierarchy());
}

// The North Pole level carries snow in every segment; a run on it has one snowfall all the same.
TEST(Neve, NorthPoleRunKeepsOneSnowfall) {
  // The direct start is requested before the scene is built, so the request is already there when
  // the scene comes up.
  PedirPartidaDireta(4);
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // reply's prefix and ignores whatever follows "ok".
  ASSERT_EQ(cena.Run("until GameManager.inicializado == true 10").rfind("{\"ok\":true", 0), 0u);
  cena.Seconds(2);
  GameManager* gm = GameManager::GetInstance();
  ASSERT_EQ(gm->prefabCenario, "Cenarios/natal");
  std::vector<Neve*> todas;
  // Unlike FindComponents, this walk also reaches components on inactive nodes. It shows that
  // several segments really brought snow, without which a single live emitter would prove nothing.
  for (engine::Component* c : cena.World().AllComponents())
    if (auto* n = dynamic_cast<Neve*>(c)) todas.push_back(n);
  EXPECT_GE(todas.size(), 3u) << "segments carrying snow";
  std::vector<Neve*> vivas;
  cena.World().FindComponents(vivas);
  ASSERT_EQ(vivas.size(), 1u);
  EXPECT_EQ(vivas.front(), Neve::GetInstance());
  EXPECT_EQ(vivas.front()->GetNode().Parent(), nullptr);
  EXPECT_FLOAT_EQ(vivas.front()->particulas->startSpeed, gm->velocidade * 2);
}

TEST(MostrarFPS, WholeFramesPerSecondOfRealTime) {
  struct Caso {
    float segundos;
    int fps;
  };
  // The rate is cut, not rounded: 1 / 0.021 is about 47.6 and gives 47. The reciprocals of 60, 30
  // and 144 must still come back whole despite float error, and a frame of zero seconds gives 0
  // instead of dividing by it.
  const Caso casos[] = {{1.0f / 60, 60}, {1.0f / 30, 30}, {1.0f / 144, 144},
                        {0.021f, 47},    {0.25f, 4},      {0, 0}};
  for (const Caso& c : casos) EXPECT_EQ(MostrarFPS::FpsDoQuadro(c.segundos), c.fps) << c.segundos;
}

TEST(MostrarFPS, LabelShowsTheRealRateAlsoWhilePaused) {
  // The frame length is fixed when the scene is constructed, so each rate needs a scene of its
  // own.
  for (const auto& [dt, texto] : {std::pair{1.0f / 60, "FPS: 60"}, std::pair{1.0f / 30, "FPS: 30"}}) {
    testsupport::CenaHeadless::Opcoes opcoes;
    opcoes.dt = dt;
    testsupport::CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    EXPECT_EQ(cena.Run("get label lbFPS"), std::string("{\"ok\":true,\"value\":\"") + texto + "\"}");
    // Slowing the world to the pause scale leaves the real frame length alone, so the label must
    // read the same as before.
    cena.World().Time().SetTimeScale(GameManager::kEscalaTempoPausa);
    cena.Frames(2);
    EXPECT_EQ(cena.Run("get label lbFPS"), std::string("{\"ok\":true,\"value\":\"") + texto + "\"}")
        << "the time scale does not slow the counter";
  }
}

TEST(DevHelper, ScreenshotKeyNamesEachShotAfterTheLocalTime) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  // The expected name is built from the headless host's fixed time, converted to ticks, which
  // makes the first shot's name exact.
  int64_t agora = 0;
  ASSERT_TRUE(engine::LocalClock::TicksFromDate(engine::HeadlessHost::kFixedNow, agora));
  EXPECT_EQ(cena.Run("key K tap"), "{\"ok\":true,\"frames\":2}");
  const std::string primeiro = DevHelper::UltimoScreenshot();
  EXPECT_EQ(primeiro, "PawBolt_" + std::to_string(agora) + ".png");
  cena.Run("frames 1");
  cena.Run("key K tap");
  // Only the pattern and the difference from the first name are checked here, so the way a clash
  // is resolved may change as long as the name stays digits between prefix and extension.
  const std::string segundo = DevHelper::UltimoScreenshot();
  EXPECT_NE(segundo, primeiro) << "the headless clock stands still, yet the second shot gets its own name";
  EXPECT_TRUE(std::regex_match(segundo, std::regex("PawBolt_[0-9]+\\.png"))) << segundo;
  // Headless runs draw nothing: the failure is logged with the file it meant to write.
  const std::string log = cena.Run("get log");
  // The name is recorded even though the shot fails, which is why UltimoScreenshot can be checked
  // in a headless run.
  EXPECT_NE(log.find("screenshot " + cena.DataDir() + "/" + primeiro + " falhou"), std::string::npos) << log;
  // Other keys take no shot.
  cena.Run("key L tap");
  EXPECT_EQ(DevHelper::UltimoScreenshot(), segundo);
}

TEST(DevHelper, AddMoedasGrantsOncePerSceneLoad) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  ASSERT_NE(perfil, nullptr);
  // Both totals are read first and compared as differences, so the test does not depend on what
  // the profile starts with.
  const int antes = perfil->ObterMoedas();
  const int coletadasAntes = perfil->ObterMoedasColetadas();
  DevHelper* dev = cena.World().FindComponent<DevHelper>();
  ASSERT_NE(dev, nullptr);
  dev->AddMoedas();
  EXPECT_EQ(perfil->ObterMoedas(), antes + 1000);
  EXPECT_EQ(perfil->ObterMoedasColetadas(), coletadasAntes) << "granted, not collected on the street";
  EXPECT_EQ(PlayerStatus::GetInstance()->ObterMoedas(), antes + 1000) << "the status shows the new balance";
  // The grant switches its own node off, which is what limits it to one per load. The node is not
  // destroyed, so `dev` is still valid here, while the search below no longer finds it.
  EXPECT_FALSE(dev->GetNode().ActiveSelf());
  EXPECT_EQ(cena.World().FindComponent<DevHelper>(), nullptr);
}

}  // namespace
}  // namespace game
