// The stored record: the exact text a save writes, what loading accepts, and what it refuses
// without losing the refused text.

#include "game/progress/save_game_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "game/localization/chave_textos.h"
#include "game/localization/textos.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_json.h"
#include "game/run/game_manager.h"
#include "tests/game/progress/perfil_fixture.h"

namespace game::perfil_test {
namespace {

// Every field away from its default, bests below the first star distance so the star repair at
// load leaves them be.
constexpr const char* kRegistro =
    R"({"opcoes":{"audio":0,"vibrar":1,"notificacoes":0,"idioma":2,"social":0,"movimentoReduzido":1,"altoContraste":1,"textoAmpliado":1,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"},"moedas":1234,)"
    R"("cenariosCollection":{"cenarios":[{"id":1,"distMax":100,"estrelas":2,"distanciaCorridaTotal":5000},)"
    R"({"id":3,"distMax":0,"estrelas":0,"distanciaCorridaTotal":0}]},)"
    R"("animaisCollection":{"animais":[{"id":1,"tipo":0,"nome":"Rex","distanciaCorridaTotal":4000},)"
    R"({"id":9,"tipo":1,"nome":"","distanciaCorridaTotal":1000}]},)"
    R"("coletaveisCollection":{"coletaveis":[{"tipo":1,"qtd":7,"coletadoTotal":30}]},)"
    R"("animalSelecionado":9,"conquistasDesbloqueadasIDs":["CgkI_a","CgkI_b"],"idUltimoCenarioJogado":3,)"
    R"("distanciaVoando":321,"pimentasColetadas":4,"potesColetados":5,"capasColetadas":6,"moedasColetadas":789})";

// The same record with every object's keys in another order and unknown keys at every level.
std::string Embaralhado() {
  nlohmann::json doc = nlohmann::json::parse(kRegistro);  // sorted keys: another order everywhere
  // The value mixes an array, a null, an inner object and a float, so the loader must be able to
  // skip whatever an unknown key holds.
  doc["zzz"] = {{"a", nlohmann::json::array({1, "x", nullptr, {{"b", 1.5}}})}};
  // A text under this key would refuse the record if it were taken for the coins.
  doc["Moedas"] = "not ours: keys are case-sensitive";
  doc["opcoes"]["tema"] = 3;
  doc["cenariosCollection"]["outros"] = nlohmann::json::array();
  doc["animaisCollection"]["animais"][0]["cor"] = "marrom";
  doc["coletaveisCollection"]["coletaveis"][0]["extra"] = {{"x", 1}};
  return doc.dump();
}

TEST_F(PerfilTest, FirstSaveOfANewPlayerIsTheExactRecord) {
  GameManager::idCenarioSelecionado = 2;  // the level selected for play at the moment of saving
  // Salvar takes idUltimoCenarioJogado from the level selected in GameManager, so the selection
  // must come before the call: the record below says 2 although the new profile itself holds 0.
  SaveGameManager::Salvar(PlayerInfo::GetInstance());

  const std::string esperado =
      R"({"opcoes":{"audio":1,"vibrar":1,"notificacoes":1,"idioma":0,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"},"moedas":0,)"
      R"("cenariosCollection":{"cenarios":[{"id":1,"distMax":0,"estrelas":0,"distanciaCorridaTotal":0}]},)"
      R"("animaisCollection":{"animais":[{"id":1,"tipo":0,"nome":"","distanciaCorridaTotal":0}]},)"
      R"("coletaveisCollection":{"coletaveis":[]},"animalSelecionado":1,"conquistasDesbloqueadasIDs":[],)"
      R"("idUltimoCenarioJogado":2,"distanciaVoando":0,"pimentasColetadas":0,"potesColetados":0,)"
      R"("capasColetadas":0,"moedasColetadas":0})";
  const std::string salvo = Prefs().GetString("saveNew");
  EXPECT_TRUE(engine::Log::Contains(esperado));

  // Key order, object by object, so a failure names the object.
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(salvo);
  // ordered_json keeps the keys as they stand in the text; plain json would sort them and hide a
  // wrong order.
  struct Ordem {
    const nlohmann::ordered_json* objeto;
    std::vector<std::string> chaves;
  };
  // The collectibles list is empty in this record, so the order inside its entries is checked
  // separately at the end of the test.
  const Ordem ordens[] = {
      {&doc,
       {"opcoes", "moedas", "cenariosCollection", "animaisCollection", "coletaveisCollection",
        "animalSelecionado", "conquistasDesbloqueadasIDs", "idUltimoCenarioJogado", "distanciaVoando",
        "pimentasColetadas", "potesColetados", "capasColetadas", "moedasColetadas"}},
      {&doc["opcoes"],
       {"audio", "vibrar", "notificacoes", "idioma", "social", "movimentoReduzido", "altoContraste",
        "textoAmpliado", "teclaEsquerda", "teclaDireita", "teclaPular", "teclaPausar"}},
      {&doc["cenariosCollection"], {"cenarios"}},
      {&doc["cenariosCollection"]["cenarios"][0], {"id", "distMax", "estrelas", "distanciaCorridaTotal"}},
      {&doc["animaisCollection"], {"animais"}},
      {&doc["animaisCollection"]["animais"][0], {"id", "tipo", "nome", "distanciaCorridaTotal"}},
      {&doc["coletaveisCollection"], {"coletaveis"}},
  };
  for (const Ordem& o : ordens) {
    std::vector<std::string> chaves;
    for (const auto& item : o.objeto->items()) chaves.push_back(item.key());
    EXPECT_EQ(chaves, o.chaves);
  }
  EXPECT_EQ(salvo, esperado);  // and so every value, with no whitespace

  // Flushed: it is on disk now.
  const nlohmann::json arquivo = nlohmann::json::parse(testsupport::ReadFile(dir.File("prefs.json")));
  // prefs.json holds the record as a string value, not as a nested object, so at() gives back the
  // very text that was saved.
  EXPECT_EQ(arquivo.at("saveNew"), esperado);

  // Collectible entries are written in their order too.
  Perfil().AddQtdAoColetavel(TipoAnimal::RAPOSA, 3, true);
  EXPECT_NE(
      SaveGameManager::MontarTexto(Perfil()).find(R"("coletaveis":[{"tipo":3,"qtd":3,"coletadoTotal":3}])"),
      std::string::npos);
}

// The writer's bytes for what the record above does not hold: texts that need escaping, CJK,
// the 32-bit extremes, an absent options record, several entries per list.
TEST(SaveGameTexto, EscapesAndExtremesAreWrittenExactly) {
  // Filled by hand rather than through PlayerInfo, so the writer gets values that loading would
  // bring into range, such as negative coins, and must write them as they are. No options are set,
  // which gives null in the text.
  SaveGame s;
  // The literal 2147483648 does not fit a 32-bit int, so the lowest value is written as a
  // subtraction.
  s.moedas = -2147483647 - 1;
  s.moedasColetadas = 2147483647;
  s.cenariosCollection.cenarios = {{-1, 2147483647, 5, 0}, {4, 0, 0, -3}};
  s.animaisCollection.animais = {{CodigoAnimais::AN028, TipoAnimal::RAPOSA, "Zé \"o\" \\ \t\x01", 7},
                                 {CodigoAnimais::AN002, TipoAnimal::GATO, "猫猫", 0}};
  s.coletaveisCollection.coletaveis = {{TipoAnimal::CAO, 1, 2}, {TipoAnimal::GATO, 3, 4}};
  s.animalSelecionado = CodigoAnimais::AN028;
  s.conquistasDesbloqueadasIDs = {"a/b", "ção"};
  EXPECT_EQ(
      SaveGameJson::Escrever(s),
      "{\"opcoes\":null,\"moedas\":-2147483648,\"cenariosCollection\":{\"cenarios\":["
      "{\"id\":-1,\"distMax\":2147483647,\"estrelas\":5,\"distanciaCorridaTotal\":0},"
      "{\"id\":4,\"distMax\":0,\"estrelas\":0,\"distanciaCorridaTotal\":-3}]},"
      "\"animaisCollection\":{\"animais\":["
      "{\"id\":28,\"tipo\":3,\"nome\":\"Zé \\\"o\\\" \\\\ \\t\\u0001\",\"distanciaCorridaTotal\":7},"
      "{\"id\":2,\"tipo\":1,\"nome\":\"猫猫\",\"distanciaCorridaTotal\":0}]},"
      "\"coletaveisCollection\":{\"coletaveis\":[{\"tipo\":0,\"qtd\":1,\"coletadoTotal\":2},"
      "{\"tipo\":1,\"qtd\":3,\"coletadoTotal\":4}]},\"animalSelecionado\":28,"
      "\"conquistasDesbloqueadasIDs\":[\"a/b\",\"ção\"],\"idUltimoCenarioJogado\":0,\"distanciaVoando\":0,"
      "\"pimentasColetadas\":0,\"potesColetados\":0,\"capasColetadas\":0,\"moedasColetadas\":2147483647}");
}

TEST_F(PerfilTest, LaterSavesCarryTheChanges) {
  PlayerInfo& pi = Perfil();
  GameManager::idCenarioSelecionado = 4;
  pi.AtualizarInfoCenario(2, 0, 0);             // a level unlocked with coins
  pi.SetNomeAnimal(CodigoAnimais::AN001, "R");  // one character: stored, but reads back as no name
  pi.AddConquista("CgkI_x");
  SaveGameManager::Salvar(&pi);
  const std::string texto = Prefs().GetString("saveNew");
  // The first piece ends in "]}", which also pins the unlocked level as the last one in its list.
  for (const char* trecho :
       {R"({"id":2,"distMax":0,"estrelas":0,"distanciaCorridaTotal":0}]})", R"("nome":"R")",
        R"("conquistasDesbloqueadasIDs":["CgkI_x"])", R"("idUltimoCenarioJogado":4)"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << " in " << texto;

  // A name that is not UTF-8 (a bad input method, a hand-edited record) is written replaced, and
  // neither this save nor any later one fails because of it.
  pi.SetNomeAnimal(CodigoAnimais::AN001, "Bo\xff\xfelt");
  SaveGameManager::Salvar(&pi);
  // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes one U+FFFD, the bytes EF BF BD, and
  // the letters around them survive.
  EXPECT_NE(Prefs().GetString("saveNew").find("\"nome\":\"Bo\xEF\xBF\xBD\xEF\xBF\xBDlt\""),
            std::string::npos);
  Reiniciar();
  EXPECT_EQ(Perfil().ObterNomeDoAnimal(CodigoAnimais::AN001), "Bo\xEF\xBF\xBD\xEF\xBF\xBDlt");
  EXPECT_TRUE(Perfil().TemNivel(2));
  // The record stored the selected level, not the profile's own (0 on a new player).
  EXPECT_EQ(Perfil().GetIDUltimoCenarioJogado(), 4);
}

// Each record is loaded as at a later start and the whole profile compared as text with the
// expected record. What is missing is filled, what is unknown is skipped, and none of this counts
// as damage: no copy is kept aside and the player is not taken for a new one.
TEST_F(PerfilTest, LoadingAcceptsAnyKeyOrderUnknownKeysAndMissingParts) {
  const std::string completo = kRegistro;
  struct Caso {
    const char* nome;
    std::string registro;
    std::string esperado;  // the loaded profile, as a record
    // Missing and null options both count as no options: defaults are used and a log line says so.
    bool semOpcoes;
  };
  std::string semOpcoes = "{";  // appended, not "{" + ...: gcc 12 warns falsely on that at -O3
  // Cuts off the options object and the comma behind it; the opening brace is already there.
  semOpcoes += completo.substr(completo.find("\"moedas\""));
  const std::string opcoesNulas = "{\"opcoes\":null," + semOpcoes.substr(1);
  const std::string opcoesPadrao =
      R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":0,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})";
  // Loading "{}" is not the same as a new player: there are no levels and no animals, and the
  // selected animal is 0. Outside the options only the last level is not zero, as a 0 there is
  // read as 1.
  const std::string novoSemNada =
      R"({"opcoes":)" + opcoesPadrao +
      R"(,"moedas":0,"cenariosCollection":{"cenarios":[]},"animaisCollection":{"animais":[]},)"
      R"("coletaveisCollection":{"coletaveis":[]},"animalSelecionado":0,"conquistasDesbloqueadasIDs":[],)"
      R"("idUltimoCenarioJogado":1,"distanciaVoando":0,"pimentasColetadas":0,"potesColetados":0,)"
      R"("capasColetadas":0,"moedasColetadas":0})";
  const size_t inicioOpcoes = completo.find("{\"audio\"");
  // The options object holds no inner object, so the first closing brace in the text is its end;
  // the + 1 takes that brace along.
  const std::string comOpcoesPadrao =
      std::string(completo).replace(inicioOpcoes, completo.find('}') + 1 - inicioOpcoes, opcoesPadrao);

  // An options object that is present but empty differs from absent options. Absent or null gives
  // the defaults, with audio, vibrar, notificacoes and social at 1; "{}" gives 0 for each missing
  // number, while the four key names still get their default text. The zero rule also holds for
  // keys missing in list elements, so {"id":3} becomes an animal of tipo 0 with an empty name.
  const Caso casos[] = {
      {"as written", completo, completo, false},
      {"shuffled, with unknown keys", Embaralhado(), completo, false},
      {"without options", semOpcoes, comOpcoesPadrao, true},
      {"options null", opcoesNulas, comOpcoesPadrao, true},
      {"empty object: every list empty", "{}", novoSemNada, true},
      {"wrappers without their lists",
       R"({"opcoes":{},"cenariosCollection":{},"animaisCollection":{"animais":null},"coletaveisCollection":{}})",
       std::string(novoSemNada)
           .replace(
               novoSemNada.find(opcoesPadrao), opcoesPadrao.size(),
               R"({"audio":0,"vibrar":0,"notificacoes":0,"idioma":0,"social":0,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})"),
       false},
      {"elements with keys missing: absent name and empty name alike",
       R"({"opcoes":{"social":1,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"},"animaisCollection":{"animais":[{"id":3},{"nome":"","id":4,"tipo":3}]},)"
       R"("cenariosCollection":{"cenarios":[{}]},"coletaveisCollection":{"coletaveis":[{"qtd":2}]}})",
       R"({"opcoes":{"audio":0,"vibrar":0,"notificacoes":0,"idioma":0,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"},"moedas":0,)"
       R"("cenariosCollection":{"cenarios":[{"id":0,"distMax":0,"estrelas":0,"distanciaCorridaTotal":0}]},)"
       R"("animaisCollection":{"animais":[{"id":3,"tipo":0,"nome":"","distanciaCorridaTotal":0},)"
       R"({"id":4,"tipo":3,"nome":"","distanciaCorridaTotal":0}]},)"
       R"("coletaveisCollection":{"coletaveis":[{"tipo":0,"qtd":2,"coletadoTotal":0}]},"animalSelecionado":0,)"
       R"("conquistasDesbloqueadasIDs":[],"idUltimoCenarioJogado":1,"distanciaVoando":0,"pimentasColetadas":0,)"
       R"("potesColetados":0,"capasColetadas":0,"moedasColetadas":0})",
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Reiniciar();
    // Not valid JSON, so a loader that still parsed this key would stumble; it must simply be
    // removed.
    Prefs().SetString("save", "an older format, never read {");
    Prefs().SetString("saveNew", c.registro);
    ASSERT_TRUE(Prefs().Flush());
    Reiniciar();  // from the disk, as a later start
    engine::Log::ClearMemory();

    PlayerInfo& pi = Perfil();
    EXPECT_EQ(Retrato(pi), c.esperado);
    EXPECT_FALSE(Prefs().HasKey("save"));
    EXPECT_EQ(Prefs().Keys(), std::vector<std::string>{"saveNew"});  // nothing kept aside
    EXPECT_EQ(engine::Log::Contains("tem save, mas opcoes é nulo"), c.semOpcoes);
    EXPECT_FALSE(engine::Log::Contains("Save Game não existe"));
    const Opcoes& o = pi.GetOpcoes();
    // Loading also applies the options: the volume becomes 1 when audio is at least 1 and 0
    // otherwise, and Textos takes over the language number.
    EXPECT_EQ(world->GetSystem<engine::AudioSystem>()->GlobalVolume(), o.audio >= 1 ? 1.0f : 0.0f);
    EXPECT_EQ(static_cast<int>(Textos::GetIdiomaSeleiconado()), o.idioma);
  }
  // The old key is gone from the disk with the next save.
  SaveGameManager::Salvar(&Perfil());
  // Searched with both quotes, because the key "saveNew" would match a search for the bare word.
  EXPECT_EQ(testsupport::ReadFile(dir.File("prefs.json")).find("\"save\""), std::string::npos);
}

TEST_F(PerfilTest, SaveThenLoadGivesTheSameProfile) {
  // kRegistro is already in the writer's form, with its key order and no spaces, so load and save
  // must give back the same bytes.
  Prefs().SetString("saveNew", kRegistro);
  // Must equal the record's idUltimoCenarioJogado, since Salvar writes the selected level; another
  // value would break the comparison.
  GameManager::idCenarioSelecionado = 3;
  SaveGameManager::Salvar(&Perfil());
  EXPECT_EQ(Prefs().GetString("saveNew"), kRegistro);
  Reiniciar();
  EXPECT_EQ(Retrato(Perfil()), kRegistro);
}

// A record whose values are only odd is the player's progress, not damage: values the game gives a
// meaning to stay as stored, integers written as floats are integers, and what cannot be (a negative
// balance, six stars) is brought into range with one log line, the rest of the profile kept and the
// text as it was kept aside.
TEST_F(PerfilTest, OddValuesAreKeptOrBroughtIntoRangeNeverRefusedWhole) {
  // One replacement in kRegistro. The stored record gets lido and the expected profile gets ficou;
  // the two are equal where a value is kept as it is, and differ where it is converted or brought
  // into range.
  struct Troca {
    const char* de;
    const char* lido;   // in the stored record
    const char* ficou;  // in the loaded profile
  };
  struct Caso {
    const char* nome;
    std::vector<Troca> trocas;
    std::vector<const char*> notas;  // in the one log line; none: nothing said, nothing kept aside
  };
  // Language, switches, animal codes and species keep integers outside their tables. Amounts lose
  // their fraction and are held between 0 and 2147483647, stars between 0 and 5: 12.5 coins become
  // 12, and 1e30 ends at 2147483647. A float with a whole value, such as 1e2 or 6.000, converts
  // without a note. The 30-digit number is logged as 1.2345678901234568e+29 because the JSON
  // parser reads integers beyond 64 bits as double. Some search texts carry a neighbouring key, as
  // "tipo":1 alone occurs in two lists.
  const Caso casos[] = {
      {"language beyond the table: English shown, value kept",
       {{"\"idioma\":2", "\"idioma\":7", "\"idioma\":7"}},
       {}},
      {"language negative: kept", {{"\"idioma\":2", "\"idioma\":-1", "\"idioma\":-1"}}, {}},
      {"switch below zero: off, kept", {{"\"audio\":0", "\"audio\":-7", "\"audio\":-7"}}, {}},
      {"species beyond the table: kept",
       {{"\"tipo\":1,\"nome\"", "\"tipo\":9,\"nome\"", "\"tipo\":9,\"nome\""}},
       {}},
      {"animal code beyond the table: kept", {{"\"id\":9,", "\"id\":40,", "\"id\":40,"}}, {}},
      {"selected animal negative: kept",
       {{"\"animalSelecionado\":9", "\"animalSelecionado\":-1", "\"animalSelecionado\":-1"}},
       {}},
      {"collectible species beyond the table: kept",
       {{"{\"tipo\":1,\"qtd\"", "{\"tipo\":-4,\"qtd\"", "{\"tipo\":-4,\"qtd\""}},
       {}},
      {"integers written as floats",
       {{"\"moedas\":1234", "\"moedas\":1234.0", "\"moedas\":1234"},
        {"\"distMax\":100", "\"distMax\":1e2", "\"distMax\":100"},
        {"\"capasColetadas\":6", "\"capasColetadas\":6.000", "\"capasColetadas\":6"}},
       {}},
      {"negative coins", {{"\"moedas\":1234", "\"moedas\":-5", "\"moedas\":0"}}, {"moedas: -5 → 0"}},
      {"a fraction of a coin",
       {{"\"moedas\":1234", "\"moedas\":12.5", "\"moedas\":12"}},
       {"moedas: 12.5 → 12"}},
      {"coins past 32 bits",
       {{"\"moedas\":1234", "\"moedas\":3000000000", "\"moedas\":2147483647"}},
       {"moedas: 3000000000 → 2147483647"}},
      {"coins far below 32 bits",
       {{"\"moedas\":1234", "\"moedas\":-3000000000", "\"moedas\":0"}},
       {"moedas: -3000000000 → 0"}},
      {"coins 1e30",
       {{"\"moedas\":1234", "\"moedas\":1e30", "\"moedas\":2147483647"}},
       {"moedas: 1e+30 → 2147483647"}},
      {"coins with 30 digits",
       {{"\"moedas\":1234", "\"moedas\":123456789012345678901234567890", "\"moedas\":2147483647"}},
       {"moedas: 1.2345678901234568e+29 → 2147483647"}},
      {"more stars than a level has",
       {{"\"estrelas\":2", "\"estrelas\":9", "\"estrelas\":5"}},
       {"cenariosCollection.cenarios[0].estrelas: 9 → 5"}},
      {"negative stars",
       {{"\"estrelas\":2", "\"estrelas\":-1", "\"estrelas\":0"}},
       {"cenariosCollection.cenarios[0].estrelas: -1 → 0"}},
      {"negative best distance",
       {{"\"distMax\":100", "\"distMax\":-100", "\"distMax\":0"}},
       {"cenariosCollection.cenarios[0].distMax: -100 → 0"}},
      {"negative distance with an animal",
       {{"\"Rex\",\"distanciaCorridaTotal\":4000", "\"Rex\",\"distanciaCorridaTotal\":-4000",
         "\"Rex\",\"distanciaCorridaTotal\":0"}},
       {"animaisCollection.animais[0].distanciaCorridaTotal: -4000 → 0"}},
      {"negative distance flown",
       {{"\"distanciaVoando\":321", "\"distanciaVoando\":-1", "\"distanciaVoando\":0"}},
       {"distanciaVoando: -1 → 0"}},
      {"negative stock",
       {{"\"qtd\":7", "\"qtd\":-2", "\"qtd\":0"}},
       {"coletaveisCollection.coletaveis[0].qtd: -2 → 0"}},
      {"two at once, in one line",
       {{"\"moedas\":1234", "\"moedas\":-5", "\"moedas\":0"},
        {"\"pimentasColetadas\":4", "\"pimentasColetadas\":-4.5", "\"pimentasColetadas\":0"}},
       {"moedas: -5 → 0; ", "pimentasColetadas: -4.5 → 0"}},
  };
  // Replaces the first match only. A search text that is not found fails the test but returns the
  // text unchanged, since replace() at npos would throw and end the whole table.
  auto trocar = [](std::string texto, const char* de, const char* para) {
    const size_t onde = texto.find(de);
    EXPECT_NE(onde, std::string::npos) << de;
    return onde == std::string::npos ? texto : texto.replace(onde, std::string_view(de).size(), para);
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string registro = kRegistro, esperado = kRegistro;
    for (const Troca& t : c.trocas) {
      registro = trocar(registro, t.de, t.lido);
      esperado = trocar(esperado, t.de, t.ficou);
    }
    Reiniciar();
    Prefs().SetString("saveNew", registro);
    engine::Log::ClearMemory();

    PlayerInfo& pi = Perfil();
    EXPECT_EQ(Retrato(pi), esperado);
    EXPECT_FALSE(engine::Log::Contains("Save Game não existe"));
    EXPECT_FALSE(engine::Log::Contains("ilegível"));
    EXPECT_EQ(static_cast<int>(Textos::GetIdiomaSeleiconado()), pi.GetOpcoes().idioma);
    if (pi.GetOpcoes().idioma == 7) {
      EXPECT_EQ(Textos::GetInstance().ObterTexto(ChaveTextos::SIM), "Yes");
    }
    // The adjustment line is counted, not just searched for, because a load with several repairs
    // must still write a single one.
    std::vector<std::string> linhas;
    for (const std::string& linha : engine::Log::Lines())
      if (linha.find("valores fora do intervalo ajustados") != std::string::npos) linhas.push_back(linha);
    if (c.notas.empty()) {
      EXPECT_TRUE(linhas.empty()) << linhas[0];
      EXPECT_EQ(Prefs().Keys(), std::vector<std::string>{"saveNew"});
    } else {
      ASSERT_EQ(linhas.size(), 1u);
      for (const char* nota : c.notas) EXPECT_NE(linhas[0].find(nota), std::string::npos) << linhas[0];
      EXPECT_NE(linhas[0].find("saveNew.broken-1"), std::string::npos) << linhas[0];
      // The untouched record is kept twice, under its own key in the store and in a file beside
      // prefs.json.
      EXPECT_EQ(Prefs().GetString("saveNew.broken-1"), registro);
      EXPECT_EQ(testsupport::ReadFile(dir.File("saveNew.json.broken-1")), registro);
      ::unlink(dir.File("saveNew.json.broken-1").c_str());
    }

    // The repaired profile is what the next save stores, and the next start reads it quietly.
    GameManager::idCenarioSelecionado = 3;
    // The level selected above matches the record's last level; with another one the profile read
    // back would differ from esperado.
    SaveGameManager::Salvar(&pi);
    Reiniciar();
    engine::Log::ClearMemory();
    EXPECT_EQ(Retrato(Perfil()), esperado);
    EXPECT_FALSE(engine::Log::Contains("valores fora do intervalo"));
    // Removes the record and the kept copy, also from the disk. With the copy left in place, the
    // next repair would be numbered broken-2 and its checks for broken-1 would fail.
    Prefs().DeleteAll();
    ASSERT_TRUE(Prefs().Flush());
  }
}

// The line names the first eight adjustments and counts the others. Eleven levels with six stars
// give cenarios[0] to cenarios[7] by name and then "e mais 3", as 11 - 8 = 3.
TEST_F(PerfilTest, ManyValuesOutOfRangeMakeOneShortLine) {
  std::string cenarios;
  for (int i = 1; i <= 11; ++i)
    cenarios += engine::Concat(i > 1 ? "," : "", R"({"id":)", i, R"(,"estrelas":6})");
  Prefs().SetString("saveNew", engine::Concat(R"({"cenariosCollection":{"cenarios":[)", cenarios, "]}}"));
  Perfil();
  int linhas = 0;
  for (const std::string& linha : engine::Log::Lines())
    if (linha.find("valores fora do intervalo ajustados") != std::string::npos) {
      ++linhas;
      EXPECT_NE(linha.find("cenarios[7].estrelas: 6 → 5; e mais 3)"), std::string::npos) << linha;
      EXPECT_EQ(linha.find("cenarios[8]"), std::string::npos) << linha;
    }
  EXPECT_EQ(linhas, 1);
  // The limit is on the log text alone: the three levels left out of the line are repaired like
  // the others.
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(Perfil().ObterEstrelasDoNivel(i), 5);
}

// Only what cannot be used refuses the record: not JSON, not an object, a value of the wrong kind.
struct Danificado {
  const char* nome;
  std::string texto;
  const char* motivo;  // in the log line
};

// Expected reasons give the path to the value, the kind found and often the kind wanted, with list
// positions counted from 0, so cenarios[1] is the second level. They quote the log's own wording,
// "a array" included. One value of the wrong kind is enough to refuse the whole record.
std::vector<Danificado> Danificados() {
  const std::string completo = kRegistro;
  auto trocar = [&](const char* de, const char* para) {
    std::string t = completo;
    const size_t onde = t.find(de);
    EXPECT_NE(onde, std::string::npos) << de;
    return t.replace(onde, std::string(de).size(), para);
  };
  // The limits also apply where the loader has no use for the content: the 100 nested arrays sit
  // under an unknown key and are still refused at 16 levels. The million brackets must give the
  // same reason, not exhaust the stack. The last record passes the size limit by its wrapper,
  // since the filler alone is already kMaxBytes long.
  return {
      {"empty", "", "parse error"},
      {"truncated", completo.substr(0, completo.size() / 2), "parse error"},
      {"trailing bytes", completo + "x", "parse error"},
      {"not an object", "[1,2]", "holds a array, not an object"},
      {"a text", "\"saveNew\"", "not an object"},
      {"coins as text", trocar("\"moedas\":1234", "\"moedas\":\"1234\""),
       "moedas: holds a string, not an integer"},
      {"coins true", trocar("\"moedas\":1234", "\"moedas\":true"), "holds a boolean"},
      {"options a list",
       trocar("{\"audio\":0,\"vibrar\":1,\"notificacoes\":0,\"idioma\":2,\"social\":0,\"movimentoReduzido\":"
              "1,\"altoContraste\":1,\"textoAmpliado\":1,\"teclaEsquerda\":\"Left\",\"teclaDireita\":"
              "\"Right\",\"teclaPular\":\"Space\",\"teclaPausar\":\"Escape\"}",
              "[0,1]"),
       "opcoes: holds a array, not an object"},
      {"a level null", R"({"cenariosCollection":{"cenarios":[null]}})",
       "cenariosCollection.cenarios[0]: holds a null, not an object"},
      {"stars as text", trocar("\"estrelas\":2", "\"estrelas\":\"2\""),
       "cenariosCollection.cenarios[0].estrelas: holds a string, not an integer"},
      {"levels not a list", R"({"cenariosCollection":{"cenarios":{"a":[]}}})",
       "cenariosCollection.cenarios: holds a object, not an array"},
      {"wrapper a list", R"({"coletaveisCollection":[]})", "coletaveisCollection: holds a array"},
      {"element not an object",
       trocar("{\"id\":3,\"distMax\":0,\"estrelas\":0,\"distanciaCorridaTotal\":0}", "3"),
       "cenariosCollection.cenarios[1]: holds a number"},
      {"name a number", trocar("\"nome\":\"Rex\"", "\"nome\":7"),
       "animais[0].nome: holds a number, not a string"},
      {"achievement not a text", trocar("\"CgkI_b\"", "{}"), "conquistasDesbloqueadasIDs[1]: holds a object"},
      {"invalid UTF-8", trocar("\"Rex\"", "\"R\xff\xfex\""), "parse error"},
      {"deeply nested unknown key",
       trocar("\"moedas\":1234",
              ("\"moedas\":1234,\"x\":" + std::string(100, '[') + std::string(100, ']')).c_str()),
       "nesting deeper than 16 levels"},
      {"a million brackets", std::string(1000000, '['), "nesting deeper than 16 levels"},
      {"larger than a record can be", "{\"x\":\"" + std::string(SaveGameJson::kMaxBytes, 'a') + "\"}",
       "larger than the limit"},
  };
}

// Each kind of damage must end the same way: a new player in memory, the reason in the log, and
// the refused text under saveNew.broken-1 and in its own file. Nothing of the damaged record is
// carried over, not even the parts that could be read.
TEST_F(PerfilTest, DamagedRecordStartsANewPlayerAndKeepsTheText) {
  const std::string novo = RetratoNovoJogador();
  for (const Danificado& d : Danificados()) {
    SCOPED_TRACE(d.nome);
    Reiniciar();
    Prefs().SetString("saveNew", d.texto);  // in memory: the store would have replaced bad UTF-8 on disk
    engine::Log::ClearMemory();

    PlayerInfo& pi = Perfil();
    EXPECT_EQ(Retrato(pi), novo);
    EXPECT_TRUE(engine::Log::Contains("Save Game não existe. Definindo informações iniciais."));
    EXPECT_TRUE(engine::Log::Contains(d.motivo))
        << (engine::Log::Lines().empty() ? "" : engine::Log::Lines()[0]);
    EXPECT_TRUE(engine::Log::Contains("saveNew.broken-1"));
    EXPECT_TRUE(engine::Log::Contains(dir.File("saveNew.json.broken-1")));
    EXPECT_EQ(Prefs().GetString("saveNew.broken-1"), d.texto);
    // Byte for byte, invalid UTF-8 included: unlike the store's own file, this copy holds the raw
    // text.
    EXPECT_EQ(testsupport::ReadFile(dir.File("saveNew.json.broken-1")), d.texto);

    // The new player's first save replaces "saveNew"; the kept text goes to the disk with it.
    SaveGameManager::Salvar(&pi);
    Reiniciar();
    EXPECT_EQ(Retrato(Perfil()), novo);
    // Only the key is checked, because the store replaces invalid UTF-8 when writing and the text
    // of that case no longer matches after the restart.
    EXPECT_TRUE(Prefs().HasKey("saveNew.broken-1"));
    ::unlink(dir.File("saveNew.json.broken-1").c_str());
    // Clears the kept copy so that the next case gets number 1 again instead of 2.
    Prefs().DeleteAll();
    ASSERT_TRUE(Prefs().Flush());
  }
}

TEST_F(PerfilTest, TheSameBrokenTextIsKeptOnceAnotherOneBesideIt) {
  // Flushed in the next line, because each restart below reads the store from the disk.
  Prefs().SetString("saveNew", "{\"moedas\":");
  ASSERT_TRUE(Prefs().Flush());
  for (int inicio = 0; inicio < 3; ++inicio) {  // the player quits before any save, three times
    Reiniciar();
    Perfil();
    // From the second start on, the loader finds the same text under broken-1 and only says that
    // it is already kept.
    if (inicio > 0) {
      EXPECT_TRUE(engine::Log::Contains("já estava guardado na chave \"saveNew.broken-1\""));
    }
    // Loading puts the kept copy into the store; this writes it to the disk so the next start can
    // find it.
    ASSERT_TRUE(Prefs().Flush());
  }
  // Three starts leave one copy. saveNew still holds the broken text, since no save has replaced
  // it.
  EXPECT_EQ(Prefs().Keys(), (std::vector<std::string>{"saveNew", "saveNew.broken-1"}));

  Reiniciar();
  Prefs().SetString("saveNew", "{\"moedas\":true}");
  Perfil();
  // A different text takes the next number and leaves the first copy alone; the file beside the
  // store carries the same number.
  EXPECT_EQ(Prefs().GetString("saveNew.broken-1"), "{\"moedas\":");
  EXPECT_EQ(Prefs().GetString("saveNew.broken-2"), "{\"moedas\":true}");
  EXPECT_EQ(testsupport::ReadFile(dir.File("saveNew.json.broken-2")), "{\"moedas\":true}");
}

TEST_F(PerfilTest, SaveWithoutProfileOrPlatformDoesNothing) {
  SaveGameManager::Salvar(nullptr);
  EXPECT_FALSE(Prefs().HasKey("saveNew"));
  // A world without the Platform: the profile is a new player in memory, and saving says why not.
  world.reset();
  // Drops the loaded profile, so that GetInstance() below has to build a new one without a
  // Platform.
  ReiniciarEstadoDoProcesso();
  engine::World nu;
  engine::Log::ClearMemory();
  PlayerInfo* pi = PlayerInfo::GetInstance();
  // Without a store there is no record to load, and the profile must still come into being.
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(Retrato(*pi), RetratoNovoJogador());
  // Must return although there is no store to write to; the log line is what tells that nothing
  // was saved.
  SaveGameManager::Salvar(pi);
  EXPECT_TRUE(engine::Log::Contains("no Platform in the current world; not saved"));
}

}  // namespace
}  // namespace game::perfil_test
