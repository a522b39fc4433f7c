// MenuManager: outside pages, the rate button, sharing the game, push start-up and free coins.

#include "game/menu/menu_manager.h"

namespace game {

void MenuManager::PedirVideosDoMenu() {}
void MenuManager::IniciarNotificacoes() {}
void MenuManager::AtualizarBotaoMoedasGratis() {}
void MenuManager::BindButtonsExterno() {}
void MenuManager::UnbindButtonsExterno() {}
void MenuManager::AbrirEndereco(const std::string& url, const char* nome) {
  (void)url;
  (void)nome;
}
void MenuManager::VerVideoPorMoedas() {}
void MenuManager::RetornoRewardedMoedasGratis() {}
void MenuManager::PresentearMoedas() {}
void MenuManager::AbrirFacebook() {}
void MenuManager::AbrirInstagram() {}
void MenuManager::AbrirSite() {}
void MenuManager::AvaliarJogo() {}
void MenuManager::VerMaisJogos() {}
void MenuManager::CompartilharJogo() {}
void MenuManager::HandleNotificationOpened(const std::string& payload) { (void)payload; }

}  // namespace game
