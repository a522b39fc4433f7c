/*
 * Checks a run's level configuration from JSON text to a street that can be built: parsing and its
 * error messages, star counting, lookups by id, loading from the asset folder and the test of each
 * level's templates. ConfiguracaoTest works on JSON in memory and puts the parsed object straight
 * into the static cache of ConfigsGeraisHelper. ConfiguracaoArquivoTest adds a world and a
 * temporary asset folder and goes through the real loading path. Cache and chosen level are
 * static, so the fixture resets process state around each test. Faults are recognised by file name
 * and JSON pointer, often word for word.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "game/common/estado_processo.h"
#include "game/run/cenario.h"
#include "game/run/config/cenario_manager.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/run/config/configuracoes_gerais.h"
#include "game/run/game_manager.h"
#include "tests/support/test_support.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Holds just the three fields a level cannot do without; the others take their defaults. The
// segment template is named relative to Cenarios ("seg" is read from Cenarios/seg.json), while
// blocoInicial carries its whole path.
Json Nivel(int id) { return Json{{"id", id}, {"caminhoPrefab", "seg"}, {"blocoInicial", "Cenarios/inicio"}}; }

// The smallest templates a street can be built of: a segment 20 long with a decoration and a
// crossing object, and an initial block that ends 30 ahead.
const Json kSegmento = Json::parse(R"({
  "components": [{"type": "Cenario", "fields": {"finalCenario": "fim", "objetosVariaveis": ["a"],
                                               "objetoTransitivo": "carro"}}],
  "children": [{"name": "a"}, {"name": "carro", "position": [10, 0, 0]}, {"name": "fim", "position": [0, 0, 20]}]
})");
// The marker is the only child here, so a bad end is reported at /children/0/position; in the
// segment it is the third child and shows up as /children/2/position.
const Json kBloco = Json::parse(R"({
  "components": [{"type": "Cenario", "fields": {"finalCenario": "fim"}}],
  "children": [{"name": "fim", "position": [0, 0, 30]}]
})");

class ConfiguracaoTest : public ::testing::Test {
 protected:
  // Resetting before the test keeps out statics left by earlier tests in the same process;
  // resetting after it keeps this test's cached configuration and chosen level from reaching the
  // next one.
  ConfiguracaoTest() { ReiniciarEstadoDoProcesso(); }
  ~ConfiguracaoTest() override { ReiniciarEstadoDoProcesso(); }

  // Caches a configuration as if it had been loaded from the asset.
  static void Usar(const Json& json) {
    // The object is parsed on the side and moved into the cache only once it is good; the cache
    // owns it from then on.
    auto c = std::make_unique<ConfiguracoesGeraisScriptabelObject>();
    std::string erro;
    // ASSERT_TRUE returns from this helper only, so on bad JSON the cache keeps what it had and
    // the calling test goes on. The macro also needs the void return type.
    ASSERT_TRUE(ConfiguracoesGeraisScriptabelObject::FromJson(json, "teste.json", *c, erro)) << erro;
    ConfigsGeraisHelper::configuracoesGeraisScriptabelObject = std::move(c);
  }
};

TEST_F(ConfiguracaoTest, AbsentFieldsTakeTheDefaults) {
  ConfiguracoesGeraisScriptabelObject c;
  std::string erro;
  // The inner braces give a list with one level: nlohmann turns a brace list into an object only
  // when each element is a pair that starts with a string, and otherwise into an array.
  ASSERT_TRUE(
      ConfiguracoesGeraisScriptabelObject::FromJson(Json{{"listaCenarios", {Nivel(1)}}}, "x.json", c, erro))
      << erro;
  EXPECT_EQ(c.TimerParaReviver(), 3);
  EXPECT_EQ(c.DistUmaEstrela(), 500);
  EXPECT_EQ(c.DistCincoEstrelas(), 2500);
  ASSERT_EQ(c.ListaCenarios().size(), 1u);
  const CenarioInfo& n = c.ListaCenarios()[0];
  EXPECT_EQ(n.fogStart, 20);
  EXPECT_EQ(n.fogEnd, 50);
  EXPECT_EQ(n.cenariosBuffer, 3);
}

TEST_F(ConfiguracaoTest, ReadsEveryLevelField) {
  Json nivel = Nivel(3);
  // update adds these keys to the minimal level, so caminhoPrefab and blocoInicial stay as Nivel
  // set them. Each value differs from its default where the test above shows one, so a field that
  // was skipped in reading cannot pass by luck.
  nivel.update(Json{{"nome", "Halloween"},
                    {"custo", 700},
                    {"qtdEstrelas", 5},
                    {"imgCapa", "capa_halloween"},
                    {"yOffroad", 0.25},
                    {"xBordaRua", 4.5},
                    {"trilhaSonora", "trilhaHalloween"},
                    {"skyboxMat", {{"top", "#FF0000"}, {"horizon", "#00FF00"}, {"bottom", "#0000FF80"}}},
                    {"corFog", {0.5, 0.25, 0.125, 1}},
                    {"fogStart", 10},
                    {"fogEnd", 40},
                    {"cenariosBuffer", 5}});
  ConfiguracoesGeraisScriptabelObject c;
  std::string erro;
  ASSERT_TRUE(ConfiguracoesGeraisScriptabelObject::FromJson(
      Json{{"timerParaReviver", 5}, {"listaCenarios", {nivel}}}, "x.json", c, erro))
      << erro;
  const CenarioInfo& n = c.ListaCenarios()[0];
  EXPECT_EQ(c.TimerParaReviver(), 5);
  EXPECT_EQ(n.nome, "Halloween");
  EXPECT_EQ(n.custo, 700);
  EXPECT_EQ(n.caminhoPrefab, "seg");
  EXPECT_EQ(n.imgCapa, "capa_halloween");
  EXPECT_FLOAT_EQ(n.yOffroad, 0.25f);
  EXPECT_FLOAT_EQ(n.xBordaRua, 4.5f);
  EXPECT_EQ(n.trilhaSonora, "trilhaHalloween");
  // Six hex digits leave the alpha out, and it is then 1.
  EXPECT_EQ(n.skyboxMat.top, (engine::Color{1, 0, 0, 1}));
  // The last two of eight hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502. The
  // other form of a colour, a list of numbers from 0 to 1, is covered by corFog.
  EXPECT_NEAR(n.skyboxMat.bottom.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(n.corFog, (engine::Color{0.5f, 0.25f, 0.125f, 1}));
  EXPECT_EQ(n.fogStart, 10);
  EXPECT_EQ(n.fogEnd, 40);
  EXPECT_EQ(n.cenariosBuffer, 5);
}

// Each broken file is refused with the JSON pointer of its fault, and the previous value is kept.
TEST_F(ConfiguracaoTest, BrokenFilesNameTheirFault) {
  // Replaces or adds one field of an otherwise good level, so the field named is the only fault
  // and its pointer starts with /listaCenarios/0. A nullptr value becomes JSON null, which for a
  // required text counts as missing, just like an empty string.
  auto com = [](const char* campo, Json valor) {
    Json n = Nivel(1);
    n[campo] = std::move(valor);
    return Json{{"listaCenarios", {n}}};
  };
  struct Caso {
    const char* nome;
    Json json;
    // A part of the message that must occur in it, not the whole text; the pointer and the start
    // of the reason are enough.
    const char* esperado;
  };
  // The repeated ids show which pair is named: with ids 1, 1, 1, 1 the report stops at the first
  // repeat, index 1 against index 0, and with 1, 2, 3, 2 it names index 3 against index 1. The
  // buffer must be at least 2; 5 is accepted in the test above and 1000 is too many.
  const Caso casos[] = {
      {"not an object", Json::array(), "x.json: expected a JSON object"},
      {"no levels", Json::object(), "x.json: /listaCenarios: expected a non-empty list"},
      {"empty level list", Json{{"listaCenarios", Json::array()}},
       "/listaCenarios: expected a non-empty list"},
      {"timer as text", Json{{"timerParaReviver", "3"}, {"listaCenarios", {Nivel(1)}}},
       "/timerParaReviver: expected"},
      {"negative timer", Json{{"timerParaReviver", -1}, {"listaCenarios", {Nivel(1)}}},
       "/timerParaReviver: expected 0 to"},
      {"fractional star distance", Json{{"distUmaEstrela", 1.5}, {"listaCenarios", {Nivel(1)}}},
       "/distUmaEstrela:"},
      {"misspelt field", Json{{"distUmaEstrel", 10}, {"listaCenarios", {Nivel(1)}}},
       "/distUmaEstrel: unknown field"},
      {"level not an object", Json{{"listaCenarios", {3}}}, "/listaCenarios/0: expected a level object"},
      {"id zero", com("id", 0), "/listaCenarios/0/id: expected 1 to"},
      {"id missing", Json{{"listaCenarios", {{{"caminhoPrefab", "seg"}, {"blocoInicial", "b"}}}}},
       "/listaCenarios/0/id: missing"},
      {"buffer of one", com("cenariosBuffer", 1), "/listaCenarios/0/cenariosBuffer: expected 2 to"},
      {"huge buffer", com("cenariosBuffer", 1000), "/listaCenarios/0/cenariosBuffer: expected 2 to"},
      {"fog colour as number", com("corFog", 3), "/listaCenarios/0/corFog: expected a colour"},
      {"bad sky colour", com("skyboxMat", Json{{"top", "#GG0000"}}),
       "/listaCenarios/0/skyboxMat/top: expected a colour"},
      {"sky not an object", com("skyboxMat", "azul"), "/listaCenarios/0/skyboxMat: expected an object"},
      {"no segment template", com("caminhoPrefab", ""), "/listaCenarios/0/caminhoPrefab: missing"},
      {"no initial block", com("blocoInicial", nullptr), "/listaCenarios/0/blocoInicial: missing"},
      {"speed as text", com("xBordaRua", "5"), "/listaCenarios/0/xBordaRua: expected a number"},
      {"negative street", com("xBordaRua", -1), "/listaCenarios/0/xBordaRua: expected 0 or more"},
      {"four levels with id 1", Json{{"listaCenarios", {Nivel(1), Nivel(1), Nivel(1), Nivel(1)}}},
       "x.json: /listaCenarios/1/id: 1 is already the id of /listaCenarios/0; every level needs its own"},
      {"a later repeat", Json{{"listaCenarios", {Nivel(1), Nivel(2), Nivel(3), Nivel(2)}}},
       "x.json: /listaCenarios/3/id: 2 is already the id of /listaCenarios/1"},
  };
  for (const Caso& caso : casos) {
    ConfiguracoesGeraisScriptabelObject c;
    std::string erro;
    // The values 7 and 9 occur in none of the broken files and are not defaults, so a parser that
    // wrote some fields before finding the fault would be caught by the checks after the second
    // call.
    Json bom = {{"timerParaReviver", 7}, {"listaCenarios", {Nivel(9)}}};
    ASSERT_TRUE(ConfiguracoesGeraisScriptabelObject::FromJson(bom, "x.json", c, erro));
    // Parses into the object that already holds good values: FromJson has to replace it as a whole
    // or leave it alone.
    EXPECT_FALSE(ConfiguracoesGeraisScriptabelObject::FromJson(caso.json, "x.json", c, erro)) << caso.nome;
    EXPECT_NE(erro.find(caso.esperado), std::string::npos) << caso.nome << ": " << erro;
    EXPECT_EQ(c.TimerParaReviver(), 7) << caso.nome;
    EXPECT_EQ(c.ListaCenarios().at(0).id, 9) << caso.nome;
  }
}

TEST_F(ConfiguracaoTest, StarsCountThresholdsStrictlyBelowTheDistance) {
  Usar(Json{{"listaCenarios", {Nivel(1)}}});
  // Runs on the default thresholds, tested on the limit and one past it. At 2000 three thresholds
  // lie below the distance and give 3 stars; the one at 2000 itself counts from 2001. A negative
  // distance gives none.
  const std::pair<int, int> casos[] = {{-100, 0}, {0, 0},    {500, 0},  {501, 1},  {1000, 1},  {1001, 2},
                                       {2000, 3}, {2001, 4}, {2500, 4}, {2501, 5}, {100000, 5}};
  for (auto [distancia, estrelas] : casos)
    EXPECT_EQ(GameManager::VerificarEstrelas(distancia), estrelas) << distancia;
}

TEST_F(ConfiguracaoTest, StarThresholdsNeedNotBeAscending) {
  // Each threshold is counted on its own, wherever it stands in the list. For 101 the ones below
  // are 100, 100 and 50, so 3 stars; for 2500 the 2000 joins them, so 4. A loop that stopped at
  // the first threshold not passed would meet 3000 first and give 0 both times.
  Usar(Json{{"distUmaEstrela", 3000},
            {"distDuasEstrelas", 100},
            {"distTresEstrelas", 100},
            {"distQuatroEstrelas", 2000},
            {"distCincoEstrelas", 50},
            {"listaCenarios", {Nivel(1)}}});
  EXPECT_EQ(GameManager::VerificarEstrelas(101), 3);
  EXPECT_EQ(GameManager::VerificarEstrelas(2500), 4);
}

// Ids are unique (a list with one id twice is refused above), so both lookups find the one level.
TEST_F(ConfiguracaoTest, LookupsByIdAndTheirFallbacks) {
  Json dois = Nivel(2);
  dois["nome"] = "dois";
  // The list is out of id order, with id 4 first and id 1 last, so a lookup that took the id for a
  // position would return the wrong level for id 1.
  Usar(Json{{"listaCenarios", {Nivel(4), dois, Nivel(3), Nivel(1)}}});
  const ConfiguracoesGeraisScriptabelObject* c = ConfigsGeraisHelper::ObterConfigs();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ObterCenarioPorID(1)->id, 1);
  EXPECT_EQ(c->ObterCenarioPorID(2)->nome, "dois");
  // The configuration answers an unknown id with the first level of the list, so this lookup gives
  // a usable level even for a remembered id that no longer exists.
  EXPECT_EQ(c->ObterCenarioPorID(99), &c->ListaCenarios().front());
  EXPECT_EQ(c->ObterCenarioPorID(0), &c->ListaCenarios().front());

  // The catalogue reads the same cached configuration and hands out pointers into its list, so
  // they are good only as long as that configuration stays in the cache.
  CenarioManager* catalogo = CenarioManager::GetInstance();
  ASSERT_EQ(catalogo->GetListaCenarios().size(), 4u);
  EXPECT_EQ(catalogo->GetListaCenarios()[1], &c->ListaCenarios()[1]);  // shared, not copied
  EXPECT_EQ(catalogo->GetCenarioPorID(2), &c->ListaCenarios()[1]);
  // Unlike ObterCenarioPorID, the catalogue has no fallback: callers have to test for null.
  EXPECT_EQ(catalogo->GetCenarioPorID(99), nullptr);
}

TEST_F(ConfiguracaoTest, SetCenarioKeepsTheIdWhileALevelSwitchIsPending) {
  CenarioInfo c;
  c.id = 3;
  GameManager::SetCenario(c);
  EXPECT_EQ(GameManager::GetIdCenario(), 3);
  ASSERT_NE(GameManager::cenarioSelecionado, nullptr);
  EXPECT_EQ(GameManager::cenarioSelecionado->id, 3);
  // With this flag up, SetIdCenario(4) changes nothing, so the level chosen for the pending switch
  // stays 3 until the switch is done.
  GameManager::trocouCenario = true;
  GameManager::SetIdCenario(4);
  EXPECT_EQ(GameManager::GetIdCenario(), 3);
}

// The asset read through the platform resources: missing and broken files are reported, the broken
// file is left as it is, and a fixed file is read on the next call.
class ConfiguracaoArquivoTest : public ConfiguracaoTest {
 protected:
  // InstallStandardSystems has to come first because the TemplateLibrary is fetched from the world
  // just below. The configuration is read through the platform resources and the templates through
  // the library's loader, so both must be pointed at the same folder.
  ConfiguracaoArquivoTest() {
    engine::InstallStandardSystems(world);
    world.AddSystem<engine::Platform>().resources.SetRoot(assets.Path());
    world.GetSystem<engine::TemplateLibrary>()->SetLoader(engine::TemplateLibrary::FileLoader(assets.Path()));
    std::filesystem::create_directories(assets.File("Cenarios"));
  }
  void Escrever(const std::string& texto) {
    testsupport::WriteFile(assets.File("ConfiguracoesGlobais.json"), texto);
  }
  // Returns the cached configuration, owned by the helper, or null on failure. The error text is
  // dropped here because these tests look for the reason in the log.
  const ConfiguracoesGeraisScriptabelObject* Carregar() {
    std::string erro;
    return ConfigsGeraisHelper::ObterConfigs(world, erro);
  }

  // Declared before the world, so it is destroyed after it: the folder outlives the systems that
  // read from it.
  testsupport::TempDir assets;
  engine::World world;
};

TEST_F(ConfiguracaoArquivoTest, MissingOrBrokenFileIsReportedAndKept) {
  // The log is emptied before each attempt, so a line found afterwards can only come from that
  // attempt.
  engine::Log::ClearMemory();
  EXPECT_EQ(Carregar(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("configuration not loaded")) << "missing file";
  EXPECT_TRUE(engine::Log::Contains("ConfiguracoesGlobais"));

  // Well-formed JSON with a wrong type inside, so the message carries a pointer to the field. The
  // cut-off text further down does not parse at all and is reported as a parse error instead.
  const std::string quebrado = R"({"listaCenarios": [{"id": "um"}]})";
  Escrever(quebrado);
  engine::Log::ClearMemory();
  EXPECT_EQ(Carregar(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("ConfiguracoesGlobais.json: /listaCenarios/0/id")) << "broken file";
  Escrever("{\"listaCenarios\": [");
  engine::Log::ClearMemory();
  EXPECT_EQ(Carregar(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("ConfiguracoesGlobais.json: parse error"));
  EXPECT_EQ(testsupport::ReadFile(assets.File("ConfiguracoesGlobais.json")), "{\"listaCenarios\": [");

  // Succeeds only if none of the three failures above was cached. Once a load has succeeded, the
  // second Carregar returns the same object without building a new one.
  Escrever(Json{{"timerParaReviver", 6}, {"listaCenarios", {Nivel(1)}}}.dump());
  const ConfiguracoesGeraisScriptabelObject* c = Carregar();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TimerParaReviver(), 6);
  EXPECT_EQ(Carregar(), c);  // cached
}

TEST_F(ConfiguracaoArquivoTest, OversizedFileIsRefused) {
  // Trailing spaces are legal JSON, so size is the only reason to refuse this file: the padding
  // alone is kMaxBytes long, and the level text in front takes the total over the limit.
  Escrever(Json{{"listaCenarios", {Nivel(1)}}}.dump() + std::string(ConfigsGeraisHelper::kMaxBytes, ' '));
  engine::Log::ClearMemory();
  EXPECT_EQ(Carregar(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("bytes, more than"));
}

TEST_F(ConfiguracaoArquivoTest, ResourceCheckNamesTheMissingTemplate) {
  Escrever(Json{{"listaCenarios", {Nivel(1)}}}.dump());
  // The initial block is in place, which leaves the segment as the only template that can fail.
  testsupport::WriteFile(assets.File("Cenarios/inicio.json"), kBloco.dump());
  std::string erro;
  engine::Log::ClearMemory();
  EXPECT_FALSE(ConfigsGeraisHelper::VerificarRecursos(world, erro));
  // The message is built in layers: the scene prefix, the configuration file with its pointer, the
  // level id, the template name and last the library's own reason. The pointer counts from 0 while
  // the level goes by its id, so index 0 is level 1.
  EXPECT_EQ(
      erro,
      "the game scene cannot start: ConfiguracoesGlobais.json: /listaCenarios/0/caminhoPrefab: level 1: "
      "segment template \"Cenarios/seg\" cannot be loaded: " +
          assets.File("Cenarios/seg.json") + ": no such file");
  EXPECT_TRUE(engine::Log::Contains(erro));

  // The template cache is not cleared here, so the second check passes only if the failed load was
  // not remembered.
  testsupport::WriteFile(assets.File("Cenarios/seg.json"), kSegmento.dump());
  EXPECT_TRUE(ConfigsGeraisHelper::VerificarRecursos(world, erro)) << erro;
}

// A level is checked when it is first built: a broken one does not keep the others from playing,
// and the whole check still finds it.
TEST_F(ConfiguracaoArquivoTest, EachLevelIsCheckedOnItsOwn) {
  Json quebrado = Nivel(2);
  quebrado["caminhoPrefab"] = "seg2";  // no such file
  Escrever(Json{{"listaCenarios", {Nivel(1), quebrado}}}.dump());
  testsupport::WriteFile(assets.File("Cenarios/inicio.json"), kBloco.dump());
  testsupport::WriteFile(assets.File("Cenarios/seg.json"), kSegmento.dump());
  std::string erro;
  EXPECT_TRUE(ConfigsGeraisHelper::VerificarNivel(world, 1, erro)) << erro;
  // Only levels that passed are recorded, by id and not by index.
  EXPECT_EQ(ConfigsGeraisHelper::niveisVerificados, std::vector<int>{1});
  EXPECT_FALSE(ConfigsGeraisHelper::VerificarNivel(world, 2, erro));
  // A check of one level reports the fault without "the game scene cannot start", which
  // VerificarRecursos puts in front, because the other levels can still be played.
  EXPECT_EQ(erro,
            "ConfiguracoesGlobais.json: /listaCenarios/1/caminhoPrefab: level 2: segment template "
            "\"Cenarios/seg2\" cannot be loaded: " +
                assets.File("Cenarios/seg2.json") + ": no such file");
  // An id that is not in the list fails too, and does not fall back to the first level as
  // ObterCenarioPorID does. The pointer then names the list, since no element is at fault.
  EXPECT_FALSE(ConfigsGeraisHelper::VerificarNivel(world, 3, erro));
  EXPECT_EQ(erro, "ConfiguracoesGlobais.json: /listaCenarios: no level 3");
  // Level 1 is already recorded as checked; the whole check must still go on to level 2 and fail
  // there.
  EXPECT_FALSE(ConfigsGeraisHelper::VerificarRecursos(world, erro));
  EXPECT_NE(erro.find("the game scene cannot start: ConfiguracoesGlobais.json: /listaCenarios/1/"),
            std::string::npos)
      << erro;
}

// Every way a level's template cannot make a street is refused when the levels load, naming the
// file and the JSON pointer of the fault, instead of leaving a game whose run never builds.
TEST_F(ConfiguracaoArquivoTest, TemplatesThatCannotMakeAStreetAreRefusedAtLoad) {
  const std::string seg = assets.File("Cenarios/seg.json");
  const std::string inicio = assets.File("Cenarios/inicio.json");
  const std::string deSeg = " (the segment template of level 1)";
  const std::string doBloco = " (the initial block of level 1)";
  const std::string curto = ": the segment ends at ";
  const std::string reto =
      " from its origin; it must end straight ahead along +z (x 0, y 0), at least 1 away";
  // Takes the template by value, so the shared constants stay as they are, and sets one field of
  // the root component, the only one in both templates.
  auto campos = [](Json t, const char* campo, Json valor) {
    t["components"][0]["fields"][campo] = std::move(valor);
    return t;
  };
  // Moves the end marker, which is the last child in the segment as well as in the block, so one
  // helper serves both.
  auto fim = [](Json t, Json posicao) {
    t["children"].back()["position"] = std::move(posicao);
    return t;
  };
  Json semFinal = kSegmento;
  semFinal["components"][0]["fields"].erase("finalCenario");
  Json carroLevaFim = campos(kSegmento, "finalCenario", "carro/fim");
  // The marker now hangs under the crossing object. The object stands at x 10 and the marker at x
  // -10 relative to it, which puts the end at (0, 0, 20), straight ahead. The length check
  // therefore passes and the only fault left is that the object would carry the marker along.
  carroLevaFim["children"][1]["children"] = Json::array({{{"name", "fim"}, {"position", {-10, 0, 20}}}});
  Json componenteDesconhecido = kSegmento;
  componenteDesconhecido["children"][0]["components"] = Json::array({{{"type", "Nada"}}});
  Json incluiAusente = kSegmento;
  incluiAusente["children"][0]["template"] = "Cenarios/nada";
  Json blocoGirado = kBloco;
  // A turn of 90 degrees about y takes the marker from (0, 0, 30) to (30, 0, 0), the position
  // quoted in the expected message. The block's own rotation counts, while a segment's is ignored.
  blocoGirado["rotation"] = {0, 90, 0};

  struct Caso {
    const char* nome;
    const char* arquivo;  // "seg" or "inicio"
    Json conteudo;        // null: no such file
    std::string esperado;
  };
  // Each text is compared in full after the scene prefix. Where the end is in the wrong place the
  // pointer names the marker's position, but when finalCenario is ".", the root itself, there is
  // no child to point to and the field is named instead. "Shorter than a frame's run" uses 0.5,
  // below the minimum length of 1.
  const Caso casos[] = {
      {"no initial block", "inicio", nullptr,
       "ConfiguracoesGlobais.json: /listaCenarios/0/blocoInicial: level 1: initial block \"Cenarios/inicio\" "
       "cannot be "
       "loaded: " +
           inicio + ": no such file"},
      {"no Cenario at the root", "seg", Json{{"children", {{{"name", "fim"}}}}},
       seg + ": /components: no Cenario at the root; the street is built of Cenario templates" + deSeg},
      {"no Cenario at the block's root", "inicio", Json::object(),
       inicio + ": /components: no Cenario at the root; the street is built of Cenario templates" + doBloco},
      {"an unknown component", "seg", componenteDesconhecido,
       seg + ": /children/0/components/0/type: unknown component type \"Nada\"" + deSeg},
      {"an included template missing", "seg", incluiAusente,
       seg + ": /children/0/template: " + assets.File("Cenarios/nada.json") + ": no such file" + deSeg},
      {"a field of the wrong type", "seg", campos(kSegmento, "scaleBounds", "grande"),
       seg + ": /components/0/fields/scaleBounds: expected a number, got a string" + deSeg},
      {"a reference to no node", "seg", campos(kSegmento, "finalCenario", "nada"),
       seg + ": /components/0/fields/finalCenario: no node \"nada\" in the template" + deSeg},
      {"no end marker", "seg", semFinal,
       seg +
           ": /components/0/fields/finalCenario: missing; a segment ends at this marker, where the next one "
           "starts" +
           deSeg},
      {"zero length", "seg", fim(kSegmento, {0, 0, 0}),
       seg + ": /children/2/position" + curto + "(0, 0, 0)" + reto + deSeg},
      {"the marker is the root", "seg", campos(kSegmento, "finalCenario", "."),
       seg + ": /components/0/fields/finalCenario" + curto + "(0, 0, 0)" + reto + deSeg},
      {"backwards", "seg", fim(kSegmento, {0, 0, -20}),
       seg + ": /children/2/position" + curto + "(0, 0, -20)" + reto + deSeg},
      {"shorter than a frame's run", "seg", fim(kSegmento, {0, 0, 0.5}),
       seg + ": /children/2/position" + curto + "(0, 0, 0.5)" + reto + deSeg},
      {"sideways", "seg", fim(kSegmento, {3, 0, 20}),
       seg + ": /children/2/position" + curto + "(3, 0, 20)" + reto + deSeg},
      {"uphill", "seg", fim(kSegmento, {0, 1, 20}),
       seg + ": /children/2/position" + curto + "(0, 1, 20)" + reto + deSeg},
      {"a switched-off Cenario", "seg",
       [] {
         // The switch stands beside "fields" in the component, not inside it, so campos cannot set
         // it.
         Json t = kSegmento;
         t["components"][0]["enabled"] = false;
         return t;
       }(),
       seg + ": /components/0/enabled: the Cenario is switched off, so the segment would never be dressed" +
           deSeg},
      {"bounds that vanish", "seg", campos(kSegmento, "scaleBounds", 0),
       seg +
           ": /components/0/fields/scaleBounds: expected more than 0, got 0; the street's meshes would "
           "vanish from view" +
           deSeg},
      {"a crossing object never or always shown", "seg", campos(kSegmento, "chanceObjetoTransitivo", 0),
       seg +
           ": /components/0/fields/chanceObjetoTransitivo: expected 1 or more (shown once in that many "
           "dressings), "
           "got 0" +
           deSeg},
      {"the crossing object is the segment", "seg", campos(kSegmento, "objetoTransitivo", "."),
       seg +
           ": /components/0/fields/objetoTransitivo: the root itself; it would carry the whole segment "
           "across the "
           "street" +
           deSeg},
      {"the crossing object carries the end", "seg", carroLevaFim,
       seg +
           ": /components/0/fields/objetoTransitivo: it holds the end marker finalCenario, which would move "
           "across "
           "the street with it" +
           deSeg},
      {"a decoration is the segment", "seg", campos(kSegmento, "objetosVariaveis", {"a", "."}),
       seg +
           ": /components/0/fields/objetosVariaveis/1: the root itself; dressing would hide or show the "
           "whole "
           "segment" +
           deSeg},
      {"a kid template missing", "seg", campos(kSegmento, "prefabInimigo", "Criancas/nada"),
       seg + ": /components/0/fields/prefabInimigo: kid template \"Criancas/nada\" cannot be loaded: " +
           assets.File("Criancas/nada.json") + ": no such file" + deSeg},
      {"the block ends behind the start", "inicio", fim(kBloco, {0, 0, -5}),
       inicio +
           ": /children/0/position: the initial block ends at (0, 0, -5); it must end on the street's centre "
           "line "
           "ahead of the start (x 0, y 0, z more than 0)" +
           doBloco},
      {"the block turns the street aside", "inicio", blocoGirado,
       inicio +
           ": /children/0/position: the initial block ends at (30, 0, 0); it must end on the street's centre "
           "line "
           "ahead of the start (x 0, y 0, z more than 0)" +
           doBloco},
  };
  // Written once for all cases: the configuration stays good and only the templates change.
  Escrever(Json{{"listaCenarios", {Nivel(1)}}}.dump());
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Without this the library could answer with the template it read for the previous case.
    world.GetSystem<engine::TemplateLibrary>()->ClearCache();
    // Both files are put back to the good versions first, so each case has one broken template and
    // takes nothing over from the case before.
    std::filesystem::remove(seg);
    std::filesystem::remove(inicio);
    testsupport::WriteFile(seg, kSegmento.dump());
    testsupport::WriteFile(inicio, kBloco.dump());
    // The std::string makes this a comparison of text; two const char* would be compared by
    // address.
    const std::string alvo = caso.arquivo == std::string("seg") ? seg : inicio;
    // Only the "no initial block" case is null, and it needs the file gone rather than filled with
    // the text "null".
    if (caso.conteudo.is_null())
      std::filesystem::remove(alvo);
    else
      testsupport::WriteFile(alvo, caso.conteudo.dump());
    std::string erro;
    engine::Log::ClearMemory();
    EXPECT_FALSE(ConfigsGeraisHelper::VerificarRecursos(world, erro));
    EXPECT_EQ(erro, "the game scene cannot start: " + caso.esperado);
    EXPECT_TRUE(engine::Log::Contains(erro));
    // One frame is run before looking, so that copies whose removal waits for the end of a frame
    // are gone as well.
    world.Step(1.0f / 60);
    EXPECT_TRUE(world.Roots().empty()) << "the copies built for the check are gone";
  }
}

// The segment is laid with the identity rotation whatever its template says; the check builds
// nothing that wakes and leaves nothing behind.
TEST_F(ConfiguracaoArquivoTest, AGoodLevelPassesAndTheCheckLeavesNoTrace) {
  Escrever(Json{{"listaCenarios", {Nivel(1)}}}.dump());
  Json girado = kSegmento;
  // If the template's rotation counted, the end would lie at (20, 0, 0) and the level would be
  // refused as sideways. The position does not matter either, because the end is measured from the
  // segment's own origin.
  girado["rotation"] = {0, 90, 0};
  girado["position"] = {5, 1, 7};
  testsupport::WriteFile(assets.File("Cenarios/seg.json"), girado.dump());
  testsupport::WriteFile(assets.File("Cenarios/inicio.json"), kBloco.dump());
  std::string erro;
  EXPECT_TRUE(ConfigsGeraisHelper::VerificarRecursos(world, erro)) << erro;
  // Looked up before any frame has run: no Cenario may be found even right after the check.
  EXPECT_EQ(world.FindComponent<Cenario>(), nullptr);
  world.Step(1.0f / 60);
  EXPECT_TRUE(world.Roots().empty());
  // The list may keep empty slots for removed components, so null entries are accepted and only a
  // live component fails.
  EXPECT_TRUE(world.AllComponents().empty() ||
              std::all_of(world.AllComponents().begin(), world.AllComponents().end(),
                          [](const engine::Component* c) { return c == nullptr; }));
}

}  // namespace
}  // namespace game
