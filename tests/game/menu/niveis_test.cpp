// The level carousel in the real scene headless: stepping and its ends, owned and locked levels,
// unlocking with coins (the cost exactly, one coin short, a second press), the stars, and playing
// a level, on the one built (no reload) or on another (one reload, and the run starts by itself).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/menu/menu_manager.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace niveis_test {

using testsupport::CenaHeadless;

// A null node counts as not showing, so callers can pass a reference's Get() without checking it
// first.
bool Mostrando(const engine::Node* n) { return n && n->ActiveInHierarchy(); }

// Takes references to components such as buttons and images, and asks the node that holds the
// component. Plain node pointers go to the overload above.
template <typename T>
bool Mostrando(const engine::Ref<T>& ref) {
  return ref.Get() && ref->GetNode().ActiveInHierarchy();
}

std::string Texto(const engine::Ref<engine::Label>& ref) { return ref.Get() ? ref->Text() : "(missing)"; }

// Counts the stars without looking at which ones show; TheStarsOfTheLevelShow checks their
// positions.
int EstrelasMostradas(const MenuManager& m) {
  int n = 0;
  for (const auto& e : m.estrelas) n += Mostrando(e.Get()) ? 1 : 0;
  return n;
}

// The scene past its first frames, with the profile holding `moedas` coins, and level selection open
// through the main panel's play button.
MenuManager* AbrirSelecao(CenaHeadless& cena, int moedas) {
  cena.Frames(2);
  // The profile is asked for only after the first frames have run. Without one the function
  // returns null, which callers must assert on before using the menu.
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!perfil) return nullptr;
  // AddMoedas takes a difference, so the target is reached from whatever the profile holds: with
  // 200 coins and a target of 0 it adds -200.
  perfil->AddMoedas(moedas - perfil->ObterMoedas(), false);
  const std::string r = cena.Run("click Jogo/Canvas/telaMenu/panelMenuPrincipal/btJogar");
  // An ASSERT cannot be used here, because gtest's fatal checks need a function returning void.
  EXPECT_NE(r.find("\"ok\":true"), std::string::npos) << r;
  return MenuManager::GetInstance();
}

TEST(MenuNiveis, TheCarouselOpensOnTheFirstLevelAndStopsAtItsEnds) {
  // One call to AlternarNiveis and the state expected right after it.
  struct Passo {
    int dir;
    int indice;
    bool anterior;  // btRetrocederNivel enabled
    bool proximo;   // btAvancarNivel enabled
  };
  struct Caso {
    const char* nome;
    std::vector<Passo> passos;
  };
  // With four levels the index stays within 0 to 3. A step of 5 from 3 stays on 3, a step of -3
  // from 0 stays on 0, and a step of 0 from 2 lands on 0.
  const Caso casos[] = {
      {"forward to the end, and once past it",
       {{1, 1, true, true},
        {1, 2, true, true},
        {1, 3, true, false},
        {1, 3, true, false},
        {5, 3, true, false}}},
      {"back past the start",
       {{-1, 0, false, true}, {1, 1, true, true}, {-1, 0, false, true}, {-3, 0, false, true}}},
      {"a step of 0 goes back to the first", {{1, 1, true, true}, {1, 2, true, true}, {0, 0, false, true}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager* m = AbrirSelecao(cena, 0);
    ASSERT_NE(m, nullptr);
    // The expected indices take 3 as the last level, and the Niveis() lookup in the loop below
    // relies on the same size.
    ASSERT_EQ(m->Niveis().size(), 4u);
    EXPECT_TRUE(Mostrando(m->panelSelecaoDeNivel.Get()));
    EXPECT_FALSE(Mostrando(m->panelMenuPrincipal.Get()));
    EXPECT_EQ(m->IndiceNivel(), 0);
    EXPECT_FALSE(m->btRetrocederNivel->interactable);
    EXPECT_TRUE(m->btAvancarNivel->interactable);
    for (const Passo& p : c.passos) {
      // Called directly because a click on a disabled arrow is refused, so the steps past either
      // end could not be made through the buttons.
      m->AlternarNiveis(p.dir);
      EXPECT_EQ(m->IndiceNivel(), p.indice) << "step " << p.dir;
      EXPECT_EQ(m->btRetrocederNivel->interactable, p.anterior) << "step " << p.dir;
      EXPECT_EQ(m->btAvancarNivel->interactable, p.proximo) << "step " << p.dir;
      EXPECT_EQ(m->imgCapa->sprite, m->Niveis()[static_cast<size_t>(p.indice)].imgCapa);
    }
    // Closed and opened again, the carousel is back on the first level.
    ASSERT_NE(cena.Run("click Jogo/Canvas/telaMenu/panelSelecaoDeNivel/cartao/btFecharSelecaoDeNivel")
                  .find("\"ok\":true"),
              std::string::npos);
    EXPECT_TRUE(Mostrando(m->panelMenuPrincipal.Get()));
    ASSERT_NE(cena.Run("click Jogo/Canvas/telaMenu/panelMenuPrincipal/btJogar").find("\"ok\":true"),
              std::string::npos);
    // The first case is the telling one: it left the carousel on 3, while the other two had
    // already ended on 0.
    EXPECT_EQ(m->IndiceNivel(), 0);
    EXPECT_FALSE(m->btRetrocederNivel->interactable);
  }
}

// The next button steps by a click, and a disabled one refuses the click.
TEST(MenuNiveis, TheArrowsStepByClicks) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  MenuManager* m = AbrirSelecao(cena, 0);
  ASSERT_NE(m, nullptr);
  const std::string anterior = "click Jogo/Canvas/telaMenu/panelSelecaoDeNivel/cartao/btRetrocederNivel";
  const std::string proximo = "click Jogo/Canvas/telaMenu/panelSelecaoDeNivel/cartao/btAvancarNivel";
  // The carousel opens on level 0, where the back arrow is disabled, and the command's reply says
  // why the click was refused.
  EXPECT_NE(cena.Run(anterior).find("not interactable"), std::string::npos);
  // Three clicks go from index 0 to 3, the last of the four levels, so the next click forward must
  // be refused.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NE(cena.Run(proximo).find("\"ok\":true"), std::string::npos);
    EXPECT_EQ(m->IndiceNivel(), i);
  }
  EXPECT_NE(cena.Run(proximo).find("not interactable"), std::string::npos);
  EXPECT_NE(cena.Run(anterior).find("\"ok\":true"), std::string::npos);
  // One step back from 3 gives 2, which also shows that the refused click before it did not move
  // the index.
  EXPECT_EQ(m->IndiceNivel(), 2);
}

TEST(MenuNiveis, OwnedAndLockedLevelsShowTheirState) {
  struct Caso {
    const char* nome;
    int indice;
    int moedas;
    bool desbloqueado;
    const char* lbMaxDist;
    bool podeDesbloquear;
  };
  // The balances 1499 and 1500 sit on either side of the park's cost, so they pin the comparison:
  // having the cost exactly is enough. An owned level shows its distance in lbMaxDist, a locked
  // one its name.
  const Caso casos[] = {
      {"the first level, owned from the start", 0, 0, true, "0 m", false},
      {"the park, locked, with no coins", 1, 0, false, "Park", false},
      {"the park, locked, one coin short", 1, 1499, false, "Park", false},
      {"the park, locked, with its cost exactly", 1, 1500, false, "Park", true},
      {"the North Pole, locked, with plenty", 3, 99999, false, "North Pole", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager* m = AbrirSelecao(cena, c.moedas);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < c.indice; ++i) m->AlternarNiveis(1);
    const CenarioInfo& nivel = m->Niveis()[static_cast<size_t>(c.indice)];
    EXPECT_EQ(Texto(m->lbMaxDist), c.lbMaxDist);
    EXPECT_EQ(Texto(m->custoNivel), std::to_string(nivel.custo));
    EXPECT_EQ(m->imgCapa->sprite, nivel.imgCapa);
    EXPECT_EQ(m->imgCapa->grey, !c.desbloqueado);
    EXPECT_EQ(Mostrando(m->imgCadeado), !c.desbloqueado);
    EXPECT_EQ(Mostrando(m->btJogarCenario), c.desbloqueado);
    EXPECT_EQ(Mostrando(m->btDesbloquear), !c.desbloqueado);
    // The unlock button is hidden on an owned level, so its enabled state is checked only on
    // locked ones.
    if (!c.desbloqueado) {
      EXPECT_EQ(m->btDesbloquear->interactable, c.podeDesbloquear);
    }
    EXPECT_EQ(EstrelasMostradas(*m), 0);
  }
}

TEST(MenuNiveis, UnlockingWithTheCostExactlySpendsItAndSaves) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  MenuManager* m = AbrirSelecao(cena, 1500);
  ASSERT_NE(m, nullptr);
  m->AlternarNiveis(1);
  // Drops the lines logged so far, so that the sound found below can only come from the unlock
  // click.
  engine::Log::TakeLines();
  const std::string r = cena.Run("click Jogo/Canvas/telaMenu/panelSelecaoDeNivel/cartao/btDesbloquear");
  ASSERT_NE(r.find("\"ok\":true"), std::string::npos) << r;

  PlayerInfo* perfil = PlayerInfo::GetInstance();
  EXPECT_EQ(perfil->ObterMoedas(), 0);
  // Level ids start at 1 while carousel indices start at 0, so the level at index 1 has id 2.
  EXPECT_TRUE(perfil->TemNivel(2));
  EXPECT_EQ(Texto(m->lbMaxDist), "0 m");
  EXPECT_EQ(EstrelasMostradas(*m), 0);
  EXPECT_FALSE(m->imgCapa->grey);
  EXPECT_FALSE(Mostrando(m->imgCadeado));
  EXPECT_TRUE(Mostrando(m->btJogarCenario));
  EXPECT_FALSE(Mostrando(m->btDesbloquear));
  // The log line only has to begin with the sound's name; whatever follows it is ignored.
  bool tocou = false;
  for (const std::string& l : engine::Log::TakeLines())
    tocou = tocou || l.rfind("audio play desbloquearCenario", 0) == 0;
  EXPECT_TRUE(tocou) << "the unlock sound";

  // What was saved: the level owned and the coins spent.
  auto* platform = cena.World().GetSystem<engine::Platform>();
  ASSERT_NE(platform, nullptr);
  ASSERT_TRUE(platform->prefs.HasKey("saveNew"));
  // Builds a second profile from the stored preferences, apart from the live instance, so the
  // checks below see what was written and not what is in memory.
  std::unique_ptr<PlayerInfo> salvo = PlayerInfo::Carregar(&platform->prefs);
  ASSERT_NE(salvo, nullptr);
  EXPECT_TRUE(salvo->TemNivel(2));
  EXPECT_EQ(salvo->ObterMoedas(), 0);
}

// Two presses before the screen catches up (two clicks in one frame, a key repeat) unlock once:
// the second finds the level owned and spends nothing. One coin short, nothing changes at all.
TEST(MenuNiveis, ASecondPressOrTooFewCoinsSpendNothing) {
  struct Caso {
    const char* nome;
    int moedas;
    int prensas;
    int moedasDepois;
    bool desbloqueado;
    bool logInsuficiente;
  };
  // The park costs 1500, so 3000 coins leave 1500 after two presses and 4500 leave 3000 after
  // three: the cost is taken once however many presses come.
  const Caso casos[] = {
      {"two presses with coins for two", 3000, 2, 1500, true, false},
      {"three presses with coins for three", 4500, 3, 3000, true, false},
      {"one coin short", 1499, 1, 1499, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager* m = AbrirSelecao(cena, c.moedas);
    ASSERT_NE(m, nullptr);
    m->AlternarNiveis(1);
    auto* platform = cena.World().GetSystem<engine::Platform>();
    // Taken after the coins are set and the selection is open, so a later difference can only come
    // from the presses.
    const std::string salvoAntes = platform->prefs.GetString("saveNew");
    engine::Log::TakeLines();
    // Raising the event directly skips the interactable check a click goes through, so the handler
    // itself has to refuse when a coin is missing. No frame runs between presses.
    for (int i = 0; i < c.prensas; ++i) m->btDesbloquear->onClick.Raise();
    cena.Frames(1);
    PlayerInfo* perfil = PlayerInfo::GetInstance();
    EXPECT_EQ(perfil->ObterMoedas(), c.moedasDepois);
    EXPECT_EQ(perfil->TemNivel(2), c.desbloqueado);
    bool insuficiente = false;
    for (const std::string& l : engine::Log::TakeLines())
      insuficiente = insuficiente || l == "Moedas insuficientes...";
    EXPECT_EQ(insuficiente, c.logInsuficiente);
    if (!c.desbloqueado) {
      EXPECT_EQ(platform->prefs.GetString("saveNew"), salvoAntes) << "nothing saved";
    }
  }
}

TEST(MenuNiveis, TheStarsOfTheLevelShow) {
  for (int estrelas : {0, 1, 3, 5}) {
    SCOPED_TRACE(estrelas);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    // The result is recorded under id 1, the first level, before the selection opens on it. The
    // distance differs per case: 1, 501, 1501 and 2501 for 0, 1, 3 and 5 stars.
    PlayerInfo::GetInstance()->AtualizarInfoCenario(1, 500 * estrelas + 1, estrelas);
    MenuManager* m = AbrirSelecao(cena, 0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->estrelas.size(), 5u);
    // The stars must fill from the first one on: with 3, indices 0 to 2 show and 3 and 4 do not.
    for (size_t i = 0; i < m->estrelas.size(); ++i)
      EXPECT_EQ(Mostrando(m->estrelas[i].Get()), static_cast<int>(i) < estrelas) << "star " << i;
    EXPECT_EQ(Texto(m->lbMaxDist), std::to_string(500 * estrelas + 1) + " m");
    // Another level has its own (none).
    m->AlternarNiveis(1);
    EXPECT_EQ(EstrelasMostradas(*m), 0);
  }
}

// Play on the level built starts the run in this scene; on another level the scene reloads once
// and the new one starts the run by itself, on that level, with the menu hidden.
TEST(MenuNiveis, PlayOnAnotherLevelReloadsOnceAndStartsByItself) {
  struct Caso {
    const char* nome;
    int indice;
    int recargas;
  };
  const Caso casos[] = {{"the level built", 0, 0}, {"the park", 1, 1}, {"the North Pole", 3, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    // Recording a result for ids 2 to 4, even an empty one, makes those levels owned, so they can
    // be played without spending coins.
    for (int id = 2; id <= 4; ++id) PlayerInfo::GetInstance()->AtualizarInfoCenario(id, 0, 0);
    MenuManager* m = AbrirSelecao(cena, 0);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < c.indice; ++i) m->AlternarNiveis(1);
    // Copied before the click, since a reload replaces the scene that m belongs to. From there on
    // the test uses the id and fetches the managers again.
    const int id = m->Niveis()[static_cast<size_t>(c.indice)].id;
    // The counter already includes the scene's first load, so only the difference is compared.
    const int cargasAntes = cena.World().SceneLoads();
    const std::string r = cena.Run("click Jogo/Canvas/telaMenu/panelSelecaoDeNivel/cartao/btJogarCenario");
    ASSERT_NE(r.find("\"ok\":true"), std::string::npos) << r;
    cena.Seconds(1);
    EXPECT_EQ(cena.World().SceneLoads() - cargasAntes, c.recargas);
    GameManager* gm = GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    // After one second the run need only have left the menu phase; CORRENDO is expected after the
    // four further seconds below.
    EXPECT_NE(gm->Fase(), FaseCorrida::MENU) << "the run has started";
    // The level the scene was built for and the level selected must both be the one played.
    EXPECT_EQ(GameManager::idCenarioCarregado, id);
    EXPECT_EQ(GameManager::GetIdCenario(), id);
    MenuManager* menu = MenuManager::GetInstance();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Mostrando(menu->panelMenuPrincipal.Get()));
    EXPECT_FALSE(Mostrando(menu->panelSelecaoDeNivel.Get()));
    // The longer wait would also let a second, late reload show up in the count.
    cena.Seconds(4);
    EXPECT_EQ(cena.World().SceneLoads() - cargasAntes, c.recargas) << "one reload only";
    EXPECT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::CORRENDO);
  }
}

// A locked level cannot be played, whatever calls play; a second play in the same frame does not
// bring the menu back over the starting run.
TEST(MenuNiveis, PlayIsRefusedOnALockedLevelAndOnlyCountsOnce) {
  {
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager* m = AbrirSelecao(cena, 0);
    ASSERT_NE(m, nullptr);
    m->AlternarNiveis(1);
    const int cargasAntes = cena.World().SceneLoads();
    // Called directly because the play button is hidden on a locked level, so the refusal has to
    // come from the method itself.
    m->JogarCenario();
    // Gives a wrongly requested reload or run time to happen before the checks.
    cena.Frames(3);
    EXPECT_EQ(cena.World().SceneLoads(), cargasAntes);
    EXPECT_EQ(GameManager::GetInstance()->Fase(), FaseCorrida::MENU);
    EXPECT_TRUE(Mostrando(m->panelSelecaoDeNivel.Get()));
  }
  {
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    MenuManager* m = AbrirSelecao(cena, 0);
    ASSERT_NE(m, nullptr);
    // Both presses arrive with no frame between them, on the level already built. That case needs
    // no reload, so m stays valid for the checks after the frames.
    m->btJogarCenario->onClick.Raise();
    m->btJogarCenario->onClick.Raise();
    cena.Frames(2);
    EXPECT_NE(GameManager::GetInstance()->Fase(), FaseCorrida::MENU);
    EXPECT_FALSE(Mostrando(m->panelMenuPrincipal.Get()));
    EXPECT_FALSE(Mostrando(m->panelSelecaoDeNivel.Get()));
  }
}

}  // namespace niveis_test
}  // namespace game
