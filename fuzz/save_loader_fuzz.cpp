// libFuzzer target for the save loader: any text under "saveNew" must load (or start a new player)
// without a crash, a sanitizer report or a runaway allocation, and what the game then saves must
// read back to the very same text with nothing left to bring into range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "game/progress/leitura_registro.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game.h"
#include "game/progress/save_game_json.h"
#include "game/progress/save_game_manager.h"

namespace {

struct Ambiente {
  engine::World world;
  engine::Platform* platform = nullptr;

  Ambiente() {
    engine::Log::SetStderr(false);
    engine::InstallStandardSystems(world);
    platform = &world.AddSystem<engine::Platform>();
    // Never opened: the store stays in memory and the loader keeps broken texts under a key only.
    const char* assets = std::getenv("PAWBOLT_ASSETS_DIR");
    platform->resources.SetRoot(assets ? assets : PAWBOLT_ASSETS_DIR);
  }
};

// What we write we must read back, unchanged.
void ConferirIdaEVolta(const std::string& escrito) {
  game::SaveGame relido;
  game::LeituraRegistro leitura;
  if (!game::SaveGameJson::Ler(escrito, relido, leitura) || leitura.QtdAjustes() != 0) __builtin_trap();
  if (game::SaveGameJson::Escrever(relido) != escrito) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Ambiente* ambiente = new Ambiente();
  const std::string texto(reinterpret_cast<const char*>(data), size);

  game::SaveGame save;
  game::LeituraRegistro leitura;
  if (game::SaveGameJson::Ler(texto, save, leitura)) ConferirIdaEVolta(game::SaveGameJson::Escrever(save));

  // The real start-up path, star repair and the keeping of a broken text included.
  engine::PrefsStore& prefs = ambiente->platform->prefs;
  prefs.DeleteAll();
  prefs.SetString("save", "old");
  prefs.SetString("saveNew", texto);
  std::unique_ptr<game::PlayerInfo> pi = game::PlayerInfo::Carregar(&prefs);
  if (!pi || prefs.HasKey("save")) __builtin_trap();
  ConferirIdaEVolta(game::SaveGameManager::MontarTexto(*pi));
  engine::Log::ClearMemory();
  return 0;
}
