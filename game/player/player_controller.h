#pragma once
// Moves the player's animal along the street: forward at the run's speed, sideways inside the
// street's limits from the chosen control scheme, jumps when it stands on the ground with enough
// stamina, switches its body between physics (ground) and script (flight), feeds the animal's
// animator and keeps the flat shadow under it.
//
// Schemes (tipoInput, class-wide): hold on a side third, drag to a target x, tilt, on-screen
// buttons, or the virtual stick. On a desktop the arrow keys / A-D and a gamepad's left stick steer
// and Space / the gamepad's A jump under the stick and button schemes.

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/common/tipo_input.h"
#include "game/player/player_status.h"

namespace game {

class GameManager;

class PlayerController final : public engine::Component {
  ENGINE_COMPONENT(PlayerController)
 public:
  // fields
  engine::Ref<engine::Node> sombra;
  static inline TipoInput tipoInput = TipoInput::JOYSTICK_VIRTUAL;
  engine::Ref<engine::Rigidbody> rb;
  float forcaPulo = 600;
  float multiplicadorVelAereo = 1.5f;
  engine::Ref<engine::Node> objMesh;
  engine::Ref<engine::Collider> colisor;
  engine::Ref<engine::AudioSource> aSrc;
  std::string somPulo;  // clip name
  engine::Ref<PlayerStatus> ps;
  engine::Ref<GameManager> gm;
  float ultimoMouseX = 0;
  engine::Ref<engine::Animator> animator;
  bool btEsquerda = false;
  bool btDireita = false;
  bool btPular = false;
  bool controlavel = false;
  static inline PlayerController* instance = nullptr;

  // hooks
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // operations
  static void SetTipoInput(TipoInput t) { tipoInput = t; }
  void SetAnimator(engine::Animator* a) { animator = a; }
  engine::Animator* GetAnimator() const { return animator.Get(); }
  void SetControlavel(bool vl) { controlavel = vl; }
  bool GetControlavel() const { return controlavel; }
  void Ativar();
  void Desativar();
  void Pular();
  void ToggleBtEsq(bool vl) { btEsquerda = vl; }
  void ToggleBtDir(bool vl) { btDireita = vl; }
  void BtPular() { btPular = true; }

  // queries
  static PlayerController* GetInstance() { return instance; }
  // Steering: an axis value, or under the drag scheme a target x on the street.
  float GetInputX();
  // Jump: true once per request.
  bool GetInputY();
  // Desktop steering: arrow keys or A/D, else the gamepad's left stick (the HUD's hints read it too).
  float EixoTeclado() const;

 private:
  // The primary pointer: the first touch, else mouse button 0.
  bool PonteiroPressionado(engine::Vec2& posicao) const;
  bool PonteiroDesceu(engine::Vec2& posicao) const;
  float LarguraTela() const;
  bool Pausado() const;
};

}  // namespace game
