/*
 * Builds the level catalogue from the loaded configuration and looks levels up by id.
 */
#include "game/run/config/cenario_manager.h"

#include "game/run/config/configs_gerais_helper.h"

namespace game {

CenarioManager* CenarioManager::GetInstance() {
  if (instance) return instance.get();
  const ConfiguracoesGeraisScriptabelObject* configs = ConfigsGeraisHelper::ObterConfigs();
  if (!configs) {
    static CenarioManager vazio;  // answers while the configuration is missing; never filled
    return &vazio;
  }
  instance = std::make_unique<CenarioManager>();
  // These pointers lead into the configuration's own list, so the catalogue must be dropped
  // whenever the configuration is, or they would dangle.
  for (const CenarioInfo& c : configs->ListaCenarios()) instance->listaCenarios.push_back(&c);
  return instance.get();
}

const CenarioInfo* CenarioManager::GetCenarioPorID(int id) const {
  const CenarioInfo* encontrado = nullptr;
  for (const CenarioInfo* c : listaCenarios)
    if (c && c->id == id) encontrado = c;
  return encontrado;
}

}  // namespace game
