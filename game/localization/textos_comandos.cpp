// The automation driver's view of the active text table: "get text JOGAR" or "get text 11" answers
// what a label with that key shows (before any upper-casing), so scripts can check a language
// switch without knowing which screen carries which key.

#include <climits>
#include <cstdint>
#include <string>

#include "engine/host/headless/automation_driver.h"
#include "game/localization/textos.h"

namespace game {
namespace {

engine::AutomationReply GetTextCommand(engine::AutomationDriver&, engine::CommandArgs& args) {
  std::string palavra, error;
  if (!args.Word("KEY", palavra, error) || !args.Done(error)) return engine::AutomationReply::Error(error);
  ChaveTextos chave{};
  int64_t valor = 0;
  if (!ChavePorNome(palavra, chave)) {
    if (!engine::CommandArgs::ParseInt(palavra, valor) || valor < INT_MIN || valor > INT_MAX)
      return engine::AutomationReply::Error("unknown text key " + palavra +
                                            " (a ChaveTextos name or number)");
    chave = static_cast<ChaveTextos>(valor);  // values past the table read "n/a", as in the game
  }
  return engine::AutomationReply::Value(Textos::GetInstance().ObterTexto(chave));
}

[[maybe_unused]] const bool registeredTextosComandos =
    (engine::AutomationDriver::RegisterCommand(
         "get text", "get text KEY: the active language's text for a ChaveTextos name or number",
         GetTextCommand),
     true);

}  // namespace
}  // namespace game
