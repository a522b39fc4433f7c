// MenuManager: the intro fade and the menu camera's flights to the animal and back.

#include "game/menu/menu_manager.h"

#include "engine/core/node.h"
#include "engine/ui/image.h"

namespace game {

void MenuManager::GuardarPoseCameraMenu() {}
void MenuManager::MostrarAbertura() {}
void MenuManager::PularAbertura() {
  if (engine::Image* f = fadeEntrada.Get()) f->GetNode().SetActive(false);
}
engine::Routine MenuManager::FadeInAbertura() {
  PularAbertura();
  co_return;
}
engine::Routine MenuManager::MoverCameraParaPersonagem() { co_return; }
engine::Routine MenuManager::VoltarCameraParaMenu() { co_return; }

}  // namespace game
