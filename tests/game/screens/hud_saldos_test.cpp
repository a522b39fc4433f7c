// The HUD's balances in the real scene headless: what each state shows (the run's figures in a run,
// the profile's in the menus, with the icon of the species' collectible), and the animated counters
// that count a changed balance up over two seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/screens/hud.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace hud_saldos_test {

using testsupport::CenaHeadless;

bool Ativo(engine::World& w, const char* nome) {
  engine::Node* n = w.FindUniqueName(nome);
  return n && n->ActiveInHierarchy();
}

std::string Texto(engine::World& w, const char* nome) {
  engine::Node* n = w.FindUniqueName(nome);
  if (!n) return "(missing)";
  if (!n->ActiveInHierarchy()) return "(hidden)";
  return n->GetComponent<engine::Label>()->Text();
}

// The one collectible icon showing, by its node's name.
std::string IconeMostrado(engine::World& w) {
  std::string mostrado;
  for (const char* nome : {"icoOsso", "icoNovelo", "icoUva"})
    if (Ativo(w, nome)) mostrado += mostrado.empty() ? nome : std::string("+") + nome;
  return mostrado.empty() ? "(none)" : mostrado;
}

// A profile of 150 coins and 7 bones, 3 balls of yarn and 5 bunches of grapes, and a run's pickups
// of 4 coins and 2 collectibles on the player status: each figure tells where a label read it.
void PrepararPerfil(CenaHeadless& cena) {
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  ASSERT_NE(perfil, nullptr);
  perfil->AddMoedas(150 - perfil->ObterMoedas(), false);
  const std::pair<TipoAnimal, int> estoques[] = {
      {TipoAnimal::CAO, 7}, {TipoAnimal::GATO, 3}, {TipoAnimal::RAPOSA, 5}};
  for (const auto& [tipo, qtd] : estoques)
    perfil->AddQtdAoColetavel(tipo, qtd - perfil->ObterQtdColetavel(tipo), false);
  PlayerStatus* ps = PlayerStatus::GetInstance();
  ASSERT_NE(ps, nullptr);
  ps->moedasColetadas = 4;
  ps->coletavel = 2;
  cena.Frames(1);
}

TEST(HUDSaldos, EachStateShowsItsLabelsAndBars) {
  struct Caso {
    const char* nome;
    EstadoHUD estado;
    TipoAnimal especieNaSelecao;
    bool painelPersonagens;  // the menu's animal panel shows
    bool corrida;            // the run's panel (distance, stamina, pause)
    bool hud;                // the panel holding it
    const char* moedas;
    const char* coletaveis;
    const char* icone;
  };
  const Caso casos[] = {
      {"menu: the balance with the run's coins, the shown dog's bones", EstadoHUD::MENU,
       TipoAnimal::INDEFINIDO, false, false, true, "154", "7", "icoOsso"},
      {"in a run: the run's pickups", EstadoHUD::IN_GAME, TipoAnimal::INDEFINIDO, false, true, true, "4", "2",
       "icoOsso"},
      {"game over: the profile's figures over the game-over screen", EstadoHUD::GAME_OVER,
       TipoAnimal::INDEFINIDO, false, false, false, "150", "7", "icoOsso"},
      {"collectibles shop: as the menu", EstadoHUD::LOJA_COLETAVEL, TipoAnimal::INDEFINIDO, false, false,
       true, "154", "7", "icoOsso"},
      {"animal selection browsing cats", EstadoHUD::SELECAO_PERSONAGEM, TipoAnimal::GATO, false, false, true,
       "154", "3", "icoNovelo"},
      {"animal selection browsing foxes", EstadoHUD::SELECAO_PERSONAGEM, TipoAnimal::RAPOSA, false, false,
       true, "154", "5", "icoUva"},
      {"menu with the animal panel open follows the browsed species", EstadoHUD::MENU, TipoAnimal::GATO, true,
       false, true, "154", "3", "icoNovelo"},
      {"menu without it keeps the shown animal's", EstadoHUD::MENU, TipoAnimal::GATO, false, false, true,
       "154", "7", "icoOsso"},
      {"shop with the animal panel open", EstadoHUD::LOJA_COLETAVEL, TipoAnimal::RAPOSA, true, false, true,
       "154", "5", "icoUva"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    PrepararPerfil(cena);
    ASSERT_FALSE(HasFatalFailure());
    engine::World& w = cena.World();
    HUD* hud = HUD::GetInstance();
    ASSERT_NE(hud, nullptr);
    hud->especieNaSelecao = c.especieNaSelecao;
    if (c.painelPersonagens) hud->panelPersonagens = w.CreateNode("panelPersonagens");
    hud->SetEstadoHUD(c.estado);
    cena.Seconds(2.1f);  // a figure that changed with the state has counted to its end

    EXPECT_EQ(hud->GetEstadoHUD(), c.estado);
    EXPECT_EQ(Ativo(w, "hudInGame"), c.corrida);
    EXPECT_EQ(Ativo(w, "hud"), c.hud);
    EXPECT_EQ(Ativo(w, "painelEstamina"), c.corrida);
    EXPECT_EQ(Ativo(w, "btPausa"), c.corrida);
    EXPECT_EQ(Texto(w, "lbDistancia"), c.corrida ? "0 m" : "(hidden)");
    EXPECT_FALSE(Ativo(w, "fundoHeroi")) << "no flight";
    EXPECT_FALSE(Ativo(w, "fundoPimenta")) << "no pepper";
    EXPECT_TRUE(Ativo(w, "painelSaldos")) << "the balances show in every state";
    EXPECT_EQ(Texto(w, "lbMoedas"), c.moedas);
    EXPECT_EQ(Texto(w, "lbColetaveis"), c.coletaveis);
    EXPECT_EQ(IconeMostrado(w), c.icone);
    if (c.corrida) {
      EXPECT_FLOAT_EQ(hud->barraEstamina->FillAmount(), 1) << "full stamina";
    }
  }
}

// The shop opened from the menu and closed again returns to the menu: one state is remembered.
TEST(HUDSaldos, ClosingTheShopReturnsToTheStateBefore) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(1);
  HUD* hud = HUD::GetInstance();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetEstadoHUD(), EstadoHUD::MENU);
  hud->SetEstadoHUD(EstadoHUD::LOJA_COLETAVEL);
  hud->VoltarEstado();
  EXPECT_EQ(hud->GetEstadoHUD(), EstadoHUD::MENU);
  hud->SetEstadoHUD(EstadoHUD::SELECAO_PERSONAGEM);
  hud->SetEstadoHUD(EstadoHUD::LOJA_COLETAVEL);
  hud->VoltarEstado();
  hud->VoltarEstado();  // one level only: the second return stays
  EXPECT_EQ(hud->GetEstadoHUD(), EstadoHUD::SELECAO_PERSONAGEM);
  for (TipoAnimal t :
       {TipoAnimal::CAO, TipoAnimal::GATO, TipoAnimal::URSO, TipoAnimal::RAPOSA, TipoAnimal::INDEFINIDO})
    EXPECT_NE(hud->GetIconeColetavel(static_cast<int>(t)), nullptr) << static_cast<int>(t);
  EXPECT_EQ(hud->GetIconeColetavel(5), nullptr);
  EXPECT_EQ(hud->GetIconeColetavel(-1), nullptr);
}

// In the menu, a changed balance counts up over two seconds from the figure shown; a first figure,
// or a change from 0, shows at once; a change while counting heads the same count for the new one.
TEST(HUDSaldos, AChangedBalanceCountsUpOverTwoSeconds) {
  enum class Contador { MOEDAS, COLETAVEIS };
  struct Caso {
    const char* nome;
    Contador contador;
    int inicial;
    int novo;
    int depois1s;  // a second change, made once the first has counted for a second (0: none)
    std::vector<std::pair<float, int>> leituras;  // seconds after the change -> the figure shown
  };
  const Caso casos[] = {
      {"coins 150 to 250",
       Contador::MOEDAS,
       150,
       250,
       0,
       {{0.5f, 175}, {1, 200}, {1.5f, 225}, {2, 250}, {3, 250}}},
      {"bones 150 to 250", Contador::COLETAVEIS, 150, 250, 0, {{1, 200}, {2, 250}, {4, 250}}},
      {"coins 0 to 100 jump", Contador::MOEDAS, 0, 100, 0, {{1.0f / 60, 100}, {1, 100}}},
      {"bones 0 to 100 jump", Contador::COLETAVEIS, 0, 100, 0, {{1.0f / 60, 100}}},
      {"coins down from 250 to 150", Contador::MOEDAS, 250, 150, 0, {{1, 200}, {2, 150}}},
      {"coins 150 to 250, then 350 halfway",
       Contador::MOEDAS,
       150,
       250,
       350,
       {{1, 200}, {1.5f, 300}, {2, 350}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    PlayerInfo* perfil = PlayerInfo::GetInstance();
    ASSERT_NE(perfil, nullptr);
    auto definir = [&](int vl) {
      if (c.contador == Contador::MOEDAS) {
        perfil->AddMoedas(vl - perfil->ObterMoedas(), false);
        if (PlayerStatus* ps = PlayerStatus::GetInstance()) ps->Atualizar();
      } else {
        perfil->AddQtdAoColetavel(TipoAnimal::CAO, vl - perfil->ObterQtdColetavel(TipoAnimal::CAO), false);
      }
    };
    const char* rotulo = c.contador == Contador::MOEDAS ? "lbMoedas" : "lbColetaveis";
    definir(c.inicial);
    cena.Frames(1);
    EXPECT_EQ(Texto(cena.World(), rotulo), std::to_string(c.inicial)) << "the first figure shows at once";
    cena.Frames(10);
    engine::Log::TakeLines();

    definir(c.novo);
    float passados = 0;
    bool segunda = false;
    for (const auto& [segundos, esperado] : c.leituras) {
      if (c.depois1s && !segunda && segundos > 1) {
        cena.Seconds(1 - passados);
        passados = 1;
        definir(c.depois1s);
        segunda = true;
      }
      cena.Seconds(segundos - passados);
      passados = segundos;
      const int mostrado = std::stoi(Texto(cena.World(), rotulo));
      if (segundos >= 2 || c.inicial == 0)
        EXPECT_EQ(mostrado, esperado) << "at " << segundos << " s";
      else
        EXPECT_NEAR(mostrado, esperado, 1) << "at " << segundos << " s";
    }
    const std::vector<std::string> linhas = engine::Log::TakeLines();
    const char* aviso =
        c.contador == Contador::MOEDAS ? "Novo valor nas moedas!" : "Novo valor nos coletáveis!";
    const auto vezes = std::count(linhas.begin(), linhas.end(), std::string(aviso));
    EXPECT_EQ(vezes, c.inicial == 0 ? 0 : (c.depois1s ? 2 : 1)) << "a log line per new figure, not per frame";
  }
}

}  // namespace hud_saldos_test
}  // namespace game
