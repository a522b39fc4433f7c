// The main menu in the real scene headless: its panels opened and closed by their buttons, the back
// key closing exactly one thing (the first showing, in the menu's order; nothing while a game
// service's own screen lies over the menu), the labels in the player's language, and a run that
// started by itself before the menu's first frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/menu/menu_manager.h"
#include "game/menu/popup_entrega_item.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace menu_principal_test {

using testsupport::CenaHeadless;

constexpr const char* kMenu = "Jogo/Canvas/telaMenu/";

bool Mostrando(const engine::Node* n) { return n && n->ActiveInHierarchy(); }

bool Clicar(CenaHeadless& cena, const std::string& caminho) {
  const std::string r = cena.Run("click " + std::string(kMenu) + caminho);
  EXPECT_NE(r.find("\"ok\":true"), std::string::npos) << caminho << ": " << r;
  return r.find("\"ok\":true") != std::string::npos;
}

// Which of the menu's panels show, by name, main panel first.
std::string PaineisMostrados(const MenuManager& m) {
  const std::pair<const char*, const engine::Node*> paineis[] = {
      {"principal", m.panelMenuPrincipal.Get()}, {"niveis", m.panelSelecaoDeNivel.Get()},
      {"opcoes", m.panelOpcoes.Get()},           {"creditos", m.panelCreditos.Get()},
      {"itens", m.panelItensGratis.Get()},
  };
  std::string s;
  for (const auto& [nome, no] : paineis)
    if (Mostrando(no)) s += s.empty() ? nome : std::string("+") + nome;
  if (PopupEntregaItem* p = PopupEntregaItem::GetInstance(); p && p->Mostrando()) s += "+popup";
  return s.empty() ? "(none)" : s;
}

TEST(MenuPrincipal, ThePanelsOpenAndCloseByTheirButtons) {
  struct Caso {
    const char* nome;
    std::vector<std::string> cliques;
    const char* mostrados;
    bool lojaHabilitada;  // botaoLojaColetaveis is interactable
  };
  const Caso casos[] = {
      {"at start", {}, "principal", true},
      {"level selection", {"panelMenuPrincipal/btJogar"}, "niveis", true},
      {"level selection and back",
       {"panelMenuPrincipal/btJogar", "panelSelecaoDeNivel/cartao/btFecharSelecaoDeNivel"},
       "principal",
       true},
      {"options", {"panelMenuPrincipal/btAbrirOpcoes"}, "opcoes", true},
      {"credits from options",
       {"panelMenuPrincipal/btAbrirOpcoes", "panelOpcoes/btAbrirCreditos"},
       "creditos",
       true},
      {"credits closed: back on options",
       {"panelMenuPrincipal/btAbrirOpcoes", "panelOpcoes/btAbrirCreditos", "panelCreditos/btFecharCreditos"},
       "opcoes",
       true},
      {"options closed",
       {"panelMenuPrincipal/btAbrirOpcoes", "panelOpcoes/btFecharOpcoes"},
       "principal",
       true},
      {"free items: the shop button locked", {"panelMenuPrincipal/btAbrirItensGratis"}, "itens", false},
      {"free items closed: the shop button free again",
       {"panelMenuPrincipal/btAbrirItensGratis", "panelItensGratis/btFecharItensGratis"},
       "principal",
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    for (const std::string& clique : c.cliques) ASSERT_TRUE(Clicar(cena, clique));
    MenuManager* m = MenuManager::GetInstance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(PaineisMostrados(*m), c.mostrados);
    ASSERT_NE(m->botaoLojaColetaveis.Get(), nullptr);
    EXPECT_EQ(m->botaoLojaColetaveis->interactable, c.lojaHabilitada);
  }
}

// One back key closes the first thing showing in the menu's order, and only that.
TEST(MenuPrincipal, TheBackKeyClosesExactlyOneThing) {
  struct Caso {
    const char* nome;
    std::vector<std::string> cliques;
    bool popup;                       // the item-delivered popup shown over what is open
    const char* antes;                // what shows before the key
    std::vector<std::string> depois;  // after each back key
  };
  const Caso casos[] = {
      {"the bare main menu: nothing", {}, false, "principal", {"principal"}},
      {"level selection", {"panelMenuPrincipal/btJogar"}, false, "niveis", {"principal", "principal"}},
      {"options", {"panelMenuPrincipal/btAbrirOpcoes"}, false, "opcoes", {"principal"}},
      {"credits, then options",
       {"panelMenuPrincipal/btAbrirOpcoes", "panelOpcoes/btAbrirCreditos"},
       false,
       "creditos",
       {"opcoes", "principal", "principal"}},
      {"free items", {"panelMenuPrincipal/btAbrirItensGratis"}, false, "itens", {"principal"}},
      {"the popup over free items: the popup only, then free items",
       {"panelMenuPrincipal/btAbrirItensGratis"},
       true,
       "itens+popup",
       {"itens", "principal"}},
      {"the popup over the main menu", {}, true, "principal+popup", {"principal", "principal"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    for (const std::string& clique : c.cliques) ASSERT_TRUE(Clicar(cena, clique));
    if (c.popup) {
      ASSERT_NE(PopupEntregaItem::GetInstance(), nullptr);
      PopupEntregaItem::GetInstance()->Mostrar(20);
      cena.Frames(1);
    }
    MenuManager* m = MenuManager::GetInstance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(PaineisMostrados(*m), c.antes);
    for (size_t i = 0; i < c.depois.size(); ++i) {
      cena.Run("key Escape tap");
      EXPECT_EQ(PaineisMostrados(*m), c.depois[i]) << "after back key " << i + 1;
    }
  }
}

// The game service's own screens lie over the menu and take the back key: the menu's back does
// nothing while one shows (the key leaves that screen), and works again once it has gone.
TEST(MenuPrincipal, TheBackKeyIsTheServiceScreensWhileOneShows) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Seconds(1);  // the player is signed in silently at start
  ASSERT_TRUE(Clicar(cena, "panelMenuPrincipal/btJogar"));
  MenuManager* m = MenuManager::GetInstance();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(cena.Run("social achievements").find("\"ok\":true"), std::string::npos);
  cena.Frames(2);
  ASSERT_NE(cena.Run("social state").find("\"screen\":\"achievements\""), std::string::npos)
      << cena.Run("social state");
  EXPECT_FALSE(m->TratarVoltar()) << "the achievements screen shows";
  cena.Run("key Escape tap");
  EXPECT_EQ(PaineisMostrados(*m), "niveis");
  EXPECT_NE(cena.Run("social state").find("\"screen\":\"\""), std::string::npos)
      << "the key left that screen";
  cena.Frames(2);
  cena.Run("key Escape tap");
  EXPECT_EQ(PaineisMostrados(*m), "principal");
}

// Every caption of the menu's buttons and titles is in the player's language.
TEST(MenuPrincipal, TheCaptionsAreInThePlayersLanguage) {
  struct Caso {
    const char* caminho;
    const char* ingles;
    const char* portugues;
  };
  const Caso casos[] = {
      {"panelMenuPrincipal/btJogar/face/lb", "PLAY", "JOGAR"},
      {"panelMenuPrincipal/btAbrirPersonagens/face/lb", "CHARACTERS", "PERSONAGENS"},
      {"panelMenuPrincipal/btAbrirItensGratis/face/lb", "FREE ITEMS", "ITENS GRÁTIS"},
      {"panelSelecaoDeNivel/cartao/lbTitulo", "LEVELS", "NÍVEIS"},
      {"panelSelecaoDeNivel/cartao/btJogarCenario/face/lb", "PLAY", "JOGAR"},
      {"panelSelecaoDeNivel/cartao/btDesbloquear/face/lb", "UNLOCK", "DESBLOQUEAR"},
      {"panelOpcoes/lbTitulo", "OPTIONS", "OPÇÕES"},
      {"panelOpcoes/btAbrirCreditos/lb", "CREDITS", "CRÉDITOS"},
      {"panelCreditos/lbTitulo", "CREDITS", "CRÉDITOS"},
      {"panelItensGratis/lbTitulo", "FREE ITEMS", "ITENS GRÁTIS"},
  };
  for (const char* idioma : {"en", "pt"}) {
    SCOPED_TRACE(idioma);
    CenaHeadless::Opcoes opcoes;
    opcoes.language = idioma;
    CenaHeadless cena(opcoes);
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    MenuManager* m = MenuManager::GetInstance();
    ASSERT_NE(m, nullptr);
    // Labels write their text when they show: show every panel once.
    for (engine::Node* p : {m->panelSelecaoDeNivel.Get(), m->panelOpcoes.Get(), m->panelCreditos.Get(),
                            m->panelItensGratis.Get()})
      p->SetActive(true);
    m->btDesbloquear->GetNode().SetActive(true);
    m->btJogarCenario->GetNode().SetActive(true);
    cena.Frames(1);
    for (const Caso& c : casos) {
      engine::Node* n = cena.World().FindPath(std::string(kMenu) + c.caminho);
      ASSERT_NE(n, nullptr) << c.caminho;
      ASSERT_NE(n->GetComponent<engine::Label>(), nullptr) << c.caminho;
      EXPECT_EQ(n->GetComponent<engine::Label>()->Text(),
                std::string(idioma) == "en" ? c.ingles : c.portugues)
          << c.caminho;
    }
  }
}

// Play again (and a level switch, and --play) start the run in the scene's first frames, before the
// menu's: the menu hides at once and no panel shows over the run.
TEST(MenuPrincipal, ARunThatStartsByItselfHidesTheMenu) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  GameManager::SetJogarDeNovo(true);
  cena.Frames(2);
  GameManager* gm = GameManager::GetInstance();
  ASSERT_NE(gm, nullptr);
  EXPECT_NE(gm->Fase(), FaseCorrida::MENU);
  MenuManager* m = MenuManager::GetInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(PaineisMostrados(*m), "(none)");
  EXPECT_FALSE(m->botaoLojaColetaveis->interactable);
  cena.Run("key Escape tap");
  EXPECT_EQ(PaineisMostrados(*m), "(none)") << "the back key pauses the run, and the menu stays hidden";
}

}  // namespace menu_principal_test
}  // namespace game
