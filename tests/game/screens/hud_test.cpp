// The in-run HUD of the real scene: its state, the start countdown, the controls of each control
// scheme with their buttons, the instruction labels, and the pause button and panel driven through
// the automation driver's clicks, as a player's taps would.

#include "game/screens/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "tests/game/support/cena_headless.h"
#include "tests/game/support/corrida_com_anuncios.h"

namespace game {
namespace {

constexpr const char* kOk = "{\"ok\":true";

bool Ativo(engine::World& world, const char* nome) {
  engine::Node* n = world.FindUniqueName(nome);
  return n && n->ActiveInHierarchy();
}

// A run started at once, as `pawbolt --play` starts it, and under way: past the intro flight.
class HUDCorrida : public ::testing::Test {
 protected:
  void SetUp() override {
    PedirPartidaDireta();
    cena = std::make_unique<testsupport::CenaHeadless>();
    ASSERT_TRUE(cena->Ok()) << cena->Error();
    ASSERT_EQ(cena->Run("until GameManager.inicializado == true 10").rfind(kOk, 0), 0u);
    gm = GameManager::GetInstance();
    hud = HUD::GetInstance();
    ASSERT_TRUE(gm && hud);
    gm->semCriancas = true;  // nobody catches the animal while a test looks at the screen
    cena->Frames(1);         // the HUD mirrors the new state from the next frame on
  }
  engine::World& W() { return cena->World(); }
  std::string Contagem() {
    engine::Node* n = W().FindUniqueName("lbContagem");
    return n && n->ActiveInHierarchy() ? n->GetComponent<engine::Label>()->Text() : "(hidden)";
  }

  std::unique_ptr<testsupport::CenaHeadless> cena;
  GameManager* gm = nullptr;
  HUD* hud = nullptr;
};

TEST(HUD, MenuShowsNoRunHudAndLabelsCanBeHiddenWithoutAHud) {
  HUD::OcultaLabelsControles();  // no scene at all: nothing to do, nothing breaks
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(30);
  HUD* hud = HUD::GetInstance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetEstadoHUD(), EstadoHUD::MENU);
  EXPECT_FALSE(Ativo(cena.World(), "hudInGame"));
  EXPECT_FALSE(GameManager::GetInstance()->Inicializado()) << "no run starts by itself without --play";
}

// The controls are live from the run's first frame: a touch that begins in it opens the stick.
TEST(HUD, ATouchOnTheRunsFirstFrameOpensTheStick) {
  PedirPartidaDireta();
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  ASSERT_EQ(cena.Run("until GameManager.inicializado == true 10").rfind(kOk, 0), 0u);
  EXPECT_TRUE(Ativo(cena.World(), "hudInGame"));
  EXPECT_TRUE(Ativo(cena.World(), "joystick"));
  ASSERT_EQ(cena.Run("touch 0 300 250 began").rfind(kOk, 0), 0u);
  EXPECT_FLOAT_EQ(cena.World().FindUniqueName("joystick")->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_FALSE(Ativo(cena.World(), "labelsInstrutivos")) << "the touch counts as the first use";
}

TEST_F(HUDCorrida, CountsDownThreeTwoOneWhileTheRunAlreadyMoves) {
  EXPECT_EQ(hud->GetEstadoHUD(), EstadoHUD::IN_GAME);
  EXPECT_EQ(hud->ultimoEstado, EstadoHUD::MENU);
  EXPECT_TRUE(Ativo(W(), "hudInGame"));
  EXPECT_EQ(Contagem(), "3");
  const float z0 = gm->jogador->Position().z;
  cena->Seconds(1.0f);
  EXPECT_EQ(Contagem(), "2");
  EXPECT_GT(gm->jogador->Position().z, z0 + 5) << "the animal runs during the countdown";
  cena->Seconds(1.0f);
  EXPECT_EQ(Contagem(), "1");
  cena->Seconds(1.0f);
  EXPECT_EQ(Contagem(), "(hidden)");
  cena->Seconds(1.0f);
  EXPECT_EQ(Contagem(), "(hidden)") << "and it stays hidden";
}

TEST_F(HUDCorrida, ShowsTheControlsOfTheChosenScheme) {
  struct Caso {
    TipoInput tipo;
    bool joystick, esquerda, direita, pular;
  };
  const Caso casos[] = {
      {TipoInput::JOYSTICK_VIRTUAL, true, false, false, true},
      {TipoInput::BOTOES, false, true, true, true},
      {TipoInput::SEGURAR, false, false, false, false},
      {TipoInput::ARRASTAR, false, false, false, false},
      {TipoInput::ACELEROMETRO, false, false, false, false},
  };
  EXPECT_EQ(PlayerController::tipoInput, TipoInput::JOYSTICK_VIRTUAL) << "the default scheme";
  EXPECT_TRUE(Ativo(W(), "controles"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.tipo));
    gm->EscolherModoControle(static_cast<int>(c.tipo));
    cena->Frames(1);
    EXPECT_EQ(Ativo(W(), "joystick"), c.joystick);
    EXPECT_EQ(Ativo(W(), "btEsquerda"), c.esquerda);
    EXPECT_EQ(Ativo(W(), "btDireita"), c.direita);
    EXPECT_EQ(Ativo(W(), "btPular"), c.pular);
  }
}

TEST_F(HUDCorrida, ArrowButtonsSteerWhileHeldAndJumpButtonJumps) {
  cena->Seconds(3.1f);  // past the countdown
  gm->EscolherModoControle(static_cast<int>(TipoInput::BOTOES));
  cena->Frames(1);
  PlayerController* pc = PlayerController::GetInstance();
  ASSERT_NE(pc, nullptr);

  ASSERT_EQ(cena->Run("press btEsquerda").rfind(kOk, 0), 0u);
  EXPECT_TRUE(pc->btEsquerda);
  cena->Frames(30);
  EXPECT_LT(gm->jogador->Position().x, -0.5f) << "held left";
  ASSERT_EQ(cena->Run("release btEsquerda").rfind(kOk, 0), 0u);
  EXPECT_FALSE(pc->btEsquerda);
  ASSERT_EQ(cena->Run("press btDireita").rfind(kOk, 0), 0u);
  EXPECT_TRUE(pc->btDireita);
  ASSERT_EQ(cena->Run("release btDireita").rfind(kOk, 0), 0u);
  EXPECT_FALSE(pc->btDireita);

  EXPECT_TRUE(Ativo(W(), "labelsInstrutivos"));
  PlayerStatus* ps = PlayerStatus::GetInstance();
  const float estamina = ps->ObterEstamina();
  ASSERT_EQ(cena->Run("click btPular").rfind(kOk, 0), 0u);
  EXPECT_LT(ps->ObterEstamina(), estamina - ps->custoEstaminaPulo / 2) << "a jump spent stamina";
  EXPECT_FALSE(Ativo(W(), "labelsInstrutivos")) << "the first jump hides the instructions";
}

TEST_F(HUDCorrida, StickOpensUnderAFingerOnTheLeftAndHidesTheInstructions) {
  cena->Seconds(3.1f);
  auto* cg = W().FindUniqueName("joystick")->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(cg, nullptr);
  EXPECT_FLOAT_EQ(cg->alpha, 0) << "hidden until touched";
  EXPECT_TRUE(Ativo(W(), "labelsInstrutivos"));
  ASSERT_EQ(cena->Run("touch 0 300 250 began").rfind(kOk, 0), 0u);
  EXPECT_FLOAT_EQ(cg->alpha, 1);
  EXPECT_FALSE(Ativo(W(), "labelsInstrutivos"));
  ASSERT_EQ(cena->Run("touch 0 400 250 moved").rfind(kOk, 0), 0u);
  cena->Frames(20);
  EXPECT_GT(gm->jogador->Position().x, 0.2f) << "the stick steers the animal";
  ASSERT_EQ(cena->Run("touch 0 400 250 ended").rfind(kOk, 0), 0u);
  EXPECT_FLOAT_EQ(cg->alpha, 0);
}

// Keyboard and gamepad players learn the controls without touching the screen: a steering key or
// the stick hides the labels as a jump or a touch does; a key that steers nothing leaves them.
TEST(HUD, SteeringKeysAndTheGamepadStickHideTheInstructions) {
  struct Caso {
    const char* nome;
    const char* tecla;  // held for a frame; null: the gamepad's stick instead
    bool oculta;
  };
  const Caso casos[] = {
      {"Left", "Left", true},
      {"Right", "Right", true},
      {"A", "A", true},
      {"D", "D", true},
      {"stick", nullptr, true},
      {"Space jumps", "Space", true},
      {"Up steers nothing", "Up", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    PedirPartidaDireta();
    testsupport::CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    ASSERT_EQ(cena.Run("until GameManager.inicializado == true 10").rfind(kOk, 0), 0u);
    cena.Frames(2);
    ASSERT_TRUE(Ativo(cena.World(), "labelsInstrutivos"));
    if (c.tecla) {
      ASSERT_EQ(cena.Run(std::string("key ") + c.tecla + " down").rfind(kOk, 0), 0u);
    } else {
      cena.World().GetSystem<engine::Input>()->SetAxis("Horizontal", -0.6f);
      cena.Frames(1);
    }
    cena.Frames(1);
    EXPECT_EQ(Ativo(cena.World(), "labelsInstrutivos"), !c.oculta);
  }
}

// Once the animal is caught nothing of the run's controls shows, neither during the last seconds
// nor over the game-over screen, also when the catch came while paused.
TEST(HUD, NothingOfTheRunsControlsShowsOverTheGameOver) {
  for (bool pausado : {false, true}) {
    SCOPED_TRACE(pausado ? "caught while paused" : "caught while running");
    PedirPartidaDireta();
    testsupport::CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    ASSERT_EQ(cena.Run("until GameManager.inicializado == true 10").rfind(kOk, 0), 0u);
    cena.Frames(2);
    engine::World& w = cena.World();
    ASSERT_TRUE(Ativo(w, "labelsInstrutivos"));
    if (pausado) {
      ASSERT_EQ(cena.Run("click btPausa").rfind(kOk, 0), 0u);
    }
    PlayerStatus::GetInstance()->hitpoints = 0;
    cena.Frames(2);
    ASSERT_TRUE(GameManager::GetInstance()->DeuGameOver());
    EXPECT_FALSE(Ativo(w, "labelsInstrutivos"));
    EXPECT_FALSE(Ativo(w, "panelMenuPausa"));
    cena.Seconds(5.1f);
    ASSERT_TRUE(Ativo(w, "telaGameOver"));
    EXPECT_EQ(HUD::GetInstance()->GetEstadoHUD(), EstadoHUD::GAME_OVER);
    EXPECT_FALSE(Ativo(w, "hudInGame"));
    EXPECT_FALSE(Ativo(w, "controles"));
    EXPECT_FALSE(Ativo(w, "labelsInstrutivos"));
  }
}

TEST_F(HUDCorrida, PauseButtonAndPanelPauseAndResume) {
  ASSERT_EQ(cena->Run("click btPausa").rfind(kOk, 0), 0u);
  EXPECT_TRUE(gm->JogoEmPausa());
  EXPECT_FLOAT_EQ(W().Time().TimeScale(), GameManager::kEscalaTempoPausa);
  EXPECT_TRUE(Ativo(W(), "panelMenuPausa"));
  EXPECT_FALSE(Ativo(W(), "controles"));
  EXPECT_FALSE(Ativo(W(), "imgBtPausa"));
  EXPECT_TRUE(Ativo(W(), "imgBtRetomar"));
  const float z = gm->jogador->Position().z;
  cena->Seconds(1.0f);
  EXPECT_NEAR(gm->jogador->Position().z, z, 0.01f) << "paused: the animal stands";

  ASSERT_EQ(cena->Run("click btContinuar").rfind(kOk, 0), 0u);
  EXPECT_FALSE(gm->JogoEmPausa());
  EXPECT_FLOAT_EQ(W().Time().TimeScale(), 1);
  cena->Frames(1);
  EXPECT_FALSE(Ativo(W(), "panelMenuPausa"));
  EXPECT_TRUE(Ativo(W(), "controles"));
  EXPECT_TRUE(Ativo(W(), "imgBtPausa"));
  EXPECT_FALSE(Ativo(W(), "imgBtRetomar"));

  // The same button resumes, and the back key pauses as well: the HUD only mirrors the state.
  ASSERT_EQ(cena->Run("click btPausa").rfind(kOk, 0), 0u);
  ASSERT_EQ(cena->Run("click btPausa").rfind(kOk, 0), 0u);
  EXPECT_FALSE(gm->JogoEmPausa());
  ASSERT_EQ(cena->Run("key Escape tap").rfind(kOk, 0), 0u);
  EXPECT_TRUE(gm->JogoEmPausa());
  EXPECT_TRUE(Ativo(W(), "panelMenuPausa"));
}

TEST_F(HUDCorrida, RestartReloadsAndStartsANewRunByItself) {
  ASSERT_EQ(cena->Run("click btPausa").rfind(kOk, 0), 0u);
  const int cargas = W().SceneLoads();
  ASSERT_EQ(cena->Run("click btRecomecar").rfind(kOk, 0), 0u);
  EXPECT_EQ(W().SceneLoads(), cargas + 1);
  EXPECT_FLOAT_EQ(W().Time().TimeScale(), 1);
  GameManager* novo = GameManager::GetInstance();
  ASSERT_NE(novo, nullptr);
  EXPECT_FALSE(novo->JogoEmPausa());
  EXPECT_EQ(cena->Run("until GameManager.inicializado == true 10").rfind(kOk, 0), 0u);
  EXPECT_EQ(HUD::GetInstance()->GetEstadoHUD(), EstadoHUD::IN_GAME);
  EXPECT_FALSE(Ativo(W(), "panelMenuPausa"));
}

TEST_F(HUDCorrida, BackToMenuReloadsIntoTheMenu) {
  ASSERT_EQ(cena->Run("click btPausa").rfind(kOk, 0), 0u);
  const int cargas = W().SceneLoads();
  ASSERT_EQ(cena->Run("click btVoltarMenu").rfind(kOk, 0), 0u);
  EXPECT_EQ(W().SceneLoads(), cargas + 1);
  cena->Seconds(5.0f);
  GameManager* novo = GameManager::GetInstance();
  ASSERT_NE(novo, nullptr);
  EXPECT_FALSE(novo->Inicializado()) << "no run starts";
  EXPECT_FLOAT_EQ(W().Time().TimeScale(), 1);
  EXPECT_EQ(HUD::GetInstance()->GetEstadoHUD(), EstadoHUD::MENU);
  EXPECT_FALSE(Ativo(W(), "hudInGame"));
}

// After a watched revive the countdown shows the delay before the run goes on, 3, 2, 1, then hides;
// the controls come back with the run.
TEST(HUD, TheCountdownShowsTheReviveDelayWhileItRuns) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  testsupport::CorrerComAnuncios(cena);
  ASSERT_FALSE(HasFatalFailure());
  engine::World& w = cena.World();
  GameManager* gm = GameManager::GetInstance();
  // by the HUD's own reference: the advertisement's screen has a countdown of that name too
  auto contagem = [&]() -> std::string {
    engine::Node* n = HUD::GetInstance()->lbContagem.Get();
    return n && n->ActiveInHierarchy() ? n->GetComponent<engine::Label>()->Text() : "(hidden)";
  };
  EXPECT_EQ(contagem(), "(hidden)") << "the start's countdown is over";
  testsupport::PegarAnimal(cena);
  ASSERT_EQ(gm->Fase(), FaseCorrida::OFERTA_REVIVER);
  EXPECT_FALSE(Ativo(w, "controles"));
  EXPECT_EQ(contagem(), "(hidden)") << "the offer has its own countdown";
  ASSERT_EQ(cena.Run("click btAssistirReviver").rfind(kOk, 0), 0u);
  for (int i = 0; i < 60 * 40 && gm->ReviverAberto(); ++i) cena.Frames(1);
  ASSERT_EQ(gm->Fase(), FaseCorrida::REVIVER_PENDENTE);
  cena.Frames(1);
  const char* esperados[] = {"3", "2", "1"};
  for (const char* esperado : esperados) {
    EXPECT_EQ(contagem(), esperado) << "delay " << gm->ObterDelayContinuarCorrendo();
    EXPECT_EQ(contagem(), std::to_string(static_cast<int>(std::ceil(gm->ObterDelayContinuarCorrendo()))));
    cena.Seconds(1);
  }
  cena.Frames(2);
  EXPECT_EQ(gm->Fase(), FaseCorrida::CORRENDO);
  EXPECT_EQ(contagem(), "(hidden)");
  EXPECT_TRUE(Ativo(w, "controles"));
}

// The revive offer takes no pause, also when its backdrop would let a press through to the pause
// button; the revive delay and a running game do. A caught animal's run is over: nothing to pause.
TEST(HUD, ThePauseButtonTakesNoPressWhileTheReviveOfferShows) {
  enum class Momento { CORRENDO, OFERTA, ATRASO_REVIVER, FIM };
  struct Caso {
    const char* nome;
    Momento momento;
    bool pausa;
  };
  const Caso casos[] = {
      {"running", Momento::CORRENDO, true},
      {"the revive offer", Momento::OFERTA, false},
      {"the revive delay", Momento::ATRASO_REVIVER, true},
      {"over", Momento::FIM, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    testsupport::CorrerComAnuncios(cena);
    ASSERT_FALSE(HasFatalFailure());
    GameManager* gm = GameManager::GetInstance();
    if (c.momento == Momento::FIM) {
      gm->GameOver();
      cena.Frames(1);
    } else if (c.momento != Momento::CORRENDO) {
      testsupport::PegarAnimal(cena);
      ASSERT_EQ(gm->Fase(), FaseCorrida::OFERTA_REVIVER);
      if (c.momento == Momento::ATRASO_REVIVER) {
        ASSERT_EQ(cena.Run("click btAssistirReviver").rfind(kOk, 0), 0u);
        for (int i = 0; i < 60 * 40 && gm->ReviverAberto(); ++i) cena.Frames(1);
        ASSERT_EQ(gm->Fase(), FaseCorrida::REVIVER_PENDENTE);
      }
    }
    // The offer's dimmed backdrop catches the pointer today; the button must not count on it.
    if (engine::Image* fundo = gm->telaReviver->GetComponent<engine::Image>()) fundo->raycastTarget = false;
    cena.Frames(1);
    const std::string resposta = cena.Run("click btPausa");
    EXPECT_EQ(resposta.rfind(kOk, 0) == 0, c.pausa) << resposta;
    EXPECT_EQ(gm->JogoEmPausa(), c.pausa);
    // However the press arrives.
    if (!c.pausa) {
      HUD::GetInstance()->btPausa->onClick.Raise();
      EXPECT_FALSE(gm->JogoEmPausa());
      ASSERT_EQ(cena.Run("key Escape tap").rfind(kOk, 0), 0u);
      EXPECT_FALSE(gm->JogoEmPausa()) << "nor the back key";
    }
  }
}

// Phones come in many shapes: at each size the buttons a thumb needs stay whole on the screen,
// apart from each other, and big enough to hit.
TEST_F(HUDCorrida, ButtonsStayOnScreenApartAndHittableAtEverySize) {
  gm->EscolherModoControle(static_cast<int>(TipoInput::BOTOES));
  cena->Frames(1);
  auto* screen = W().GetSystem<engine::Screen>();
  auto* ui = W().GetSystem<engine::UISystem>();
  ASSERT_TRUE(screen && ui);
  const char* botoes[] = {"btEsquerda", "btDireita", "btPular", "btPausa"};
  const std::pair<int, int> tamanhos[] = {{1280, 720}, {2340, 1080}, {1024, 768}, {800, 480}, {2732, 2048}};
  for (const auto& [w, h] : tamanhos) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    screen->SetSize(w, h);
    std::vector<engine::Rect> rects;
    for (const char* nome : botoes) {
      const engine::Rect r = ui->ScreenRect(*W().FindUniqueName(nome));
      EXPECT_GE(r.min.x, 0) << nome;
      EXPECT_GE(r.min.y, 0) << nome;
      EXPECT_LE(r.max.x, w) << nome;
      EXPECT_LE(r.max.y, h) << nome;
      EXPECT_GE(std::min(r.Size().x, r.Size().y), 0.09f * std::min(w, h)) << nome << " too small to hit";
      for (const engine::Rect& o : rects)
        EXPECT_TRUE(r.max.x <= o.min.x || o.max.x <= r.min.x || r.max.y <= o.min.y || o.max.y <= r.min.y)
            << nome << " overlaps another button";
      rects.push_back(r);
    }
  }
}

}  // namespace
}  // namespace game
