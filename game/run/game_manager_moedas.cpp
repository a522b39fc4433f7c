// GameManager: coins and items. A small ring of coin objects is placed wherever coins are needed
// (the flight trail, the coins fleeing kids drop), and one object per item type waits hidden until
// the recycling step puts one of them on the street.

#include "game/run/game_manager.h"

namespace game {

void GameManager::PrepararMoedasEItens() {}

Moeda* GameManager::ColocarMoeda(engine::Vec3) { return nullptr; }

void GameManager::ColocarMoedas() {}

void GameManager::ReposicionarMoedas() {}

void GameManager::LiberaItem(engine::Vec3) {}

void GameManager::AtualizarItemColetavel() {}

void GameManager::LiberarItemAoReciclar(float) {}

void GameManager::RecuarItemLiberado() {}

void GameManager::LimparMoedas() {}

}  // namespace game
