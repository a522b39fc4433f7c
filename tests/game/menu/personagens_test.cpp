// Animal selection in the real scene headless: the panel opens on the animal the player carries,
// tabs and arrows browse, unlocks spend once and only what they can, confirming reports and is
// restored at the next start, names survive a restart, and the back key closes one thing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "game/common/estado_processo.h"
#include "game/menu/menu_manager.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace personagens_test {

using game::Animal;
using game::CodigoAnimais;
using game::MenuManager;
using game::PlayerInfo;
using game::PlayerStatus;
using game::TipoAnimal;
using testsupport::CenaHeadless;

using A = CodigoAnimais;

// Searching with rfind from position 0 can match at the very start and nowhere else, so this is a
// prefix test. ASSERT in a void helper returns from the helper alone: the calling test is marked
// failed but runs on to its next line.
void Ok(const std::string& resposta) { ASSERT_EQ(resposta.rfind("{\"ok\":true", 0), 0u) << resposta; }

// The instance is looked up at each call, so a test that builds a second CenaHeadless carries no
// reference over from the first. It is dereferenced unchecked, so the scene has to exist before
// the first call.
PlayerInfo& Perfil() { return *PlayerInfo::GetInstance(); }

// Before the first frame: the profile owns `codigo` and has it stored as the choice.
void Escolhido(CodigoAnimais codigo, TipoAnimal tipo) {
  Perfil().AdicionarAnimal(codigo, tipo);
  Perfil().SetCodigoAnimalSalvo(codigo);
}

// With no animal on the player this gives INDEFINIDO, so a comparison fails as an ordinary
// mismatch with a readable value instead of crashing on null.
CodigoAnimais NoJogador() {
  const Animal* a = PlayerStatus::GetInstance()->GetAnimalSelecionado();
  return a ? a->codigo : A::INDEFINIDO;
}

CodigoAnimais Previsto() {
  const Animal* a = MenuManager::GetInstance()->AnimalPrevisto();
  return a ? a->codigo : A::INDEFINIDO;
}

// Paths are joined below Jogo/ here, so callers pass them without that prefix. The result may be
// null, and the helpers built on this one turn null into a value a test can compare.
engine::Node* No(CenaHeadless& cena, const std::string& caminho) {
  return cena.World().FindPath("Jogo/" + caminho);
}

// Paths below Jogo/.
bool Visivel(CenaHeadless& cena, const std::string& caminho) {
  // A path that finds no node counts as not visible. An EXPECT_FALSE on a renamed node would
  // therefore still pass, which is why it helps to check the same path as visible somewhere too.
  const engine::Node* n = No(cena, caminho);
  return n && n->ActiveInHierarchy();
}

// The trailing slash is part of the prefix and Jogo/ is not: No() adds that itself, while the
// driver's click and type commands have it written in front by hand.
const std::string kPainel = "Canvas/panelPersonagens/";

// A missing node or a node without a Label gives "<no label>", which differs from the texts
// expected here, so a broken path shows up in the failure message.
std::string Texto(CenaHeadless& cena, const std::string& caminho) {
  const engine::Node* n = No(cena, kPainel + caminho);
  const engine::Label* lb = n ? n->GetComponent<engine::Label>() : nullptr;
  return lb ? lb->Text() : "<no label>";
}

engine::Button* Botao(CenaHeadless& cena, const std::string& caminho) {
  engine::Node* n = No(cena, kPainel + caminho);
  return n ? n->GetComponent<engine::Button>() : nullptr;
}

// Opens animal selection and waits for the camera's flight; the end of the flight (species, then
// the panel) is run here when the flight does not show the panel by itself.
void Abrir(CenaHeadless& cena) {
  // AbrirTrocaPersonagem starts the flight, and the two frames after it let the flight begin
  // before CameraEmVoo is polled; polled too early, the wait could end at once.
  MenuManager* mm = MenuManager::GetInstance();
  mm->AbrirTrocaPersonagem();
  cena.Frames(2);
  // The wait is capped at 600 frames, so a flight that never ends makes the assertion below fail
  // instead of hanging the test.
  for (int i = 0; i < 600 && mm->CameraEmVoo(); ++i) cena.Frames(1);
  cena.Frames(3);
  // The end of the flight is run by hand only while the panel is still closed, so a flight that
  // opened it is not finished a second time.
  if (!mm->SelecaoAberta()) mm->TerminarVooParaPersonagem();
  cena.Frames(1);
  ASSERT_TRUE(mm->SelecaoAberta());
}

void Clicar(CenaHeadless& cena, const std::string& caminho) {
  // The command carries the full path, for example "click
  // Jogo/Canvas/panelPersonagens/abas/abaRaposas". Going through the driver means a disabled
  // button refuses the press, which calling the menu's method directly would bypass.
  Ok(cena.Run("click Jogo/" + kPainel + caminho));
}

// ---- opening ---------------------------------------------------------------------------------------------

TEST(Personagens, OpensOnTheSpeciesAndBreedOfTheAnimalOnThePlayer) {
  struct Caso {
    const char* nome;
    CodigoAnimais codigo;
    TipoAnimal tipo;
    const char* especie;
  } casos[] = {
      {"the default dog", A::AN001, TipoAnimal::CAO, "DOGS"},
      {"a cat that is not the first breed", A::AN008, TipoAnimal::GATO, "CATS"},
      {"the last fox", A::AN016, TipoAnimal::RAPOSA, "FOXES"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The scene lives inside the loop body, so it is destroyed before the next case builds its own
    // and the singletons are not shared by two live scenes.
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // The choice has to be in the profile before the first frame, because that is when it is
    // placed on the player, as the assertion after the frame checks.
    Escolhido(c.codigo, c.tipo);
    cena.Frames(1);
    ASSERT_EQ(NoJogador(), c.codigo) << "the stored choice stands on the player from the first frame";
    Abrir(cena);
    MenuManager* mm = MenuManager::GetInstance();
    EXPECT_EQ(mm->GetIndiceEspecie(), static_cast<int>(c.tipo));
    EXPECT_EQ(Previsto(), c.codigo);
    EXPECT_TRUE(mm->AnimalPrevisto()->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(PlayerStatus::GetInstance()->GetAnimalSelecionado()->GetNode().ActiveInHierarchy())
        << "the animal on the player hides while the preview shows";
    // Tabs are indexed by species number, the same number as TipoAnimal, so an index compares
    // directly with c.tipo. Slots with no button are skipped.
    for (size_t i = 0; i < mm->btAbasEspecies.size(); ++i) {
      const engine::Button* aba = mm->btAbasEspecies[i].Get();
      if (!aba) continue;
      SCOPED_TRACE(i);
      const bool escolhida = static_cast<int>(i) == static_cast<int>(c.tipo);
      // The chosen tab cannot be pressed again and sits at y 30, while the others stay pressable
      // at y 50.
      EXPECT_EQ(aba->interactable, !escolhida);
      EXPECT_EQ(aba->GetNode().GetComponent<engine::RectTransform>()->anchoredPosition.y,
                escolhida ? 30 : 50);
    }
    EXPECT_EQ(Texto(cena, "lbNomeEspecie"), c.especie);
    EXPECT_FALSE(Visivel(cena, kPainel + "btSelecionar")) << "it is the player's animal already";
    EXPECT_TRUE(Visivel(cena, kPainel + "lbNomePet"));
  }
}

// ---- browsing --------------------------------------------------------------------------------------------

TEST(Personagens, ATabPressShowsThatSpeciesFirstBreed) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  // Starting on the second cat makes the last step meaningful: coming back to the cats must show
  // AN007, the first breed, and not AN008, which the player carries. The steps never press the tab
  // of the open species, since that one is disabled.
  Escolhido(A::AN008, TipoAnimal::GATO);
  cena.Frames(1);
  Abrir(cena);
  ASSERT_EQ(Previsto(), A::AN008);
  struct Passo {
    const char* aba;
    CodigoAnimais primeira;
  } passos[] = {{"abas/abaCaes", A::AN001}, {"abas/abaRaposas", A::AN014}, {"abas/abaGatos", A::AN007}};
  for (const Passo& p : passos) {
    SCOPED_TRACE(p.aba);
    Clicar(cena, p.aba);
    EXPECT_EQ(Previsto(), p.primeira);
    // one preview model at a time
    int ativos = 0;
    // The count runs over the menu's whole list of models, so a preview left on from the previous
    // species would make it 2, and a switch that hid the old one without showing the new would
    // make it 0.
    for (const auto& ref : MenuManager::GetInstance()->animais)
      ativos += ref->GetNode().ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(ativos, 1);
  }
}

TEST(Personagens, TheBreedArrowsWrapAround) {
  struct Caso {
    const char* nome;
    const char* aba;  // null: the opening species
    std::vector<const char*> setas;
    CodigoAnimais depois;
  } casos[] = {
      {"before the first dog comes the last", nullptr, {"alternarRacaDown"}, A::AN028},
      {"after the last dog comes the first", nullptr, {"alternarRacaDown", "alterarRacaUp"}, A::AN001},
      {"forward steps in list order", nullptr, {"alterarRacaUp", "alterarRacaUp"}, A::AN003},
      {"three foxes: three steps come back",
       "abas/abaRaposas",
       {"alterarRacaUp", "alterarRacaUp", "alterarRacaUp"},
       A::AN014},
      {"back from the first fox", "abas/abaRaposas", {"alternarRacaDown"}, A::AN016},
  };
  // No choice is stored here, so the panel opens on the default dog AN001, the starting point of
  // the cases without a tab.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(1);
    Abrir(cena);
    if (c.aba) Clicar(cena, c.aba);
    EXPECT_TRUE(Visivel(cena, kPainel + "alterarRacaUp"));
    EXPECT_TRUE(Visivel(cena, kPainel + "alternarRacaDown"));
    // The arrows are pressed in list order. With foxes AN014, AN015 and AN016, three steps up go
    // 14, 15, 16 and back to 14, while one step down from 14 lands on 16.
    for (const char* seta : c.setas) Clicar(cena, seta);
    EXPECT_EQ(Previsto(), c.depois);
  }
}

// A species with one breed has no arrows: a bare world with one fox model.
TEST(Personagens, OneBreedHidesTheArrows) {
  // There is no CenaHeadless in this test, so it resets the process state itself before building
  // its own world.
  game::ReiniciarEstadoDoProcesso();
  engine::World world;
  engine::InstallStandardSystems(world);
  world.BeginCreation();
  engine::Node* menu = world.CreateNode("menu");
  engine::Node* painel = world.CreateNode("painel");
  engine::Node* up = world.CreateNode("up", painel);
  engine::Node* down = world.CreateNode("down", painel);
  engine::Node* raposa = world.CreateNode("raposa");
  auto* animal = raposa->AddComponent<Animal>();
  animal->codigo = A::AN014;
  animal->tipo = TipoAnimal::RAPOSA;
  // The model starts switched off, so finding it active after TrocarEspecie proves that the call
  // turned it on.
  raposa->SetActive(false);
  // The arrows and the model list are assigned before EndCreation, so the menu is fully wired by
  // the time the world's creation phase closes.
  auto* mm = menu->AddComponent<MenuManager>();
  mm->alterarRacaUp = up->AddComponent<engine::Button>();
  mm->alternarRacaDown = down->AddComponent<engine::Button>();
  mm->animais.push_back(animal);
  world.EndCreation();
  ASSERT_EQ(mm->ListaAnimais(3).size(), 1u);
  mm->TrocarEspecie(3);
  // ActiveSelf looks at the arrow's own switch, so this would fail if only the parent panel had
  // been hidden.
  EXPECT_FALSE(up->ActiveSelf());
  EXPECT_FALSE(down->ActiveSelf());
  EXPECT_EQ(mm->AnimalPrevisto(), animal);
  EXPECT_TRUE(raposa->ActiveSelf());
  // The arrows are hidden, so the step is called directly. From index 0 in a list of one, a step
  // forward must wrap to 0 and not leave the list.
  mm->AlternaRaca(1);
  EXPECT_EQ(mm->AnimalPrevisto(), animal) << "one breed steps onto itself";
}

// ---- unlocking
// ---------------------------------------------------------------------------------------------

// A species opens with coins and grants its first breed, whichever is previewed; the confirmation
// closes first and the price is checked again, so a repeated confirm spends nothing.
TEST(Personagens, ASpeciesUnlockSpendsItsCoinsOnceAndGrantsTheFirstBreed) {
  struct Caso {
    const char* nome;
    int moedas;
    int confirmacoes;  // confirm presses reaching the operation (0: the button refuses)
    bool desbloqueia;
    int moedasDepois;
  } casos[] = {
      {"exactly the price", 100, 1, true, 0},
      {"one coin short: the button refuses", 99, 0, false, 99},
      {"one coin short: a stale confirm spends nothing", 99, 1, false, 99},
      {"a double confirm spends once", 250, 2, true, 150},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // The coins are added before the first frame and before the panel opens, so the button's state
    // is worked out from the balance under test.
    Perfil().AddMoedas(c.moedas, false);
    cena.Frames(1);
    Abrir(cena);
    Clicar(cena, "abas/abaRaposas");
    // One step past the first fox makes the previewed breed, AN015, differ from the one to be
    // granted, AN014; otherwise the two could not be told apart below.
    Clicar(cena, "alterarRacaUp");
    ASSERT_EQ(Previsto(), A::AN015);
    EXPECT_FALSE(Visivel(cena, kPainel + "btDesbloquearAnimal"));
    ASSERT_TRUE(Visivel(cena, kPainel + "btDesbloquearEspecie"));
    EXPECT_EQ(Texto(cena, "btDesbloquearEspecie/lbCustoEspecie"), "Unlock Species\n100");
    engine::Button* bt = Botao(cena, "btDesbloquearEspecie");
    // The price itself is enough: 100 coins enable the button and 99 do not.
    EXPECT_EQ(bt->interactable, c.moedas >= 100);
    MenuManager* mm = MenuManager::GetInstance();
    if (c.moedas >= 100) {
      Clicar(cena, "btDesbloquearEspecie");
      ASSERT_TRUE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio"));
      EXPECT_TRUE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio/btConfirmarDesbloqueioEspecie"));
      EXPECT_FALSE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio/btConfirmarDesbloqueioAnimal"));
      EXPECT_EQ(Texto(cena, "popupConfirmarDesbloqueio/msgPopupConfirmarDesbloqueio"),
                "Unlock: FOXES\nDo you confirm?");
    } else {
      // The reply must not begin with the ok prefix; rfind then gives npos, which differs from 0.
      EXPECT_NE(cena.Run("click Jogo/" + kPainel + "btDesbloquearEspecie").rfind("{\"ok\":true", 0), 0u)
          << "a disabled button takes no press";
      mm->AbrirPopupConfirmarDesbloqueio(true);  // opened before the balance fell
    }
    // Several presses reaching the operation in one frame, as two clicks or a repeated key would.
    for (int i = 0; i < c.confirmacoes; ++i) mm->DesbloquearEspecie();
    cena.Frames(1);
    EXPECT_EQ(Perfil().ObterMoedas(), c.moedasDepois);
    // The balance is readable in two places, the profile and the player status, and both must show
    // the same figure after spending.
    EXPECT_EQ(PlayerStatus::GetInstance()->moedas, c.moedasDepois);
    EXPECT_EQ(Perfil().TemAnimal(A::AN014), c.desbloqueia) << "the first breed is granted";
    EXPECT_FALSE(Perfil().TemAnimal(A::AN015)) << "not the previewed one";
    // The case with no confirmation also opened the popup by hand and never closed it, so its
    // visibility is checked only where a confirm was sent.
    if (c.confirmacoes > 0) {
      EXPECT_FALSE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio"));
    }
    EXPECT_EQ(Previsto(), A::AN015);
    if (c.desbloqueia) {
      // the previewed breed now shows its collectible price
      EXPECT_FALSE(Visivel(cena, kPainel + "btDesbloquearEspecie"));
      EXPECT_TRUE(Visivel(cena, kPainel + "btDesbloquearAnimal"));
      EXPECT_EQ(Texto(cena, "btDesbloquearAnimal/lbCustoAnimal"), "Unlock\n100");
      // A breed is paid for with its species' own collectible, grapes for foxes, so the grape icon
      // must be on and the bone icon off.
      EXPECT_TRUE(Visivel(cena, kPainel + "btDesbloquearAnimal/spriteColetavelBotao/icoUvaBotao"));
      EXPECT_FALSE(Visivel(cena, kPainel + "btDesbloquearAnimal/spriteColetavelBotao/icoOssoBotao"));
      // and it was saved
      const std::string salvo = nlohmann::json::parse(cena.Run("get prefs saveNew"))["value"];
      // Parsing the driver's reply has already undone its escaping, so the save is searched as
      // plain text, for example "moedas":150 after the double confirm.
      EXPECT_NE(salvo.find("\"moedas\":" + std::to_string(c.moedasDepois)), std::string::npos) << salvo;
    }
  }
}

TEST(Personagens, ABreedUnlockSpendsTheStockOnceAndKeepsTheLifetimeTotal) {
  struct Caso {
    const char* nome;
    int estoque;  // grapes; the red fox costs 100
    int confirmacoes;
    bool desbloqueia;
    int estoqueDepois;
  } casos[] = {
      {"exactly the stock", 100, 1, true, 0},
      {"one short: a stale confirm spends nothing", 99, 1, false, 99},
      {"a double confirm spends once", 230, 2, true, 130},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // Owning the first fox opens the species, so the panel offers the breed's price instead of the
    // species button.
    Perfil().AdicionarAnimal(A::AN014, TipoAnimal::RAPOSA);
    Perfil().AddQtdAoColetavel(TipoAnimal::RAPOSA, c.estoque, true);
    // The lifetime total is read before the unlock and compared after it, because the stock falls
    // by the price while the total must stay.
    const int total = Perfil().ObterQtdTotalColetavel(TipoAnimal::RAPOSA);
    cena.Frames(1);
    Abrir(cena);
    Clicar(cena, "abas/abaRaposas");
    Clicar(cena, "alterarRacaUp");
    ASSERT_EQ(Previsto(), A::AN015);
    ASSERT_TRUE(Visivel(cena, kPainel + "btDesbloquearAnimal"));
    EXPECT_EQ(Botao(cena, "btDesbloquearAnimal")->interactable, c.estoque >= 100);
    MenuManager* mm = MenuManager::GetInstance();
    if (c.estoque >= 100) {
      Clicar(cena, "btDesbloquearAnimal");
      EXPECT_EQ(Texto(cena, "popupConfirmarDesbloqueio/msgPopupConfirmarDesbloqueio"),
                "Unlock: RED\nDo you confirm?");
      EXPECT_TRUE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio/btConfirmarDesbloqueioAnimal"));
    } else {
      mm->AbrirPopupConfirmarDesbloqueio(false);
    }
    // With 230 in stock the first call leaves 130, still above the price of 100, so the second
    // must be refused for a reason other than the stock. With 99 the single stale call takes
    // nothing.
    for (int i = 0; i < c.confirmacoes; ++i) mm->DesbloquearAnimal();
    cena.Frames(1);
    EXPECT_EQ(Perfil().ObterQtdColetavel(TipoAnimal::RAPOSA), c.estoqueDepois);
    EXPECT_EQ(Perfil().ObterQtdTotalColetavel(TipoAnimal::RAPOSA), total) << "spending is no collecting";
    EXPECT_EQ(Perfil().TemAnimal(A::AN015), c.desbloqueia);
    EXPECT_FALSE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio"));
    EXPECT_EQ(Visivel(cena, kPainel + "btSelecionar"), c.desbloqueia) << "an owned animal can be selected";
    EXPECT_EQ(Visivel(cena, kPainel + "btDesbloquearAnimal"), !c.desbloqueia);
  }
}

// ---- confirming and the stored choice
// ------------------------------------------------------------------------

TEST(Personagens, ConfirmingReportsBreedThenSpeciesAndTheNextStartRestoresIt) {
  // The directory is declared outside the inner block so that it outlives the first scene. That
  // scene is destroyed at the closing brace, and the second then starts from the same files.
  testsupport::TempDir dados;
  {
    CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = dados.Path()});
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    // The cat is owned but not stored as the choice, so the panel opens on the default dog and the
    // change at the end can only come from confirming.
    Perfil().AdicionarAnimal(A::AN008, TipoAnimal::GATO);
    cena.Frames(1);
    Abrir(cena);
    Clicar(cena, "abas/abaGatos");
    EXPECT_FALSE(Visivel(cena, kPainel + "btSelecionar")) << "the first cat is not owned";
    Clicar(cena, "alterarRacaUp");
    ASSERT_EQ(Previsto(), A::AN008);
    engine::Sdk& sdk = *cena.World().GetSystem<engine::Sdk>();
    // Events may have been sent before the click, so the counts are taken first and the new ones
    // are read from that offset. The array has one entry for each sink and must grow if
    // kAnalyticsSinks does.
    const size_t antes[2] = {sdk.AnalyticsSim(0).Sent().size(), sdk.AnalyticsSim(1).Sent().size()};
    Clicar(cena, "btSelecionar");
    for (int i = 0; i < engine::Sdk::kAnalyticsSinks; ++i) {
      SCOPED_TRACE(sdk.AnalyticsSim(i).Name());
      const auto& enviados = sdk.AnalyticsSim(i).Sent();
      // This is an ASSERT because the lines below index the two new events, the breed first and
      // the species second.
      ASSERT_EQ(enviados.size(), antes[i] + 2);
      EXPECT_EQ(enviados[antes[i]].name, "Confirmar_animal");
      EXPECT_EQ(enviados[antes[i]].params.at(0), engine::AnalyticsParam::Text("Raca", "siamese"));
      EXPECT_EQ(enviados[antes[i] + 1].name, "Confirmar_animal");
      EXPECT_EQ(enviados[antes[i] + 1].params.at(0), engine::AnalyticsParam::Text("Especie", "GATO"));
    }
    EXPECT_FALSE(MenuManager::GetInstance()->SelecaoAberta());
    EXPECT_EQ(NoJogador(), A::AN008);
    EXPECT_TRUE(PlayerStatus::GetInstance()->GetAnimalSelecionado()->GetNode().ActiveInHierarchy());
    EXPECT_EQ(Perfil().ObterCodigoAnimalSalvo(), A::AN008);
  }
  CenaHeadless depois(CenaHeadless::Opcoes{.dataDir = dados.Path()});
  ASSERT_TRUE(depois.Ok()) << depois.Error();
  depois.Frames(1);
  // Nothing is set on the profile in this second scene, so the cat can only have come from the
  // stored data.
  EXPECT_EQ(NoJogador(), A::AN008);
  Abrir(depois);
  EXPECT_EQ(Previsto(), A::AN008);
  EXPECT_EQ(MenuManager::GetInstance()->GetIndiceEspecie(), static_cast<int>(TipoAnimal::GATO));
}

// The player status stands the stored choice on the player by itself: a save made before the
// menu's first frame (here the menu never starts) writes that choice, not the default dog.
TEST(Personagens, ASaveBeforeTheMenusFirstFrameKeepsTheStoredChoice) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  Escolhido(A::AN014, TipoAnimal::RAPOSA);
  // The menu is switched off before any frame runs, so the animal found on the player afterwards
  // was not put there by it.
  MenuManager::GetInstance()->GetNode().SetActive(false);
  cena.Frames(1);
  EXPECT_EQ(NoJogador(), A::AN014);
  Ok(cena.Run("save"));
  const std::string salvo = nlohmann::json::parse(cena.Run("get prefs saveNew"))["value"];
  EXPECT_NE(salvo.find("\"animalSelecionado\":14"), std::string::npos) << salvo;
}

TEST(Personagens, AStoredAnimalWithNoModelFallsBackToTheDefaultAndTheRecordKeepsTheRest) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  Escolhido(A::AN010, TipoAnimal::GATO);  // a code the game has no model for
  Perfil().SetNomeAnimal(A::AN010, "Tom");
  // Lines already logged are drained here, so the count below covers the first frame alone.
  engine::Log::TakeLines();
  cena.Frames(1);
  EXPECT_EQ(NoJogador(), A::AN001);
  int linhas = 0;
  for (const std::string& l : engine::Log::TakeLines())
    linhas += l.find("the saved animal 10 has no model") != std::string::npos ? 1 : 0;
  EXPECT_EQ(linhas, 1);
  // The save runs while the default dog stands in for the missing cat, and it must not drop the
  // cat or its name from the profile.
  Ok(cena.Run("save"));
  EXPECT_TRUE(Perfil().TemAnimal(A::AN010));
  EXPECT_EQ(Perfil().ObterNomeDoAnimal(A::AN010), "Tom");
  Abrir(cena);
  EXPECT_EQ(Previsto(), A::AN001);
}

// ---- naming
// ------------------------------------------------------------------------------------------------

TEST(Personagens, ANameSurvivesASaveAndARestart) {
  struct Caso {
    const char* nome;
    const char* digitado;  // JSON string for the driver's `type`
    const char* salvo;     // what the profile keeps
    const char* rotulo;    // the pet's name label
  } casos[] = {
      {"quotes", R"("Zé \"Bolt\"")", "Zé \"Bolt\"", "- Zé \"Bolt\" -"},
      {"a backslash", R"("C:\\Rex")", "C:\\Rex", "- C:\\Rex -"},
      {"an emoji", R"("Rex 🐶")", "Rex 🐶", "- Rex 🐶 -"},
      {"CJK", R"("小狗阿福")", "小狗阿福", "- 小狗阿福 -"},
      // Enter ends the edit: a typed line break ends the name there and drops the rest.
      {"a typed line break", R"("Rex\nBolt")", "Rex", "- Rex -"},
      {"empty clears the name", R"("")", "", "Give me a name?"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    testsupport::TempDir dados;
    {
      CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = dados.Path()});
      ASSERT_TRUE(cena.Ok()) << cena.Error();
      // An old name is stored first, so the empty case proves that saving clears a name and not
      // merely that none was there.
      Perfil().SetNomeAnimal(A::AN001, "Velho");
      cena.Frames(1);
      Abrir(cena);
      EXPECT_EQ(Texto(cena, "lbNomePet"), "- Velho -");
      Clicar(cena, "btHabilitaNomear");
      EXPECT_TRUE(Visivel(cena, kPainel + "inputNomePersonagem"));
      EXPECT_FALSE(Visivel(cena, kPainel + "btHabilitaNomear"));
      EXPECT_EQ(Texto(cena, "inputNomePersonagem/inputPlaceholder"), "Unnamed");
      // The editor is emptied so that the typed text is the whole name and does not mix with the
      // old one.
      MenuManager::GetInstance()->inputNomePersonagem->SetText("");
      // The typed text is a JSON string with its own quotes: the raw literal "C:\\Rex" reaches the
      // editor as C:\Rex, with one backslash.
      Ok(cena.Run(std::string("type Jogo/") + kPainel + "inputNomePersonagem " + c.digitado));
      Clicar(cena, "btSalvarNome");
      EXPECT_EQ(Perfil().ObterNomeDoAnimal(A::AN001), c.salvo);
      EXPECT_EQ(Texto(cena, "lbNomePet"), c.rotulo);
      EXPECT_FALSE(Visivel(cena, kPainel + "inputNomePersonagem"));
      EXPECT_TRUE(Visivel(cena, kPainel + "btHabilitaNomear"));
    }
    CenaHeadless depois(CenaHeadless::Opcoes{.dataDir = dados.Path()});
    ASSERT_TRUE(depois.Ok()) << depois.Error();
    // The name is checked before any frame has run, so it is already in the profile once the scene
    // is built.
    EXPECT_EQ(Perfil().ObterNomeDoAnimal(A::AN001), c.salvo);
    depois.Frames(1);
    Abrir(depois);
    EXPECT_EQ(Texto(depois, "lbNomePet"), c.rotulo);
    EXPECT_EQ(MenuManager::GetInstance()->inputNomePersonagem->Text(), c.salvo);
  }
}

// A name that holds a line break (the profile stores any text) is kept whole through a restart.
TEST(Personagens, AStoredNameWithALineBreakSurvivesARestart) {
  testsupport::TempDir dados;
  // A quote, a backslash, a line break and characters outside ASCII in one name exercise the
  // escaping on the way out and back. It is set on the profile directly because typing the line
  // break would end the edit.
  const std::string nome = "Rex\n\"o\\bravo\" 🦊 狐狸";
  {
    CenaHeadless cena(CenaHeadless::Opcoes{.dataDir = dados.Path()});
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    Perfil().SetNomeAnimal(A::AN001, nome);
    cena.Frames(1);
    Ok(cena.Run("save"));
  }
  CenaHeadless depois(CenaHeadless::Opcoes{.dataDir = dados.Path()});
  ASSERT_TRUE(depois.Ok()) << depois.Error();
  EXPECT_EQ(Perfil().ObterNomeDoAnimal(A::AN001), nome);
  depois.Frames(1);
  Abrir(depois);
  EXPECT_EQ(Texto(depois, "lbNomePet"), "- " + nome + " -");
}

// A composition the input method has not committed is not saved with the name.
TEST(Personagens, AnUncommittedCompositionIsNotSaved) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(1);
  Abrir(cena);
  Clicar(cena, "btHabilitaNomear");
  engine::TextInput* editor = MenuManager::GetInstance()->inputNomePersonagem.Get();
  ASSERT_TRUE(editor->IsFocused()) << "the editor takes the keyboard when it opens";
  editor->Type("小");
  // At this point one character is committed and "gou" is still being composed; only the first may
  // reach the name.
  editor->SetComposition("gou");
  EXPECT_EQ(editor->Composition(), "gou");
  MenuManager::GetInstance()->SalvarNomeDoAnimal();
  // The profile and the label differ here on purpose: ObterNomeDoAnimal gives an empty string for
  // a single character, while the label still shows it.
  EXPECT_EQ(Perfil().ObterNomeDoAnimal(A::AN001), "") << "one character reads as no name";
  EXPECT_EQ(Texto(cena, "lbNomePet"), "- 小 -");
  EXPECT_EQ(editor->Composition(), "");
}

// ---- the back key
// ----------------------------------------------------------------------------------------------

TEST(Personagens, TheBackKeyClosesTheConfirmationFirstThenThePanel) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  // The coins match the species price exactly, so the unlock button can be pressed, and a spend by
  // mistake would show as 0.
  Perfil().AddMoedas(100, false);
  cena.Frames(1);
  Abrir(cena);
  Clicar(cena, "abas/abaGatos");
  Clicar(cena, "btDesbloquearEspecie");
  ASSERT_TRUE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio"));
  // One tap may close one layer only: the popup goes and the panel stays open until the second
  // tap.
  Ok(cena.Run("key Escape tap"));
  EXPECT_FALSE(Visivel(cena, kPainel + "popupConfirmarDesbloqueio"));
  EXPECT_TRUE(MenuManager::GetInstance()->SelecaoAberta());
  EXPECT_EQ(Perfil().ObterMoedas(), 100) << "closing the confirmation spends nothing";
  Ok(cena.Run("key Escape tap"));
  EXPECT_FALSE(MenuManager::GetInstance()->SelecaoAberta());
  // The preview is still set after closing but its model is hidden, and the player's own animal is
  // shown again, the reverse of what opening does.
  EXPECT_FALSE(MenuManager::GetInstance()->AnimalPrevisto()->GetNode().ActiveInHierarchy());
  EXPECT_TRUE(PlayerStatus::GetInstance()->GetAnimalSelecionado()->GetNode().ActiveInHierarchy());
  EXPECT_EQ(NoJogador(), A::AN001) << "closing changes nothing on the player";
}

}  // namespace personagens_test
