#include "game/player/joystick_virtual.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/common/estado_processo.h"

namespace game {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// The stick as the scene lays it out: a canvas over the screen, the base pinned to the bottom-left
// corner and hidden by its group, the knob centred on it. With the reference resolution equal to
// the screen, a canvas unit is a pixel.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override { ReiniciarEstadoDoProcesso(); }
  void TearDown() override { ReiniciarEstadoDoProcesso(); }

  void Montar(int largura = 1000, int altura = 500, Vec2 referencia = {1000, 500}) {
    engine::InstallStandardSystems(world);
    world.GetSystem<engine::Screen>()->SetSize(largura, altura);
    input = world.GetSystem<engine::Input>();
    ui = world.GetSystem<engine::UISystem>();
    world.BeginCreation();
    engine::Node* canvas = world.CreateNode("Canvas");
    auto* c = canvas->AddComponent<engine::Canvas>();
    c->referenceResolution = referencia;
    canvas->AddComponent<engine::RectTransform>()->Fill();
    base = world.CreateNode("joystick", canvas);
    auto* rt = base->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {330, 300};
    rt->sizeDelta = {260, 260};
    auto* grupo = base->AddComponent<engine::CanvasGroup>();
    grupo->alpha = 0;
    engine::Node* nKnob = world.CreateNode("knob", base);
    knob = nKnob->AddComponent<engine::RectTransform>();
    knob->sizeDelta = {112, 112};
    js = base->AddComponent<JoystickVirtual>();
    js->joystick = knob;
    js->cg = grupo;
    world.EndCreation();
    Passo();
  }

  void Passo(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }
  void Tocar(int dedo, Vec2 p, TouchPhase fase) { input->QueueTouch(dedo, p, fase); }
  float Alpha() const { return js->cg->alpha; }
  Vec2 CentroBase() const { return ui->ScreenRect(*base).Center(); }

  engine::World world;
  engine::Input* input = nullptr;
  engine::UISystem* ui = nullptr;
  engine::Node* base = nullptr;
  engine::RectTransform* knob = nullptr;
  JoystickVirtual* js = nullptr;
};

TEST_F(JoystickTest, OpensUnderTheFingerAndClampsTheKnobToTheRadius) {
  Montar();
  EXPECT_EQ(JoystickVirtual::GetInstance(), js);
  struct Caso {
    const char* nome;
    Vec2 dedo;
    float x, y;
  } casos[] = {
      {"200 right", {400, 200}, 1, 0},
      {"40 left", {160, 200}, -0.5f, 0},
      {"60 up", {200, 260}, 0, 0.75f},
      {"100 along 3-4", {260, 280}, 0.6f, 0.8f},  // shortened to 80, same direction
      {"on the base", {200, 200}, 0, 0},
  };
  for (const Caso& c : casos) {
    Tocar(0, {200, 200}, TouchPhase::BEGAN);
    Passo();
    EXPECT_TRUE(js->moverJostick) << c.nome;
    EXPECT_FLOAT_EQ(Alpha(), 1) << c.nome;
    EXPECT_NEAR(CentroBase().x, 200, 1e-3f) << c.nome;
    EXPECT_NEAR(CentroBase().y, 200, 1e-3f) << c.nome;
    Tocar(0, c.dedo, TouchPhase::MOVED);
    Passo();
    EXPECT_NEAR(JoystickVirtual::GetInputX(), c.x, 1e-5f) << c.nome;
    EXPECT_NEAR(JoystickVirtual::GetInputY(), c.y, 1e-5f) << c.nome;
    Tocar(0, c.dedo, TouchPhase::ENDED);
    Passo(2);
  }
}

TEST_F(JoystickTest, ADragGivesTheSameAxisOnAnyWindowUnderTheScenesCanvas) {
  // The scene's canvas is laid out for 1920x1080; the stick's layer is in screen pixels anyway.
  struct Caso {
    int largura, altura;
    Vec2 arrasto;  // from where the finger came down, in pixels
    float x, y;
  } casos[] = {
      {1280, 720, {-40, 0}, -0.5f, 0},  // the canvas would make it 60 units there
      {1280, 720, {200, 0}, 1, 0},      // clamped at 80 pixels
      {1920, 1080, {-40, 0}, -0.5f, 0}, {3840, 2160, {-40, 0}, -0.5f, 0},
      {800, 600, {0, 60}, 0, 0.75f},    {2560, 1080, {48, 64}, 0.6f, 0.8f},  // 80 along 3-4
      {640, 360, {20, 0}, 0.25f, 0},
  };
  Montar(1280, 720, {1920, 1080});
  for (const Caso& c : casos) {
    const std::string nome = std::to_string(c.largura) + "x" + std::to_string(c.altura);
    world.GetSystem<engine::Screen>()->SetSize(c.largura, c.altura);
    const Vec2 dedo{150, 150};
    Tocar(0, dedo, TouchPhase::BEGAN);
    Passo();
    EXPECT_NEAR(CentroBase().x, dedo.x, 1e-2f) << nome;
    EXPECT_NEAR(CentroBase().y, dedo.y, 1e-2f) << nome;
    EXPECT_NEAR(ui->ScreenRect(*base).Size().x, 260, 1e-2f) << nome << ": drawn in pixels";
    Tocar(0, dedo + c.arrasto, TouchPhase::MOVED);
    Passo();
    EXPECT_NEAR(JoystickVirtual::GetInputX(), c.x, 1e-3f)
        << nome << " drag " << c.arrasto.x << "," << c.arrasto.y;
    EXPECT_NEAR(JoystickVirtual::GetInputY(), c.y, 1e-3f)
        << nome << " drag " << c.arrasto.x << "," << c.arrasto.y;
    const Vec2 naTela = ui->ScreenRect(knob->GetNode()).Center();
    if (glm::length(c.arrasto) <= 80) {
      EXPECT_NEAR(naTela.x, dedo.x + c.arrasto.x, 1e-2f) << nome << ": the knob is under the finger";
      EXPECT_NEAR(naTela.y, dedo.y + c.arrasto.y, 1e-2f) << nome;
    }
    Tocar(0, dedo + c.arrasto, TouchPhase::ENDED);
    Passo();
    EXPECT_EQ(JoystickVirtual::GetInputX(), 0) << nome;
  }
}

TEST_F(JoystickTest, OnlyATouchBeginningOnTheLeftHalfOpensIt) {
  Montar(1001, 500, {1001, 500});  // half the width is 500 in whole pixels, not 500.5
  struct Caso {
    float x;
    bool abre;
  } casos[] = {{499.9f, true}, {500, false}, {500.2f, false}, {800, false}, {10, true}};
  for (const Caso& c : casos) {
    Tocar(0, {c.x, 100}, TouchPhase::BEGAN);
    Passo();
    EXPECT_EQ(js->moverJostick, c.abre) << c.x;
    EXPECT_FLOAT_EQ(Alpha(), c.abre ? 1 : 0) << c.x;
    Tocar(0, {c.x, 100}, TouchPhase::ENDED);
    Passo(2);
  }
  // A finger already down that slides onto the left half does not open it either.
  Tocar(0, {800, 100}, TouchPhase::BEGAN);
  Passo();
  Tocar(0, {100, 100}, TouchPhase::MOVED);
  Passo();
  EXPECT_FALSE(js->moverJostick);
}

TEST_F(JoystickTest, SeveralTouchesBeginningTogetherTheLastWins) {
  Montar();
  Tocar(0, {100, 100}, TouchPhase::BEGAN);
  Tocar(1, {300, 200}, TouchPhase::BEGAN);
  Tocar(2, {900, 200}, TouchPhase::BEGAN);  // right half: not a candidate
  Passo();
  EXPECT_EQ(js->indiceTouch, 1);
  EXPECT_NEAR(CentroBase().x, 300, 1e-3f);
  EXPECT_NEAR(CentroBase().y, 200, 1e-3f);
}

TEST_F(JoystickTest, TheKnobFollowsTheNearestFingerAStrictlyNearerOneOnly) {
  Montar();
  Tocar(0, {200, 200}, TouchPhase::BEGAN);
  Passo();
  Tocar(1, {700, 200}, TouchPhase::BEGAN);  // the jump button's side
  Passo();
  EXPECT_EQ(JoystickVirtual::GetInputX(), 0) << "the steering finger is nearer";
  EXPECT_EQ(js->indiceTouch, 0);

  Tocar(0, {100, 200}, TouchPhase::MOVED);  // knob at 200: finger 0 is 100 away
  Tocar(1, {230, 200}, TouchPhase::MOVED);  // finger 1 only 30
  Passo();
  EXPECT_NEAR(JoystickVirtual::GetInputX(), 30.0f / 80, 1e-5f) << "jumped to the other finger";

  // Knob now at 230: both fingers 40 away; the first in the list keeps it.
  Tocar(0, {190, 200}, TouchPhase::MOVED);
  Tocar(1, {270, 200}, TouchPhase::MOVED);
  Passo();
  EXPECT_NEAR(JoystickVirtual::GetInputX(), -10.0f / 80, 1e-5f);
}

TEST_F(JoystickTest, AxisLockKeepsTheKnobOnOneLine) {
  struct Caso {
    EixosJoystick eixo;
    float x, y;
  } casos[] = {{EixosJoystick::HORIZONTAL, 0, 0.5f}, {EixosJoystick::VERTICAL, 0.375f, 0}};
  Montar();
  for (const Caso& c : casos) {
    js->travarEixo = true;
    js->eixoTravado = c.eixo;
    Tocar(0, {200, 200}, TouchPhase::BEGAN);
    Passo();
    Tocar(0, {230, 240}, TouchPhase::MOVED);
    Passo();
    EXPECT_NEAR(JoystickVirtual::GetInputX(), c.x, 1e-5f) << static_cast<int>(c.eixo);
    EXPECT_NEAR(JoystickVirtual::GetInputY(), c.y, 1e-5f) << static_cast<int>(c.eixo);
    Tocar(0, {230, 240}, TouchPhase::ENDED);
    Passo(2);
  }
}

TEST_F(JoystickTest, ReleaseHidesCentresAndZeroesInTheSameFrame) {
  Montar();
  // The end of the opening finger.
  Tocar(0, {200, 200}, TouchPhase::BEGAN);
  Passo();
  Tocar(0, {300, 200}, TouchPhase::MOVED);
  Passo();
  ASSERT_FLOAT_EQ(JoystickVirtual::GetInputX(), 1);
  Tocar(0, {300, 200}, TouchPhase::ENDED);
  Passo();
  EXPECT_FALSE(js->moverJostick);
  EXPECT_EQ(js->indiceTouch, -1);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(JoystickVirtual::GetInputX(), 0);

  // Another finger ending leaves the stick open.
  Tocar(0, {200, 200}, TouchPhase::BEGAN);
  Passo();
  Tocar(1, {800, 200}, TouchPhase::BEGAN);
  Passo();
  Tocar(1, {800, 200}, TouchPhase::ENDED);
  Passo(2);
  EXPECT_TRUE(js->moverJostick);

  // A cancelled opening finger releases it once no touch is left.
  Tocar(0, {200, 200}, TouchPhase::CANCELED);
  Passo();
  EXPECT_TRUE(js->moverJostick);
  Passo();
  EXPECT_FALSE(js->moverJostick);

  // Released from outside (a pause, a capture) with the finger still down.
  Tocar(0, {200, 200}, TouchPhase::BEGAN);
  Passo();
  Tocar(0, {150, 200}, TouchPhase::MOVED);
  Passo();
  ASSERT_LT(JoystickVirtual::GetInputX(), 0);
  js->SoltarJoystick();
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Passo();
  EXPECT_EQ(JoystickVirtual::GetInputX(), 0);
  EXPECT_FALSE(js->moverJostick) << "the held finger does not reopen it";
}

TEST_F(JoystickTest, HidingTheStickLetsGoAndZeroesTheOutputs) {
  Montar();
  Tocar(0, {200, 200}, TouchPhase::BEGAN);
  Passo();
  Tocar(0, {240, 240}, TouchPhase::MOVED);
  Passo();
  ASSERT_GT(JoystickVirtual::GetInputX(), 0);
  base->Parent()->SetActive(false);  // the HUD hides the controls (pause, another scheme)
  EXPECT_EQ(JoystickVirtual::GetInputX(), 0);
  EXPECT_EQ(JoystickVirtual::GetInputY(), 0);
  EXPECT_FALSE(js->moverJostick);
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
}

}  // namespace
}  // namespace game
