/*
 * Works out the camera's pose once per LateUpdate from the target's position, the frame time and
 * the street's edge, which it reads from the GameManager. Depth and height come first and are
 * shared by three exclusive endings: reduced motion, turning, or sliding.
 */
#include "game/run/camera_manager.h"

#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/run/game_manager.h"
#include "game/services/acessibilidade.h"

namespace game {

void CameraManager::Awake() { instance = this; }

void CameraManager::Start() { gm = GameManager::GetInstance(); }

void CameraManager::LateUpdate() {
  engine::Node* animal = jogador.Get();
  if (!animal) return;
  engine::Node& camera = GetNode();
  const float dt = GetWorld().Time().DeltaTime();
  const engine::Vec3 alvo = animal->Position();
  const engine::Vec3 atual = camera.Position();

  const float z = alvo.z + offset.z;
  // The clamped factor keeps a long frame from overshooting: at velVertical 5, a dt of 0.02 covers
  // a tenth of the gap, and 0.2 or more covers all of it.
  const float y = engine::Lerp(atual.y, alvo.y + offset.y, engine::Clamp01(dt * velVertical));
  // One edge of the band serves both sides, as the street is symmetric.
  const GameManager* controlador = gm.Get();
  const float borda = controlador ? controlador->limiteHorizontal.y : 2.0f;
  // Signed share of the way to the edge: x = -1 with an edge of 2 gives -0.5. An edge of zero
  // counts as the middle, which avoids the division.
  const float c = borda != 0 ? alvo.x / borda : 0.0f;

  // Reduced motion: straight behind the street's middle, neither turning nor sliding with the animal.
  if (Acessibilidade::MovimentoReduzido()) {
    if (rotacionar) {
      const engine::Vec3 euler = camera.Euler();
      camera.SetRotation(engine::QuatFromEuler({euler.x, 0, euler.z}));
    }
    camera.SetPosition({0, y, z});
    return;
  }
  if (rotacionar) {
    float yaw = engine::Lerp(0, maxRotY, engine::Clamp01(std::fabs(c)));
    // fabs dropped the side, so it is put back here: halfway to the left edge with maxRotY 10
    // gives -5 degrees.
    if (alvo.x < 0) yaw = -yaw;
    const engine::Vec3 euler = camera.Euler();
    const engine::Quat destino = engine::QuatFromEuler({euler.x, yaw, euler.z});
    camera.SetRotation(glm::slerp(camera.Rotation(), destino, engine::Clamp01(dt * velRot)));
    camera.SetPosition({atual.x, y, z});
    return;
  }
  float x = 0;
  if (movimentar) x = engine::Lerp(atual.x, c * maxX, engine::Clamp01(dt * velMov));
  camera.SetPosition({x, y, z});
}

void CameraManager::OnDestroy() {
  // A newer camera may have taken over in its Awake; destroying the older one must not clear it.
  if (instance == this) instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(CameraManager, [](engine::FieldTable<CameraManager>& f) {
  f.Field("jogador", &CameraManager::jogador);
  f.Field("offset", &CameraManager::offset);
  f.Field("velVertical", &CameraManager::velVertical);
  f.Field("rotacionar", &CameraManager::rotacionar);
  f.Field("maxRotY", &CameraManager::maxRotY);
  f.Field("velRot", &CameraManager::velRot);
  f.Field("movimentar", &CameraManager::movimentar);
  f.Field("maxX", &CameraManager::maxX);
  f.Field("velMov", &CameraManager::velMov);
  f.Field("gm", &CameraManager::gm);
})

}  // namespace game
