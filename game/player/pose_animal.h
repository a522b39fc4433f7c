#pragma once
// Procedural poses for an animal model, read from its Animator's parameters every frame:
//   "velocidade" (float, units/s)  a gallop whose leg swing, stride rate and bob grow with the speed;
//                                  0 is standing: slow breathing and a lazy tail wag
//   "pular" (trigger)              legs tucked for `duracaoPulo` seconds; consumed here
//   "voando" (bool)                front legs forward, hind legs back, like a flying hero
//   "pimenta" (bool)               a faster, frantic gallop with the tail up
//   "capturado" (bool)             sitting, head and ears down
//   "interagir" (trigger)          a happy hop with a quick tail wag; consumed here
//
// The model names its joints; any of them may be missing and is then left alone:
//   "Corpo"                        the body pivot; bobs, pitches and breathes about its origin
//   "Cabeca"                       the head pivot; nods about its origin
//   "PernaFE" "PernaFD" "PernaTE" "PernaTD"
//                                  legs (front/hind, left/right), one mesh each, hinged at the
//                                  top end of their local y axis (the hip)
//   "Cauda" "OrelhaE" "OrelhaD"    tail and ears, hinged at the bottom end of their local y axis
// Every joint turns in its parent's space about its hinge, starting from the pose it had when the
// model woke, so a template can tilt a tail or splay an ear and the motion stays on top of that.
//
// Poses run in LateUpdate, after the player controller and the kids have written the parameters,
// in scaled game time (a paused game freezes them) and allocate nothing.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "game/common/articulacao.h"

namespace game {

class PoseAnimal final : public engine::Component {
  ENGINE_COMPONENT(PoseAnimal)
 public:
  // fields
  engine::Ref<engine::Animator> animator;  // the own node's Animator when not set
  float velocidadeGalope = 4;              // speed at which the gallop reaches its full swing
  float amplitudePasso = 38;               // leg swing at full gallop, degrees
  float frequenciaMinima = 1.8f;           // strides per second as the gallop begins
  float frequenciaMaxima = 4.5f;           // strides per second at top speed
  float velocidadeMaxima = 40;             // speed at which the stride rate stops growing
  float alturaBalanco = 0.035f;            // body bob at full gallop, units
  float multiplicadorPimenta = 1.7f;       // stride rate under the pepper
  float duracaoPulo = 0.4f;                // seconds the legs stay tucked after "pular"
  float duracaoInteragir = 0.9f;           // seconds of the happy hop and wag after "interagir"
  float alturaInteragir = 0.12f;           // height of the happy hop, units
  float suavizacao = 8;                    // how fast poses blend in and out, per second

  // hooks
  void Awake() override;
  void LateUpdate() override;

  // queries
  // Joints found on the model (0 to 9), for checks of the templates.
  int JuntasEncontradas() const;

 private:
  enum Junta { CORPO, CABECA, PERNA_FE, PERNA_FD, PERNA_TE, PERNA_TD, CAUDA, ORELHA_E, ORELHA_D, JUNTAS };

  Articulacao juntas_[JUNTAS];
  float comprimentoPernaTraseira_ = 0;  // how far the body sinks when sitting follows from it
  float fase_ = 0;                      // stride phase, radians
  float tempoOcioso_ = 0;               // clock of breathing and lazy wag, seconds, wrapping
  float corrida_ = 0;                   // blended weights, 0 to 1
  float voo_ = 0;
  float pimenta_ = 0;
  float sentado_ = 0;
  float tempoPulo_ = -1;       // seconds since "pular"; negative when not jumping
  // The parameters read every frame, each found once on the animator.
  engine::AnimatorParameter pVelocidade_{"velocidade"};
  engine::AnimatorParameter pVoando_{"voando"};
  engine::AnimatorParameter pPimenta_{"pimenta"};
  engine::AnimatorParameter pCapturado_{"capturado"};
  engine::AnimatorParameter pPular_{"pular"};
  engine::AnimatorParameter pInteragir_{"interagir"};
  float tempoInteragir_ = -1;  // seconds since "interagir"; negative when idle
};

}  // namespace game
