#include "game/run/inimigo.h"

#include <cmath>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "game/player/moeda.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "game/services/opcoes_manager.h"

namespace game {
namespace {

constexpr float kFatorVelocidade = 0.5f;  // a kid runs at half the run's speed
constexpr float kFatorAnimPulo = 0.125f;  // run speed -> stride animation speed
constexpr float kDistanciaMoeda = 3;      // a fleeing kid closer than this drops its coin
constexpr float kDistanciaFala = 10;      // only kids closer than this speak
constexpr float kSuavizacaoAltura = 10;   // per second, easing on and off the kerb
constexpr float kAlcanceOlharRua = 100;   // a kid running straight looks this far down the street

// Yaw of a heading, degrees about +y, 0 looking down +z.
float GuinadaDe(const engine::Vec3& frente) {
  if (frente.x == 0 && frente.z == 0) return 0;
  return glm::degrees(std::atan2(frente.x, frente.z));
}

bool EhDoJogador(const engine::Collision& c) {
  if (c.node && c.node->CompareTag("Player")) return true;
  if (c.collider && c.collider->GetNode().CompareTag("Player")) return true;
  return c.rigidbody && c.rigidbody->GetNode().CompareTag("Player");
}

// The tagged object the contact belongs to: the collider's own node, else its body's node.
engine::Node* ObjetoDoJogador(const engine::Collision& c) {
  if (c.node && c.node->CompareTag("Player")) return c.node;
  if (c.collider && c.collider->GetNode().CompareTag("Player")) return &c.collider->GetNode();
  if (c.rigidbody && c.rigidbody->GetNode().CompareTag("Player")) return &c.rigidbody->GetNode();
  return nullptr;
}

// Every kid that exists, in any world: a contact asks whether some kid already holds the animal,
// and walking every component of the world for it cost more than the rest of the step.
std::vector<Inimigo*>& InimigosExistentes() {
  static std::vector<Inimigo*> kids = [] {
    std::vector<Inimigo*> v;
    v.reserve(256);
    return v;
  }();
  return kids;
}

}  // namespace

// ---- creation and activation ---------------------------------------------------------------------

Inimigo::Inimigo() { InimigosExistentes().push_back(this); }

Inimigo::~Inimigo() { std::erase(InimigosExistentes(), this); }

void Inimigo::Awake() {
  if (!jogadorRef) jogadorRef = GetWorld().FindWithTag("Player");
  if (!gm) gm = GameManager::GetInstance();
  EscolherVariacao();
  // A voice is synthesised on its first use: render them while the street is built, not on the
  // frame a kid first shouts; where they are heard, on a worker, as the music (headless, at once).
  if (auto* biblioteca = GetWorld().GetSystem<engine::AudioLibrary>()) {
    auto* audio = GetWorld().GetSystem<engine::AudioSystem>();
    const bool ouvido = audio && audio->Backend().IsDevice();
    for (const auto* lista : {&sonsDefault, &sonsComemoracao, &sonsMedo})
      for (const std::string& clip : *lista) biblioteca->Prepare(clip, ouvido);
  }
  iniciado_ = true;
}

void Inimigo::EscolherVariacao() {
  engine::Node* escolhida = nullptr;
  if (!variacoes.empty()) {
    const int i = engine::Random::Range(0, static_cast<int>(variacoes.size()));
    for (int k = 0; k < static_cast<int>(variacoes.size()); ++k)
      if (engine::Node* v = variacoes[static_cast<size_t>(k)].Get()) v->SetActive(k == i);
    escolhida = variacoes[static_cast<size_t>(i)].Get();
  }
  variacaoEscolhida_ = escolhida;
  if (!escolhida) {
    engine::Log::Line(engine::Concat("Inimigo on \"", GetNode().Path(), "\": no model to show"));
    return;
  }
  slotCriancaCapturada = escolhida->Find(kCaminhoSlot);
  if (!slotCriancaCapturada)
    engine::Log::Line(engine::Concat("Inimigo on \"", GetNode().Path(), "\": model \"", escolhida->Name(),
                                     "\" has no bone ", kCaminhoSlot,
                                     "; a catch holds the animal at the kid"));
  engine::Animator* animator = escolhida->GetComponent<engine::Animator>();
  if (!animator) animator = escolhida->GetComponentInChildren<engine::Animator>(true);
  ac = animator;
}

void Inimigo::OnEnable() {
  // OnEnable may come before Awake when the kid is created active.
  if (!iniciado_) return;
  deuMoeda = false;
  if (engine::Animator* a = ac.Get()) {
    a->SetFloat("variacaoCorrida", static_cast<float>(engine::Random::Effects().Range(0, 2)));
    a->SetFloat("variacaoFugir", static_cast<float>(engine::Random::Effects().Range(0, 2)));
  }
}

void Inimigo::Start() { SorteiaTempoParaFalar(); }

// ---- the chase -----------------------------------------------------------------------------------

void Inimigo::Update() {
  engine::Node* animal = jogadorRef.Get();
  GameManager* g = gm.Get();
  if (!animal || !g) return;
  engine::Node& node = GetNode();
  engine::Animator* a = ac.Get();
  const float dt = Time().DeltaTime();
  const engine::Vec3 posAnimal = animal->Position();
  const engine::Vec3 alvo(posAnimal.x, 0, posAnimal.z);

  if (a) a->SetFloat(pVelAnimPulo_, g->velocidade * kFatorAnimPulo);

  if (capturou) {
    animal->SetLocalPosition(offsetAnimalCapturado);
    animal->SetLocalRotation(engine::QuatFromEuler(eulerAnglesAnimalCapturado));
  } else {
    node.LookAt(alvo);
  }

  if (g->gameOver || g->ReviverAberto()) return;

  bool fugindo = false;
  if (g->AfastandoInimigos()) {
    if (capturou) LibertarAnimal();
    if (a && a->GetBool(pComemorando_)) a->SetBool(pComemorando_, false);
    const engine::Vec3 p = node.Position();
    if (-g->limitesLaterais < p.x && p.x < g->limitesLaterais) {
      node.SetRotation(node.Rotation() * engine::QuatFromEuler(engine::Vec3(0, 180, 0)));
    } else {
      node.LookAt(engine::Vec3(p.x, p.y, p.z + kAlcanceOlharRua));
    }
    if (g->ObterMotivoAfastandoInimigos() == MotivoAfastar::PIMENTA && !deuMoeda &&
        glm::distance(node.Position(), animal->Position()) < kDistanciaMoeda)
      DarMoeda();
    fugindo = true;
  }

  if (a && a->GetBool(pFugir_) != fugindo) a->SetBool(pFugir_, fugindo);
  // The holder stands with the animal up in its arms: when a hitpoint was to spare and the run goes
  // on, it must not carry the animal off down the street.
  if (capturou) return;

  const engine::Vec3 atual = node.Position();
  // Moving does not turn the kid: the heading serves the step and the upright turn after it.
  const engine::Vec3 frente = node.Forward();
  const engine::Vec3 p = atual + frente * (g->velocidade * kFatorVelocidade) * dt;
  yDestino = (-g->xBordaRua < atual.x && atual.x < g->xBordaRua) ? 0.0f : g->yOffroad;
  node.SetPosition(engine::Vec3(p.x, engine::Lerp(atual.y, yDestino, dt * kSuavizacaoAltura), p.z));
  node.SetRotation(engine::QuatFromEuler(engine::Vec3(0, GuinadaDe(frente), 0)));
}

void Inimigo::LateUpdate() {
  Falar();
  engine::Node& node = GetNode();
  const GameManager* g = gm.Get();
  const engine::Camera* camera = g ? g->mCamera.Get() : nullptr;
  if (!camera || !camera->Enabled()) camera = engine::Camera::Main(GetWorld());
  if (camera && node.Position().z < camera->GetNode().Position().z) {
    node.SetActive(false);
    node.SetPosition(kPosicaoEstacionado);
  }
  ultimaPosGlobal = node.Position();
}

// ---- speech --------------------------------------------------------------------------------------

void Inimigo::Falar() {
  if (comemorado) return;
  const engine::Node* animal = jogadorRef.Get();
  if (!animal || glm::distance(GetNode().Position(), animal->Position()) >= kDistanciaFala) return;
  if (tempoParaFalar > 0) {
    tempoParaFalar -= Time().DeltaTime();
    return;
  }
  if (engine::Random::Effects().Range(0, 3) == 0) {
    const GameManager* g = gm.Get();
    if (g && g->AfastandoInimigos()) {
      TocarUmDe(sonsMedo);
    } else if (g && g->gameOver) {
      TocarUmDe(sonsComemoracao);
      comemorado = true;
    } else {
      TocarUmDe(sonsDefault);
    }
  }
  SorteiaTempoParaFalar();
}

void Inimigo::TocarUmDe(const std::vector<std::string>& sons) {
  // An empty list plays nothing rather than reading past its end.
  engine::AudioSource* fonte = aSrc.Get();
  if (!fonte || sons.empty()) return;
  const std::string& clip =
      sons[static_cast<size_t>(engine::Random::Effects().Range(0, static_cast<int>(sons.size())))];
  fonte->PlayOneShot(clip);
}

void Inimigo::SorteiaTempoParaFalar() {
  tempoParaFalar = static_cast<float>(engine::Random::Effects().Range(1, 5));
}

// ---- the catch and the release -------------------------------------------------------------------

bool Inimigo::AnimalJaCapturado() const {
  const engine::World& mundo = GetWorld();
  for (const Inimigo* kid : InimigosExistentes())
    if (kid->capturou && &kid->GetWorld() == &mundo) return true;
  return false;
}

void Inimigo::OnCollisionEnter(const engine::Collision& collision) {
  if (!EhDoJogador(collision)) return;
  GameManager* g = gm.Get();
  if (g && (g->noAr || g->AfastandoInimigos())) return;
  engine::Node* animal = ObjetoDoJogador(collision);
  PlayerStatus* status = animal ? animal->GetComponent<PlayerStatus>() : nullptr;
  // An animal already in a kid's arms, or with no hitpoint left to take, is not caught twice: the
  // second kid would take it out of the first one's arms and make the catcher cheer.
  if (AnimalJaCapturado() || (status && status->GetHitpoints() <= 0)) return;
  if (status) status->TomarDano();
  if (engine::Animator* aa = AnimatorDoAnimal()) aa->SetBool("capturado", true);
  jogadorRef = animal;

  for (engine::Component* c : GetWorld().AllComponents()) {
    if (!c || &c->Type() != &Inimigo::StaticType() || !c->IsActiveAndEnabled()) continue;
    auto* kid = static_cast<Inimigo*>(c);
    if (kid != this) {
      if (engine::Animator* a = kid->ac.Get()) a->SetBool("comemorando", true);
      continue;
    }
    if (OpcoesManager::PodeVibrar())
      if (auto* platform = GetWorld().GetSystem<engine::Platform>()) platform->device.Vibrate();
    if (engine::Animator* a = ac.Get()) a->SetBool("apertando", true);
    posAnimalNaCaptura = animal->Position();
    MostrarSombraDoAnimal(false);
    paiDoAnimal_ = animal->Parent();
    engine::Node* slot = slotCriancaCapturada.Get();
    animal->SetParent(slot ? slot : &GetNode(), true);
    capturou = true;
  }
}

void Inimigo::LibertarAnimal() {
  if (engine::Animator* a = ac.Get()) a->SetBool("apertando", false);
  if (engine::Animator* aa = AnimatorDoAnimal()) aa->SetBool("capturado", false);
  if (engine::Node* animal = jogadorRef.Get()) {
    // Back to the top of the scene, where it ran before the catch.
    animal->SetParent(paiDoAnimal_.Get(), true);
    animal->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    animal->SetLocalScale(engine::Vec3(1));
    animal->SetPosition(posAnimalNaCaptura);
  }
  MostrarSombraDoAnimal(true);
  capturou = false;
}

// The animal's flat marker belongs on the ground: held up in the air it would float under its paws.
void Inimigo::MostrarSombraDoAnimal(bool visivel) {
  const PlayerController* pc = PlayerController::GetInstance();
  if (engine::Node* sombra = pc ? pc->sombra.Get() : nullptr) sombra->SetActive(visivel);
}

engine::Animator* Inimigo::AnimatorDoAnimal() const {
  if (const PlayerController* pc = PlayerController::GetInstance())
    if (engine::Animator* a = pc->GetAnimator()) return a;
  const engine::Node* animal = jogadorRef.Get();
  return animal ? animal->GetComponentInChildren<engine::Animator>() : nullptr;
}

// ---- coins, fences, position ---------------------------------------------------------------------

void Inimigo::DarMoeda() {
  deuMoeda = true;
  GameManager* g = gm.Get();
  if (!g) return;
  if (Moeda* moeda = g->ColocarMoeda(GetNode().Position())) moeda->ColetadaDaCrianca();
}

void Inimigo::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetNode().CompareTag("Cercado")) return;
  const float agora = static_cast<float>(Time().Time());
  if (agora <= timeUltimoPulo + delayPulo) return;
  if (engine::Animator* a = ac.Get()) a->SetTrigger("pular_cerca");
  timeUltimoPulo = agora;
}

void Inimigo::RetornaParaPosGlobal() { GetNode().SetPosition(ultimaPosGlobal); }

ENGINE_REGISTER_COMPONENT(Inimigo, [](engine::FieldTable<Inimigo>& f) {
  f.Field("variacoes", &Inimigo::variacoes);
  f.Field("aSrc", &Inimigo::aSrc);
  f.Field("sonsDefault", &Inimigo::sonsDefault);
  f.Field("sonsComemoracao", &Inimigo::sonsComemoracao);
  f.Field("sonsMedo", &Inimigo::sonsMedo);
  f.Field("offsetAnimalCapturado", &Inimigo::offsetAnimalCapturado);
  f.Field("eulerAnglesAnimalCapturado", &Inimigo::eulerAnglesAnimalCapturado);
  f.Field("delayPulo", &Inimigo::delayPulo);
  f.Field("jogadorRef", &Inimigo::jogadorRef);
  f.Field("gm", &Inimigo::gm);
  f.Field("tempoParaFalar", &Inimigo::tempoParaFalar);
  f.Field("comemorado", &Inimigo::comemorado);
  f.Field("ac", &Inimigo::ac);
  f.Field("slotCriancaCapturada", &Inimigo::slotCriancaCapturada);
  f.Field("capturou", &Inimigo::capturou);
  f.Field("yDestino", &Inimigo::yDestino);
  f.Field("timeUltimoPulo", &Inimigo::timeUltimoPulo);
  f.Field("ultimaPosGlobal", &Inimigo::ultimaPosGlobal);
  f.Field("posAnimalNaCaptura", &Inimigo::posAnimalNaCaptura);
  f.Field("deuMoeda", &Inimigo::deuMoeda);
})

}  // namespace game
