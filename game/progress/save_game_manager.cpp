#include "game/progress/save_game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs_store.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game.h"
#include "game/progress/save_game_json.h"
#include "game/run/game_manager.h"

namespace game {

CodigoAnimais SaveGameManager::AnimalSelecionadoAgora(const PlayerInfo& pi) {
  // The player status selects its default animal from its first frame; before that (or in a world
  // without a player) the last confirmed animal is the best answer and keeps the record unchanged.
  if (PlayerStatus* status = PlayerStatus::GetInstance())
    if (const Animal* animal = status->GetAnimalSelecionado()) return animal->codigo;
  return pi.ObterCodigoAnimalSalvo();
}

std::string SaveGameManager::MontarTexto(const PlayerInfo& pi) {
  return SaveGameJson::Escrever(pi.MontarSaveGame(GameManager::GetIdCenario(), AnimalSelecionadoAgora(pi)));
}

void SaveGameManager::Salvar(PlayerInfo* pi) {
  if (!pi) return;
  engine::World* world = engine::World::Current();
  engine::Platform* platform = world ? world->GetSystem<engine::Platform>() : nullptr;
  if (!platform) {
    engine::Log::Line(
        engine::Concat("SaveGameManager: no Platform in the current world; not saved: ", MontarTexto(*pi)));
    return;
  }
  Salvar(pi, platform->prefs);
}

void SaveGameManager::Salvar(PlayerInfo* pi, engine::PrefsStore& prefs) {
  if (!pi) return;
  const std::string texto = MontarTexto(*pi);
  engine::Log::Line(texto);
  prefs.SetString(kChaveSave, texto);
  prefs.Flush();  // logs its own failure; the values stay in memory for the next try
}

}  // namespace game
