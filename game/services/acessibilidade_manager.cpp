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

namespace game {
namespace {

// The same switch look as the options screen's: the track green when on, the knob "marca" at
// the end it points to.
void PintarChaveAcessibilidade(engine::Toggle* tg) {
  if (!tg) return;
  engine::Node& no = tg->GetNode();
  if (auto* trilho = no.GetComponent<engine::Image>())
    trilho->color =
        tg->IsOn() ? engine::Color{0.24f, 0.75f, 0.42f, 1} : engine::Color{0.36f, 0.40f, 0.47f, 1};
  engine::Node* marca = no.Find("marca");
  auto* rtMarca = marca ? marca->GetComponent<engine::RectTransform>() : nullptr;
  const auto* rt = no.GetComponent<engine::RectTransform>();
  if (!rtMarca || !rt) return;
  const float curso = (rt->sizeDelta.x - rtMarca->sizeDelta.x) * 0.5f - 6;
  rtMarca->anchoredPosition.x = tg->IsOn() ? curso : -curso;
}

void AjustarChaveAcessibilidade(engine::Toggle* tg, bool on) {
  if (!tg) return;
  tg->SetIsOn(on, false);  // the stored value, not a player's flip: no handler runs
  PintarChaveAcessibilidade(tg);
}

}  // namespace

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
  if (PlayerInfo* perfil = PlayerInfo::instance.get()) SaveGameManager::Salvar(perfil);
  alterado_ = false;
}

void AcessibilidadeManager::Setup() {
  AjustarChaveAcessibilidade(tgMovimentoReduzido.Get(), Acessibilidade::MovimentoReduzido());
  AjustarChaveAcessibilidade(tgAltoContraste.Get(), Acessibilidade::AltoContraste());
  AjustarChaveAcessibilidade(tgTextoAmpliado.Get(), Acessibilidade::TextoAmpliado());
}

void AcessibilidadeManager::Fechar() {
  AudioHelper::ClickBotao();
  GetNode().SetActive(false);
}

void AcessibilidadeManager::Mudou(engine::Toggle* tg) {
  PintarChaveAcessibilidade(tg);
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
