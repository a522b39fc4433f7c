/*
 * Replaces the blanks in a report's names, logs it and hands it to the current world's Sdk. Both
 * reports normalise before logging, so the log line shows the text that is sent.
 */
#include "game/services/analytics_helper.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/sdk.h"

namespace game {
namespace {

// Looked up again for each report, so no pointer outlives its world; null means the send is
// skipped.
engine::Sdk* SdkDaAnalise() {
  engine::World* world = engine::World::Current();
  return world ? world->GetSystem<engine::Sdk>() : nullptr;
}

}  // namespace

// Works byte for byte, so two blanks in a row give two underscores: "a  b" becomes "a__b".
std::string AnalyticsHelper::Normalizar(std::string_view texto) {
  std::string saida(texto);
  // Only ASCII blanks: the bytes of an accented letter in UTF-8 are never below 0x80.
  for (char& c : saida)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') c = '_';
  return saida;
}

void AnalyticsHelper::ReportarTela(std::string_view tela) {
  const std::string nome = Normalizar(tela);
  engine::Log::Line("analytics tela " + nome);
  if (engine::Sdk* sdk = SdkDaAnalise()) sdk->ReportScreen(nome);
}

void AnalyticsHelper::ReportarEvento(std::string_view evento, std::string_view nomeParametro,
                                     std::string_view valorParametro) {
  const std::string nome = Normalizar(evento);
  const engine::AnalyticsParam parametro =
      engine::AnalyticsParam::Text(Normalizar(nomeParametro), Normalizar(valorParametro));
  engine::Log::Line(engine::Concat("analytics evento ", nome, " ", parametro.name, "=",
                                   std::get<std::string>(parametro.value)));
  // The parameter goes as a list of one that points at a local, which lives until this call
  // returns.
  if (engine::Sdk* sdk = SdkDaAnalise()) sdk->ReportEvent(nome, {&parametro, 1});
}

}  // namespace game
