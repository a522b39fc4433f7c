#pragma once
// Saving the profile: the whole record is rebuilt, written under "saveNew" of the current world's
// preference store and flushed at once (the store's flush is durable: the previous file survives
// any failure, and the next save tries again). Stateless.

#include <string>

#include "game/common/codigo_animais.h"

namespace engine {
class PrefsStore;
}

namespace game {

class PlayerInfo;

class SaveGameManager {
 public:
  static constexpr const char* kChaveSave = "saveNew";
  static constexpr const char* kChaveSaveAntigo = "save";  // an earlier format, deleted unread

  // Nothing when `pi` is null. Logs the saved text, then stores and flushes it.
  static void Salvar(PlayerInfo* pi);
  // The same into an explicit store (tests, benchmarks).
  static void Salvar(PlayerInfo* pi, engine::PrefsStore& prefs);

  // The text Salvar writes at this moment: the profile with the run's selected level
  // (GameManager::GetIdCenario()) and the animal on the player (PlayerStatus), or the profile's
  // saved animal when no player status or animal is there.
  static std::string MontarTexto(const PlayerInfo& pi);
  static CodigoAnimais AnimalSelecionadoAgora(const PlayerInfo& pi);
};

}  // namespace game
