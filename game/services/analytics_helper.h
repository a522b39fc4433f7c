#pragma once
// The game's usage reports, sent at once to both analytics sinks of the Sdk: a screen view (a name)
// or an event with one named text parameter. Nothing is queued, counted or stored here, and nothing
// comes back: a sink that cannot write loses its own line and nothing else.
//
// Every blank in the names and the value becomes "_" before the report leaves; case, accents and
// length stay as given:
//   ReportarTela("Game Over")                          -> screen "Game_Over"
//   ReportarEvento("Confirmar animal", "Raca", "Vira lata") -> event "Confirmar_animal" {Raca: "Vira_lata"}
// Without an Sdk in the current world a report is only logged.

#include <string>
#include <string_view>

namespace game {

class AnalyticsHelper {
 public:
  static void ReportarTela(std::string_view tela);
  static void ReportarEvento(std::string_view evento, std::string_view nomeParametro,
                             std::string_view valorParametro);

  // The name as it is sent: every blank (space, tab, line break) replaced by "_".
  static std::string Normalizar(std::string_view texto);
};

}  // namespace game
