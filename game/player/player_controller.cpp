#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/screen.h"
#include "game/common/estado_processo.h"
#include "game/player/joystick_virtual.h"
#include "game/player/teclas_jogo.h"
#include "game/run/game_manager.h"
#include "game/screens/hud.h"

namespace game {

namespace {

constexpr float kGrausPorUnidade = 30;   // yaw of the model per unit of steering
constexpr float kDirecaoNoAr = 0.35f;    // share of the steering kept in flight
constexpr float kAlturaRaioChao = 0.1f;  // the ground ray starts this far above the feet
constexpr float kAlcanceRaioChao = 0.5f;
// Upward speed (m/s) from which the body counts as already rising: a resting body is at 0 or
// below, a jump gives several m/s.
constexpr float kSubindo = 0.01f;

}  // namespace

void PlayerController::Awake() { instance = this; }

void PlayerController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PlayerController::Start() {
  gm = GameManager::GetInstance();
  ps = PlayerStatus::GetInstance();
  rb = GetComponent<engine::Rigidbody>();
  // Not saved: every scene load starts on the stick until a screen picks another scheme.
  tipoInput = TipoInput::JOYSTICK_VIRTUAL;
}

bool PlayerController::Pausado() const {
  const GameManager* g = gm.Get();
  return g && g->JogoEmPausa();
}

float PlayerController::LarguraTela() const {
  const engine::Screen* screen = GetWorld().GetSystem<engine::Screen>();
  return static_cast<float>(screen ? screen->Width() : engine::Screen().Width());
}

bool PlayerController::PonteiroPressionado(engine::Vec2& posicao) const {
  const engine::Input* input = GetWorld().GetSystem<engine::Input>();
  if (!input) return false;
  if (input->TouchCount() > 0) {
    const engine::Touch t = input->GetTouch(0);
    if (t.phase != engine::TouchPhase::ENDED && t.phase != engine::TouchPhase::CANCELED) {
      posicao = t.position;
      return true;
    }
  }
  if (input->GetPointer(0)) {
    posicao = input->PointerPosition();
    return true;
  }
  return false;
}

bool PlayerController::PonteiroDesceu(engine::Vec2& posicao) const {
  const engine::Input* input = GetWorld().GetSystem<engine::Input>();
  if (!input) return false;
  if (input->TouchCount() > 0) {
    const engine::Touch t = input->GetTouch(0);
    if (t.phase == engine::TouchPhase::BEGAN) {
      posicao = t.position;
      return true;
    }
  }
  if (input->GetPointerDown(0)) {
    posicao = input->PointerPosition();
    return true;
  }
  return false;
}

float PlayerController::EixoTeclado() const {
  const engine::Input* input = GetWorld().GetSystem<engine::Input>();
  if (!input) return 0;
  float teclas = 0;
  if (TeclasJogo::Segurada(*input, AcaoJogo::ESQUERDA)) teclas -= 1;
  if (TeclasJogo::Segurada(*input, AcaoJogo::DIREITA)) teclas += 1;
  if (teclas != 0) return teclas;
  const float eixo = input->GetAxis("Horizontal");
  return std::isfinite(eixo) ? eixo : 0;
}

float PlayerController::GetInputX() {
  const GameManager* g = gm.Get();
  if (!g || g->JogoEmPausa() || !controlavel) return 0;
  const float L = g->limiteHorizontal.x, H = g->limiteHorizontal.y;
  float valor = 0;
  engine::Vec2 p;
  switch (tipoInput) {
    case TipoInput::SEGURAR:
      if (PonteiroPressionado(p)) {
        const float largura = LarguraTela();
        if (p.x >= 0.66f * largura)
          valor = 1;
        else if (p.x <= 0.33f * largura)
          valor = -1;
      }
      break;
    case TipoInput::ARRASTAR:
      // A target x on the street, not an axis; it never meets the limit stop below.
      if (PonteiroPressionado(p)) {
        ultimoMouseX = std::min(std::max(L + 2 * H * (p.x / LarguraTela()), L), H);
      }
      return ultimoMouseX;
    case TipoInput::ACELEROMETRO: {
      const engine::Input* input = GetWorld().GetSystem<engine::Input>();
      const engine::Vec3 a = input ? input->Acceleration() : engine::Vec3(0);
      const float comprimento = glm::length(a);
      valor = comprimento > 0 && std::isfinite(comprimento) ? 2 * a.x / comprimento : 0;
      break;
    }
    case TipoInput::BOTOES: valor = btDireita ? 1.0f : btEsquerda ? -1.0f : EixoTeclado(); break;
    case TipoInput::JOYSTICK_VIRTUAL: {
      const float stick = JoystickVirtual::GetInputX();
      valor = stick != 0 && !std::isnan(stick) ? stick : EixoTeclado();
      break;
    }
  }
  // Only an animal pushed beyond a limit loses the input towards that side.
  const float x = GetNode().Position().x;
  if ((valor < 0 && x < L) || (valor > 0 && x > H)) return 0;
  return valor;
}

bool PlayerController::GetInputY() {
  const GameManager* g = gm.Get();
  // A pending button press stays pending over a pause.
  if (!g || g->JogoEmPausa() || !controlavel) return false;
  switch (tipoInput) {
    case TipoInput::BOTOES:
    case TipoInput::JOYSTICK_VIRTUAL:
      if (btPular) {
        btPular = false;
        return true;
      }
      return false;
    case TipoInput::SEGURAR:
    case TipoInput::ARRASTAR:
    case TipoInput::ACELEROMETRO: {
      engine::Vec2 p;
      if (!PonteiroDesceu(p)) return false;
      const float largura = LarguraTela();
      return p.x > 0.25f * largura && p.x < 0.75f * largura;
    }
  }
  return false;
}

void PlayerController::Update() {
  engine::Node& node = GetNode();
  const float z0 = node.Position().z;
  const float dt = Time().DeltaTime();
  GameManager* g = gm.Get();

  // Desktop: the jump key and the gamepad's A press the jump button of the button and stick schemes.
  if (const engine::Input* input = GetWorld().GetSystem<engine::Input>())
    if (controlavel && !Pausado() &&
        (tipoInput == TipoInput::BOTOES || tipoInput == TipoInput::JOYSTICK_VIRTUAL) &&
        TeclasJogo::PuloPressionado(*input))
      BtPular();

  if (g && g->Inicializado()) {
    engine::Vec3 p = node.Position();
    if (p.y < -1) {
      p.y = 0.5f;
      node.SetPosition(p);
    }
    const float L = g->limiteHorizontal.x, H = g->limiteHorizontal.y;
    const float velocidade = g->ObterVelocidade();
    if (tipoInput == TipoInput::ARRASTAR) {
      // Slides towards the target at H × speed units per second and stops exactly on it; the
      // same in flight.
      const float alvo = GetInputX();
      const float distancia = std::fabs(p.x - alvo);
      float t = distancia > 0 ? H / distancia * velocidade * dt : 1;
      t = std::isnan(t) ? 1 : std::min(std::max(t, 0.0f), 1.0f);
      const float x = std::min(std::max(p.x + (alvo - p.x) * t, L), H);
      node.SetPosition(engine::Vec3(x, p.y, p.z + velocidade * dt));
    } else {
      const float e = GetInputX();
      const engine::Vec3 desloc =
          g->EstaNoAr() ? engine::Vec3(kDirecaoNoAr * e, 0, 1) * velocidade * dt * multiplicadorVelAereo
                        : engine::Vec3(e, 0, 1) * velocidade * dt;
      p += desloc;
      p.x = std::min(std::max(p.x, L), H);
      node.SetPosition(p);
    }

    if (engine::Node* mesh = objMesh.Get())
      mesh->SetRotation(engine::QuatFromEuler(engine::Vec3(0, kGrausPorUnidade * GetInputX(), 0)));

    engine::Rigidbody* corpo = rb.Get();
    if (!g->EstaNoAr()) {
      if (corpo && corpo->isKinematic) corpo->isKinematic = false;
      // The request is used up whether or not the jump can happen: nothing is buffered.
      if (GetInputY()) {
        const PlayerStatus* status = ps.Get();
        const engine::Collider* c = colisor.Get();
        const engine::PhysicsSystem* fisica = GetWorld().GetSystem<engine::PhysicsSystem>();
        // The ground ray still reaches the street during the first frames of a rise, so a jump
        // starts only from a body that is not already rising, counting a jump force that the next
        // physics step has yet to spend (at 144 fps several frames pass before it does).
        const float subida = corpo ? corpo->velocity.y + corpo->PendingVelocityChange().y : 0;
        if (status && c && fisica && status->estamina > static_cast<float>(status->custoEstaminaPulo) &&
            subida <= kSubindo) {
          const engine::Vec3 pe = c->Bounds().min + engine::Vec3(0, kAlturaRaioChao, 0);
          engine::RaycastHit hit;
          if (fisica->RaycastDown(pe, kAlcanceRaioChao, hit)) Pular();
        } else if (status && status->estamina <= static_cast<float>(status->custoEstaminaPulo)) {
          HUD::AvisarPuloSemEstamina();  // the stamina bar shows why nothing happened
        }
      }
    } else if (corpo && !corpo->isKinematic) {
      // In flight the run controller lifts the animal; gravity waits until it lands again.
      corpo->isKinematic = true;
    }
  }

  if (!Pausado())
    if (engine::Animator* a = animator.Get()) {
      const float z = node.Position().z;
      a->SetFloat("velocidade", dt > 0 ? std::fabs((z - z0) / dt) : 0);
      a->SetBool("voando", g && g->EstaNoAr());
      a->SetBool("pimenta", g && g->ObterMotivoAfastandoInimigos() == MotivoAfastar::PIMENTA);
    }

  if (engine::Node* s = sombra.Get()) {
    const engine::Vec3 p = node.Position();
    s->SetPosition(engine::Vec3(p.x, 0.01f, p.z));
  }
}

void PlayerController::Ativar() {
  if (engine::Collider* c = colisor.Get()) c->SetEnabled(true);
  if (engine::Rigidbody* corpo = rb.Get()) corpo->isKinematic = false;
  SetEnabled(true);
}

void PlayerController::Desativar() {
  if (engine::Rigidbody* corpo = rb.Get()) corpo->isKinematic = true;
  if (engine::Collider* c = colisor.Get()) c->SetEnabled(false);
  SetEnabled(false);
}

void PlayerController::Pular() {
  HUD::OcultaLabelsControles();
  // One physics step of force: Δv = forcaPulo × 0.02 / mass.
  if (engine::Rigidbody* corpo = rb.Get())
    corpo->AddForce(engine::Vec3(0, forcaPulo, 0), engine::ForceMode::FORCE);
  if (PlayerStatus* status = ps.Get()) status->ConsumirEstamina(status->custoEstaminaPulo);
  if (engine::Animator* a = animator.Get()) a->SetTrigger("pular");
  if (engine::AudioSource* fonte = aSrc.Get()) {
    fonte->Stop();
    fonte->PlayOneShot(somPulo);
  }
}

ENGINE_REGISTER_COMPONENT(PlayerController, [](engine::FieldTable<PlayerController>& f) {
  f.Field("sombra", &PlayerController::sombra);
  f.Static("tipoInput", &PlayerController::tipoInput);
  f.Field("rb", &PlayerController::rb);
  f.Field("forcaPulo", &PlayerController::forcaPulo);
  f.Field("multiplicadorVelAereo", &PlayerController::multiplicadorVelAereo);
  f.Field("objMesh", &PlayerController::objMesh);
  f.Field("colisor", &PlayerController::colisor);
  f.Field("aSrc", &PlayerController::aSrc);
  f.Field("somPulo", &PlayerController::somPulo);
  f.Field("ps", &PlayerController::ps);
  f.Field("gm", &PlayerController::gm);
  f.Field("ultimoMouseX", &PlayerController::ultimoMouseX);
  f.Field("animator", &PlayerController::animator);
  f.Field("btEsquerda", &PlayerController::btEsquerda);
  f.Field("btDireita", &PlayerController::btDireita);
  f.Field("btPular", &PlayerController::btPular);
  f.Field("controlavel", &PlayerController::controlavel);
})

namespace {
[[maybe_unused]] const bool reinicioPlayerController = (RegistrarReinicioDoProcesso([] {
                                                          PlayerController::tipoInput =
                                                              TipoInput::JOYSTICK_VIRTUAL;
                                                          PlayerController::instance = nullptr;
                                                        }),
                                                        true);
}  // namespace

}  // namespace game
