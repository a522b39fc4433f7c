// GameManager: flight. The hero cape lifts the animal to a fixed height, out of the kids' reach,
// for a number of seconds counted once the climb is done.

#include "engine/core/node.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"

namespace game {

void GameManager::AtivarModoAereo(float t) {
  tempoRestanteNoAr = duracaoInicialNoAr = t;
  noAr = true;
  completouSubidaAereo = false;
  PlayerStatus* status = ps.Get();
  if (!status) status = PlayerStatus::GetInstance();
  if (status) status->AtivarCapa();
  ColocarMoedas();
}

void GameManager::PassoVoo(float dt) {
  engine::Node* animal = jogador.Get();
  if (noAr && !completouSubidaAereo && animal) {
    engine::Vec3 p = animal->Position();
    if (p.y < yModoAereo) p.y += velSubidaProAereo * dt;
    // Reached, or already there: a cape picked up in full flight starts at the height, and its
    // climb is over at once.
    if (p.y >= yModoAereo) {
      p.y = yModoAereo;
      completouSubidaAereo = true;
    }
    animal->SetPosition(p);
  }
  if (!completouSubidaAereo) return;
  if (tempoRestanteNoAr <= 0) {
    noAr = false;
    completouSubidaAereo = false;
    const PlayerStatus* status = ps.Get();
    if (!status) status = PlayerStatus::GetInstance();
    if (engine::Node* capa = status ? status->capaHeroi.Get() : nullptr) capa->SetActive(false);
  } else {
    tempoRestanteNoAr -= dt;
  }
}

}  // namespace game
