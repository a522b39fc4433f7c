#include "game/scene/game_scene.h"

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "game/bot/piloto_automatico.h"
#include "game/player/player_status.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/run/game_manager.h"
#include "game/screens/aviso_arquivo_guardado.h"
#include "game/services/anuncios_helper.h"
#include "game/services/anuncios_helper_editor_proxy.h"
#include "game/services/sons_sintetizados.h"

namespace game {
namespace {

constexpr const char* kTemplateCena = "Cena/Jogo";

bool partidaDiretaPedida = false;
int idCenarioPedido = 0;
PoliticaAnuncios politicaAnuncios = PoliticaAnuncios::SDK;

// The scene's AnunciosHelper node as the chosen policy wants it, before anything in it wakes: the
// substitute in its place, or left inert. A copy that a reload brings destroys itself as usual.
void AplicarPoliticaAnuncios(engine::World& world) {
  if (politicaAnuncios == PoliticaAnuncios::SDK) return;
  std::vector<AnunciosHelper*> novos;
  for (engine::Component* c : world.AllComponents())
    if (&c->Type() == &AnunciosHelper::StaticType() && c != AnunciosHelper::GetInstance())
      novos.push_back(static_cast<AnunciosHelper*>(c));
  for (AnunciosHelper* ads : novos) {
    if (politicaAnuncios == PoliticaAnuncios::OFF) {
      ads->modoTeste = true;
      continue;
    }
    engine::Node& node = ads->GetNode();
    world.Destroy(ads);
    node.AddComponent<AnunciosHelperEditorProxy>();
  }
}

// The run a --play asked for: the chosen level goes in before the street is built on the first
// frame, and the pending play-again makes the run start by itself.
void AplicarPartidaDireta(engine::World& world) {
  if (!partidaDiretaPedida) return;
  partidaDiretaPedida = false;
  GameManager::SetJogarDeNovo(true);
  if (idCenarioPedido <= 0) return;
  std::string erro;
  const ConfiguracoesGeraisScriptabelObject* configs = ConfigsGeraisHelper::ObterConfigs(world, erro);
  const CenarioInfo* cenario = configs ? configs->ObterCenarioPorID(idCenarioPedido) : nullptr;
  if (!cenario) return;  // the configuration's own failure is already logged
  if (cenario->id != idCenarioPedido)
    engine::Log::Line(engine::Concat("--level ", idCenarioPedido, ": no such level; playing level ",
                                     cenario->id, " (", cenario->nome, ")"));
  GameManager::SetCenario(*cenario);
}

// The default animal is what the menu shows on a fresh profile: without it the player has nothing.
bool VerificarAnimalPadrao(engine::World& world, engine::TemplateLibrary& templates, std::string& erro) {
  std::vector<PlayerStatus*> status;
  world.FindComponents(status);
  for (const PlayerStatus* s : status) {
    std::string falha;
    if (!s->animalDefault.empty() && !templates.Load(s->animalDefault, falha)) {
      erro = "the default animal \"" + s->animalDefault + "\" cannot be built: " + falha;
      return false;
    }
  }
  return true;
}

// A start without the configuration, a level's templates or the default animal would show a
// broken game, so the host is told and refuses to start.
void BuildGameScene(engine::World& world) {
  std::string erro;
  if (!ConstruirCenaJogo(world, erro)) world.FailSceneLoad(erro);
}

[[maybe_unused]] const bool registeredGameScene =
    (engine::World::RegisterScene(GameManager::kCenaJogo, BuildGameScene), true);

}  // namespace

void EscolherPoliticaAnuncios(PoliticaAnuncios politica) { politicaAnuncios = politica; }

PoliticaAnuncios PoliticaAnunciosEscolhida() { return politicaAnuncios; }

void PedirPartidaDireta(int idCenario) {
  partidaDiretaPedida = true;
  idCenarioPedido = idCenario;
}

bool ConstruirCenaJogo(engine::World& world, std::string& erro) {
  // A backend that is no device (headless runs, tests) is heard by nobody: its clips are made at a
  // quarter of the rate, as long as ever and four times quicker, which matters for minute-long music.
  auto* audio = world.GetSystem<engine::AudioSystem>();
  const bool ouvido = audio && audio->Backend().IsDevice();
  InstalarSonsSintetizados(world, {}, ouvido ? 44100 : 11025);
  AplicarPartidaDireta(world);
  auto* templates = world.GetSystem<engine::TemplateLibrary>();
  if (!templates) {
    erro = "the game scene could not be built: no template library";
    engine::Log::Line(erro);
    return false;
  }
  world.BeginCreation();  // nothing wakes before the advertising policy is the chosen one
  const bool construida = templates->Instantiate(world, kTemplateCena, nullptr, erro) != nullptr;
  if (construida) AplicarPoliticaAnuncios(world);
  world.EndCreation();
  if (!construida) {
    erro = "the game scene could not be built: " + erro;
    engine::Log::Line(erro);
    return false;
  }
  // Fog is a setting of the scene, not of a level: the level only gives its colour and distances.
  if (auto* look = world.GetSystem<engine::RenderSettings>()) look->fogEnabled = true;
  // What the scene needs beyond its own template: without these the first frame cannot build a run
  // (the level it builds is checked as it builds it: GameManager::Start).
  if (!ConfigsGeraisHelper::VerificarCena(world, erro)) return false;  // logged there
  if (!VerificarAnimalPadrao(world, *templates, erro)) {
    erro = "the game scene cannot start: " + erro;
    engine::Log::Line(erro);
    return false;
  }
  AvisoArquivoGuardado::Instalar(world);
  PilotoAutomatico::Instalar(world);
  return true;
}

}  // namespace game
