// Coins and items in the real scene, headless: the coins a distance earns, the flight trail, the
// clean-up of coins behind the animal, the item release at each recycling, the item weights, the
// species collectible, and the floating-origin shift of what was placed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/template_library.h"
#include "game/player/coletavel_especie.h"
#include "game/player/item_pimenta.h"
#include "game/progress/player_info.h"
#include "game/run/cenario.h"
#include "tests/game/run/corrida_com_itens.h"

namespace game {
namespace moedas_itens_test {

using testsupport::CorridaComItens;

bool MoedaVisivel(const GameManager& gm, const Moeda* m) {
  for (const auto& ref : gm.moedasVisiveis)
    if (ref.Get() == m) return true;
  return false;
}

// ---- coins earned by distance ----

TEST_F(CorridaComItens, CoinsEarnedByDistanceAreWholeStretchesOfFiftyUnits) {
  Iniciar();
  Parar();
  struct Caso {
    float distancia;
    int moedas;
  };
  for (const Caso c : {Caso{49.9f, 0}, Caso{50, 1}, Caso{149.9f, 2}}) {
    PorAnimalEm(c.distancia);
    cena.Frames(1);
    EXPECT_FLOAT_EQ(gm->distanciaCorrida, c.distancia);
    EXPECT_EQ(gm->ObterQtdMoedasGanhas(), c.moedas) << c.distancia;
  }
}

// ---- the flight trail ----

struct CasoTrilha {
  const char* nome;
  float velocidade;
  float duracao;
  int lugares;  // n, the trail's places
};

class TrilhaDeVoo : public CorridaComItens, public ::testing::WithParamInterface<CasoTrilha> {};

TEST_P(TrilhaDeVoo, LaysTheRingOverTheLastPlacesOfAZigzagAhead) {
  const CasoTrilha c = GetParam();
  Iniciar();
  gm->velocidade = c.velocidade;
  const float z0 = ZAnimal();
  gm->AtivarModoAereo(c.duracao);

  const int anel = static_cast<int>(gm->poolMoedas.size());
  ASSERT_EQ(anel, 20);
  EXPECT_EQ(static_cast<int>(gm->moedasVisiveis.size()), std::max(c.lugares, 0));
  // Place k lies at x = pingpong(k/2, 4) - 2, 30 + 2k ahead, at the flight height.
  auto lugar = [&](int k) {
    const float t = std::fmod(0.5f * static_cast<float>(k), 8.0f);
    return engine::Vec3(4 - std::fabs(4 - t) - 2, gm->yModoAereo, z0 + 30 + 2.0f * static_cast<float>(k));
  };
  int ativas = 0;
  for (const auto& ref : gm->poolMoedas) {
    const engine::Node& n = ref->GetNode();
    if (!n.ActiveSelf()) continue;
    ++ativas;
    const int k = static_cast<int>(std::lround((n.Position().z - z0 - 30) / 2));
    EXPECT_GT(k, c.lugares - anel) << "a coin on an early place";
    EXPECT_LE(k, c.lugares);
    const engine::Vec3 esperado = lugar(k);
    EXPECT_NEAR(n.Position().x, esperado.x, 1e-4f) << "place " << k;
    EXPECT_FLOAT_EQ(n.Position().y, esperado.y);
    EXPECT_NEAR(n.Position().z, esperado.z, 1e-3f);
  }
  EXPECT_EQ(ativas, std::clamp(c.lugares, 0, anel));
}

INSTANTIATE_TEST_SUITE_P(Casos, TrilhaDeVoo,
                         ::testing::Values(CasoTrilha{"AsLongAsTheRing", 10, 5, 20},
                                           CasoTrilha{"FarLongerThanTheRing", 20, 10, 95},
                                           CasoTrilha{"NoPlaceLeft", 2, 5, 0},
                                           CasoTrilha{"TooSlowForAny", 1, 2, -4}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CorridaComItens, TheTrailStartsThirtyTwoAheadOnTheLeftAndSweepsTheBandEveryEightCoins) {
  Iniciar();
  gm->velocidade = 10;
  const float z0 = ZAnimal();
  gm->AtivarModoAereo(5);
  ASSERT_EQ(gm->moedasVisiveis.size(), 20u);
  struct Lugar {
    int k;
    float x;
  };
  for (const Lugar l :
       {Lugar{1, -1.5f}, Lugar{4, 0}, Lugar{8, 2}, Lugar{12, 0}, Lugar{16, -2}, Lugar{17, -1.5f}}) {
    const engine::Node& n = gm->moedasVisiveis[static_cast<size_t>(l.k - 1)]->GetNode();
    EXPECT_NEAR(n.Position().x, l.x, 1e-4f) << "coin " << l.k;
    EXPECT_NEAR(n.Position().z, z0 + 30 + 2.0f * static_cast<float>(l.k), 1e-3f) << "coin " << l.k;
  }
}

// ---- the clean-up behind the animal ----

struct CasoLimpeza {
  const char* nome;
  std::vector<float> atras;  // units behind the animal, oldest first
  std::vector<bool> ficam;   // still shown and listed after the frame
};

class LimpezaDeMoedas : public CorridaComItens, public ::testing::WithParamInterface<CasoLimpeza> {};

TEST_P(LimpezaDeMoedas, DropsTheOldestCoinsOnceMoreThanTenUnitsBehind) {
  const CasoLimpeza c = GetParam();
  Iniciar();
  Parar();
  PorAnimalEm(40);
  std::vector<Moeda*> moedas;
  for (float atras : c.atras) moedas.push_back(gm->ColocarMoeda(engine::Vec3(0, 0, 40 - atras)));
  cena.Frames(1);
  ASSERT_FLOAT_EQ(ZAnimal(), 40);
  for (size_t i = 0; i < moedas.size(); ++i) {
    EXPECT_EQ(moedas[i]->GetNode().ActiveSelf(), c.ficam[i]) << "coin " << i;
    EXPECT_EQ(MoedaVisivel(*gm, moedas[i]), c.ficam[i]) << "coin " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LimpezaDeMoedas,
    ::testing::Values(CasoLimpeza{"ExactlyTenStays", {10}, {true}},
                      CasoLimpeza{"BeyondTenGoes", {10.25f}, {false}},
                      CasoLimpeza{"BothBeyondGo", {20, 10.25f}, {false, false}},
                      // The oldest coin, not yet far enough behind, ends the clean-up for the frame.
                      CasoLimpeza{"AnOldestThatStaysHoldsTheRest", {10, 20}, {true, true}},
                      CasoLimpeza{"AYoungerThatStaysKeepsOnlyItself", {20, 10}, {false, true}}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- the item release at each recycling ----

class LiberacaoDeItens : public CorridaComItens {
 protected:
  // The animal, held still, just past the point where the rearmost segment recycles; one frame.
  float Reciclar() {
    const float z = gm->cenariosInstanciados[1]->PosicaoFinal().z + 0.5f;
    PorAnimalEm(z);
    cena.Frames(1);
    return z;
  }
  int ItensNaRua() {
    int n = 0;
    for (const auto& i : gm->itensColetaveis) n += i->GetNode().ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(LiberacaoDeItens, OneItemAtATimeAheadOfTheAnimalUntilTakenOrPassedByMoreThanTen) {
  Iniciar();
  Parar();
  EXPECT_EQ(gm->itemLiberado.Get(), nullptr);
  EXPECT_EQ(ItensNaRua(), 0);

  // No item out: one is released, intervaloEntreItens ahead, within the band.
  float z = Reciclar();
  ItemColetavel* item = gm->itemLiberado.Get();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(item->GetNode().Position().z, z + 100);
  EXPECT_GE(item->GetNode().Position().x, -2);
  EXPECT_LE(item->GetNode().Position().x, 2);
  EXPECT_EQ(ItensNaRua(), 1);

  // Still ahead: nothing changes.
  Reciclar();
  EXPECT_EQ(gm->itemLiberado.Get(), item);
  EXPECT_FLOAT_EQ(item->GetNode().Position().z, z + 100);

  // Passed by exactly 10: it stays.
  z = gm->cenariosInstanciados[1]->PosicaoFinal().z + 0.5f;
  item->GetNode().SetPosition(engine::Vec3(0, 0, z - 10));
  Reciclar();
  EXPECT_EQ(gm->itemLiberado.Get(), item);
  EXPECT_TRUE(item->GetNode().ActiveSelf());

  // Passed by more: it goes at this recycling, and no new one comes with it...
  z = gm->cenariosInstanciados[1]->PosicaoFinal().z + 0.5f;
  item->GetNode().SetPosition(engine::Vec3(0, 0, z - 10.5f));
  Reciclar();
  EXPECT_EQ(gm->itemLiberado.Get(), nullptr);
  EXPECT_FALSE(item->GetNode().ActiveSelf());
  EXPECT_EQ(ItensNaRua(), 0);

  // ...but with the next one.
  z = Reciclar();
  item = gm->itemLiberado.Get();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(item->GetNode().Position().z, z + 100);

  // Taken (hidden by its pickup): a new one at the next recycling.
  item->GetNode().SetActive(false);
  z = Reciclar();
  ASSERT_NE(gm->itemLiberado.Get(), nullptr);
  EXPECT_TRUE(gm->itemLiberado->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(gm->itemLiberado->GetNode().Position().z, z + 100);
  EXPECT_EQ(ItensNaRua(), 1);
}

// ---- the item weights ----

struct CasoPeso {
  const char* nome;
  const char* modelo;  // the template given chanceDeCair 0
  size_t slot;
};

class PesosDosItens : public CorridaComItens, public ::testing::WithParamInterface<CasoPeso> {};

TEST_P(PesosDosItens, AnItemOfWeightZeroIsNeverReleased) {
  const CasoPeso c = GetParam();
  // The scene's own templates, one of them with weight 0.
  auto* templates = cena.World().GetSystem<engine::TemplateLibrary>();
  const engine::TemplateLibrary::Loader arquivos = engine::TemplateLibrary::FileLoader(PAWBOLT_ASSETS_DIR);
  const std::string modelo = c.modelo;
  templates->SetLoader([arquivos, modelo](const std::string& nome, engine::Json& out, std::string& arquivo,
                                          std::string& erro) {
    if (!arquivos(nome, out, arquivo, erro)) return false;
    if (nome == modelo) out["components"][0]["fields"]["chanceDeCair"] = 0;
    return true;
  });
  Iniciar();
  ASSERT_EQ(gm->itensColetaveis.size(), 4u);
  ASSERT_EQ(gm->itensColetaveis[c.slot]->chanceDeCair, 0);

  std::map<const ItemColetavel*, int> vezes;
  for (int i = 0; i < 400; ++i) {
    gm->LiberaItem(engine::Vec3(0, 0, ZAnimal() + 100));
    ++vezes[gm->itemLiberado.Get()];
  }
  EXPECT_EQ(vezes.count(gm->itensColetaveis[c.slot].Get()), 0u);
  for (size_t j = 0; j < gm->itensColetaveis.size(); ++j) {
    if (j == c.slot) continue;
    EXPECT_GT(vezes[gm->itensColetaveis[j].Get()], 0) << "slot " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, PesosDosItens,
                         ::testing::Values(CasoPeso{"Pepper", "Itens/pimenta", 2},
                                           CasoPeso{"SpeciesCollectible", "Itens/osso", 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- the species collectible ----

struct CasoEspecie {
  const char* nome;
  const char* animal;         // shown when the scene is built ("" the default dog)
  const char* escolhidoMenu;  // confirmed in the menu before the run ("" none)
  TipoAnimal tipo;
};

class ColetavelDaEspecie : public CorridaComItens, public ::testing::WithParamInterface<CasoEspecie> {};

TEST_P(ColetavelDaEspecie, TheReleasedCollectibleIsThatOfTheShownAnimalsSpecies) {
  const CasoEspecie c = GetParam();
  // The breed shown from the start is the stored choice ("Animais/AN014": code 14).
  if (*c.animal)
    game::PlayerInfo::GetInstance()->SetCodigoAnimalSalvo(
        static_cast<CodigoAnimais>(std::atoi(c.animal + 10)));
  cena.Frames(2);
  gm = GameManager::GetInstance();
  ps = PlayerStatus::GetInstance();
  ASSERT_TRUE(gm && ps);
  if (*c.escolhidoMenu) {
    ps->SetAnimalSelecionado(c.escolhidoMenu);
    gm->AtualizarItemColetavel();
  }
  gm->Iniciar();
  Ok(cena.Run("until GameManager.inicializado == true 10"));
  ASSERT_EQ(ps->GetTipoAnimalSelecionado(), c.tipo);

  const ColetavelEspecie* liberado = nullptr;
  for (int i = 0; i < 200 && !liberado; ++i) {
    gm->LiberaItem(engine::Vec3(0, 0, 100));
    if (ItemColetavel* item = gm->itemLiberado.Get();
        item && &item->Type() == &ColetavelEspecie::StaticType())
      liberado = static_cast<const ColetavelEspecie*>(item);
  }
  ASSERT_NE(liberado, nullptr);
  EXPECT_EQ(liberado->tipo, c.tipo);
  EXPECT_EQ(gm->itensColetaveis[0].Get(), liberado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ColetavelDaEspecie,
    ::testing::Values(CasoEspecie{"DogBone", "", "", TipoAnimal::CAO},
                      CasoEspecie{"FoxShownFromTheStartGrapes", "Animais/AN014", "", TipoAnimal::RAPOSA},
                      CasoEspecie{"CatChosenInTheMenuYarn", "", "Animais/AN007", TipoAnimal::GATO}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- the floating-origin shift ----

TEST_F(CorridaComItens, TheShiftMovesEveryPlacedCoinAndTheItemOutBackOnce) {
  Iniciar();
  Parar();
  // A trail far longer than the ring lists each ring coin about five times.
  gm->velocidade = 20;
  gm->AtivarModoAereo(10);
  ASSERT_EQ(gm->moedasVisiveis.size(), 95u);
  gm->LiberaItem(engine::Vec3(0, 0, ZAnimal() + 100));
  ItemColetavel* item = gm->itemLiberado.Get();
  ASSERT_NE(item, nullptr);

  std::vector<float> antes;
  for (const auto& m : gm->poolMoedas) antes.push_back(m->GetNode().Position().z);
  const float zItem = item->GetNode().Position().z;
  gm->ResetarCenariosParaOrigin();
  for (size_t i = 0; i < gm->poolMoedas.size(); ++i)
    EXPECT_FLOAT_EQ(gm->poolMoedas[i]->GetNode().Position().z, antes[i] - gm->distanciaLimite)
        << "coin " << i;
  EXPECT_FLOAT_EQ(item->GetNode().Position().z, zItem - gm->distanciaLimite);
}

}  // namespace moedas_itens_test
}  // namespace game
