/*
 * Moves a single snow emitter along z with the camera and ties its flake speed to the run; Awake
 * claims the shared instance, and the later hooks do nothing on any other copy.
 */
#include "game/run/neve.h"

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/render/particle_emitter.h"
#include "game/run/camera_manager.h"
#include "game/run/game_manager.h"

namespace game {

void Neve::Awake() {
  if (instance && instance != this) {
    GetNode().SetActive(false);
    return;
  }
  instance = this;
}

void Neve::Start() {
  if (instance != this) return;
  GetNode().SetParent(nullptr, true);
  gm = GameManager::GetInstance();
}

void Neve::Update() {
  if (instance != this) return;
  engine::ParticleEmitter* emissor = particulas.Get();
  const GameManager* controlador = gm.Get();
  // Refreshed each frame to follow the run: a speed of 10 gives 20.
  if (emissor && controlador) emissor->startSpeed = controlador->velocidade * 2;
}

void Neve::FixedUpdate() {
  if (instance != this) return;
  // Centred on the street whatever the camera's sideways slide and height.
  if (const CameraManager* camera = CameraManager::GetInstance())
    GetNode().SetPosition({0, 0, camera->GetNode().Position().z + offsetCamera.z});
}

void Neve::OnDestroy() {
  // A duplicate being destroyed must not unregister the live snow; clearing it lets a later Awake
  // claim the place.
  if (instance == this) instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(Neve, [](engine::FieldTable<Neve>& f) {
  f.Field("particulas", &Neve::particulas);
  f.Field("offsetCamera", &Neve::offsetCamera);
  f.Field("gm", &Neve::gm);
})

}  // namespace game
