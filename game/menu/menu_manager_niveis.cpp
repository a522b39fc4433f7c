// MenuManager: the level carousel (owned or locked, its stars, unlocking with coins, playing).

#include "game/menu/menu_manager.h"

namespace game {

void MenuManager::AlternarNiveis(int dir) { (void)dir; }
void MenuManager::ChecarEstadoDoNivel() {}
void MenuManager::AtualizaEstrelas() {}
void MenuManager::DesbloquearCenario() {}
void MenuManager::JogarCenario() {}

}  // namespace game
