// MenuManager: opening and closing the collectibles shop, from the main panel or animal selection.

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "game/menu/loja_coletaveis_manager.h"
#include "game/menu/menu_manager.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/screens/hud.h"
#include "game/services/audio_helper.h"

namespace game {

void MenuManager::AbrirLojaColetaveis() {
  LojaColetaveisManager* loja = lojaColetaveis.Get();
  if (!loja) {
    engine::Log::Line("MenuManager: no collectibles shop in the scene");
    return;
  }
  if (loja->Mostrando()) return;
  if (HUD* hud = HUD::GetInstance()) hud->SetEstadoHUD(EstadoHUD::LOJA_COLETAVEL);
  AudioHelper::ClickBotao();
  // Coins turned into collectibles may make a breed affordable: the panel refreshes on closing.
  if (SelecaoAberta()) loja->AoFechar.Add<&MenuManager::AtualizarUITrocaAnimal>(this);
  loja->Abrir(EspecieParaLoja());
  if (engine::Button* b = botaoLojaColetaveis.Get()) b->interactable = false;
}

void MenuManager::FecharLojaColetaveis() {
  LojaColetaveisManager* loja = lojaColetaveis.Get();
  if (!loja || !loja->Mostrando()) return;
  if (HUD* hud = HUD::GetInstance()) hud->VoltarEstado();
  AudioHelper::VoltarTela();
  loja->Fechar();
  if (engine::Button* b = botaoLojaColetaveis.Get()) b->interactable = true;
  // Removed in any case: a listener left behind would refresh a panel that is no longer open.
  loja->AoFechar.Remove<&MenuManager::AtualizarUITrocaAnimal>(this);
  if (SelecaoAberta()) {
    AtualizaUITrocaEspecie();
    AtualizarUITrocaAnimal();
  }
}

bool MenuManager::LojaAberta() const {
  const LojaColetaveisManager* loja = lojaColetaveis.Get();
  return loja && loja->Mostrando();
}

// The species on the player over the main panel; over animal selection the one browsed (its
// previewed model, else its tab).
TipoAnimal MenuManager::EspecieParaLoja() const {
  const engine::Node* principal = panelMenuPrincipal.Get();
  const bool sobrePrincipal = principal && principal->ActiveInHierarchy();
  if (!sobrePrincipal && SelecaoAberta()) {
    if (const Animal* previsto = AnimalPrevisto()) return previsto->tipo;
    return static_cast<TipoAnimal>(GetIndiceEspecie());
  }
  const PlayerStatus* ps = PlayerStatus::GetInstance();
  return ps ? ps->GetTipoAnimalSelecionado() : TipoAnimal::INDEFINIDO;
}

void MenuManager::BindButtonsLoja() {
  if (engine::Button* b = botaoLojaColetaveis.Get()) b->onClick.Add<&MenuManager::AbrirLojaColetaveis>(this);
  if (engine::Button* b = btAdquirirMais.Get()) b->onClick.Add<&MenuManager::AbrirLojaColetaveis>(this);
  if (LojaColetaveisManager* loja = lojaColetaveis.Get())
    if (engine::Button* b = loja->btFecharLoja.Get())
      b->onClick.Add<&MenuManager::FecharLojaColetaveis>(this);
}

}  // namespace game
