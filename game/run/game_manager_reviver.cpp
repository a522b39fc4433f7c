// GameManager: the catch and the revive. A caught animal halts the run on the revive offer when a
// revive advertisement is ready; a watched one frees it, drives the kids off and resumes the run
// after a three-second delay at the starting speed.
//
// The offer takes one press: watch or decline, then its buttons take no more, so a second press
// cannot add a second listener (the first would revive, the second end the run). From the show
// request until the advertisement's close or failure the offer's countdown stands still, so the run
// cannot end under the advertisement and a reward never arrives for a finished run; the policy
// guarantees that close (see anuncios_helper.h). A substitute policy that shows nothing never sets
// the showing flag, so there the countdown runs out as it would for an advertisement that never opens.

#include "game/run/game_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/joystick_virtual.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/screens/hud.h"
#include "game/services/anuncios_helper.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

void MostrarControlesReviver(bool vl) {
  HUD* hud = HUD::GetInstance();
  if (engine::Node* controles = hud ? hud->controles.Get() : nullptr) controles->SetActive(vl);
}

PlayerController* ControleDoJogador(const engine::Ref<engine::Node>& jogador) {
  return jogador ? jogador->GetComponent<PlayerController>() : nullptr;
}

}  // namespace

void GameManager::LigarOfertaReviver() {
  if (engine::Button* b = btAssistirReviver.Get()) b->onClick.Add<&GameManager::MostrarRewarded>(this);
  if (engine::Button* b = btPularReviver.Get()) b->onClick.Add<&GameManager::PularRewarded>(this);
}

// The policy lives on across reloads; a listener of this scene must not stay on it.
void GameManager::DesligarOfertaReviver() {
  if (engine::Button* b = btAssistirReviver.Get()) b->onClick.Remove<&GameManager::MostrarRewarded>(this);
  if (engine::Button* b = btPularReviver.Get()) b->onClick.Remove<&GameManager::PularRewarded>(this);
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
    ads->AoFecharRewarded.Remove<&GameManager::ProcessarRetornoRewarded>(this);
  aguardandoRewarded = false;
}

// A kid's collision took the only hitpoint: the run ends, or halts on the revive offer when a
// revive advertisement is ready. The frame goes on either way.
void GameManager::VerificarCaptura() {
  SairDaPausaSemSom();
  if (JoystickVirtual* joystick = JoystickVirtual::GetInstance()) joystick->SoltarJoystick();
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads || !ads->TemRewarded(TipoAnuncioRewarded::REVIVER)) {
    GameOver();
  } else if (!ReviverAberto()) {
    if (engine::Node* tela = telaReviver.Get()) tela->SetActive(true);
    tmpRestanteParaReviver = tempoParaReviver;
    if (PlayerController* pc = ControleDoJogador(jogador)) pc->Desativar();
    MostrarControlesReviver(false);
    ofertaRespondida = false;
    for (engine::Button* b : {btAssistirReviver.Get(), btPularReviver.Get()})
      if (b) b->interactable = true;
    if (engine::Image* barra = barraTempoReviver.Get()) barra->SetFillAmount(1);
    contagemReviverMostrada_ = -1;
    AtualizarContagemReviver();
    engine::Log::Line("ativou tela reviver");
  }
}

// While the offer shows: its countdown and its bar. Nothing else of the run goes on meanwhile.
void GameManager::PassoOfertaReviver(float dt) {
  if (aguardandoRewarded && AnunciosHelper::AssistindoAd()) return;
  tmpRestanteParaReviver -= dt;
  if (engine::Image* barra = barraTempoReviver.Get())
    barra->SetFillAmount(tempoParaReviver > 0 ? tmpRestanteParaReviver / tempoParaReviver : 0);
  AtualizarContagemReviver();
  if (tmpRestanteParaReviver <= 0) {
    GameOver();
    engine::Log::Line("acabou tempo de reviver");
  }
}

void GameManager::AtualizarContagemReviver() {
  engine::Label* rotulo = lbContagemReviver.Get();
  if (!rotulo) return;
  const int c = std::max(0, static_cast<int>(std::ceil(tmpRestanteParaReviver)));
  if (c == contagemReviverMostrada_) return;
  char texto[16];
  const auto fim = std::to_chars(texto, texto + sizeof texto, c).ptr;
  rotulo->SetText(std::string_view(texto, static_cast<size_t>(fim - texto)));
  contagemReviverMostrada_ = c;
}

// While a revive waits: the delay before the run goes on. It stands still while an advertisement
// shows; once none is flagged as showing and it has run out, the run resumes on this frame.
bool GameManager::PassoReviverPendente(float dt) {
  if (delayContinuarCorrendo > 0 && !AnunciosHelper::AssistindoAd()) {
    delayContinuarCorrendo -= dt;
    return false;
  }
  reviverPendente = false;
  delayContinuarCorrendo = 0;  // the HUD's countdown goes back to the start countdown
  if (PlayerStatus* status = ps.Get()) status->ToggleNuvemPoeira(false);
  ContinuarCorrendo();
  return true;
}

void GameManager::MostrarRewarded() {
  if (!ReviverAberto() || ofertaRespondida || gameOver) return;
  ofertaRespondida = true;
  for (engine::Button* b : {btAssistirReviver.Get(), btPularReviver.Get()})
    if (b) b->interactable = false;
  tmpRestanteParaReviver = tempoParaReviver;
  if (engine::Image* barra = barraTempoReviver.Get()) barra->SetFillAmount(1);
  AtualizarContagemReviver();
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads) return;  // nothing will answer: the countdown runs out
  ads->AoFecharRewarded.Add<&GameManager::ProcessarRetornoRewarded>(this);
  aguardandoRewarded = true;
  ads->ShowRewarded(TipoAnuncioRewarded::REVIVER);
}

void GameManager::PularRewarded() {
  if (!ReviverAberto() || ofertaRespondida) return;
  ofertaRespondida = true;
  engine::Log::Line("Pular Rewarded");
  AudioHelper::ClickBotao();
  GameOver();
}

void GameManager::ProcessarRetornoRewarded() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (ads) ads->AoFecharRewarded.Remove<&GameManager::ProcessarRetornoRewarded>(this);
  aguardandoRewarded = false;
  if (ads && ads->TemRecompensa(TipoAnuncioRewarded::REVIVER)) {
    ads->ConsumirRecompensa();
    if (gameOver)
      engine::Log::Line("revive reward after the game over: consumed and ignored");
    else
      DelayContinuarCorrendo();
  } else {
    GameOver();
  }
  if (engine::Node* tela = telaReviver.Get()) tela->SetActive(false);
}

void GameManager::DelayContinuarCorrendo() {
  if (!recuperarVelocidade) {
    // Before the first speed step there is nothing to recover: steps of 0 would hold the speed
    // for good, so the normal ramp goes on from the starting speed instead.
    if (velocidade > velocidadeInicial) {
      ultimaVelocidade = velocidade;
      incrementoRecuperarVelocidade = (velocidade - velocidadeInicial) / 5;
      recuperarVelocidade = true;
    }
  }
  velocidade = velocidadeInicial;
  delayContinuarCorrendo = 3;
  reviverPendente = true;
  AfastarInimigos(1, MotivoAfastar::REVIVER);
}

void GameManager::ContinuarCorrendo() {
  if (PlayerStatus* status = ps.Get()) status->AddHitpoints(1);
  if (PlayerController* pc = ControleDoJogador(jogador)) pc->Ativar();
  MostrarControlesReviver(true);
}

}  // namespace game
