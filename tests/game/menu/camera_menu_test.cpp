// The menu's timed transitions in the real scene headless: the intro (the black overlay fading out
// while the logo slides up and shrinks into the main panel) and the camera's flights to the
// animal-selection view and back, frame by frame.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/menu/menu_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace camera_menu_test {

using testsupport::CenaHeadless;

bool Ativo(const engine::Ref<engine::Node>& ref) { return ref.Get() && ref.Get()->ActiveInHierarchy(); }

// ---- the intro ----------------------------------------------------------------------------------

class AberturaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    menu = MenuManager::GetInstance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->logo.Get(), nullptr);
    ASSERT_NE(menu->fadeEntrada.Get(), nullptr);
    ASSERT_NE(menu->panelMenuPrincipal.Get(), nullptr);
    logo = &menu->logo.Get()->GetNode();
    rect = logo->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
  }
  float Tempo() { return static_cast<float>(cena.World().Time().Time()); }
  float Opacidade() const {
    const engine::Image* fade = menu->fadeEntrada.Get();
    return fade->GetNode().ActiveInHierarchy() ? fade->color.a : 0;
  }
  engine::Vec2 CentroNaTela() {
    return cena.World().GetSystem<engine::UISystem>()->ScreenRect(*logo).Center();
  }

  CenaHeadless cena;
  MenuManager* menu = nullptr;
  engine::Node* logo = nullptr;
  engine::RectTransform* rect = nullptr;
};

TEST_F(AberturaTest, HoldsStillForASecondThenEndsNearTwoWithTheLogoInItsMenuPlace) {
  const engine::Vec2 posInicio = rect->anchoredPosition;
  const engine::Vec3 escalaInicio = logo->LocalScale();
  ASSERT_NE(posInicio.y, menu->yDestinoLogo) << "the test needs a logo that starts elsewhere";

  // The delay: the black overlay covers everything and the logo stands still.
  cena.Frames(1);
  EXPECT_TRUE(menu->IntroEmCurso());
  while (Tempo() < 0.95f) {
    cena.Frames(1);
    ASSERT_FLOAT_EQ(Opacidade(), 1) << "at " << Tempo() << " s";
    ASSERT_EQ(rect->anchoredPosition, posInicio) << "at " << Tempo() << " s";
    ASSERT_EQ(logo->LocalScale(), escalaInicio) << "at " << Tempo() << " s";
  }

  // The fade: everything moves together, one way, until the overlay is gone.
  float opacidadeAntes = Opacidade(), yAntes = rect->anchoredPosition.y;
  engine::Vec2 centroAntes = CentroNaTela();
  int quadros = 0;
  while (menu->IntroEmCurso() && quadros++ < 600) {
    centroAntes = CentroNaTela();
    cena.Frames(1);
    if (!menu->IntroEmCurso()) break;
    EXPECT_LE(Opacidade(), opacidadeAntes);
    EXPECT_GE(rect->anchoredPosition.y, yAntes);
    EXPECT_EQ(rect->anchoredPosition.x, posInicio.x) << "only the height moves";
    opacidadeAntes = Opacidade();
    yAntes = rect->anchoredPosition.y;
  }
  ASSERT_FALSE(menu->IntroEmCurso());
  EXPECT_NEAR(Tempo(), 2, 0.05) << "one second's wait, then a one-second fade";
  EXPECT_FALSE(menu->fadeEntrada.Get()->GetNode().ActiveSelf()) << "the overlay is gone";
  EXPECT_NEAR(rect->anchoredPosition.y, menu->yDestinoLogo, 0.02f * menu->yDestinoLogo);
  EXPECT_LT(rect->anchoredPosition.y, menu->yDestinoLogo) << "no snap to the target after the last step";
  EXPECT_NEAR(logo->LocalScale().x, menu->escalaDestinoLogo, 0.01f);
  EXPECT_NEAR(logo->LocalScale().y, menu->escalaDestinoLogo, 0.01f);
  EXPECT_EQ(logo->Parent(), menu->panelMenuPrincipal.Get()) << "it now shows and hides with the main panel";
  EXPECT_NEAR(CentroNaTela().x, centroAntes.x, 0.01f) << "and it stayed where it was on screen";
  EXPECT_NEAR(CentroNaTela().y, centroAntes.y, 0.01f);

  // The logo went with the panel.
  menu->panelMenuPrincipal.Get()->SetActive(false);
  EXPECT_FALSE(logo->ActiveInHierarchy());
}

// The main panel may be fitted to the safe part of a phone's screen, so it is not the intro's
// full-screen rect: the logo still keeps its place on screen as it changes parent.
TEST_F(AberturaTest, TheLogoKeepsItsPlaceOnScreenUnderAPanelFittedSmaller) {
  auto* painel = menu->panelMenuPrincipal.Get()->GetComponent<engine::RectTransform>();
  ASSERT_NE(painel, nullptr);
  painel->anchorMin = {0.06f, 0.02f};
  painel->anchorMax = {0.97f, 0.9f};
  engine::Vec2 centroAntes = CentroNaTela();
  float yAntes = rect->anchoredPosition.y;
  for (int i = 0; i < 600 && logo->Parent() != menu->panelMenuPrincipal.Get(); ++i) {
    centroAntes = CentroNaTela();
    yAntes = rect->anchoredPosition.y;
    cena.Frames(1);
  }
  ASSERT_EQ(logo->Parent(), menu->panelMenuPrincipal.Get());
  EXPECT_NEAR(CentroNaTela().x, centroAntes.x, 0.01f);
  EXPECT_NEAR(CentroNaTela().y, centroAntes.y, 0.01f);
  EXPECT_GT(std::abs(rect->anchoredPosition.y - yAntes), 1) << "its anchored place changed to keep it there";
}

// A run that starts by itself (play again, a level switch) skips the intro: the menu shows its end
// state at once, hidden with the main panel.
TEST(AberturaPulada, ARunThatStartedByItselfShowsTheIntrosEndAtOnce) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  ASSERT_NE(cena.Run("set static GameManager.jogarDeNovo true").find("\"ok\":true"), std::string::npos);
  cena.Frames(1);
  MenuManager* menu = MenuManager::GetInstance();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IntroEmCurso());
  EXPECT_FALSE(menu->fadeEntrada.Get()->GetNode().ActiveSelf());
  const engine::Node& logo = menu->logo.Get()->GetNode();
  EXPECT_EQ(logo.Parent(), menu->panelMenuPrincipal.Get());
  EXPECT_FALSE(logo.ActiveInHierarchy()) << "hidden with the menu";
  EXPECT_FLOAT_EQ(logo.GetComponent<engine::RectTransform>()->anchoredPosition.y, menu->yDestinoLogo);
  EXPECT_FLOAT_EQ(logo.LocalScale().x, menu->escalaDestinoLogo);
}

// ---- the flights --------------------------------------------------------------------------------

class VooCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    menu = MenuManager::GetInstance();
    ASSERT_NE(menu, nullptr);
    camMenu = menu->cameraMenu.Get();
    camSelecao = menu->cameraSelecaoPersonagem.Get();
    anim = menu->animCameraSelecPersonagem.Get();
    ASSERT_TRUE(camMenu && camSelecao && anim);
    ASSERT_TRUE(menu->panelMenuPrincipal.Get() && menu->panelPersonagens.Get());
    // The home pose is the scene's, taken before any frame.
    casa = camMenu->GetNode().Position();
    rotCasa = camMenu->GetNode().Rotation();
    selecaoEmRepouso = camSelecao->GetNode().Position();
    cena.Frames(1);
  }
  // What the animal-selection button does before its flight: the main panel goes.
  void VoarParaPersonagem() {
    menu->panelMenuPrincipal.Get()->SetActive(false);
    menu->StartRoutine(menu->MoverCameraParaPersonagem());
  }
  void VoarDeVolta() {
    menu->panelPersonagens.Get()->SetActive(false);
    menu->StartRoutine(menu->VoltarCameraParaMenu());
  }
  float DistanciaDe(const engine::Camera* alvo) const {
    return glm::distance(camMenu->GetNode().Position(), alvo->GetNode().Position());
  }
  float DistanciaDeCasa() const { return glm::distance(camMenu->GetNode().Position(), casa); }
  // The menu camera stops where it landed; the sway that starts then moves only the other one.
  float DistanciaDaSelecao() const { return glm::distance(camMenu->GetNode().Position(), selecaoEmRepouso); }
  // Steps until the panel shows, checking every frame on the way that it has not shown early; the
  // frames it took, or -1.
  int AteMostrar(const engine::Ref<engine::Node>& painel, int max, bool teclaVoltar = false) {
    for (int i = 1; i <= max; ++i) {
      if (teclaVoltar)
        cena.Run("key Escape tap");  // two frames
      else
        cena.Frames(1);
      if (Ativo(painel)) return i;
      EXPECT_TRUE(menu->CameraEmVoo()) << "frame " << i;
      EXPECT_FALSE(Ativo(menu->panelMenuPrincipal)) << "frame " << i;
      EXPECT_FALSE(Ativo(menu->panelPersonagens)) << "frame " << i;
    }
    return -1;
  }

  CenaHeadless cena;
  MenuManager* menu = nullptr;
  engine::Camera* camMenu = nullptr;
  engine::Camera* camSelecao = nullptr;
  engine::ClipPlayer* anim = nullptr;
  engine::Vec3 casa{0, 0, 0};
  engine::Quat rotCasa{1, 0, 0, 0};
  engine::Vec3 selecaoEmRepouso{0, 0, 0};  // before the sway turns its pivot
};

TEST_F(VooCameraTest, ToTheAnimalAndBackLandingBeforeEachPanelShows) {
  ASSERT_GT(DistanciaDe(camSelecao), 1) << "the test needs the two views apart";
  EXPECT_TRUE(camMenu->Enabled());
  EXPECT_FALSE(camSelecao->Enabled());

  VoarParaPersonagem();
  EXPECT_TRUE(menu->CameraEmVoo());
  ASSERT_GT(AteMostrar(menu->panelPersonagens, 600), 0) << "the animal panel never showed";
  EXPECT_FALSE(menu->CameraEmVoo());
  EXPECT_LE(DistanciaDaSelecao(), 0.0001f);
  EXPECT_FALSE(camMenu->Enabled()) << "the selection view's camera draws it";
  EXPECT_TRUE(camSelecao->Enabled());
  EXPECT_TRUE(anim->IsPlaying(menu->clipCameraSelecPersonagem)) << "the view sways while it shows";

  // Let the sway turn the pivot, so the flight back starts from a moved view.
  cena.Seconds(2);
  const engine::Quat girado = anim->GetNode().Rotation();
  EXPECT_GT(std::abs(glm::dot(girado, engine::Quat(1, 0, 0, 0))), 0.9f);
  EXPECT_LT(std::abs(glm::dot(girado, engine::Quat(1, 0, 0, 0))), 0.99999f) << "the pivot has turned";

  VoarDeVolta();
  EXPECT_FALSE(anim->IsPlaying()) << "the sway stops at once";
  EXPECT_TRUE(camMenu->Enabled()) << "the menu camera takes over at the view on screen";
  EXPECT_FALSE(camSelecao->Enabled());
  ASSERT_GT(AteMostrar(menu->panelMenuPrincipal, 600), 0) << "the main panel never showed";
  EXPECT_LE(DistanciaDeCasa(), 0.0001f) << "home before the main panel shows";
  EXPECT_GT(std::abs(glm::dot(camMenu->GetNode().Rotation(), rotCasa)), 0.99999f);
  EXPECT_FALSE(camSelecao->Enabled());
  EXPECT_TRUE(camMenu->Enabled());
  EXPECT_FALSE(menu->CameraEmVoo());
  EXPECT_GT(std::abs(glm::dot(anim->GetNode().Rotation(), engine::Quat(1, 0, 0, 0))), 0.999999f)
      << "the pivot is back at rest for the next flight";

  // And again: the second flight finds the selection view where the first did.
  VoarParaPersonagem();
  ASSERT_GT(AteMostrar(menu->panelPersonagens, 600), 0);
  EXPECT_LE(DistanciaDaSelecao(), 0.0001f);
}

// Once frame time times the growing speed reaches 1, the camera lands in that frame: a hitch or a
// slow device never overshoots nor leaves the camera short.
TEST_F(VooCameraTest, AVeryLongFrameLandsAFlightInThatFrame) {
  struct Caso {
    const char* nome;
    bool deVolta;
  };
  const Caso casos[] = {{"to the animal", false}, {"back home", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.deVolta) {
      ASSERT_GT(AteMostrar(menu->panelPersonagens, 600), 0);
      VoarDeVolta();
    } else {
      VoarParaPersonagem();
    }
    cena.World().Time().SetTimeScale(60);  // one headless frame of 1/60 s is a whole second of game time
    cena.Frames(1);
    cena.World().Time().SetTimeScale(1);
    if (c.deVolta) {
      EXPECT_LE(DistanciaDeCasa(), 0.0001f);
      EXPECT_EQ(camMenu->GetNode().Position(), casa) << "exactly on its target";
    } else {
      EXPECT_LE(DistanciaDe(camSelecao), 0.0001f);
      EXPECT_EQ(camMenu->GetNode().Position(), camSelecao->GetNode().Position()) << "exactly on its target";
    }
    EXPECT_TRUE(menu->CameraEmVoo()) << "the panel follows a few frames later";
  }
}

// The back key during a flight closes nothing and turns nothing around: the flight goes on and the
// panel at its end shows once, as without the key.
TEST_F(VooCameraTest, TheBackKeyDuringAFlightDoesNothing) {
  VoarParaPersonagem();
  EXPECT_FALSE(menu->TratarVoltar());
  ASSERT_GT(AteMostrar(menu->panelPersonagens, 600, true), 0);
  EXPECT_TRUE(camSelecao->Enabled());
  EXPECT_LE(DistanciaDaSelecao(), 0.0001f);

  VoarDeVolta();
  EXPECT_FALSE(menu->TratarVoltar());
  ASSERT_GT(AteMostrar(menu->panelMenuPrincipal, 600, true), 0);
  EXPECT_LE(DistanciaDeCasa(), 0.0001f);
  EXPECT_FALSE(camSelecao->Enabled());
}

}  // namespace camera_menu_test
}  // namespace game
