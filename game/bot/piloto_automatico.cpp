#include "game/bot/piloto_automatico.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/item_coletavel.h"
#include "game/player/moeda.h"
#include "game/player/player_status.h"
#include "game/player/teclas_jogo.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"

namespace game {

namespace {

constexpr int kFaixasPiloto = 9;               // lanes scored across the street, its edges included
constexpr float kPesoKidPiloto = 10;           // a kid in a lane against ...
constexpr float kPesoMoedaPiloto = 1;          // ... a coin in it ...
constexpr float kPesoItemPiloto = 3;           // ... and the item
constexpr float kPesoMudancaPiloto = 0.05f;    // a lane far off costs a little: no wandering for nothing
constexpr float kAproximacaoKidPiloto = 1.5f;  // a kid runs at half the run's speed towards the animal
constexpr float kIntervaloPuloPiloto = 0.3f;   // seconds between two jump presses

// A kid that is out on the street ahead of (or beside) the animal, where a player sees it.
bool KidVisivelAoPiloto(const Inimigo* kid) {
  if (!kid || !kid->GetNode().ActiveInHierarchy() || kid->capturou) return false;
  return kid->GetNode().Position().z > Inimigo::kPosicaoEstacionado.z + 1;
}

}  // namespace

void PilotoAutomatico::Pedir(bool ativo, float segundosMaximos) {
  pedido_ = ativo;
  segundosMaximos_ = std::max(0.0f, segundosMaximos);
}

void PilotoAutomatico::Instalar(engine::World& world) {
  if (!pedido_) return;
  world.CreateNode(kNome)->AddComponent<PilotoAutomatico>();
}

void PilotoAutomatico::Awake() { instance_ = this; }

void PilotoAutomatico::OnDestroy() {
  SoltarTudo();
  // A script that ends before the game over still gets the line, with the run as far as it went.
  if (!relatado_ && quadros_ > 0 && relatarNoLog) {
    if (!terminou_) fim_ = std::chrono::steady_clock::now();
    engine::Log::Line(Resumo());
  }
  relatado_ = true;
  if (instance_ == this) instance_ = nullptr;
}

std::string PilotoAutomatico::Resumo() const {
  const double segundos = std::chrono::duration<double>(fim_ - inicio_).count();
  const long long porSegundo = segundos > 0 ? std::llround(static_cast<double>(quadros_) / segundos) : 0;
  return engine::Concat(
      "autoplay: ", distancia_, " m, ", moedas_, " coins, ", itens_, " items, ",
      capturado_ ? engine::Concat("caught at ", distancia_, " m") : std::string("not caught"), ", ",
      porSegundo, " frames/s");
}

void PilotoAutomatico::Segurar(engine::Key tecla, bool& segurada, bool querSegurar) {
  if (segurada == querSegurar) return;
  if (auto* input = GetWorld().GetSystem<engine::Input>()) input->QueueKey(tecla, querSegurar);
  segurada = querSegurar;
}

void PilotoAutomatico::SoltarTudo() {
  Segurar(TeclasJogo::Tecla(AcaoJogo::ESQUERDA), esquerda_, false);
  Segurar(TeclasJogo::Tecla(AcaoJogo::DIREITA), direita_, false);
}

void PilotoAutomatico::Terminar(bool capturado) {
  SoltarTudo();
  terminou_ = true;
  capturado_ = capturado;
  fim_ = std::chrono::steady_clock::now();
  if (relatarNoLog && !relatado_) {
    engine::Log::Line(Resumo());
    relatado_ = true;
  }
}

// An item is counted when the one out vanishes into its burst, as the player sees it taken.
void PilotoAutomatico::ContarItem() {
  const GameManager* gm = GameManager::GetInstance();
  const ItemColetavel* item = gm ? gm->itemLiberado.Get() : nullptr;
  if (item != itemVisto_) {
    itemVisto_ = item;
    itemContado_ = item && item->ColetadoNestaExibicao();
  }
  if (!item) return;
  if (!item->ColetadoNestaExibicao()) {
    itemContado_ = false;
  } else if (!itemContado_) {
    itemContado_ = true;
    ++itens_;
  }
}

float PilotoAutomatico::EscolherFaixa(float xAnimal, float zAnimal, float velocidade,
                                      bool kidsPerigosos) const {
  const GameManager& gm = *GameManager::GetInstance();
  const float L = gm.limiteHorizontal.x, H = gm.limiteHorizontal.y;
  float custo[kFaixasPiloto];
  float faixa[kFaixasPiloto];
  for (int i = 0; i < kFaixasPiloto; ++i) {
    faixa[i] = L + (H - L) * static_cast<float>(i) / static_cast<float>(kFaixasPiloto - 1);
    custo[i] = kPesoMudancaPiloto * std::fabs(faixa[i] - xAnimal);
  }
  // A kid runs at the animal: until they meet, it closes a third of the distance between them
  // sideways at most, while the animal covers as much sideways as forwards. So a lane is safe from a
  // kid when the animal, steering there, ends up farther from the kid's reach than a body's width.
  // Only kids near enough to be dodged now count: a dash started early only draws them after it.
  if (kidsPerigosos) {
    const float horizonte = tempoReacao * kAproximacaoKidPiloto * velocidade;
    for (const auto& ref : gm.cenariosInstanciados)
      if (const Cenario* c = ref.Get())
        for (const auto& k : c->inimigos) {
          const Inimigo* kid = k.Get();
          if (!KidVisivelAoPiloto(kid)) continue;
          const engine::Vec3 p = kid->GetNode().Position();
          const float dz = p.z - zAnimal;
          if (dz < -0.5f || dz > horizonte) continue;
          const float frente = std::max(dz, 0.0f);
          const float perto = 1 / (1 + 0.15f * frente);
          for (int i = 0; i < kFaixasPiloto; ++i) {
            const float passo = std::clamp(faixa[i] - xAnimal, -frente, frente);
            const float folga = std::fabs(xAnimal + passo - p.x) - frente / 3;
            if (folga < larguraPerigo)
              custo[i] += kPesoKidPiloto * perto * (larguraPerigo - folga) / larguraPerigo;
          }
        }
  }
  // A pickup pays only in a lane the animal can still reach before it: sideways as fast as forwards.
  auto pagar = [&](const engine::Vec3& p, float peso) {
    const float dz = p.z - zAnimal;
    if (dz <= 0 || dz > alcanceVisao) return;
    const float perto = 1 / (1 + 0.1f * dz);
    for (int i = 0; i < kFaixasPiloto; ++i)
      if (std::fabs(faixa[i] - p.x) < larguraColeta && std::fabs(faixa[i] - xAnimal) <= dz + 0.5f)
        custo[i] -= peso * perto;
  };
  for (const auto& ref : gm.moedasVisiveis)
    if (const Moeda* m = ref.Get(); m && m->GetNode().ActiveInHierarchy() && !m->ColetadoNestaExibicao())
      pagar(m->GetNode().Position(), kPesoMoedaPiloto);
  if (const ItemColetavel* item = gm.itemLiberado.Get();
      item && item->GetNode().ActiveInHierarchy() && !item->ColetadoNestaExibicao())
    pagar(item->GetNode().Position(), kPesoItemPiloto);
  (void)velocidade;
  int melhor = 0;
  for (int i = 1; i < kFaixasPiloto; ++i)
    if (custo[i] < custo[melhor] - 1e-4f ||
        (std::fabs(custo[i] - custo[melhor]) <= 1e-4f &&
         std::fabs(faixa[i] - xAnimal) < std::fabs(faixa[melhor] - xAnimal)))
      melhor = i;
  return faixa[melhor];
}

bool PilotoAutomatico::KidNoCaminho(float xAnimal, float zAnimal, float alcance) const {
  const GameManager& gm = *GameManager::GetInstance();
  for (const auto& ref : gm.cenariosInstanciados)
    if (const Cenario* c = ref.Get())
      for (const auto& k : c->inimigos) {
        const Inimigo* kid = k.Get();
        if (!KidVisivelAoPiloto(kid)) continue;
        const engine::Vec3 p = kid->GetNode().Position();
        const float dz = p.z - zAnimal;
        if (dz > 0 && dz <= alcance && std::fabs(p.x - xAnimal) < larguraPerigo) return true;
      }
  return false;
}

void PilotoAutomatico::Update() {
  if (terminou_) return;
  GameManager* gm = GameManager::GetInstance();
  const PlayerStatus* ps = PlayerStatus::GetInstance();
  engine::Node* animal = gm ? gm->jogador.Get() : nullptr;
  if (!gm || !animal) return;
  const FaseCorrida fase = gm->Fase();
  if (quadros_ == 0) inicio_ = std::chrono::steady_clock::now();
  ++quadros_;
  if (fase != FaseCorrida::MENU && fase != FaseCorrida::INTRO) tempoCorrida_ += Time().UnscaledDeltaTime();
  distancia_ = gm->GetDistanciaCorridaEmInt();
  moedas_ = ps ? ps->ObterMoedasColetads() : 0;
  ContarItem();
  if (fase == FaseCorrida::FIM) {
    Terminar(true);
    return;
  }
  if (segundosMaximos_ > 0 && tempoCorrida_ >= segundosMaximos_) {
    Terminar(false);
    return;
  }
  if (fase != FaseCorrida::CORRENDO) {
    // The offer is left to run out; nothing is held meanwhile.
    SoltarTudo();
    return;
  }

  const engine::Vec3 p = animal->Position();
  const float velocidade = gm->ObterVelocidade();
  const bool kidsPerigosos = !gm->EstaNoAr() && !gm->AfastandoInimigos();
  const float alvo = EscolherFaixa(p.x, p.z, velocidade, kidsPerigosos);
  Segurar(TeclasJogo::Tecla(AcaoJogo::ESQUERDA), esquerda_, alvo < p.x - folgaDirecao);
  Segurar(TeclasJogo::Tecla(AcaoJogo::DIREITA), direita_, alvo > p.x + folgaDirecao);

  // A jump is a tap of Space: down and up in one go, seen by the game as one press next frame.
  const float agora = tempoCorrida_;
  const bool podePular = ps && ps->ObterEstamina() > static_cast<float>(ps->custoEstaminaPulo) &&
                         (ultimoPulo_ < 0 || agora - ultimoPulo_ >= kIntervaloPuloPiloto);
  if (kidsPerigosos && podePular &&
      KidNoCaminho(p.x, p.z, distanciaPulo * kAproximacaoKidPiloto * velocidade)) {
    if (auto* input = GetWorld().GetSystem<engine::Input>()) {
      input->QueueKey(TeclasJogo::Tecla(AcaoJogo::PULAR), true);
      input->QueueKey(TeclasJogo::Tecla(AcaoJogo::PULAR), false);
    }
    ultimoPulo_ = agora;
  }
}

ENGINE_REGISTER_COMPONENT(PilotoAutomatico, [](engine::FieldTable<PilotoAutomatico>& f) {
  f.Field("alcanceVisao", &PilotoAutomatico::alcanceVisao);
  f.Field("larguraPerigo", &PilotoAutomatico::larguraPerigo);
  f.Field("larguraColeta", &PilotoAutomatico::larguraColeta);
  f.Field("tempoReacao", &PilotoAutomatico::tempoReacao);
  f.Field("distanciaPulo", &PilotoAutomatico::distanciaPulo);
  f.Field("folgaDirecao", &PilotoAutomatico::folgaDirecao);
  f.Field("relatarNoLog", &PilotoAutomatico::relatarNoLog);
})

}  // namespace game
