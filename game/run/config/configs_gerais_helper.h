#pragma once
// Loads the general configuration once per process and keeps it. The asset is required: when it is
// missing or broken ObterConfigs logs why and returns null, and the next call tries again.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/run/config/configuracoes_gerais.h"

namespace engine {
class World;
}

namespace game {

class ConfigsGeraisHelper {
 public:
  static constexpr const char* kNomeAsset = "ConfiguracoesGlobais";
  static constexpr size_t kMaxBytes = size_t{256} * 1024;

  static inline std::unique_ptr<ConfiguracoesGeraisScriptabelObject> configuracoesGeraisScriptabelObject;
  // The ids of the levels whose templates passed VerificarNivel, so a scene reload does not build
  // them again; kept for the process, as the configuration is.
  static inline std::vector<int> niveisVerificados;

  // The cached asset, loading it through the current world's Platform resources on first use.
  static const ConfiguracoesGeraisScriptabelObject* ObterConfigs();
  // Loads from an explicit world (the one being built) and caches; null with `erro` on failure.
  static const ConfiguracoesGeraisScriptabelObject* ObterConfigs(engine::World& world, std::string& erro);

  // What the game scene needs before it can start: the configuration and a template library.
  // False with one clear message (also logged).
  static bool VerificarCena(engine::World& world, std::string& erro);
  // The level's segment template and initial block, loadable through the world's TemplateLibrary
  // and fit to build a street (verificacao_cenario.h): checked when the level is first built
  // (GameManager::Start), once per process, not every level at the start (a start builds one, and
  // checking all four took a fifth of the world's build). False with one clear message naming the
  // file and the JSON pointer of the fault; the caller logs what it then cannot do.
  static bool VerificarNivel(engine::World& world, int idNivel, std::string& erro);
  // Both, for every level: the whole installation's check. Logged, as the scene's start says it.
  static bool VerificarRecursos(engine::World& world, std::string& erro);
};

}  // namespace game
