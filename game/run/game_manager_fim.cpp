// GameManager: the end of a run. The animal can no longer be steered, the end music plays once,
// the run camera closes in on the animal and the game-over screen opens five seconds later.

#include "game/run/game_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/player_controller.h"

namespace game {

void GameManager::GameOver() {
  if (gameOver) return;
  SairDaPausaSemSom();
  if (engine::Node* tela = telaReviver.Get()) tela->SetActive(false);
  PlayerController* pc = jogador ? jogador->GetComponent<PlayerController>() : nullptr;
  engine::Log::Line("pc " + (pc ? pc->GetNode().Name() : std::string("null")));
  if (pc) {
    pc->Desativar();
    GetWorld().Destroy(pc);
  }
  gameOver = true;
  ParaTrilha(trilhaFimDeJogo, false);
  StartRoutine(RotinaFimDeJogo());
}

engine::Routine GameManager::RotinaFimDeJogo() {
  co_await engine::WaitSeconds{5};
  if (engine::Node* tela = telaGameOver.Get()) tela->SetActive(true);
}

// Until the camera is within 5 units of the animal: a step of the way and of the turn towards it.
void GameManager::AproximarCameraFimDeJogo(float dt) {
  engine::Camera* camera = mCamera.Get();
  engine::Node* animal = jogador.Get();
  if (!camera || !animal) return;
  engine::Node& c = camera->GetNode();
  const engine::Vec3 alvo = animal->Position();
  if (glm::distance(c.Position(), alvo) <= 5) return;
  const float t = engine::Clamp01(dt);
  c.SetPosition(glm::mix(c.Position(), alvo, t));
  const engine::Quat r0 = c.Rotation();
  c.LookAt(alvo);
  c.SetRotation(glm::slerp(r0, c.Rotation(), t));
}

}  // namespace game
