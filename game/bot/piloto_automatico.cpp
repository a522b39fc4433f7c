#include "game/bot/piloto_automatico.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/player/item_capa_de_heroi.h"
#include "game/player/item_pimenta.h"
#include "game/player/player_controller.h"
#include "game/player/item_coletavel.h"
#include "game/player/moeda.h"
#include "game/player/player_status.h"
#include "game/player/teclas_jogo.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"

namespace game {

namespace {

constexpr float kAproximacaoKidPiloto = 0.5f;  // a kid runs at half the animal's pace
constexpr float kIntervaloPuloPiloto = 0.3f;   // seconds between two jump presses
constexpr float kPassoPlanoPiloto = 1.0f / 60; // seconds of one step of a plan: a frame
constexpr float kDirecaoNoArPiloto = 0.35f;    // the share of the steering kept in flight
constexpr float kLimiteFugaPiloto = 7;         // a fleeing kid this far out runs straight down the street
constexpr float kCustoKidPiloto = 1000;        // meeting a kid, against ...
constexpr float kPesoMoedaPiloto = 1;          // ... a coin on the way ...
constexpr float kPesoItemPiloto = 3;           // ... the species' collectible or the water pot ...
constexpr float kPesoPoderPiloto = 12;         // ... and the pepper or the cape
constexpr float kPesoPertoPiloto = 2;          // passing a kid closely, per metre short of a metre
constexpr float kPesoPuloPiloto = 0.5f;        // a jump spends stamina that a later one may need
constexpr int kMaxKidsPiloto = 96;
constexpr int kMaxColetasPiloto = 96;

// A kid that is out on the street ahead of (or beside) the animal, where a player sees it.
bool KidVisivelAoPiloto(const Inimigo* kid) {
  if (!kid || !kid->GetNode().ActiveInHierarchy() || kid->capturou) return false;
  return kid->GetNode().Position().z > Inimigo::kPosicaoEstacionado.z + 1;
}

// The box a body shows, as its solid collider has it; `padrao` when it has none.
engine::Bounds CorpoVisivelPiloto(const engine::Node& node, engine::Vec3 padrao) {
  if (const auto* c = node.GetComponent<engine::BoxCollider>(); c && !c->isTrigger && c->Enabled())
    return c->Bounds();
  const engine::Vec3 p = node.Position();
  engine::Bounds b;
  b.min = p - engine::Vec3(padrao.x / 2, 0, padrao.z / 2);
  b.max = p + engine::Vec3(padrao.x / 2, padrao.y, padrao.z / 2);
  return b;
}

}  // namespace

struct PilotoAutomatico::Plano {
  int lado1 = 0;  // -1 left, 0 none, +1 right, held until `fim1` seconds from now ...
  float fim1 = 0;
  int lado2 = 0;  // ... then this one
  bool pular = false;
};

struct PilotoAutomatico::Cena {
  struct Kid {
    float x, z, topo, meiaLargura, meiaProfundidade;
  };
  struct Coleta {
    float x, z, valor;
  };
  float L = -2, H = 2;
  float x = 0, z = 0, velocidade = 0;
  float meiaLargura = 0.35f, meiaProfundidade = 0.6f;
  float tempoVoo = 0;      // seconds of flight left (the cape's bar); 0 on the ground
  float tempoAfastar = 0;  // seconds the kids still flee (the pepper's bar or a revive's)
  bool podePular = false;
  int ladoSegurado = 0;    // the keys held now steer this frame still: new ones act from the next
  float atrasoTecla = 0;
  float velocidadePulo = 0, gravidade = 9.81f;
  Kid kids[kMaxKidsPiloto];
  int nKids = 0;
  Coleta coletas[kMaxColetasPiloto];
  int nColetas = 0;
};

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

void PilotoAutomatico::Olhar(Cena& cena) const {
  const GameManager& gm = *GameManager::GetInstance();
  const engine::Node& animal = *gm.jogador.Get();
  cena.L = gm.limiteHorizontal.x;
  cena.H = gm.limiteHorizontal.y;
  const engine::Vec3 p = animal.Position();
  cena.x = p.x;
  cena.z = p.z;
  cena.velocidade = gm.ObterVelocidade();
  cena.ladoSegurado = direita_ ? 1 : esquerda_ ? -1 : 0;
  cena.atrasoTecla = Time().DeltaTime();
  const PlayerController* pc = PlayerController::GetInstance();
  const engine::Bounds corpo = CorpoVisivelPiloto(animal, engine::Vec3(0.7f, 1, 1.2f));
  cena.meiaLargura = (corpo.max.x - corpo.min.x) / 2;
  cena.meiaProfundidade = (corpo.max.z - corpo.min.z) / 2;
  cena.tempoVoo = gm.EstaNoAr() ? std::max(gm.ObterTempoRestanteNoAr(), kPassoPlanoPiloto) : 0;
  cena.tempoAfastar = gm.AfastandoInimigos() ? gm.ObterTempoAfastadoInimigo() : 0;
  // How high a jump goes, as a player learns it by jumping: one physics step of the jump's push.
  cena.velocidadePulo = 0;
  if (pc)
    if (const engine::Rigidbody* rb = pc->rb.Get())
      cena.velocidadePulo = pc->forcaPulo * engine::Clock::kFixedDeltaTime / rb->EffectiveMass();
  if (const auto* fisica = GetWorld().GetSystem<engine::PhysicsSystem>()) cena.gravidade = -fisica->Gravity().y;
  const PlayerStatus* ps = PlayerStatus::GetInstance();
  cena.podePular = !gm.EstaNoAr() && pc && ps && p.y < 0.05f && cena.velocidadePulo > 0 &&
                   ps->ObterEstamina() > static_cast<float>(ps->custoEstaminaPulo) &&
                   (ultimoPulo_ < 0 || tempoCorrida_ - ultimoPulo_ >= kIntervaloPuloPiloto);

  // Only what can meet the animal within the plan's time, and no farther than the fog lets one see.
  const float alcance = std::min(alcanceVisao, (1 + kAproximacaoKidPiloto) * cena.velocidade *
                                                       horizontePlano * (gm.EstaNoAr() ? 1.5f : 1.0f) + 2);
  cena.nKids = 0;
  for (const auto& ref : gm.cenariosInstanciados)
    if (const Cenario* c = ref.Get())
      for (const auto& k : c->inimigos) {
        const Inimigo* kid = k.Get();
        if (!KidVisivelAoPiloto(kid) || cena.nKids >= kMaxKidsPiloto) continue;
        const engine::Bounds b = CorpoVisivelPiloto(kid->GetNode(), engine::Vec3(0.5f, 1.2f, 0.36f));
        const float kz = (b.min.z + b.max.z) / 2;
        if (kz - cena.z < -2 || kz - cena.z > alcance) continue;
        cena.kids[cena.nKids++] = {(b.min.x + b.max.x) / 2, kz, b.max.y, (b.max.x - b.min.x) / 2,
                                   (b.max.z - b.min.z) / 2};
      }
  cena.nColetas = 0;
  auto ver = [&](const engine::Vec3& q, float valor) {
    if (cena.nColetas >= kMaxColetasPiloto || q.z < cena.z || q.z - cena.z > alcance) return;
    cena.coletas[cena.nColetas++] = {q.x, q.z, valor};
  };
  for (const auto& ref : gm.moedasVisiveis)
    if (const Moeda* m = ref.Get(); m && m->GetNode().ActiveInHierarchy() && !m->ColetadoNestaExibicao())
      ver(m->GetNode().Position(), kPesoMoedaPiloto);
  if (const ItemColetavel* item = gm.itemLiberado.Get();
      item && item->GetNode().ActiveInHierarchy() && !item->ColetadoNestaExibicao()) {
    // What an item does shows on it: the pepper and the cape save the animal from the kids.
    const engine::Node& n = item->GetNode();
    const bool poder = n.GetComponent<ItemPimenta>() || n.GetComponent<ItemCapaDeHeroi>();
    ver(n.Position(), poder ? kPesoPoderPiloto : kPesoItemPiloto);
  }
}

// The plan played ahead: the animal as the keys move it, each kid running at it (away from it
// while the kids flee), the pickups it passes over.
float PilotoAutomatico::Custo(const Cena& cena, const Plano& plano) const {
  float kx[kMaxKidsPiloto], kz[kMaxKidsPiloto];
  for (int i = 0; i < cena.nKids; ++i) {
    kx[i] = cena.kids[i].x;
    kz[i] = cena.kids[i].z;
  }
  bool tomada[kMaxColetasPiloto] = {};
  const float h = kPassoPlanoPiloto;
  const float v = cena.velocidade;
  const float passoKid = kAproximacaoKidPiloto * v * h;
  float x = cena.x, z = cena.z, y = 0, vy = plano.pular ? cena.velocidadePulo : 0;
  float custo = plano.pular ? kPesoPuloPiloto : 0;
  const int passos = static_cast<int>(std::ceil(horizontePlano / h));
  for (int s = 0; s < passos; ++s) {
    const float t = static_cast<float>(s) * h;
    const int lado = t < cena.atrasoTecla ? cena.ladoSegurado : t < plano.fim1 ? plano.lado1 : plano.lado2;
    const bool voando = t < cena.tempoVoo;
    const float zAntes = z;
    if (voando) {
      x += kDirecaoNoArPiloto * static_cast<float>(lado) * v * 1.5f * h;
      z += v * 1.5f * h;
    } else {
      x += static_cast<float>(lado) * v * h;
      z += v * h;
      if (vy != 0 || y > 0) {
        y += vy * h;
        vy -= cena.gravidade * h;
        if (y <= 0) y = vy = 0;
      }
    }
    x = std::clamp(x, cena.L, cena.H);
    const bool fogem = t < cena.tempoAfastar;
    const float peso = 1 - 0.5f * t / horizontePlano;  // the near future is surer
    for (int i = 0; i < cena.nKids; ++i) {
      const float dx = x - kx[i], dz = z - kz[i];
      const float d = std::sqrt(dx * dx + dz * dz);
      if (fogem) {
        if (std::fabs(kx[i]) >= kLimiteFugaPiloto)
          kz[i] += passoKid;
        else if (d > 1e-4f) {
          kx[i] -= dx / d * passoKid;
          kz[i] -= dz / d * passoKid;
        }
        continue;
      }
      if (d > 1e-4f) {
        kx[i] += dx / d * passoKid;
        kz[i] += dz / d * passoKid;
      }
      if (voando) continue;
      const Cena::Kid& k = cena.kids[i];
      const float folgaX = std::fabs(x - kx[i]) - cena.meiaLargura - k.meiaLargura;
      const float folgaZ = std::fabs(z - kz[i]) - cena.meiaProfundidade - k.meiaProfundidade;
      if (folgaX < margemPerigo && folgaZ < margemPerigo && y < k.topo + 0.05f)
        return custo + kCustoKidPiloto * (0.1f + (1 - t / horizontePlano) * (1 - t / horizontePlano));
      if (folgaZ < margemPerigo && folgaX < 1) custo += kPesoPertoPiloto * (1 - folgaX) * h * peso;
    }
    for (int i = 0; i < cena.nColetas; ++i) {
      const Cena::Coleta& c = cena.coletas[i];
      if (tomada[i] || c.z < zAntes - 0.5f || c.z > z + 0.5f) continue;
      if (std::fabs(c.x - x) < larguraColeta && y < 1.5f) {
        tomada[i] = true;
        custo -= c.valor * peso;
      }
    }
  }
  return custo;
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

  Cena cena;
  Olhar(cena);
  // Hold one side (or none) for a while, then another; a side all along also with a jump, when one
  // can be made. A wait before a dash is a plan too: kids drawn to one side are passed on the other.
  constexpr int kLados[3] = {0, -1, 1};
  constexpr float kFins1[] = {0.1f, 0.25f, 0.45f, 0.7f, 1.0f, 1.4f};
  Plano melhor;
  float custoMelhor = 0;
  bool primeiro = true;
  auto tentar = [&](const Plano& plano) {
    float custo = Custo(cena, plano);
    if (plano.lado1 != ultimoLado_) custo += 0.02f;  // no dithering between two plans alike
    if (primeiro || custo < custoMelhor) {
      melhor = plano;
      custoMelhor = custo;
      primeiro = false;
    }
  };
  for (int a : kLados) {
    Plano reto;
    reto.lado1 = reto.lado2 = a;
    tentar(reto);
    if (cena.podePular) {
      reto.pular = true;
      tentar(reto);
    }
    for (int b : kLados) {
      if (a == b) continue;
      for (float f1 : kFins1) {
        Plano plano;
        plano.lado1 = a;
        plano.fim1 = f1;
        plano.lado2 = b;
        tentar(plano);
      }
    }
  }
  ultimoLado_ = melhor.lado1;
  Segurar(TeclasJogo::Tecla(AcaoJogo::ESQUERDA), esquerda_, melhor.lado1 < 0);
  Segurar(TeclasJogo::Tecla(AcaoJogo::DIREITA), direita_, melhor.lado1 > 0);

  // A jump is a tap of Space: down and up in one go, seen by the game as one press next frame.
  if (melhor.pular)
    if (auto* input = GetWorld().GetSystem<engine::Input>()) {
      input->QueueKey(TeclasJogo::Tecla(AcaoJogo::PULAR), true);
      input->QueueKey(TeclasJogo::Tecla(AcaoJogo::PULAR), false);
      ultimoPulo_ = tempoCorrida_;
    }
}

ENGINE_REGISTER_COMPONENT(PilotoAutomatico, [](engine::FieldTable<PilotoAutomatico>& f) {
  f.Field("alcanceVisao", &PilotoAutomatico::alcanceVisao);
  f.Field("margemPerigo", &PilotoAutomatico::margemPerigo);
  f.Field("larguraColeta", &PilotoAutomatico::larguraColeta);
  f.Field("horizontePlano", &PilotoAutomatico::horizontePlano);
  f.Field("relatarNoLog", &PilotoAutomatico::relatarNoLog);
})

}  // namespace game
