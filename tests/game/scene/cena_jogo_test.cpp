// The real game scene: every object the run is wired to is there with its component, and the
// references that the components need point where the scene means them to.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/player/joystick_virtual.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/camera_manager.h"
#include "game/run/dev_helper.h"
#include "game/run/game_manager.h"
#include "game/run/mostrar_fps.h"
#include "game/screens/hud.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

// Builds the game scene headless and checks its wiring in two passes. The first walks a table of
// paths, checking each object's own active flag and looking for one component by its type name.
// The second starts from the manager singletons and compares the references they hold with the
// nodes and components found by path. Each test builds its own CenaHeadless and reads the scene
// only once Ok() has passed. No puts "Jogo/" before the path it is given, so both tests write
// paths relative to the scene root.
engine::Node* No(engine::World& world, const std::string& caminho) {
  return world.FindPath("Jogo/" + caminho);
}

// One row per object: its path under the scene root, a component it must carry (by name), and
// whether it starts shown.
struct Objeto {
  // A row checks one component, so an object with several takes several rows: "Jogador" has five.
  const char* caminho;
  // Compared as text with the component's type name, so a renamed type still compiles here and
  // fails only when the test runs.
  const char* componente;
  // The node's own flag, whatever its parents say: the joystick's row is true although hudInGame
  // and controles above it start false.
  bool ativo;
};

TEST(CenaJogo, BuildsEveryObjectTheRunIsWiredTo) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  const Objeto objetos[] = {
      {"CameraMenu", "Camera", true},
      {"CameraJogo", "CameraManager", true},
      {"CameraJogo/mCamera", "Camera", true},
      {"GameManager", "GameManager", true},
      {"GameManager", "AudioSource", true},
      {"WorldCurver", "WorldCurver", true},
      {"Jogador", "PlayerController", true},
      {"Jogador", "PlayerStatus", true},
      {"Jogador", "Rigidbody", true},
      {"Jogador", "BoxCollider", true},
      {"Jogador", "AudioSource", true},
      {"Jogador/sombra", "MeshRenderer", true},
      {"Jogador/capaHeroi", "ClipPlayer", false},
      {"Jogador/nuvemPoeira", "ClipPlayer", false},
      {"Jogador/labareda", "ParticleEmitter", false},
      {"Canvas", "HUD", true},
      {"Canvas/hud/hudInGame", "RectTransform", false},
      {"Canvas/hud/hudInGame/lbContagem", "Label", false},
      {"Canvas/hud/hudInGame/controles", "RectTransform", false},
      {"Canvas/hud/hudInGame/controles/joystick", "JoystickVirtual", true},
      {"Canvas/hud/hudInGame/controles/joystick", "CanvasGroup", true},
      {"Canvas/hud/hudInGame/controles/joystick/knob", "Image", true},
      {"Canvas/hud/hudInGame/controles/btEsquerda", "Button", true},
      {"Canvas/hud/hudInGame/controles/btDireita", "Button", true},
      {"Canvas/hud/hudInGame/controles/btPular", "Button", true},
      {"Canvas/hud/hudInGame/controles/labelsInstrutivos", "RectTransform", true},
      {"Canvas/hud/hudInGame/btPausa", "Button", true},
      {"Canvas/hud/hudInGame/panelMenuPausa", "Image", false},
      {"Canvas/hud/hudInGame/panelMenuPausa/cartao/btContinuar", "Button", true},
      {"Canvas/hud/hudInGame/panelMenuPausa/cartao/btRecomecar", "Button", true},
      {"Canvas/hud/hudInGame/panelMenuPausa/cartao/btVoltarMenu", "Button", true},
      {"Canvas/lojaColetaveis", "LojaColetaveisManager", false},
      {"Canvas/telaReviver", "Image", false},
      {"Canvas/telaGameOver", "TelaGameOver", false},
      {"Canvas/painelSaldos/fundoMoedas/lbMoedas", "Label", true},
      {"Canvas/painelSaldos/fundoColetaveis/lbColetaveis", "Label", true},
      {"Canvas/telaMenu/panelItensGratis", "MercadoItensGratis", false},
      {"Canvas/popupEntregaItem", "PopupEntregaItem", false},  // hides itself once registered
      {"Canvas/telaMenu/panelOpcoes", "OpcoesManager", false},
      {"Canvas/telaMenu/panelOpcoes/panelTeclas", "PainelTeclas",
       true},  // awake with the options; its card hides
      {"Canvas/telaMenu/panelCreditos/lbCreditos", "Label", true},
      {"Canvas/lbFPS", "MostrarFPS", true},
      {"DevHelper", "DevHelper", true},
  };
  for (const Objeto& o : objetos) {
    // Adds the row's path to a failure message, since the assertions in the loop are the same for
    // each row.
    SCOPED_TRACE(o.caminho);
    engine::Node* n = No(cena.World(), o.caminho);
    // Stops the test at a missing object, because the next lines dereference it. The EXPECT checks
    // below let the remaining rows run after a mismatch.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->ActiveSelf(), o.ativo);
    bool tem = false;
    // The running "or" keeps an earlier match when later components have other names, so the
    // component's position on the node does not matter.
    for (const auto& c : n->Components()) tem = tem || c->Type().name == o.componente;
    EXPECT_TRUE(tem) << "no " << o.componente;
  }
  // AudioHelper keeps itself across reloads, so it is a root of its own.
  EXPECT_NE(cena.World().FindUniqueName("AudioHelper"), nullptr);
}

TEST(CenaJogo, ReferencesPointWhereTheSceneMeansThem) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  engine::World& w = cena.World();
  GameManager* gm = GameManager::GetInstance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->jogador.Get(), No(w, "Jogador"));
  // This field holds a component, not a node like jogador above, so the expected side takes the
  // Camera from the node found by path.
  EXPECT_EQ(gm->cameraMenu.Get(), No(w, "CameraMenu")->GetComponent<engine::Camera>());
  EXPECT_EQ(gm->mCamera.Get(), No(w, "CameraJogo/mCamera")->GetComponent<engine::Camera>());
  EXPECT_EQ(gm->asTrilha.Get(), No(w, "GameManager")->GetComponent<engine::AudioSource>());
  EXPECT_EQ(gm->telaGameOver.Get(), No(w, "Canvas/telaGameOver"));
  EXPECT_EQ(gm->telaReviver.Get(), No(w, "Canvas/telaReviver"));
  ASSERT_NE(gm->barraTempoReviver.Get(), nullptr);
  // Accepts whichever fill method the scene picks; only NONE fails.
  EXPECT_NE(gm->barraTempoReviver->fillMethod, engine::FillMethod::NONE);
  // Sounds are held by name, so these three compare text where the checks above compare addresses.
  EXPECT_EQ(gm->trilhaFimDeJogo, "trilhaFimDeJogo");
  EXPECT_EQ(gm->somPausa, "somPausa");
  EXPECT_EQ(gm->somRetomar, "somRetomar");

  // The menu camera draws first; the run camera waits, disabled, for the intro flight.
  EXPECT_EQ(No(w, "CameraMenu")->Tag(), "MainCamera");
  EXPECT_TRUE(gm->cameraMenu->Enabled());
  EXPECT_FALSE(gm->mCamera->Enabled());
  // Ties the tag and the enabled flags together: with both cameras in the world, the main one must
  // resolve to the menu's.
  EXPECT_EQ(engine::Camera::Main(w), gm->cameraMenu.Get());

  CameraManager* camera = CameraManager::GetInstance();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->jogador.Get(), No(w, "Jogador"));
  // Only the signs are fixed, so the follow distance and height can be tuned without touching this
  // test.
  EXPECT_LT(camera->offset.z, 0) << "behind the animal";
  EXPECT_GT(camera->offset.y, 0) << "above it";

  PlayerStatus* ps = PlayerStatus::GetInstance();
  ASSERT_NE(ps, nullptr);
  // Leaving the Animais folder out in construir_cena_test.cpp must give a build error that names
  // this same path.
  EXPECT_EQ(ps->animalDefault, "Animais/AN001");
  EXPECT_EQ(ps->meshPersonagem.Get(), No(w, "Jogador/meshPersonagem"));
  EXPECT_EQ(ps->capaHeroi.Get(), No(w, "Jogador/capaHeroi"));
  EXPECT_EQ(ps->nuvemPoeira.Get(), No(w, "Jogador/nuvemPoeira"));
  EXPECT_EQ(ps->labareda.Get(), No(w, "Jogador/labareda"));
  PlayerController* pc = PlayerController::GetInstance();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->sombra.Get(), No(w, "Jogador/sombra"));
  EXPECT_EQ(pc->somPulo, "somPulo");

  HUD* hud = HUD::GetInstance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->lbContagem.Get(), No(w, "Canvas/hud/hudInGame/lbContagem"));
  EXPECT_EQ(hud->controles.Get(), No(w, "Canvas/hud/hudInGame/controles"));
  EXPECT_EQ(hud->labelsInstrutivos.Get(), No(w, "Canvas/hud/hudInGame/controles/labelsInstrutivos"));
  // The stick sits in the hidden in-run panel, so it wakes only when a run shows it.
  auto* joystick = No(w, "Canvas/hud/hudInGame/controles/joystick")->GetComponent<JoystickVirtual>();
  ASSERT_NE(joystick, nullptr);
  // The canvas group must be the one on the joystick's own node, not one from a parent panel.
  EXPECT_EQ(joystick->cg.Get(),
            No(w, "Canvas/hud/hudInGame/controles/joystick")->GetComponent<engine::CanvasGroup>());
  // Checked before the next line goes through it to reach its node.
  ASSERT_NE(joystick->joystick.Get(), nullptr);
  // The inner joystick field is a component on the child knob, so its owning node is compared by
  // address.
  EXPECT_EQ(&joystick->joystick->GetNode(), No(w, "Canvas/hud/hudInGame/controles/joystick/knob"));
}

}  // namespace
}  // namespace game
