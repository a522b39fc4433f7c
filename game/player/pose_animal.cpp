#include "game/player/pose_animal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PoseAnimal, [](engine::FieldTable<PoseAnimal>& f) {
  f.Field("animator", &PoseAnimal::animator);
  f.Field("velocidadeGalope", &PoseAnimal::velocidadeGalope);
  f.Field("amplitudePasso", &PoseAnimal::amplitudePasso);
  f.Field("frequenciaMinima", &PoseAnimal::frequenciaMinima);
  f.Field("frequenciaMaxima", &PoseAnimal::frequenciaMaxima);
  f.Field("velocidadeMaxima", &PoseAnimal::velocidadeMaxima);
  f.Field("alturaBalanco", &PoseAnimal::alturaBalanco);
  f.Field("multiplicadorPimenta", &PoseAnimal::multiplicadorPimenta);
  f.Field("duracaoPulo", &PoseAnimal::duracaoPulo);
  f.Field("duracaoInteragir", &PoseAnimal::duracaoInteragir);
  f.Field("alturaInteragir", &PoseAnimal::alturaInteragir);
  f.Field("suavizacao", &PoseAnimal::suavizacao);
})

namespace {

using engine::Lerp;
using engine::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kDoisPi = 2 * kPi;
// The idle clock wraps here; every idle rate below makes whole cycles in this time, so the wrap
// does not show.
constexpr float kCicloOcioso = 100;
constexpr float kRespiracaoHz = 0.4f;
constexpr float kAbanoHz = 1.5f;
constexpr float kAbanoFelizHz = 5;
constexpr float kTremuloVooHz = 3;

constexpr const char* kNomes[] = {"Corpo",   "Cabeca", "PernaFE", "PernaFD", "PernaTE",
                                  "PernaTD", "Cauda",  "OrelhaE", "OrelhaD"};

// Blend weight of a pose after `dt`: eases towards the target at `rate`, frame-rate independent.
float Aproximar(float atual, float alvo, float rate, float dt) {
  return atual + (alvo - atual) * (1 - std::exp(-rate * dt));
}

// 0 -> 1 -> 0 over u in [0, 1], reaching the top early so a tuck snaps in.
float Envelope(float u) {
  if (u <= 0 || u >= 1) return 0;
  return engine::Clamp01(std::sin(kPi * u) * 1.6f);
}

}  // namespace

void PoseAnimal::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  std::string faltando;
  for (int i = 0; i < JUNTAS; ++i) {
    // Legs hang from their top end; tails and ears grow from their bottom end.
    float extremo = 0;
    if (i >= PERNA_FE && i <= PERNA_TD) extremo = 0.5f;
    if (i >= CAUDA) extremo = -0.5f;
    if (!juntas_[i].Ler(GetNode().FindDeep(kNomes[i]), extremo))
      faltando += faltando.empty() ? kNomes[i] : std::string(", ") + kNomes[i];
  }
  if (engine::Node* perna = juntas_[PERNA_TE].node.Get()) comprimentoPernaTraseira_ = perna->LocalScale().y;
  if (!faltando.empty())
    engine::Log::Line(engine::Concat("PoseAnimal on \"", GetNode().Path(), "\": no joint ", faltando,
                                     "; those parts stay still"));
}

void PoseAnimal::LateUpdate() {
  engine::Animator* anim = animator.Get();
  if (!anim) return;
  const float dt = std::max(0.0f, Time().DeltaTime() * anim->speed);

  const float velocidade = std::fabs(anim->GetFloat(pVelocidade_));
  const bool voando = anim->GetBool(pVoando_);
  const bool pimenta = anim->GetBool(pPimenta_);
  const bool capturado = anim->GetBool(pCapturado_);
  if (anim->ConsumeTrigger(pPular_)) tempoPulo_ = 0;
  if (anim->ConsumeTrigger(pInteragir_)) tempoInteragir_ = 0;

  // A zero or negative tuning speed reads as "already there" rather than dividing by it.
  const float galopeAlvo = velocidadeGalope > 0 ? engine::Clamp01(velocidade / velocidadeGalope) : 1.0f;
  const float rapidez = velocidadeMaxima > 0 ? engine::Clamp01(velocidade / velocidadeMaxima) : 1.0f;
  corrida_ = Aproximar(corrida_, galopeAlvo, suavizacao, dt);
  voo_ = Aproximar(voo_, voando ? 1.0f : 0.0f, suavizacao, dt);
  pimenta_ = Aproximar(pimenta_, pimenta ? 1.0f : 0.0f, suavizacao, dt);
  sentado_ = Aproximar(sentado_, capturado ? 1.0f : 0.0f, suavizacao, dt);

  const float passos =
      Lerp(frequenciaMinima, frequenciaMaxima, rapidez) * Lerp(1, multiplicadorPimenta, pimenta_);
  fase_ = std::fmod(fase_ + kDoisPi * passos * dt, kDoisPi);
  tempoOcioso_ = std::fmod(tempoOcioso_ + dt, kCicloOcioso);

  float pulo = 0;
  if (tempoPulo_ >= 0) {
    tempoPulo_ += dt;
    const float u = duracaoPulo > 0 ? tempoPulo_ / duracaoPulo : 1;
    pulo = Envelope(u);
    if (u >= 1) tempoPulo_ = -1;
  }
  float pulinho = 0;  // the happy hop, 0 to 1 over the first half of the interaction
  float alegria = 0;  // the happy wag, fading over the whole interaction
  float abanoFeliz = 0;
  if (tempoInteragir_ >= 0) {
    tempoInteragir_ += dt;
    const float u = duracaoInteragir > 0 ? tempoInteragir_ / duracaoInteragir : 1;
    pulinho = u < 0.5f ? std::sin(kPi * u * 2) : 0;
    alegria = u < 1 ? 1 - u : 0;
    abanoFeliz = std::sin(kDoisPi * kAbanoFelizHz * tempoInteragir_);
    if (u >= 1) tempoInteragir_ = -1;
  }

  // A weight for the moves that only a free animal on its feet makes.
  const float livre = (1 - voo_) * (1 - sentado_);
  const float correndo = corrida_ * livre;
  const float respiracao = std::sin(kDoisPi * kRespiracaoHz * tempoOcioso_);
  const float abano = std::sin(kDoisPi * kAbanoHz * tempoOcioso_);

  // Legs: a bounding gallop, the two front legs a little apart, the hind pair half a stride later.
  const float amp = amplitudePasso * corrida_ * Lerp(1, 1.2f, pimenta_);
  static constexpr float kDefasagem[4] = {0, 0.5f, kPi, kPi + 0.5f};
  for (int i = 0; i < 4; ++i) {
    const bool dianteira = i < 2;
    float angulo = amp * std::sin(fase_ + kDefasagem[i]);
    angulo = Lerp(angulo, dianteira ? -75.0f : 70.0f, voo_);      // stretched out, flying
    angulo = Lerp(angulo, dianteira ? 32.0f : -62.0f, sentado_);  // sitting: fore upright, hind folded
    angulo = Lerp(angulo, dianteira ? 55.0f : -50.0f, pulo);      // tucked under the belly
    angulo += (dianteira ? 20.0f : -20.0f) * pulinho;
    juntas_[PERNA_FE + i].Posicionar(Vec3(angulo, 0, 0), Vec3(0));
  }

  // Body: rocks and bobs with the gallop, breathes when still, sits back, hops.
  const float galope = std::sin(fase_);
  const float inclinacao = 5 * correndo * std::cos(fase_) - 5 * voo_ - 32 * sentado_ - 8 * pulo;
  const float altura = alturaBalanco * correndo * galope * galope +
                       0.006f * respiracao * (1 - corrida_) * livre -
                       0.45f * comprimentoPernaTraseira_ * sentado_ + alturaInteragir * pulinho;
  juntas_[CORPO].Posicionar(Vec3(inclinacao, 0, 0),
                            Vec3(0, altura, -0.15f * comprimentoPernaTraseira_ * sentado_));

  // Head: steadied against the rocking, up in flight, hung low when caught.
  const float cabeca = -4 * correndo * std::cos(fase_) + 2 * respiracao * (1 - corrida_) * livre - 12 * voo_ +
                       50 * sentado_ - 12 * alegria;
  juntas_[CABECA].Posicionar(Vec3(cabeca, 0, 0), Vec3(0));

  // Tail: a lazy wag standing, a swing running, up under the pepper, down when caught, wagging hard
  // when tapped.
  const float tremulo = std::sin(kDoisPi * kTremuloVooHz * tempoOcioso_);
  const float caudaX = 25 * pimenta_ * livre + 20 * pulo - 20 * voo_ - 40 * sentado_ + 10 * alegria;
  const float caudaY = (14 * abano * (1 - corrida_) + 12 * galope * corrida_) * livre + 6 * tremulo * voo_ +
                       30 * abanoFeliz * alegria;
  juntas_[CAUDA].Posicionar(Vec3(caudaX, caudaY, 0), Vec3(0));

  // Ears: swept back by the wind, flat under the pepper and in flight, drooping when caught.
  const float orelhaX = -8 * correndo * (1 + galope) - 20 * pimenta_ * livre - 35 * voo_ - 20 * pulo -
                        25 * sentado_ + 10 * alegria;
  const float orelhaZ = 25 * sentado_;
  juntas_[ORELHA_E].Posicionar(Vec3(orelhaX, 0, orelhaZ), Vec3(0));
  juntas_[ORELHA_D].Posicionar(Vec3(orelhaX, 0, -orelhaZ), Vec3(0));
}

int PoseAnimal::JuntasEncontradas() const {
  int n = 0;
  for (const Articulacao& a : juntas_)
    if (a.node) ++n;
  return n;
}

}  // namespace game
