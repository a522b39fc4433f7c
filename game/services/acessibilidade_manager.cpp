/*
 * Ties three toggles and a close button to the accessibility fields of the profile's options
 * record. A flip goes from the toggle's event to its AoMudar handler, which writes 1 or 0 into the
 * record, and on to Mudou for the shared effects. Saving waits for OnDisable, so several flips in
 * one visit cost one save.
 */
#include "game/services/acessibilidade_manager.h"

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/acessibilidade.h"
#include "game/services/audio_helper.h"
#include "game/services/opcoes_manager.h"

namespace game {

// Adding the listeners here and not in OnEnable keeps them from stacking up when the panel is
// shown again. A reference that is not set is skipped.
void AcessibilidadeManager::Awake() {
  if (engine::Toggle* t = tgMovimentoReduzido.Get())
    t->onValueChanged.Add<&AcessibilidadeManager::AoMudarMovimento>(this);
  if (engine::Toggle* t = tgAltoContraste.Get())
    t->onValueChanged.Add<&AcessibilidadeManager::AoMudarContraste>(this);
  if (engine::Toggle* t = tgTextoAmpliado.Get())
    t->onValueChanged.Add<&AcessibilidadeManager::AoMudarTexto>(this);
  if (engine::Button* b = btFecharAcessibilidade.Get()) b->onClick.Add<&AcessibilidadeManager::Fechar>(this);
}

void AcessibilidadeManager::OnEnable() { Setup(); }

void AcessibilidadeManager::OnDisable() {
  // Hiding saves what changed; a scene going away is not the player leaving.
  if (GetNode().IsDestroyPending() || !alterado_) return;
  // Takes the instance as it stands instead of asking GetInstance(), so hiding the panel does not
  // bring a profile into being just to save it.
  if (PlayerInfo* perfil = PlayerInfo::instance.get()) SaveGameManager::Salvar(perfil);
  alterado_ = false;
}

// Runs at each enable, so the switches follow the record even if it changed while the panel was
// hidden.
void AcessibilidadeManager::Setup() {
  AjustarChave(tgMovimentoReduzido.Get(), Acessibilidade::MovimentoReduzido());
  AjustarChave(tgAltoContraste.Get(), Acessibilidade::AltoContraste());
  AjustarChave(tgTextoAmpliado.Get(), Acessibilidade::TextoAmpliado());
}

void AcessibilidadeManager::Fechar() {
  AudioHelper::ClickBotao();
  // Deactivating the node leads to OnDisable, which does the saving.
  GetNode().SetActive(false);
}

// Call it after the record is written: AtualizarAparencia redraws from the record and would
// otherwise show the old value.
void AcessibilidadeManager::Mudou(engine::Toggle* tg) {
  PintarChave(tg);
  AudioHelper::TocarSom2D(somCheckbox);
  Acessibilidade::AtualizarAparencia();
  alterado_ = true;
}

void AcessibilidadeManager::AoMudarMovimento(bool on) {
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->GetOpcoes().movimentoReduzido = on ? 1 : 0;
  Mudou(tgMovimentoReduzido.Get());
}

void AcessibilidadeManager::AoMudarContraste(bool on) {
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->GetOpcoes().altoContraste = on ? 1 : 0;
  Mudou(tgAltoContraste.Get());
}

void AcessibilidadeManager::AoMudarTexto(bool on) {
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->GetOpcoes().textoAmpliado = on ? 1 : 0;
  Mudou(tgTextoAmpliado.Get());
}

ENGINE_REGISTER_COMPONENT(AcessibilidadeManager, [](engine::FieldTable<AcessibilidadeManager>& f) {
  f.Field("tgMovimentoReduzido", &AcessibilidadeManager::tgMovimentoReduzido);
  f.Field("tgAltoContraste", &AcessibilidadeManager::tgAltoContraste);
  f.Field("tgTextoAmpliado", &AcessibilidadeManager::tgTextoAmpliado);
  f.Field("btFecharAcessibilidade", &AcessibilidadeManager::btFecharAcessibilidade);
  f.Field("somCheckbox", &AcessibilidadeManager::somCheckbox);
})

}  // namespace game
