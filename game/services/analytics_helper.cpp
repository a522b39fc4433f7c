#include "game/services/analytics_helper.h"

#include "engine/core/log.h"

namespace game {

void AnalyticsHelper::ReportarTela(const std::string& tela) { engine::Log::Line("analytics tela " + tela); }

void AnalyticsHelper::ReportarEvento(const std::string& evento, const std::string& nomeParametro,
                                     const std::string& valorParametro) {
  engine::Log::Line(engine::Concat("analytics evento ", evento, " ", nomeParametro, "=", valorParametro));
}

}  // namespace game
