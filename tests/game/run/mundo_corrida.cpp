/*
 * Builds a small run scene on disk and in memory so that tests can step a real GameManager frame
 * by frame. The constructor writes the JSON assets into a temporary folder, points the resource
 * root and the template loader at it, registers silent clips, and creates the nodes between
 * BeginCreation and EndCreation. The other methods then push time, keys or positions into that
 * world. Process-wide game state is reset before the world is built and again after it is
 * destroyed, so that one test does not leak into the next.
 */
#include "tests/game/run/mundo_corrida.h"

#include <filesystem>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/template_library.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "game/common/estado_processo.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/services/audio_helper.h"

namespace testsupport {
namespace {

// CENARIOS_BUFFER is a bare word, so this text is not valid JSON until Substituir has put a number
// in its place. Only the first level has skybox and fog fields.
std::string Configuracao() {
  return R"({
  "timerParaReviver": 4,
  "listaCenarios": [
    {"nome": "Bairro", "id": 1, "caminhoPrefab": "seg", "blocoInicial": "Cenarios/inicio", "xBordaRua": 5.5,
     "yOffroad": 0.3, "trilhaSonora": "trilhaBairro", "skyboxMat": {"top": "#102030"},
     "corFog": [0.5, 0.25, 0.125, 1], "fogStart": 15, "fogEnd": 45, "cenariosBuffer": CENARIOS_BUFFER},
    {"nome": "Parque", "id": 2, "caminhoPrefab": "seg", "blocoInicial": "Cenarios/inicio", "xBordaRua": 6,
     "yOffroad": 0.4, "trilhaSonora": "trilhaParque", "cenariosBuffer": CENARIOS_BUFFER}
  ]
})";
}

// The raw string is cut in two so that the chance lands as a plain JSON number, 15 by default. The
// names in the fields repeat those of the children below and must change together with them.
std::string Segmento(int chance) {
  return R"({"name": "seg",
  "components": [{"type": "Cenario", "fields": {
    "finalCenario": "finalCenario", "objectosUnicosLadoDireito": ["dir0", "dir1"],
    "objectosUnicosLadoEsquerdo": ["esq0"], "objetosVariaveis": ["var0"], "objetoTransitivo": "carro",
    "chanceObjetoTransitivo": )" +
         std::to_string(chance) + R"(}}],
  "children": [
    {"name": "finalCenario", "position": [0, 0, 50]},
    {"name": "chao", "mesh": {"primitive": "box", "boundsScale": 2}},
    {"name": "oculto", "active": false, "mesh": {"primitive": "box"}},
    {"name": "dir0", "position": [6, 0, 10]}, {"name": "dir1", "position": [6, 0, 30]},
    {"name": "esq0", "position": [-6, 0, 20]}, {"name": "var0"},
    {"name": "carro", "position": [0, 0.5, 25]}
  ]})";
}

const char* kBlocoInicial = R"({"name": "inicio",
  "components": [{"type": "Cenario", "fields": {"finalCenario": "finalCenario"}}],
  "children": [{"name": "finalCenario", "position": [0, 0, 50]}]})";

// The search restarts at the beginning after each replacement, so para must not contain de, and de
// must not be empty. Here two occurrences of CENARIOS_BUFFER become "4" in two passes.
std::string Substituir(std::string texto, const std::string& de, const std::string& para) {
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de))
    texto.replace(p, de.size(), para);
  return texto;
}

}  // namespace

MundoCorrida::MundoCorrida(Opcoes opcoes) {
  // Comes before idCenarioSelecionado is assigned below, so the reset cannot undo the chosen
  // level.
  game::ReiniciarEstadoDoProcesso();
  std::filesystem::create_directories(assets_.File("Cenarios"));
  if (opcoes.configuracao)
    WriteFile(assets_.File("ConfiguracoesGlobais.json"),
              Substituir(Configuracao(), "CENARIOS_BUFFER", std::to_string(opcoes.cenariosBuffer)));
  if (opcoes.segmento) WriteFile(assets_.File("Cenarios/seg.json"), Segmento(opcoes.chanceObjetoTransitivo));
  WriteFile(assets_.File("Cenarios/inicio.json"), kBlocoInicial);

  world_ = std::make_unique<engine::World>();
  engine::World& w = *world_;
  engine::InstallStandardSystems(w);
  auto& platform = w.AddSystem<engine::Platform>();
  platform.resources.SetRoot(assets_.Path());
  w.GetSystem<engine::TemplateLibrary>()->SetLoader(engine::TemplateLibrary::FileLoader(assets_.Path()));
  auto* clips = w.GetSystem<engine::AudioLibrary>();
  // These names match the trilhaSonora values in the configuration and the clip fields wired
  // below; a clip name added there belongs here too.
  for (const char* nome :
       {"somPausa", "somRetomar", "trilhaBairro", "trilhaParque", "trilhaFimDeJogo", "clickBotao"})
    clips->Add(engine::AudioClip::Silent(nome, 1));

  game::GameManager::idCenarioSelecionado = opcoes.idCenario;
  // The controller's pointers and clip names are all assigned before EndCreation, so whatever runs
  // from then on finds the wiring complete.
  w.BeginCreation();
  jogador_ = w.CreateNode("Jogador");
  cameraMenu_ = w.CreateNode("CameraMenu");
  cameraMenu_->SetPosition({2, 1.5f, 4});
  cameraMenu_->SetEuler({9, 200, 0});
  auto* menu = cameraMenu_->AddComponent<engine::Camera>();
  cameraCorrida_ = w.CreateNode("mCamera");
  cameraCorrida_->SetPosition({0, 2.6f, -5.5f});
  cameraCorrida_->SetEuler({13, 0, 0});
  auto* corrida = cameraCorrida_->AddComponent<engine::Camera>();
  // The race camera starts disabled, so the scene opens on the menu camera.
  corrida->SetEnabled(false);
  engine::Node* telaGameOver = w.CreateNode("telaGameOver");
  telaGameOver->SetActive(false);
  engine::Node* telaReviver = w.CreateNode("telaReviver");
  telaReviver->SetActive(false);

  engine::Node* sons = w.CreateNode("AudioHelper");
  auto* fonteSons = sons->AddComponent<engine::AudioSource>();
  auto* audio = sons->AddComponent<game::AudioHelper>();
  audio->aSource = fonteSons;
  audio->clickBotao = "clickBotao";

  engine::Node* n = w.CreateNode("GameManager");
  auto* trilha = n->AddComponent<engine::AudioSource>();
  trilha->loop = true;
  gm_ = n->AddComponent<game::GameManager>();
  gm_->jogador = jogador_;
  gm_->mCamera = corrida;
  gm_->cameraMenu = menu;
  gm_->asTrilha = trilha;
  gm_->trilhaFimDeJogo = "trilhaFimDeJogo";
  gm_->somPausa = "somPausa";
  gm_->somRetomar = "somRetomar";
  gm_->telaGameOver = telaGameOver;
  gm_->telaReviver = telaReviver;
  w.EndCreation();
}

MundoCorrida::~MundoCorrida() {
  // Members are destroyed only after the destructor's body, so the world is released by hand to
  // have it gone before the state is reset. The temporary folder still exists at this point.
  world_.reset();
  game::ReiniciarEstadoDoProcesso();
}

engine::Input& MundoCorrida::Input() { return *world_->GetSystem<engine::Input>(); }

void MundoCorrida::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world_->Step(dt);
}

void MundoCorrida::Voltar() {
  // Both events are queued at once and nothing is stepped here, so the caller has to run two
  // frames for the press and the release to be handled.
  Input().QueueKey(engine::Key::ESCAPE, true);
  Input().QueueKey(engine::Key::ESCAPE, false);
}

void MundoCorrida::ComecarCorrendo() {
  // Activates only the segments already instantiated, so the controller must have created them
  // before this call.
  for (const auto& c : gm_->cenariosInstanciados) c->GetNode().SetActive(true);
  gm_->inicializado = true;
  Frames(1);
}

void MundoCorrida::MoverJogador(float z) {
  engine::Vec3 p = jogador_->Position();
  p.z = z;
  jogador_->SetPosition(p);
  Frames(1);
}

}  // namespace testsupport
