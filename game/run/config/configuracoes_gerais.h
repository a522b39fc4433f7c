#pragma once
// The general configuration: the levels and the few global numbers, read from the asset
// "ConfiguracoesGlobais". The file is untrusted input: FromJson checks every type and range and
// names the file and JSON pointer of the first fault; absent scalar fields keep their defaults.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/run/config/cenario_info.h"

namespace game {

class ConfiguracoesGeraisScriptabelObject {
 public:
  static constexpr int kMaxCenarios = 64;
  static constexpr int kMaxCenariosBuffer = 32;
  static constexpr int kMaxTimerParaReviver = 600;

  // False with `erro` ("<arquivo>: /listaCenarios/2/id: ...") on the first fault; `out` is only
  // replaced on success.
  static bool FromJson(const nlohmann::json& json, std::string_view arquivo,
                       ConfiguracoesGeraisScriptabelObject& out, std::string& erro);

  // read-only properties
  int TimerParaReviver() const { return timerParaReviver; }
  const std::vector<CenarioInfo>& ListaCenarios() const { return listaCenarios; }
  int DistUmaEstrela() const { return distUmaEstrela; }
  int DistDuasEstrelas() const { return distDuasEstrelas; }
  int DistTresEstrelas() const { return distTresEstrelas; }
  int DistQuatroEstrelas() const { return distQuatroEstrelas; }
  int DistCincoEstrelas() const { return distCincoEstrelas; }

  // The first level with this id, else the first level; null only for an empty list, which a
  // loaded asset never has.
  const CenarioInfo* ObterCenarioPorID(int id) const;

 private:
  int timerParaReviver = 3;
  std::vector<CenarioInfo> listaCenarios;
  int distUmaEstrela = 500;
  int distDuasEstrelas = 1000;
  int distTresEstrelas = 1500;
  int distQuatroEstrelas = 2000;
  int distCincoEstrelas = 2500;
};

}  // namespace game
