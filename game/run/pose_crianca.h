#pragma once
// Procedural poses for a kid model, read from its Animator's parameters every frame:
//   "velAnimPulo" (float)        stride rate, from the run's speed; the legs only swing while the kid
//                                actually moves, so a kid that stands (game over, revive offer) stands
//   "variacaoCorrida" (float)    0: a sprint with pumping arms, 1: a grabbing run, arms reaching out
//   "variacaoFugir" (float)      0: a panic with both arms waving over the head,
//                                1: arms flung back, looking back over the shoulder
//   "fugir" (bool)               fleeing: the run with the chosen fleeing arms
//   "comemorando" (bool)         cheering: hopping on the spot, both arms up and waving
//   "apertando" (bool)           holding the caught animal up over the head, looking up at it
//   "pular_cerca" (trigger)      a jump with tucked legs for `duracaoPulo` seconds; consumed here
//
// Joints, looked up by name under the model; any of them may be missing and is then left alone:
//   "Coluna"                     the hips; bobs, hops and leans about its origin (legs hang from it)
//   "Coluna1" "Coluna2"          lower and upper spine; lean about their origins. Coluna2 holds a
//                                caught animal (Armature/Coluna/Coluna1/Coluna2)
//   "Cabeca"                     the head pivot at the neck
//   "BracoE" "BracoD" "PernaE" "PernaD"
//                                arms and legs, one mesh each, hinged at the top end of their local
//                                y axis (shoulder, hip)
// Every joint turns in its parent's space about its hinge, on top of the pose it woke in.
//
// Poses run in LateUpdate after the kids have moved and set the parameters, in scaled game time,
// and allocate nothing. A kid out of every camera's view keeps its weights and phase moving but
// leaves its joints as they are (they carry no collider) until it comes into view again; a kid
// holding the animal is always posed, since the animal hangs from its spine.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "game/common/articulacao.h"

namespace engine {
class RenderSystem;
}

namespace game {

class PoseCrianca final : public engine::Component {
  ENGINE_COMPONENT(PoseCrianca)
 public:
  // fields
  engine::Ref<engine::Animator> animator;  // the own node's Animator when not set
  float amplitudePasso = 40;               // leg swing at full stride, degrees
  float frequenciaBase = 1.4f;             // strides per second at velAnimPulo 0
  float frequenciaPorVel = 0.9f;           // strides per second added per unit of velAnimPulo
  float frequenciaMaxima = 5;              // strides per second, at most
  float velocidadeCorrida = 1.5f;          // units/s at which the stride reaches its full swing
  float alturaBalanco = 0.05f;             // hip bob at full stride, units
  float duracaoPulo = 0.55f;               // seconds of the fence jump
  float alturaPulo = 0.45f;                // height of the fence jump, units
  float alturaComemoracao = 0.12f;         // height of the cheering hops, units
  float suavizacao = 10;                   // how fast poses blend in and out, per second

  // hooks
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  // queries
  // Joints found on the model (0 to 8), for checks of the templates.
  int JuntasEncontradas() const;
  // Blend weights, for checks: running (0..1), fleeing, cheering, holding, jumping (0..1).
  float PesoCorrida() const { return corrida_; }
  float PesoFuga() const { return fuga_; }
  float PesoComemoracao() const { return comemora_; }
  float PesoAperto() const { return aperta_; }
  float PesoPulo() const { return pulo_; }

 private:
  enum Junta { COLUNA, COLUNA1, COLUNA2, CABECA, BRACO_E, BRACO_D, PERNA_E, PERNA_D, JUNTAS };

  Articulacao juntas_[JUNTAS];
  engine::RenderSystem* render_ = nullptr;  // to ask whether any camera may see the kid
  float raioVisto_ = -1;                     // the sphere the posed model stays in; <0: not measured
  float alturaCentro_ = 0;
  engine::Vec3 ultimaPosicao_{0, 0, 0};
  bool temPosicao_ = false;
  float fase_ = 0;     // stride phase, radians
  float relogio_ = 0;  // clock of idle, cheering and waving moves, seconds, wrapping
  float corrida_ = 0;  // blended weights, 0 to 1
  float variacaoCorrida_ = 0;
  float variacaoFugir_ = 0;
  float fuga_ = 0;
  float comemora_ = 0;
  float aperta_ = 0;
  float pulo_ = 0;
  float tempoPulo_ = -1;  // seconds since "pular_cerca"; negative when not jumping
  // The parameters read every frame, each found once on the animator.
  engine::AnimatorParameter pVelAnimPulo_{"velAnimPulo"};
  engine::AnimatorParameter pFugir_{"fugir"};
  engine::AnimatorParameter pComemorando_{"comemorando"};
  engine::AnimatorParameter pApertando_{"apertando"};
  engine::AnimatorParameter pPularCerca_{"pular_cerca"};
  engine::AnimatorParameter pVariacaoCorrida_{"variacaoCorrida"};
  engine::AnimatorParameter pVariacaoFugir_{"variacaoFugir"};
};

}  // namespace game
