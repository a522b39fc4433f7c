#pragma once
// Loads the general configuration once per process and keeps it. The asset is required: when it is
// missing or broken ObterConfigs logs why and returns null, and the next call tries again.

#include <cstddef>
#include <memory>
#include <string>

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
  // Set once the levels' templates passed VerificarRecursos, so a scene reload does not build
  // them again; kept for the process, as the configuration is.
  static inline bool recursosVerificados = false;

  // The cached asset, loading it through the current world's Platform resources on first use.
  static const ConfiguracoesGeraisScriptabelObject* ObterConfigs();
  // Loads from an explicit world (the one being built) and caches; null with `erro` on failure.
  static const ConfiguracoesGeraisScriptabelObject* ObterConfigs(engine::World& world, std::string& erro);

  // What the game scene needs before it can start: the configuration, and for every level its
  // segment template and initial block, loadable through the world's TemplateLibrary and fit to
  // build a street (verificacao_cenario.h). False with one clear message naming the file and the
  // JSON pointer of the fault (also logged).
  static bool VerificarRecursos(engine::World& world, std::string& erro);
};

}  // namespace game
