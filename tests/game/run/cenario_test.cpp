/*
 * Checks how a street segment prepares and dresses itself, using segments instantiated from a
 * template in a small test world. Most tests call the dressing method directly, many times over,
 * and read which child nodes are active and where they stand. The random choices are judged by
 * counts with wide margins, not by exact results. Frames are stepped only where the segment's own
 * first step or its movement over time matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/template_library.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "tests/game/run/mundo_corrida.h"

namespace game {
namespace {

using testsupport::MundoCorrida;

// Returns null after recording a non-fatal failure, so callers assert on the result before using
// it.
Cenario* Novo(MundoCorrida& m) {
  std::string erro;
  engine::Node* n =
      m.World().GetSystem<engine::TemplateLibrary>()->Instantiate(m.World(), "Cenarios/seg", nullptr, erro);
  EXPECT_NE(n, nullptr) << erro;
  return n ? n->GetComponent<Cenario>() : nullptr;
}

TEST(CenarioSegmento, CreationGrowsTheBoundsOfEveryActiveMesh) {
  MundoCorrida m;
  Cenario* c = Novo(m);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->corrigirBounds.size(), 1u);
  // The visible mesh ends at 2.6, while the hidden one keeps 1 and is absent from the list of
  // corrected meshes.
  EXPECT_FLOAT_EQ(c->GetNode().Find("chao")->GetComponent<engine::MeshRenderer>()->boundsScale, 2 * 1.3f);
  EXPECT_FLOAT_EQ(c->GetNode().Find("oculto")->GetComponent<engine::MeshRenderer>()->boundsScale, 1);
}

TEST(CenarioSegmento, DressingShowsOneDecorationPerSideAndVariablesAtRandom) {
  MundoCorrida m;
  Cenario* c = Novo(m);
  ASSERT_NE(c, nullptr);
  engine::Node& raiz = c->GetNode();
  int dir0 = 0, var0 = 0;
  // An even chance gives about 200 of 400, with a standard deviation of 10. The limits of 100 and
  // 300 are so far out that chance alone will practically never fail the test.
  const int vezes = 400;
  for (int i = 0; i < vezes; ++i) {
    c->AtualizarObjetosDecorativos();
    const bool d0 = raiz.Find("dir0")->ActiveSelf();
    const bool d1 = raiz.Find("dir1")->ActiveSelf();
    EXPECT_NE(d0, d1) << "exactly one right-side decoration";
    EXPECT_TRUE(raiz.Find("esq0")->ActiveSelf());
    dir0 += d0;
    var0 += raiz.Find("var0")->ActiveSelf();
  }
  EXPECT_GT(dir0, vezes / 4);
  EXPECT_LT(dir0, vezes * 3 / 4);
  EXPECT_GT(var0, vezes / 4);
  EXPECT_LT(var0, vezes * 3 / 4);
}

// Shown on the right it moves left with yaw 0; shown on the left it moves right with yaw 180.
TEST(CenarioSegmento, CrossingObjectStartsOnEitherSideFacingItsWay) {
  MundoCorrida::Opcoes o;
  // The chance is one in this number, so 1 makes the object certain and lets every pass check its
  // placement.
  o.chanceObjetoTransitivo = 1;
  MundoCorrida m(o);
  Cenario* c = Novo(m);
  ASSERT_NE(c, nullptr);
  engine::Node* carro = c->GetNode().Find("carro");
  int direita = 0;
  const int vezes = 200;
  for (int i = 0; i < vezes; ++i) {
    c->AtualizarObjetosDecorativos();
    ASSERT_TRUE(carro->ActiveSelf()) << "a chance of 1 shows it every time";
    const engine::Vec3 p = carro->LocalPosition();
    EXPECT_FLOAT_EQ(std::abs(p.x), 10);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 25);
    const engine::Vec3 frente = carro->Forward();
    if (p.x > 0) {
      ++direita;
      EXPECT_EQ(c->dirDirecaoObjetoTransitivo, -1);
      EXPECT_NEAR(frente.z, 1, 1e-5);  // yaw 0
    } else {
      EXPECT_EQ(c->dirDirecaoObjetoTransitivo, 1);
      EXPECT_NEAR(frente.z, -1, 1e-5);  // yaw 180
    }
  }
  EXPECT_GT(direita, vezes / 4);
  EXPECT_LT(direita, vezes * 3 / 4);

  // It keeps moving its way, in game time, until the segment is dressed again. The first frame is
  // the segment's own first step, which dresses it once more.
  m.Frames(1, 0.1f);
  const float x = carro->Position().x;
  m.Frames(1, 0.1f);
  // At 10 units a second, a step of 0.1 seconds moves it one unit, and the direction of -1 or 1
  // gives the sign.
  EXPECT_NEAR(carro->Position().x - x, c->dirDirecaoObjetoTransitivo * 10 * 0.1f, 1e-4);
}

TEST(CenarioSegmento, CrossingObjectShowsWithOneInChance) {
  MundoCorrida m;  // chance 15
  Cenario* c = Novo(m);
  ASSERT_NE(c, nullptr);
  engine::Node* carro = c->GetNode().Find("carro");
  int vistos = 0;
  const int vezes = 3000;
  for (int i = 0; i < vezes; ++i) {
    c->AtualizarObjetosDecorativos();
    vistos += carro->ActiveSelf();
  }
  // 3000 dressings at one in 15 should show it about 200 times; the accepted range is between 140
  // and 260.
  EXPECT_GT(vistos, vezes / 15 * 7 / 10);
  EXPECT_LT(vistos, vezes / 15 * 13 / 10);
}

TEST(CenarioSegmento, WithoutACrossingObjectItStopsItsPerFrameWork) {
  MundoCorrida m;
  m.Frames(2);
  ASSERT_TRUE(m.Gm().cenarioMenu);
  // The menu's segment switches its own updates off once it has stepped, yet it still holds its
  // reference to the run controller, as the next line checks.
  EXPECT_FALSE(m.Gm().cenarioMenu->Enabled());
  EXPECT_EQ(m.Gm().cenarioMenu->gm.Get(), &m.Gm());
  Cenario* c = Novo(m);
  m.Frames(1);
  // The template's segment has a crossing object to move, so it must stay enabled even when the
  // object is not showing.
  EXPECT_TRUE(c->Enabled());
}

}  // namespace
}  // namespace game
