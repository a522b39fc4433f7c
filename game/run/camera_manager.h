#pragma once
// The run camera's follow: late in every frame, after the animal has moved, it keeps a fixed
// distance behind the animal, eases its height towards the animal's and, by two switches, either
// turns a little towards the animal's side or slides a little sideways with it. It runs in every
// state of the scene, menu and game over included.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace game {

class GameManager;

class CameraManager : public engine::Component {
  ENGINE_COMPONENT(CameraManager)
 public:
  // fields
  engine::Ref<engine::Node> jogador;
  engine::Vec3 offset{0, 0, 0};  // y and z are used
  float velVertical = 5;
  bool rotacionar = false;
  float maxRotY = 10;  // degrees
  float velRot = 5;
  bool movimentar = false;  // only without rotacionar
  float maxX = 0.8f;
  float velMov = 1;
  engine::Ref<GameManager> gm;

  static inline CameraManager* instance = nullptr;

  // hooks
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // operations
  static CameraManager* GetInstance() { return instance; }
};

}  // namespace game
