/*
 * Loads the game's configuration through the world's platform resources, keeps the one good copy,
 * and checks that levels have usable templates. The checks build on each other: VerificarCena
 * needs the configuration and a template library, VerificarNivel tries one level's two templates,
 * and VerificarRecursos runs both over the whole catalogue. Failures travel up in `erro`, with
 * outer steps adding their context. A function registered at the end clears what is kept here
 * together with the catalogue that points into it.
 */
#include "game/run/config/configs_gerais_helper.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/platform/json_io.h"
#include "engine/platform/platform.h"
#include "game/common/estado_processo.h"
#include "game/run/config/cenario_manager.h"
#include "game/run/config/verificacao_cenario.h"

namespace game {
namespace {

constexpr int kMaxProfundidade = 16;

bool Carregar(engine::World& world, ConfiguracoesGeraisScriptabelObject& out, std::string& erro) {
  auto* platform = world.GetSystem<engine::Platform>();
  if (!platform) {
    erro = engine::Concat(ConfigsGeraisHelper::kNomeAsset, ": no platform resources to read it from");
    return false;
  }
  std::string texto;
  std::string falha;
  if (!platform->resources.ReadText(ConfigsGeraisHelper::kNomeAsset, texto, falha)) {
    erro = falha;
    return false;
  }
  const std::string arquivo = engine::Concat(ConfigsGeraisHelper::kNomeAsset, ".json");
  // The parser gets the same limit, but checking first gives a message with both sizes.
  if (texto.size() > ConfigsGeraisHelper::kMaxBytes) {
    erro = engine::Concat(arquivo, ": ", texto.size(), " bytes, more than the ",
                          ConfigsGeraisHelper::kMaxBytes, " a configuration may have");
    return false;
  }
  nlohmann::json json;
  engine::JsonLimits limites;
  limites.maxBytes = ConfigsGeraisHelper::kMaxBytes;
  limites.maxDepth = kMaxProfundidade;
  if (!engine::ParseJsonLimited(texto, json, falha, limites)) {
    erro = arquivo + ": " + falha;
    return false;
  }
  return ConfiguracoesGeraisScriptabelObject::FromJson(json, arquivo, out, erro);
}

// One of a level's two templates: its name must load (else the fault is the configuration's, at
// `campo`), and what it builds must make a street (else the fault is the template's own).
bool VerificarTemplate(engine::World& world, engine::TemplateLibrary& templates, const std::string& nome,
                       bool segmento, int nivel, const std::string& campo, std::string& erro) {
  const char* uso = segmento ? "segment template" : "initial block";
  std::string falha;
  if (!templates.Load(nome, falha)) {
    erro = engine::Concat(ConfigsGeraisHelper::kNomeAsset, ".json: ", campo, ": level ", nivel, ": ", uso,
                          " \"", nome, "\" cannot be loaded: ", falha);
    return false;
  }
  // On failure `falha` already describes the template's fault, so the level and use are added
  // after it.
  if (VerificarTemplateCenario(world, templates, nome, segmento, falha)) return true;
  erro = engine::Concat(falha, " (the ", uso, " of level ", nivel, ")");
  return false;
}

}  // namespace

const ConfiguracoesGeraisScriptabelObject* ConfigsGeraisHelper::ObterConfigs() {
  // A loaded configuration is returned before a world is looked for, so later calls work without
  // one.
  if (configuracoesGeraisScriptabelObject) return configuracoesGeraisScriptabelObject.get();
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::Log::Line(
        engine::Concat("configuration ", kNomeAsset, " not loaded: no world to read it through"));
    return nullptr;
  }
  // The text is dropped on return, but the overload called here has already logged it.
  std::string erro;
  return ObterConfigs(*world, erro);
}

const ConfiguracoesGeraisScriptabelObject* ConfigsGeraisHelper::ObterConfigs(engine::World& world,
                                                                             std::string& erro) {
  if (configuracoesGeraisScriptabelObject) return configuracoesGeraisScriptabelObject.get();
  // Filled aside and kept only on success, so a failed load leaves nothing behind and the next
  // call tries again.
  auto configs = std::make_unique<ConfiguracoesGeraisScriptabelObject>();
  if (!Carregar(world, *configs, erro)) {
    engine::Log::Line("configuration not loaded: " + erro);
    return nullptr;
  }
  configuracoesGeraisScriptabelObject = std::move(configs);
  return configuracoesGeraisScriptabelObject.get();
}

bool ConfigsGeraisHelper::VerificarCena(engine::World& world, std::string& erro) {
  if (!ObterConfigs(world, erro)) {
    // Not logged here, because ObterConfigs has already logged its failure; the missing library
    // below has to log its own.
    erro = "the game scene cannot start: " + erro;
    return false;
  }
  if (!world.GetSystem<engine::TemplateLibrary>()) {
    erro = "the game scene cannot start: no template library";
    engine::Log::Line(erro);
    return false;
  }
  return true;
}

bool ConfigsGeraisHelper::VerificarNivel(engine::World& world, int idNivel, std::string& erro) {
  // Only levels that passed are listed, so a failed one is checked afresh on each call.
  if (std::find(niveisVerificados.begin(), niveisVerificados.end(), idNivel) != niveisVerificados.end())
    return true;
  const ConfiguracoesGeraisScriptabelObject* configs = ObterConfigs(world, erro);
  auto* templates = world.GetSystem<engine::TemplateLibrary>();
  if (!configs || !templates) {
    // Without a configuration, `erro` already holds the reason from ObterConfigs and must not be
    // overwritten.
    if (configs) erro = "no template library";
    return false;
  }
  const std::vector<CenarioInfo>& lista = configs->ListaCenarios();
  for (size_t i = 0; i < lista.size(); ++i) {
    const CenarioInfo& c = lista[i];
    if (c.id != idNivel) continue;
    // The path uses the position in the list, not the id: the third entry gives
    // /listaCenarios/2/caminhoPrefab whatever its id is.
    const std::string nivel = engine::Concat("/listaCenarios/", i, "/");
    if (!VerificarTemplate(world, *templates, "Cenarios/" + c.caminhoPrefab, true, c.id,
                           nivel + "caminhoPrefab", erro) ||
        !VerificarTemplate(world, *templates, c.blocoInicial, false, c.id, nivel + "blocoInicial", erro))
      return false;
    // Reached only when both templates passed, so a level with one good template is not
    // remembered.
    niveisVerificados.push_back(idNivel);
    return true;
  }
  erro = engine::Concat(kNomeAsset, ".json: /listaCenarios: no level ", idNivel);
  return false;
}

bool ConfigsGeraisHelper::VerificarRecursos(engine::World& world, std::string& erro) {
  if (!VerificarCena(world, erro)) return false;
  // The result needs no null check: VerificarCena succeeds only once the configuration is loaded,
  // and it is then kept.
  for (const CenarioInfo& c : ObterConfigs(world, erro)->ListaCenarios()) {
    if (!VerificarNivel(world, c.id, erro)) {
      erro = "the game scene cannot start: " + erro;
      // VerificarNivel returns a template's fault without logging it, so it is logged here.
      engine::Log::Line(erro);
      return false;
    }
  }
  return true;
}

namespace {
// The comma expression gives the constant its value; the registration is the side effect wanted,
// and it happens during static initialisation.
[[maybe_unused]] const bool reinicioConfigsGeraisHelper =
    (RegistrarReinicioDoProcesso([] {
       ConfigsGeraisHelper::configuracoesGeraisScriptabelObject.reset();
       ConfigsGeraisHelper::niveisVerificados.clear();
       // The catalogue must go with the configuration, as its entries point into the records just
       // freed. The next GetInstance builds it again.
       CenarioManager::instance.reset();
     }),
     true);
}  // namespace

}  // namespace game
