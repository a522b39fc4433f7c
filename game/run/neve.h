#pragma once
// Snowfall in front of the camera. A snow component may sit in every segment of a level; only the
// first one lives: it leaves its segment on its first frame (so recycling does not carry it away),
// stays centred on the street just ahead of the camera, and its flakes fly faster as the run
// speeds up. The others switch their own node off.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class ParticleEmitter;
}

namespace game {

class GameManager;

class Neve : public engine::Component {
  ENGINE_COMPONENT(Neve)
 public:
  // fields
  engine::Ref<engine::ParticleEmitter> particulas;
  engine::Vec3 offsetCamera{0, 0, 0};  // only z is used
  engine::Ref<GameManager> gm;

  static inline Neve* instance = nullptr;

  // hooks
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // operations
  static Neve* GetInstance() { return instance; }
};

}  // namespace game
