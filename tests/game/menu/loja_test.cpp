// The collectibles shop in the real scene headless: which species it sells for the screen it opens
// over, the buy buttons following the balance, purchases (one per click, never below zero coins,
// stock raised but not the lifetime total, saved), the item-delivered popup, and closing it by its
// button or the back key.

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localization/textos.h"
#include "game/menu/expositor_loja_coletavel.h"
#include "game/menu/loja_coletaveis_manager.h"
#include "game/menu/menu_manager.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/screens/hud.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace loja_test {

using testsupport::CenaHeadless;

constexpr const char* kRaiz = "Jogo/Canvas/lojaColetaveis/cartao/ofertas/oferta";

std::string BotaoComprar(int oferta) {
  return std::string(kRaiz) + std::to_string(oferta + 1) + "/btComprar";
}

void Ok(const std::string& resposta) { EXPECT_EQ(resposta.rfind("{\"ok\":true", 0), 0u) << resposta; }

// The scene on the menu with `animal` on the player, a balance of `moedas` and the stocks given.
struct Menu {
  explicit Menu(const char* animal, int moedas, int estoque = 0) {
    if (!cena.Ok()) return;
    // The animal on the player is the stored choice ("AN014": code 14).
    PlayerInfo::GetInstance()->SetCodigoAnimalSalvo(static_cast<CodigoAnimais>(std::atoi(animal + 2)));
    cena.Frames(2);
    mm = MenuManager::GetInstance();
    if (mm) loja = mm->lojaColetaveis.Get();
    perfil = PlayerInfo::GetInstance();
    for (TipoAnimal t : {TipoAnimal::CAO, TipoAnimal::GATO, TipoAnimal::RAPOSA})
      perfil->AddQtdAoColetavel(t, estoque - perfil->ObterQtdColetavel(t), false);
    DarMoedas(moedas);
  }
  bool Pronto() const { return cena.Ok() && mm && loja && perfil && PlayerStatus::GetInstance(); }

  void DarMoedas(int moedas) {
    perfil->AddMoedas(moedas - perfil->ObterMoedas(), false);
    PlayerStatus::GetInstance()->Atualizar();
  }
  // The main panel's shop button, as the UI clicks it (its layout is the menu's).
  void ClicarBotaoLoja() {
    engine::Button* b = mm->botaoLojaColetaveis.Get();
    ASSERT_NE(b, nullptr);
    b->Click();
    cena.Frames(1);
  }
  ExpositorLojaColetavel& Oferta(int i) { return *loja->expositores[static_cast<size_t>(i)].Get(); }
  int Ofertas() const { return static_cast<int>(loja->expositores.size()); }
  bool Liberada(int i) { return Oferta(i).btComprar->interactable; }
  EstadoHUD Estado() const { return HUD::GetInstance()->GetEstadoHUD(); }

  CenaHeadless cena;
  MenuManager* mm = nullptr;
  LojaColetaveisManager* loja = nullptr;
  PlayerInfo* perfil = nullptr;
};

// The picture sets by species, and the collectible's name as the offers print it in English.
const std::vector<engine::Ref<engine::Node>>& Conjunto(const LojaColetaveisManager& loja, TipoAnimal t) {
  return t == TipoAnimal::RAPOSA ? loja.imgsUvas : t == TipoAnimal::GATO ? loja.imgsNovelos : loja.imgsOssos;
}

// Every offer shows the picture of `t`'s set and "<quantity> <name>", and no other set's picture.
void ConfereOfertas(Menu& m, TipoAnimal t, const char* nome) {
  ASSERT_EQ(m.Ofertas(), 3);
  EXPECT_EQ(m.loja->GetTipoAnimal(), t);
  for (int i = 0; i < m.Ofertas(); ++i) {
    SCOPED_TRACE("offer " + std::to_string(i + 1));
    ExpositorLojaColetavel& o = m.Oferta(i);
    EXPECT_EQ(o.GetTipo(), t);
    engine::Node* esperada = Conjunto(*m.loja, t)[static_cast<size_t>(i)].Get();
    ASSERT_NE(esperada, nullptr);
    EXPECT_EQ(o.ImagemMostrada(), esperada);
    EXPECT_TRUE(esperada->ActiveInHierarchy());
    for (TipoAnimal outro : {TipoAnimal::CAO, TipoAnimal::GATO, TipoAnimal::RAPOSA}) {
      if (outro != t) {
        EXPECT_FALSE(Conjunto(*m.loja, outro)[static_cast<size_t>(i)]->ActiveSelf());
      }
    }
    EXPECT_EQ(o.lbQtd->Text(), std::to_string(o.quantidade) + " " + nome);
    EXPECT_EQ(o.lbCusto->Text(), "x" + std::to_string(o.custo));
  }
}

TEST(LojaColetaveis, SellsTheCollectibleOfTheAnimalOnThePlayer) {
  struct Caso {
    const char* nome;
    const char* antes;  // the animal of an earlier opening, closed again; null for none
    const char* animal;
    TipoAnimal tipo;
    const char* coletavel;
  };
  const Caso casos[] = {
      {"a fox: grapes", nullptr, "AN014", TipoAnimal::RAPOSA, "grapes"},
      {"a dog: bones", nullptr, "AN001", TipoAnimal::CAO, "bones"},
      {"a cat: yarn", nullptr, "AN007", TipoAnimal::GATO, "balls of wool"},
      {"a cat after a fox: the grape pictures give way", "AN015", "AN007", TipoAnimal::GATO, "balls of wool"},
      {"a dog after a cat", "AN007", "AN002", TipoAnimal::CAO, "bones"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Menu m(c.antes ? c.antes : c.animal, 0);
    ASSERT_TRUE(m.Pronto());
    if (c.antes) {
      m.ClicarBotaoLoja();
      m.mm->FecharLojaColetaveis();
      PlayerStatus::GetInstance()->SetAnimalSelecionado(std::string("Animais/") + c.animal);
      m.cena.Frames(1);
    }
    ASSERT_FALSE(m.loja->Mostrando());
    m.ClicarBotaoLoja();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m.loja->Mostrando());
    EXPECT_TRUE(m.mm->LojaAberta());
    EXPECT_EQ(m.Estado(), EstadoHUD::LOJA_COLETAVEL);
    EXPECT_FALSE(m.mm->botaoLojaColetaveis->interactable) << "the shop button rests while the shop shows";
    ConfereOfertas(m, c.tipo, c.coletavel);
  }
}

// Opened over animal selection, the shop sells for the species browsed, not the one on the player.
TEST(LojaColetaveis, OverAnimalSelectionSellsTheBrowsedSpecies) {
  Menu m("AN001", 0);
  ASSERT_TRUE(m.Pronto());
  m.mm->AbrirTrocaPersonagem();
  m.cena.Seconds(4);  // the camera flies to the selection view, then the panel shows
  ASSERT_TRUE(m.mm->SelecaoAberta());
  m.mm->TrocarEspecie(static_cast<int>(TipoAnimal::GATO));
  m.cena.Frames(1);
  const Animal* previsto = m.mm->AnimalPrevisto();
  ASSERT_TRUE(previsto && previsto->tipo == TipoAnimal::GATO) << "the cats' tab previews a cat";
  const EstadoHUD naSelecao = m.Estado();
  m.mm->AbrirLojaColetaveis();
  m.cena.Frames(1);
  EXPECT_EQ(m.Estado(), EstadoHUD::LOJA_COLETAVEL);
  ConfereOfertas(m, TipoAnimal::GATO, "balls of wool");
  m.mm->FecharLojaColetaveis();
  m.cena.Frames(1);
  EXPECT_EQ(m.Estado(), naSelecao) << "closing returns to animal selection's state";
  EXPECT_TRUE(m.mm->SelecaoAberta());
}

// Coins turned into bones inside animal selection: closing the shop refreshes the panel, so the
// breed whose cost the new stock reaches can be unlocked at once.
TEST(LojaColetaveis, BuyingInAnimalSelectionEnablesAnAffordableBreedOnClosing) {
  Menu m("AN001", 100);
  ASSERT_TRUE(m.Pronto());
  m.mm->AbrirTrocaPersonagem();
  m.cena.Seconds(4);  // the camera flies to the selection view, then the panel shows
  const Animal* alvo = nullptr;
  for (size_t k = 0; m.mm->SelecaoAberta() && k < m.mm->ListaAnimais(0).size(); ++k) {
    const Animal* a = m.mm->AnimalPrevisto();
    if (a && a->tipo == TipoAnimal::CAO && a->custoDesbloqueio > 10 && !m.perfil->TemAnimal(a->codigo)) {
      alvo = a;
      break;
    }
    m.mm->AlternaRaca(1);
    m.cena.Frames(1);
  }
  engine::Button* desbloquear = m.mm->btDesbloquearAnimal.Get();
  ASSERT_TRUE(alvo && desbloquear) << "a locked dog breed costing more than 10 bones";
  m.perfil->AddQtdAoColetavel(
      TipoAnimal::CAO, alvo->custoDesbloqueio - 10 - m.perfil->ObterQtdColetavel(TipoAnimal::CAO), false);
  m.mm->AtualizarUITrocaAnimal();
  m.cena.Frames(1);
  ASSERT_FALSE(desbloquear->interactable) << "10 bones short";

  m.mm->AbrirLojaColetaveis();
  m.cena.Frames(1);
  ASSERT_EQ(m.loja->GetTipoAnimal(), TipoAnimal::CAO);
  Ok(m.cena.Run("click " + BotaoComprar(0)));
  Ok(m.cena.Run("click Jogo/Canvas/popupEntregaItem/cartao/btFecharPopup"));
  Ok(m.cena.Run("click Jogo/Canvas/lojaColetaveis/cartao/btFecharLoja"));
  EXPECT_EQ(m.perfil->ObterQtdColetavel(TipoAnimal::CAO), alvo->custoDesbloqueio);
  EXPECT_TRUE(desbloquear->interactable);
  EXPECT_EQ(m.Estado(), EstadoHUD::SELECAO_PERSONAGEM);
}

// The same offers through Abrir alone, for every species and language: the collectible's name in
// lower case after the quantity, rewritten at once when the language changes while the shop shows.
TEST(LojaColetaveis, NamesTheCollectibleInTheLanguageShown) {
  struct Caso {
    TipoAnimal tipo;
    Idiomas idioma;
    const char* primeira;  // the first offer's label
  };
  const Caso casos[] = {
      {TipoAnimal::GATO, Idiomas::INGLES, "10 balls of wool"},
      {TipoAnimal::GATO, Idiomas::ALEMAO, "10 wollknäuel"},
      {TipoAnimal::RAPOSA, Idiomas::PORTUGUES, "10 uvas"},
      {TipoAnimal::RAPOSA, Idiomas::CHINES, "10 葡萄"},
      {TipoAnimal::CAO, Idiomas::FRANCES, "10 os"},
      {TipoAnimal::CAO, Idiomas::ESPANHOL, "10 huesos"},
      {TipoAnimal::URSO, Idiomas::INGLES, "10 "},  // no collectible: no name
  };
  Menu m("AN001", 0);
  ASSERT_TRUE(m.Pronto());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.primeira);
    m.loja->Abrir(c.tipo);
    m.cena.Frames(1);
    Textos::TrocarIdioma(c.idioma);
    m.cena.Frames(1);
    EXPECT_EQ(m.Oferta(0).lbQtd->Text(), c.primeira);
    EXPECT_EQ(m.Oferta(0).GetTipo(), c.tipo);
    m.loja->Fechar();
  }
  Textos::TrocarIdioma(Idiomas::INGLES);
}

// Every frame the buy buttons follow the coins the player status shows, a button at exactly its price.
TEST(LojaColetaveis, BuyButtonsFollowTheBalanceEveryFrame) {
  struct Caso {
    int moedas;
    bool liberadas[3];  // 100, 200, 400 coins
  };
  const Caso casos[] = {
      {0, {false, false, false}},  {99, {false, false, false}}, {100, {true, false, false}},
      {399, {true, true, false}},  {400, {true, true, true}},   {5000, {true, true, true}},
      {150, {true, false, false}},
  };
  Menu m("AN014", 0);
  ASSERT_TRUE(m.Pronto());
  m.ClicarBotaoLoja();
  ASSERT_EQ(m.Ofertas(), 3);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.moedas);
    m.DarMoedas(c.moedas);
    m.cena.Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Liberada(i), c.liberadas[i]) << "offer " << i + 1;
  }
}

// Coins exactly at an offer's price buy it once: 0 coins left, the stock raised by the offer's
// quantity, the lifetime total untouched (bought is not picked up), saved, the popup showing what
// came; from the next frame every offer that costs anything is locked.
TEST(LojaColetaveis, CoinsEqualToThePriceBuyOnceAndLeaveZero) {
  struct Caso {
    const char* animal;
    TipoAnimal tipo;
    int oferta;
  };
  const Caso casos[] = {
      {"AN014", TipoAnimal::RAPOSA, 0},
      {"AN007", TipoAnimal::GATO, 1},
      {"AN001", TipoAnimal::CAO, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.animal);
    Menu m(c.animal, 0, 7);
    ASSERT_TRUE(m.Pronto());
    m.ClicarBotaoLoja();
    ASSERT_EQ(m.Ofertas(), 3);
    const ExpositorLojaColetavel& o = m.Oferta(c.oferta);
    m.DarMoedas(o.custo);
    m.cena.Frames(1);
    const int total = m.perfil->ObterQtdTotalColetavel(c.tipo);
    Ok(m.cena.Run("click " + BotaoComprar(c.oferta)));

    EXPECT_EQ(m.perfil->ObterMoedas(), 0);
    EXPECT_EQ(PlayerStatus::GetInstance()->ObterMoedas(), 0) << "the shown balance follows";
    EXPECT_EQ(m.perfil->ObterQtdColetavel(c.tipo), 7 + o.quantidade);
    EXPECT_EQ(m.perfil->ObterQtdTotalColetavel(c.tipo), total) << "bought collectibles are not picked up";
    for (int i = 0; i < m.Ofertas(); ++i) {
      if (m.Oferta(i).custo > 0) {
        EXPECT_FALSE(m.Liberada(i)) << "offer " << i + 1;
      }
    }
    const std::string salvo = m.cena.World().GetSystem<engine::Platform>()->prefs.GetString("saveNew");
    EXPECT_NE(salvo.find("\"moedas\":0,"), std::string::npos) << salvo;
    PopupEntregaItem* popup = PopupEntregaItem::GetInstance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Mostrando());
    EXPECT_EQ(popup->IconeMostrado(), static_cast<int>(c.tipo));
    EXPECT_EQ(popup->lbQantidade->Text(), std::to_string(o.quantidade));
  }
}

// Clicks handled in one frame (queued, key repeat) each check the profile's coins: what the balance
// pays for is bought, the rest refused, and the coins never go below zero. Before the check, every
// click bought while the button still showed enabled from the frame's refresh.
TEST(LojaColetaveis, ClicksInOneFrameBuyOnlyWhatTheCoinsPayFor) {
  struct Caso {
    const char* nome;
    int moedas;
    int oferta;
    int cliques;
    int compras;
  };
  const Caso casos[] = {
      {"coins for one, two clicks", 150, 0, 2, 1},
      {"coins for exactly one, two clicks", 200, 1, 2, 1},
      {"coins for two, three clicks", 200, 0, 3, 2},
      {"coins for none, a click that got through", 99, 0, 1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Menu m("AN007", c.moedas);
    ASSERT_TRUE(m.Pronto());
    m.ClicarBotaoLoja();
    ASSERT_EQ(m.Ofertas(), 3);
    const ExpositorLojaColetavel& o = m.Oferta(c.oferta);
    engine::Button* bt = o.btComprar.Get();
    engine::Log::ClearMemory();
    for (int k = 0; k < c.cliques; ++k) bt->Click();
    m.cena.Frames(1);
    EXPECT_EQ(m.perfil->ObterMoedas(), c.moedas - c.compras * o.custo);
    EXPECT_GE(m.perfil->ObterMoedas(), 0);
    EXPECT_EQ(m.perfil->ObterQtdColetavel(TipoAnimal::GATO), c.compras * o.quantidade);
    EXPECT_EQ(engine::Log::Contains("Moedas insuficientes..."), c.compras < c.cliques);
  }
}

// The popup shows the last grant only: a second purchase while it shows replaces the number.
TEST(LojaColetaveis, ASecondGrantReplacesThePopup) {
  Menu m("AN007", 1000);
  ASSERT_TRUE(m.Pronto());
  m.ClicarBotaoLoja();
  ASSERT_EQ(m.Ofertas(), 3);
  PopupEntregaItem* popup = PopupEntregaItem::GetInstance();
  ASSERT_NE(popup, nullptr);
  Ok(m.cena.Run("click " + BotaoComprar(0)));
  EXPECT_TRUE(popup->Mostrando());
  EXPECT_EQ(popup->IconeMostrado(), static_cast<int>(TipoAnimal::GATO));
  EXPECT_EQ(popup->lbQantidade->Text(), "10");
  m.Oferta(1).btComprar->Click();  // queued behind the popup
  m.cena.Frames(1);
  EXPECT_TRUE(popup->Mostrando());
  EXPECT_EQ(popup->IconeMostrado(), static_cast<int>(TipoAnimal::GATO));
  EXPECT_EQ(popup->lbQantidade->Text(), "25");
  EXPECT_EQ(m.perfil->ObterMoedas(), 700);
}

// Closing, by the shop's button or the back key, returns the HUD to the menu's state and the shop
// button to work; the back key closes the item popup first. Two opens in one frame remember the
// menu's state, not the shop's.
TEST(LojaColetaveis, ClosingReturnsToTheMenu) {
  struct Caso {
    const char* nome;
    int aberturas;  // AbrirLojaColetaveis calls in one frame
    bool compra;    // buy first, so that the popup shows over the shop
    bool porTecla;  // the back key, else the shop's close button
  };
  const Caso casos[] = {
      {"the close button", 1, false, false},
      {"the back key", 1, false, true},
      {"the back key with the popup over the shop", 1, true, true},
      {"opened twice in one frame", 2, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Menu m("AN001", 500);
    ASSERT_TRUE(m.Pronto());
    for (int k = 0; k < c.aberturas; ++k) m.mm->AbrirLojaColetaveis();
    m.cena.Frames(1);
    ASSERT_TRUE(m.loja->Mostrando());
    PopupEntregaItem* popup = PopupEntregaItem::GetInstance();
    ASSERT_NE(popup, nullptr);
    if (c.compra) {
      Ok(m.cena.Run("click " + BotaoComprar(0)));
      ASSERT_TRUE(popup->Mostrando());
      Ok(m.cena.Run("key Escape tap"));
      EXPECT_FALSE(popup->Mostrando());
      EXPECT_TRUE(m.loja->Mostrando()) << "one back key, one thing closed";
      EXPECT_EQ(m.Estado(), EstadoHUD::LOJA_COLETAVEL);
    }
    if (c.porTecla)
      Ok(m.cena.Run("key Escape tap"));
    else
      Ok(m.cena.Run("click Jogo/Canvas/lojaColetaveis/cartao/btFecharLoja"));
    EXPECT_FALSE(m.loja->Mostrando());
    EXPECT_FALSE(m.mm->LojaAberta());
    EXPECT_EQ(m.Estado(), EstadoHUD::MENU);
    EXPECT_TRUE(m.mm->botaoLojaColetaveis->interactable);
    EXPECT_FALSE(m.mm->TratarVoltar()) << "nothing else was open";
  }
}

}  // namespace loja_test
}  // namespace game
