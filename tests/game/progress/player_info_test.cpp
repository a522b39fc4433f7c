// The profile's operations on a first start and on a loaded record.

#include "game/progress/player_info.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/log.h"
#include "game/localization/textos.h"
#include "game/progress/registro_json.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/run/game_manager.h"
#include "tests/game/progress/perfil_fixture.h"

namespace game::perfil_test {
namespace {

using CA = CodigoAnimais;
using TA = TipoAnimal;

// The language is forced before the first Perfil() call because building the profile picks it up:
// "pt" shows below as idioma 1 in the options and as PORTUGUES in Textos.
TEST_F(PerfilTest, FirstStartIsANewPlayerAndWritesNothing) {
  platform->device.ForceLanguage("pt");
  PlayerInfo& pi = Perfil();
  EXPECT_EQ(&pi, PlayerInfo::GetInstance());

  EXPECT_EQ(pi.ObterMoedas(), 0);
  EXPECT_EQ(pi.ObterMoedasColetadas(), 0);
  ASSERT_EQ(pi.ObterAnimais().size(), 1u);
  const AnimalInfoSave& an = pi.ObterAnimais()[0];
  EXPECT_EQ(an.id, CA::AN001);
  EXPECT_EQ(an.tipo, TA::CAO);
  EXPECT_EQ(an.nome, "");
  EXPECT_EQ(an.distanciaCorridaTotal, 0);
  EXPECT_EQ(pi.ObterCodigoAnimalSalvo(), CA::AN001);
  ASSERT_EQ(pi.ObterCenarios().size(), 1u);
  EXPECT_TRUE(pi.TemNivel(1));
  EXPECT_EQ(pi.ObterDistanciaMaximaDoNivel(1) + pi.ObterEstrelasDoNivel(1) + pi.ObterDistanciaTotalDoNivel(1),
            0);
  EXPECT_TRUE(pi.ObterColetaveis().empty());
  for (TA t : {TA::CAO, TA::GATO, TA::URSO, TA::RAPOSA}) EXPECT_EQ(pi.ObterQtdColetavel(t), 0);
  EXPECT_TRUE(pi.GetListaConquistasDesbloqueadasIDs().empty());
  const Opcoes& o = pi.GetOpcoes();
  EXPECT_EQ(
      RegistroJson::Escrever(o),
      R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":1,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})");
  EXPECT_EQ(Textos::GetIdiomaSeleiconado(), Idiomas::PORTUGUES);
  EXPECT_EQ(pi.GetDistanciaVoando() + pi.GetCapasColetadas(), 0);
  EXPECT_EQ(pi.GetPimentasColetadas() + pi.GetPotesDeAguaColetados(), 0);
  // Read twice on purpose: a new player holds 0 and the getter answers 1, so the second call shows
  // that the answer is stable after the first.
  EXPECT_EQ(pi.GetIDUltimoCenarioJogado(), 1);
  EXPECT_EQ(pi.GetIDUltimoCenarioJogado(), 1);

  EXPECT_TRUE(engine::Log::Contains("NAO tem save e opcoes é nulo"));
  EXPECT_TRUE(engine::Log::Contains("Save Game não existe. Definindo informações iniciais."));
  EXPECT_FALSE(Prefs().HasKey("saveNew"));
  EXPECT_EQ(Prefs().Keys().size(), 0u);
}

// For a level with an entry the distance is added to the total, the best and the stars only rise,
// and the result is true only when the old best is strictly beaten. A run of 1500 on level 2 gives
// best 1500 and total 5000 + 1500 = 6500, while 1000 equals the best and returns false. A level
// without an entry gets one and returns false, with stars and total at 0 whatever was passed.
TEST_F(PerfilTest, AtualizarInfoCenarioEveryPath) {
  struct Caso {
    const char* nome;
    int id, distancia, estrelas;
    bool resultado;
    CenarioInfoSave depois;
    bool criou;
  };
  // Level 2 starts at best 1000, 3 stars, 5000 m in total.
  const Caso casos[] = {
      {"new best", 2, 1500, 3, true, {2, 1500, 3, 6500}, false},
      {"equal to the best is no record", 2, 1000, 3, false, {2, 1000, 3, 6000}, false},
      {"below the best", 2, 400, 1, false, {2, 1000, 3, 5400}, false},
      {"more stars are kept", 2, 400, 4, false, {2, 1000, 4, 5400}, false},
      {"fewer stars never lower", 2, 2000, 2, true, {2, 2000, 3, 7000}, false},
      {"unlock with 0 and 0", 4, 0, 0, false, {4, 0, 0, 0}, true},
      {"a missing level takes the distance as best, not the stars", 3, 800, 5, false, {3, 800, 0, 0}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    PlayerInfo pi = *PlayerInfo::NovoJogador();
    // Fields are id, best distance, stars, total. The entry lands at index 1, behind the new
    // player's level 1.
    pi.ObterCenarios().push_back({2, 1000, 3, 5000});
    // Cleared per case, since the check on the log below also requires the message to be absent
    // when no entry was created.
    engine::Log::ClearMemory();
    EXPECT_EQ(pi.AtualizarInfoCenario(c.id, c.distancia, c.estrelas), c.resultado);
    EXPECT_EQ(pi.ObterCenarios().size(), c.criou ? 3u : 2u);
    const CenarioInfoSave& e = c.criou ? pi.ObterCenarios().back() : pi.ObterCenarios()[1];
    EXPECT_EQ(e.id, c.depois.id);
    EXPECT_EQ(e.distMax, c.depois.distMax);
    EXPECT_EQ(e.estrelas, c.depois.estrelas);
    EXPECT_EQ(e.distanciaCorridaTotal, c.depois.distanciaCorridaTotal);
    EXPECT_EQ(pi.TemNivel(c.id), true);
    EXPECT_EQ(pi.ObterDistanciaMaximaDoNivel(c.id), c.depois.distMax);
    EXPECT_EQ(pi.ObterEstrelasDoNivel(c.id), c.depois.estrelas);
    EXPECT_EQ(pi.ObterDistanciaTotalDoNivel(c.id), c.depois.distanciaCorridaTotal);
    EXPECT_EQ(engine::Log::Contains("Dados do cenário não encontrados. Adicionado agora..."), c.criou);
    if (c.criou) {
      // Creating an entry logs two lines, the message and then the bare distance, and the lookups
      // above must not have logged anything after them.
      const auto& linhas = engine::Log::Lines();
      ASSERT_GE(linhas.size(), 2u);
      EXPECT_EQ(linhas.back(), std::to_string(c.distancia));
    }
  }
  // Lookups of a level without entry read 0 and change nothing.
  PlayerInfo pi = *PlayerInfo::NovoJogador();
  EXPECT_FALSE(pi.TemNivel(9));
  EXPECT_EQ(pi.ObterDistanciaMaximaDoNivel(9) + pi.ObterEstrelasDoNivel(9) + pi.ObterDistanciaTotalDoNivel(9),
            0);
  EXPECT_EQ(pi.ObterCenarios().size(), 1u);
}

// The amount goes into the stock in every case, but into the collected total only when the last
// argument is true: with {10, 40} and 5, picking up gives 15 and 45, buying gives 15 and 40.
// Spending is a negative amount with false, and the stock has no floor here: 10 - 25 leaves -15.
TEST_F(PerfilTest, AddQtdAoColetavelEveryPath) {
  struct Caso {
    const char* nome;
    bool existe;  // a GATO entry {10, 40} is there first
    int qtd;
    bool coletado;
    int qtdDepois, totalDepois;
  };
  const Caso casos[] = {
      {"picked up, new entry", false, 7, true, 7, 7},
      {"bought or rewarded, new entry", false, 10, false, 10, 0},
      {"picked up, existing", true, 5, true, 15, 45},
      {"bought, existing", true, 5, false, 15, 40},
      {"spent", true, -8, false, 2, 40},
      {"overspent is not refused", true, -25, false, -15, 40},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    PlayerInfo pi = *PlayerInfo::NovoJogador();
    if (c.existe) pi.ObterColetaveis().push_back({TA::GATO, 10, 40});
    engine::Log::ClearMemory();
    pi.AddQtdAoColetavel(TA::GATO, c.qtd, c.coletado);
    ASSERT_EQ(pi.ObterColetaveis().size(), 1u);
    EXPECT_EQ(pi.ObterColetaveis()[0].tipo, TA::GATO);
    EXPECT_EQ(pi.ObterQtdColetavel(TA::GATO), c.qtdDepois);
    EXPECT_EQ(pi.ObterQtdTotalColetavel(TA::GATO), c.totalDepois);
    EXPECT_EQ(pi.ObterQtdColetavel(TA::CAO) + pi.ObterQtdTotalColetavel(TA::RAPOSA), 0);
    EXPECT_EQ(engine::Log::Contains("Dados do coletavel não encontrados. Adicionado agora..."), !c.existe);
  }
}

// The setter stores any name, and the reading side answers empty for fewer than two characters.
// Characters count, not bytes: "é" takes two bytes and "猫" three in UTF-8, yet both read as no
// name, while "小猫" is kept. Blanks count as characters, so two spaces are a name.
TEST_F(PerfilTest, NamesNeedTwoCharacters) {
  struct Caso {
    const char* nome;
    const char* lido;
  };
  const Caso casos[] = {{"", ""},     {"A", ""},      {"é", ""},  {"AB", "AB"},     {"Zé", "Zé"},
                        {" x", " x"}, {"Rex", "Rex"}, {"猫", ""}, {"小猫", "小猫"}, {"  ", "  "}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    PlayerInfo pi = *PlayerInfo::NovoJogador();
    pi.SetNomeAnimal(CA::AN001, c.nome);
    EXPECT_EQ(pi.ObterAnimais()[0].nome, c.nome);  // stored exactly as given
    EXPECT_EQ(pi.ObterNomeDoAnimal(CA::AN001), c.lido);
  }
  PlayerInfo pi = *PlayerInfo::NovoJogador();
  pi.SetNomeAnimal(CA::AN005, "Bolt");  // not owned: nothing
  EXPECT_EQ(pi.ObterNomeDoAnimal(CA::AN005), "");
  EXPECT_FALSE(pi.TemAnimal(CA::AN005));
}

TEST_F(PerfilTest, AnimalsCoinsAchievementsAndCounters) {
  PlayerInfo pi = *PlayerInfo::NovoJogador();
  pi.AdicionarAnimal(CA::AN010, TA::GATO);
  pi.AdicionarAnimal(CA::AN011, TA::GATO);
  pi.AdicionarAnimal(CA::AN010, TA::RAPOSA);  // owned already: no change, no duplicate
  ASSERT_EQ(pi.ObterAnimais().size(), 3u);
  EXPECT_EQ(pi.ObterAnimais()[1].tipo, TA::GATO);
  EXPECT_TRUE(pi.TemEspecie(TA::GATO));
  EXPECT_FALSE(pi.TemEspecie(TA::RAPOSA));
  pi.AddDistanciaCorridaComAnimal(CA::AN001, 100);
  pi.AddDistanciaCorridaComAnimal(CA::AN010, 250);
  pi.AddDistanciaCorridaComAnimal(CA::AN011, 50);
  pi.AddDistanciaCorridaComAnimal(CA::AN020, 999);  // not owned: nothing
  // 100 + 250 + 50; the 999 belongs to no entry and is dropped. The species total below sums both
  // GATO animals, 250 + 50.
  EXPECT_EQ(pi.ObterDistanciaTotalCorrida(), 400);
  EXPECT_EQ(pi.ObterDistanciaTotalDaEspecie(TA::GATO), 300);
  EXPECT_EQ(pi.ObterDistanciaTotalDaEspecie(TA::RAPOSA), 0);
  pi.SetCodigoAnimalSalvo(CA::AN011);
  EXPECT_EQ(pi.ObterCodigoAnimalSalvo(), CA::AN011);

  pi.AddMoedas(100, false);
  pi.AddMoedas(30, true);
  pi.AddMoedas(-200, false);  // spending below zero is the menus' business
  // 100 + 30 - 200. Only the 30 passed with true counts as collected, and spending leaves that
  // figure alone.
  EXPECT_EQ(pi.ObterMoedas(), -70);
  EXPECT_EQ(pi.ObterMoedasColetadas(), 30);
  // A sum past 32 bits saturates instead of wrapping to a negative balance.
  pi.AddMoedas(INT_MAX, true);
  // The first INT_MAX still fits the balance (-70 + INT_MAX) but already overflows the collected
  // 30; this one pushes the balance over as well.
  pi.AddMoedas(INT_MAX, true);
  EXPECT_EQ(pi.ObterMoedas(), INT_MAX);
  EXPECT_EQ(pi.ObterMoedasColetadas(), INT_MAX);

  EXPECT_FALSE(pi.TemConquista("CgkI_a"));
  pi.AddConquista("CgkI_a");
  pi.AddConquista("CgkI_a");
  pi.AddConquista("cgki_a");  // ordinal, case-sensitive
  // The repeated ID is dropped and the rest keep the order in which they were added.
  EXPECT_EQ(pi.GetListaConquistasDesbloqueadasIDs(), (std::vector<std::string>{"CgkI_a", "cgki_a"}));
  EXPECT_TRUE(pi.TemConquista("CgkI_a"));

  pi.AddDistanciaVoando(12);
  pi.AddCapasColetadas(1);
  pi.AddCapasColetadas(1);
  pi.AddPimentasColetads(3);
  pi.AddPotesDeAgua(4);
  EXPECT_EQ(pi.GetDistanciaVoando(), 12);
  EXPECT_EQ(pi.GetCapasColetadas(), 2);
  EXPECT_EQ(pi.GetPimentasColetadas(), 3);
  EXPECT_EQ(pi.GetPotesDeAguaColetados(), 4);

  Opcoes o;
  // Arguments in order: audio, vibrar, notificacoes, idioma, social; ALEMAO is written as 4.
  // Social starts at 1 here so that the next step has something to switch off.
  o.Setup(false, true, false, Idiomas::ALEMAO, true);
  pi.SetOpcoes(o);
  pi.GetOpcoes().SetSocial(false);  // in place, as the achievements service does
  EXPECT_EQ(
      RegistroJson::Escrever(pi.GetOpcoes()),
      R"({"audio":0,"vibrar":1,"notificacoes":0,"idioma":4,"social":0,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})");
}

// Stars follow the configured distances for bests already reached; they are never lowered.
TEST_F(PerfilTest, StarRepairAtLoadRaisesAndNeverLowers) {
  // The star distances come from the game's configuration, so the cases follow it when it changes.
  const ConfiguracoesGeraisScriptabelObject* cfg = ConfigsGeraisHelper::ObterConfigs();
  ASSERT_NE(cfg, nullptr);
  const int d1 = cfg->DistUmaEstrela(), d3 = cfg->DistTresEstrelas(), d5 = cfg->DistCincoEstrelas();
  struct Caso {
    int distMax, estrelas, esperado;
  };
  // Each distance must be exceeded, not just reached: a best of d1 earns 0 stars and d1 + 1 earns
  // 1. The result is the larger of the stored and the earned stars, so d3 + 1 with 1 stored gives
  // 3, with 5 stored stays 5, and d1 - 1 with 4 stored stays 4.
  const Caso casos[] = {
      {0, 0, 0},      {d1, 0, 0},     {d1 + 1, 0, 1}, {d3 + 1, 1, 3},
      {d3 + 1, 3, 3}, {d3 + 1, 5, 5}, {d5 + 1, 2, 5}, {d1 - 1, 4, 4},
  };
  std::string cenarios;
  for (size_t i = 0; i < std::size(casos); ++i) {
    if (i > 0) cenarios += ',';
    cenarios += engine::Concat(R"({"id":)", i + 1, R"(,"distMax":)", casos[i].distMax, R"(,"estrelas":)",
                               casos[i].estrelas, R"(,"distanciaCorridaTotal":7})");
  }
  // Stored before the first Perfil() call, which loads the record and repairs the stars.
  Prefs().SetString("saveNew", engine::Concat(R"({"cenariosCollection":{"cenarios":[)", cenarios, "]}}"));
  PlayerInfo& pi = Perfil();
  ASSERT_EQ(pi.ObterCenarios().size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(engine::Concat("distMax ", casos[i].distMax, ", stored stars ", casos[i].estrelas));
    EXPECT_EQ(pi.ObterEstrelasDoNivel(static_cast<int>(i) + 1), casos[i].esperado);
    EXPECT_EQ(pi.ObterDistanciaMaximaDoNivel(static_cast<int>(i) + 1), casos[i].distMax);
    // The total of 7 is a marker: the repair raises the stars and must leave the distances alone.
    EXPECT_EQ(pi.ObterDistanciaTotalDoNivel(static_cast<int>(i) + 1), 7);
  }
}

// Level ids start at 1, so a last level of 0, stored or from a missing key, is answered as 1; a
// real id such as 3 passes unchanged.
TEST_F(PerfilTest, LastLevelZeroBecomesOne) {
  struct Caso {
    const char* registro;
    int esperado;
  };
  for (const Caso& c : {Caso{R"({"idUltimoCenarioJogado":0})", 1}, Caso{R"({})", 1},
                        Caso{R"({"idUltimoCenarioJogado":3})", 3}}) {
    SCOPED_TRACE(c.registro);
    // Drops the loaded profile, so that Perfil() below reads this case's record instead of
    // answering with the last case's.
    Reiniciar();
    Prefs().SetString("saveNew", c.registro);
    EXPECT_EQ(Perfil().GetIDUltimoCenarioJogado(), c.esperado);
    EXPECT_EQ(Perfil().GetIDUltimoCenarioJogado(), c.esperado);
  }
}

}  // namespace
}  // namespace game::perfil_test
