// SafeArea in the real scene headless, on the balances panel that shows in the menu: the panel's
// anchors follow the screen's safe rectangle as the device reports it, refitting only when it
// changes, and hold while the window has no area.

#include "game/screens/safe_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace safe_area_test {

using testsupport::CenaHeadless;

class SafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    screen = cena.World().GetSystem<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    engine::Node* no = cena.World().FindUniqueName("painelSaldos");
    ASSERT_NE(no, nullptr);
    safe = no->GetComponent<SafeArea>();
    ASSERT_NE(safe, nullptr);
    painel = no->GetComponent<engine::RectTransform>();
    ASSERT_EQ(safe->Panel.Get(), painel) << "the panel is its own node's";
  }
  static std::string Texto(engine::Vec2 a, engine::Vec2 b) {
    return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")-(" + std::to_string(b.x) + ", " +
           std::to_string(b.y) + ")";
  }
  std::string Ancoras() const { return Texto(painel->anchorMin, painel->anchorMax); }

  CenaHeadless cena;
  engine::Screen* screen = nullptr;
  SafeArea* safe = nullptr;
  engine::RectTransform* painel = nullptr;
};

// One device through a session, a row a frame: each row sets what the host would report, and the
// anchors the panel has after the frame.
TEST_F(SafeAreaTest, TheAnchorsFollowTheSafeRectangleAndHoldWhileTheWindowHasNoArea) {
  enum class Janela { NORMAL, MINIMIZADA };
  struct Caso {
    const char* nome;
    int largura, altura;
    bool temRecorte;
    engine::Rect seguro;
    Janela janela;
    engine::Vec2 min, max;
  };
  const Caso casos[] = {
      {"a desktop: the whole screen", 1280, 720, false, {}, Janela::NORMAL, {0, 0}, {1, 1}},
      {"a notch on the left", 1280, 720, true, {{64, 0}, {1280, 720}}, Janela::NORMAL, {0.05f, 0}, {1, 1}},
      {"turned upright, bar at the top",
       720,
       1280,
       true,
       {{0, 0}, {720, 1216}},
       Janela::NORMAL,
       {0, 0},
       {1, 0.95f}},
      {"minimised, reported 0x0", 0, 0, true, {{0, 0}, {720, 1216}}, Janela::NORMAL, {0, 0}, {1, 0.95f}},
      {"minimised, size kept, the area reported empty",
       720,
       1280,
       true,
       {{0, 0}, {0, 0}},
       Janela::MINIMIZADA,
       {0, 0},
       {1, 0.95f}},
      {"back, as it was", 720, 1280, true, {{0, 0}, {720, 1216}}, Janela::NORMAL, {0, 0}, {1, 0.95f}},
      {"back to the desktop", 1280, 720, false, {}, Janela::NORMAL, {0, 0}, {1, 1}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    screen->SetSize(c.largura, c.altura);
    screen->SetMinimized(c.janela == Janela::MINIMIZADA);
    if (c.temRecorte)
      screen->SetSafeArea(c.seguro);
    else
      screen->ClearSafeArea();
    cena.Frames(1);
    for (float v : {painel->anchorMin.x, painel->anchorMin.y, painel->anchorMax.x, painel->anchorMax.y})
      ASSERT_TRUE(std::isfinite(v)) << Ancoras();
    EXPECT_NEAR(painel->anchorMin.x, c.min.x, 1e-6) << Ancoras();
    EXPECT_NEAR(painel->anchorMin.y, c.min.y, 1e-6) << Ancoras();
    EXPECT_NEAR(painel->anchorMax.x, c.max.x, 1e-6) << Ancoras();
    EXPECT_NEAR(painel->anchorMax.y, c.max.y, 1e-6) << Ancoras();
  }
}

// A refit happens in the frame after a change and not again while the rectangle stays: anchors
// set by hand in between are left alone until the next change.
TEST_F(SafeAreaTest, RefitsOnceAfterAChangeAndNotAgainWhileItStays) {
  cena.Frames(1);
  ASSERT_EQ(Ancoras(), Texto({0, 0}, {1, 1}));
  const engine::Vec2 marcaMin{0.25f, 0.25f}, marcaMax{0.75f, 0.75f};
  painel->anchorMin = marcaMin;
  painel->anchorMax = marcaMax;
  cena.Frames(30);
  EXPECT_EQ(Ancoras(), Texto(marcaMin, marcaMax)) << "the same rectangle: no refit";

  screen->SetSafeArea({{0, 36}, {1280, 720}});
  cena.Frames(1);
  EXPECT_EQ(Ancoras(), Texto({0, 0.05f}, {1, 1})) << "refitted in the next frame";
  EXPECT_EQ(safe->LastSafeArea.min, engine::Vec2(0, 36));
  EXPECT_EQ(safe->LastSafeArea.max, engine::Vec2(1280, 720));

  painel->anchorMin = marcaMin;
  painel->anchorMax = marcaMax;
  cena.Frames(30);
  EXPECT_EQ(Ancoras(), Texto(marcaMin, marcaMax)) << "once only";
}

}  // namespace safe_area_test
}  // namespace game
