// MenuManager: animal selection (species tabs, breeds, unlocking, naming, confirming).

#include "game/menu/menu_manager.h"

#include "game/player/animal.h"

namespace game {

void MenuManager::MontarListasAnimais() {}
void MenuManager::RestaurarAnimalSalvo() {}
void MenuManager::BindButtonsPersonagens() {}
void MenuManager::UnbindButtonsPersonagens() {}
void MenuManager::AbrirTrocaPersonagem() {}
void MenuManager::FecharTrocaPersonagem() {}
void MenuManager::EncontrarAnimalSelecionado() {}
void MenuManager::TrocarEspecie(int idcEspc) { (void)idcEspc; }
void MenuManager::AlternaRaca(int dir) { (void)dir; }
void MenuManager::AlterarAnimal() {}
void MenuManager::AtualizaUITrocaEspecie() {}
void MenuManager::AtualizarUITrocaAnimal() {}
void MenuManager::AbrirPopupConfirmarDesbloqueio(bool desbloqueiaEspecie) { (void)desbloqueiaEspecie; }
void MenuManager::FecharPopupConfirmarDesbloqueio() {}
void MenuManager::DesbloquearAnimal() {}
void MenuManager::DesbloquearEspecie() {}
void MenuManager::ConfirmarAnimal() {}
void MenuManager::ToggleEditarNomeDoAnimal(bool vl) { (void)vl; }
void MenuManager::SalvarNomeDoAnimal() {}
Animal* MenuManager::AnimalPrevisto() const { return animalSelecionado.Get(); }
const std::vector<Animal*>& MenuManager::ListaAnimais(int especie) const {
  static const std::vector<Animal*> vazia;
  return especie >= 0 && especie < kEspecies ? listasAnimais[static_cast<size_t>(especie)] : vazia;
}

}  // namespace game
