#pragma once
// A kid of the chasing crowd. Every segment keeps a pool of them, made when the street is built and
// then only parked, placed and moved (Cenario::Inicializar, Cenario::ReposicionarInimigos).
//
// A placed kid runs at half the run's speed straight at the animal, which runs towards it, and
// catches it on a solid contact: the catcher holds the animal up on its chest bone and the other
// kids cheer. While the run controller's repel effect lasts (the pepper, a revive) the kids turn
// their backs and run off; under the pepper each one drops a coin for the animal when it passes
// close. A kid that falls behind the run camera is parked at (0, 0, -100) until its segment is
// dressed again.
//
// The kid template carries several models in `variacoes`; one is shown per kid, chosen when the
// kid is created, and its Animator drives the poses (PoseCrianca). The others stay inactive.

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class GameManager;

class Inimigo final : public engine::Component {
  ENGINE_COMPONENT(Inimigo)
 public:
  Inimigo();
  ~Inimigo() override;
  static constexpr const char* kCaminhoSlot = "Armature/Coluna/Coluna1/Coluna2";
  // Where a parked kid waits, out of sight behind the street's start.
  static constexpr engine::Vec3 kPosicaoEstacionado{0, 0, -100};

  // fields
  std::vector<engine::Ref<engine::Node>> variacoes;
  engine::Ref<engine::AudioSource> aSrc;
  std::vector<std::string> sonsDefault;  // clip names
  std::vector<std::string> sonsComemoracao;
  std::vector<std::string> sonsMedo;
  engine::Vec3 offsetAnimalCapturado{0, 0, 0};
  engine::Vec3 eulerAnglesAnimalCapturado{0, 0, 0};
  float delayPulo = 0.5f;
  engine::Ref<engine::Node> jogadorRef;
  engine::Ref<GameManager> gm;
  float tempoParaFalar = 0;
  bool comemorado = false;
  engine::Ref<engine::Animator> ac;
  engine::Ref<engine::Node> slotCriancaCapturada;
  bool capturou = false;
  float yDestino = 0;
  float timeUltimoPulo = 0;
  engine::Vec3 ultimaPosGlobal{0, 0, 0};
  engine::Vec3 posAnimalNaCaptura{0, 0, 0};
  bool deuMoeda = false;

  // hooks
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  // operations
  void LibertarAnimal();
  void DarMoeda();
  void RetornaParaPosGlobal();
  void SorteiaTempoParaFalar();

  // queries
  engine::Animator* GetAnimator() const { return ac.Get(); }
  // The model shown, one of `variacoes` (null when the template has none).
  engine::Node* VariacaoEscolhida() const { return variacaoEscolhida_.Get(); }

 private:
  void EscolherVariacao();
  void Falar();
  void TocarUmDe(const std::vector<std::string>& sons);
  // The animal's animator: the player controller's, else the first one under the animal.
  engine::Animator* AnimatorDoAnimal() const;
  void MostrarSombraDoAnimal(bool visivel);
  // True when some kid of the scene already holds the animal.
  bool AnimalJaCapturado() const;

  engine::Ref<engine::Node> variacaoEscolhida_;
  engine::Ref<engine::Node> paiDoAnimal_;  // the animal's parent before the catch: the scene's root
  bool iniciado_ = false;                  // Awake has run: the model is chosen
  // The parameters each chase step writes or reads, each found once on the animator.
  engine::AnimatorParameter pVelAnimPulo_{"velAnimPulo"};
  engine::AnimatorParameter pComemorando_{"comemorando"};
  engine::AnimatorParameter pFugir_{"fugir"};
};

}  // namespace game
