#include "game/run/pose_crianca.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PoseCrianca, [](engine::FieldTable<PoseCrianca>& f) {
  f.Field("animator", &PoseCrianca::animator);
  f.Field("amplitudePasso", &PoseCrianca::amplitudePasso);
  f.Field("frequenciaBase", &PoseCrianca::frequenciaBase);
  f.Field("frequenciaPorVel", &PoseCrianca::frequenciaPorVel);
  f.Field("frequenciaMaxima", &PoseCrianca::frequenciaMaxima);
  f.Field("velocidadeCorrida", &PoseCrianca::velocidadeCorrida);
  f.Field("alturaBalanco", &PoseCrianca::alturaBalanco);
  f.Field("duracaoPulo", &PoseCrianca::duracaoPulo);
  f.Field("alturaPulo", &PoseCrianca::alturaPulo);
  f.Field("alturaComemoracao", &PoseCrianca::alturaComemoracao);
  f.Field("suavizacao", &PoseCrianca::suavizacao);
})

namespace {

using engine::Lerp;
using engine::Vec3;

constexpr float kPiCrianca = 3.14159265f;
constexpr float kDoisPiCrianca = 2 * kPiCrianca;
// The clock wraps here; every rate below makes whole cycles in this time, so the wrap does not show.
constexpr float kCicloCrianca = 100;
constexpr float kAcenoHz = 3;       // arms waving over the head
constexpr float kPulinhoHz = 1.6f;  // cheering hops
constexpr float kBalancoAbracoHz = 0.8f;
constexpr float kRespiracaoCriancaHz = 0.5f;

// The sphere a posed kid stays inside, about its feet: up to the raised hands, with room for the
// camera's own move later in the frame.
constexpr float kAlturaCentroCrianca = 1;
constexpr float kRaioCrianca = 2.5f;
constexpr float kFolgaCameraCrianca = 1;

constexpr const char* kJuntasCrianca[] = {"Coluna", "Coluna1", "Coluna2", "Cabeca",
                                          "BracoE", "BracoD",  "PernaE",  "PernaD"};

// `passo` is the share of the way covered this frame, 1 - e^(-rate dt), the same for every weight.
float AproximarPeso(float atual, float alvo, float passo) { return atual + (alvo - atual) * passo; }

// One pose of the whole body: limb pitches (positive swings a hanging limb back), arm spreads
// (positive away from the body), spine leans (positive forward), head turns and the hip lift.
struct PoseCorpo {
  float pernaE = 0, pernaD = 0;
  float bracoE = 0, bracoD = 0;
  float aberturaE = 0, aberturaD = 0;
  float coluna1 = 0, coluna2 = 0, giroColuna2 = 0;
  float cabecaX = 0, cabecaY = 0;
  float altura = 0;
};

PoseCorpo Misturar(const PoseCorpo& a, const PoseCorpo& b, float t) {
  PoseCorpo r;
  r.pernaE = Lerp(a.pernaE, b.pernaE, t);
  r.pernaD = Lerp(a.pernaD, b.pernaD, t);
  r.bracoE = Lerp(a.bracoE, b.bracoE, t);
  r.bracoD = Lerp(a.bracoD, b.bracoD, t);
  r.aberturaE = Lerp(a.aberturaE, b.aberturaE, t);
  r.aberturaD = Lerp(a.aberturaD, b.aberturaD, t);
  r.coluna1 = Lerp(a.coluna1, b.coluna1, t);
  r.coluna2 = Lerp(a.coluna2, b.coluna2, t);
  r.giroColuna2 = Lerp(a.giroColuna2, b.giroColuna2, t);
  r.cabecaX = Lerp(a.cabecaX, b.cabecaX, t);
  r.cabecaY = Lerp(a.cabecaY, b.cabecaY, t);
  r.altura = Lerp(a.altura, b.altura, t);
  return r;
}

}  // namespace

void PoseCrianca::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  render_ = GetWorld().GetSystem<engine::RenderSystem>();
  std::string faltando;
  for (int i = 0; i < JUNTAS; ++i) {
    // Arms hang from the shoulder and legs from the hip, the top end of each mesh.
    const float extremo = i >= BRACO_E ? 0.5f : 0.0f;
    if (!juntas_[i].Ler(GetNode().FindDeep(kJuntasCrianca[i]), extremo))
      faltando += faltando.empty() ? kJuntasCrianca[i] : std::string(", ") + kJuntasCrianca[i];
  }
  if (!faltando.empty())
    engine::Log::Line(engine::Concat("PoseCrianca on \"", GetNode().Path(), "\": no joint ", faltando,
                                     "; those parts stay still"));
}

void PoseCrianca::OnEnable() {
  // A kid placed again starts from where it now is, not from where it was parked.
  temPosicao_ = false;
  tempoPulo_ = -1;
  raioVisto_ = -1;
}

void PoseCrianca::LateUpdate() {
  engine::Animator* anim = animator.Get();
  if (!anim) return;
  const float dt = std::max(0.0f, Time().DeltaTime() * anim->speed);

  // The legs follow how fast the kid really moves over the ground.
  const Vec3 posicao = GetNode().Position();
  float velocidade = 0;
  if (temPosicao_ && dt > 0) {
    const Vec3 d = posicao - ultimaPosicao_;
    velocidade = std::sqrt(d.x * d.x + d.z * d.z) / dt;
  }
  ultimaPosicao_ = posicao;
  temPosicao_ = true;

  const float velAnim = std::max(0.0f, anim->GetFloat(pVelAnimPulo_));
  const bool fugir = anim->GetBool(pFugir_);
  const bool comemorando = anim->GetBool(pComemorando_);
  const bool apertando = anim->GetBool(pApertando_);
  if (anim->ConsumeTrigger(pPularCerca_)) tempoPulo_ = 0;

  const float alvoCorrida = velocidadeCorrida > 0 ? engine::Clamp01(velocidade / velocidadeCorrida) : 1.0f;
  const float passoPeso = 1 - std::exp(-suavizacao * dt);
  corrida_ = AproximarPeso(corrida_, alvoCorrida, passoPeso);
  variacaoCorrida_ =
      AproximarPeso(variacaoCorrida_, engine::Clamp01(anim->GetFloat(pVariacaoCorrida_)), passoPeso);
  variacaoFugir_ = AproximarPeso(variacaoFugir_, engine::Clamp01(anim->GetFloat(pVariacaoFugir_)), passoPeso);
  fuga_ = AproximarPeso(fuga_, fugir ? 1.0f : 0.0f, passoPeso);
  comemora_ = AproximarPeso(comemora_, comemorando ? 1.0f : 0.0f, passoPeso);
  aperta_ = AproximarPeso(aperta_, apertando ? 1.0f : 0.0f, passoPeso);

  const float passos =
      std::min(frequenciaBase + frequenciaPorVel * velAnim, frequenciaMaxima) * (1 + 0.2f * fuga_);
  fase_ = std::fmod(fase_ + kDoisPiCrianca * passos * dt, kDoisPiCrianca);
  relogio_ = std::fmod(relogio_ + dt, kCicloCrianca);

  pulo_ = 0;
  if (tempoPulo_ >= 0) {
    tempoPulo_ += dt;
    const float u = duracaoPulo > 0 ? tempoPulo_ / duracaoPulo : 1;
    pulo_ = u < 1 ? std::sin(kPiCrianca * u) : 0;
    if (u >= 1) tempoPulo_ = -1;
  }

  // What no camera sees need not be posed: the weights above keep moving, so it comes into view
  // in the pose it would have had.
  if (render_ && !apertando) {
    if (raioVisto_ < 0) {  // a model keeps its size: measured once it is placed
      const Vec3 escala = GetNode().LossyScale();
      raioVisto_ = kRaioCrianca * std::max({std::fabs(escala.x), std::fabs(escala.y), std::fabs(escala.z)}) +
                   kFolgaCameraCrianca;
      alturaCentro_ = kAlturaCentroCrianca * escala.y;
    }
    if (!render_->MayBeSeen(posicao + Vec3(0, alturaCentro_, 0), raioVisto_)) return;
  }

  const float s = std::sin(fase_);
  const float c = std::cos(fase_);
  const float passo = amplitudePasso * corrida_ * s;
  const float respiracao = std::sin(kDoisPiCrianca * kRespiracaoCriancaHz * relogio_);
  const float aceno = std::sin(kDoisPiCrianca * kAcenoHz * relogio_);

  // Running: the legs stride, the hips bob; arms pump (0) or reach for the animal (1).
  PoseCorpo corrida;
  corrida.pernaE = passo;
  corrida.pernaD = -passo;
  const float bombeia = 0.9f * passo;
  corrida.bracoE = Lerp(-bombeia - 12 * corrida_, -82 + 8 * s * corrida_, variacaoCorrida_ * corrida_);
  corrida.bracoD = Lerp(bombeia - 12 * corrida_, -82 - 8 * s * corrida_, variacaoCorrida_ * corrida_);
  corrida.aberturaE = corrida.aberturaD = 6 + 4 * corrida_;
  corrida.coluna1 = 9 * corrida_;
  corrida.coluna2 = 2 * respiracao * (1 - corrida_);
  corrida.cabecaX = 3 * c * corrida_ - 6 * corrida_;
  corrida.altura = alturaBalanco * corrida_ * s * s;

  // Fleeing: the same legs, faster; arms waving over the head (0) or flung back while the kid
  // looks back over its shoulder (1).
  PoseCorpo fuga = corrida;
  fuga.bracoE = Lerp(-160 + 18 * aceno, 55 + 25 * s, variacaoFugir_);
  fuga.bracoD = Lerp(-160 - 18 * aceno, 55 - 25 * s, variacaoFugir_);
  fuga.aberturaE = fuga.aberturaD = Lerp(22, 28, variacaoFugir_);
  fuga.coluna1 = Lerp(4, 18, variacaoFugir_) * corrida_;
  fuga.cabecaX = Lerp(-12, 0, variacaoFugir_);
  fuga.cabecaY = Lerp(10 * aceno, 45, variacaoFugir_);

  // Cheering: hops on the spot, both arms up and waving, face to the sky.
  PoseCorpo festa;
  const float pulinho = std::fabs(std::sin(kDoisPiCrianca * kPulinhoHz * relogio_));
  festa.pernaE = -6 * pulinho;
  festa.pernaD = 6 * pulinho;
  festa.bracoE = -165 + 12 * aceno;
  festa.bracoD = -165 - 12 * aceno;
  festa.aberturaE = festa.aberturaD = 28;
  festa.coluna1 = -4;
  festa.cabecaX = -14;
  festa.altura = alturaComemoracao * pulinho;

  // Holding the caught animal up over the head like a trophy: both arms up and in, leaning back a
  // little under the weight, rocking proudly from side to side.
  PoseCorpo trofeu;
  trofeu.pernaE = -7;
  trofeu.pernaD = 7;
  trofeu.bracoE = trofeu.bracoD = -172;
  trofeu.aberturaE = trofeu.aberturaD = -4;
  trofeu.coluna1 = -5;
  trofeu.coluna2 = -4;
  trofeu.giroColuna2 = 6 * std::sin(kDoisPiCrianca * kBalancoAbracoHz * relogio_);
  trofeu.cabecaX = -18;

  PoseCorpo p = Misturar(corrida, fuga, fuga_);
  p = Misturar(p, festa, comemora_);
  p = Misturar(p, trofeu, aperta_);

  // The fence jump: up and over, one leg forward and one back, arms up for balance.
  if (pulo_ > 0) {
    p.pernaE = Lerp(p.pernaE, -70, pulo_);
    p.pernaD = Lerp(p.pernaD, 45, pulo_);
    p.bracoE = Lerp(p.bracoE, -130, pulo_);
    p.bracoD = Lerp(p.bracoD, -130, pulo_);
    p.coluna1 = Lerp(p.coluna1, 15, pulo_);
    p.altura += alturaPulo * pulo_;
  }

  juntas_[COLUNA].Posicionar(Vec3(0), Vec3(0, p.altura, 0));
  juntas_[COLUNA1].Posicionar(Vec3(p.coluna1, 0, 0), Vec3(0));
  juntas_[COLUNA2].Posicionar(Vec3(p.coluna2, p.giroColuna2, 0), Vec3(0));
  juntas_[CABECA].Posicionar(Vec3(p.cabecaX, p.cabecaY, 0), Vec3(0));
  // A hanging limb turned about +z swings towards +x: the left arm opens with a negative turn.
  juntas_[BRACO_E].Posicionar(Vec3(p.bracoE, 0, -p.aberturaE), Vec3(0));
  juntas_[BRACO_D].Posicionar(Vec3(p.bracoD, 0, p.aberturaD), Vec3(0));
  juntas_[PERNA_E].Posicionar(Vec3(p.pernaE, 0, 0), Vec3(0));
  juntas_[PERNA_D].Posicionar(Vec3(p.pernaD, 0, 0), Vec3(0));
}

int PoseCrianca::JuntasEncontradas() const {
  int n = 0;
  for (const Articulacao& a : juntas_)
    if (a.node) ++n;
  return n;
}

}  // namespace game
