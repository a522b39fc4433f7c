/*
 * Steps the headless host one frame at a time until the bot's run is over, then prints its
 * summary; a failed start, or a bot absent or replaced, returns 1.
 */
#include "game/bot/partida_automatica.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/headless/headless_host.h"
#include "game/bot/piloto_automatico.h"

namespace game {

int JogarPartidaAutomatica(const engine::HostOptions& options) {
  engine::HeadlessHost host(options);
  std::string erro;
  if (!host.Start(erro)) return 1;
  PilotoAutomatico* piloto = PilotoAutomatico::GetInstance();
  if (!piloto) {
    engine::Log::Line("autoplay: the bot is not in the scene; nothing was played");
    return 1;
  }
  piloto->relatarNoLog = false;  // standard output has the line
  while (!piloto->Terminou()) {
    host.Driver().Step(1);  // through the driver, so --record hears every frame
    // Must come before the loop touches piloto again: a destroyed bot's OnDestroy clears the
    // instance, so null or a newer bot here means the pointer may dangle.
    if (PilotoAutomatico::GetInstance() != piloto) {
      engine::Log::Line("autoplay: the scene was rebuilt under the bot; the run ends here");
      return 1;
    }
  }
  std::printf("%s\n", piloto->Resumo().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace game
