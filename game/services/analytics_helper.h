#pragma once
// Reports screens and events to analytics. For now each report is one log line:
//   "analytics tela In_Game"
//   "analytics evento Confirmar_animal animal=AN001"

#include <string>

namespace game {

class AnalyticsHelper {
 public:
  static void ReportarTela(const std::string& tela);
  static void ReportarEvento(const std::string& evento, const std::string& nomeParametro,
                             const std::string& valorParametro);
};

}  // namespace game
