/*
 * Keeps the player's hitpoints, stamina and coin counts, and builds the animal model the player
 * wears. A breed code becomes a template name, the template becomes a node under the mesh root,
 * and the new model's animator goes to PlayerController. The cape and flame are single nodes that
 * move between the player and the current animal's slots, so they must leave an animal before it
 * is destroyed. The dust cloud hides the mesh while it is up and fades out through a routine.
 */
#include "game/player/player_status.h"

#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/render/shadow_caster.h"
#include "game/common/estado_processo.h"
#include "game/player/player_controller.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"

namespace game {

void PlayerStatus::Awake() {
  instance = this;
  estamina = static_cast<float>(maxEstamina);
  if (engine::Node* capa = capaHeroi.Get())
    if (auto* clips = capa->GetComponent<engine::ClipPlayer>()) {
      // The cape flutters at twice its authored pace whenever it is shown.
      clips->speed = 2;
      if (clips->playAutomatically.empty() && clips->HasClip("animationCapa"))
        clips->playAutomatically = "animationCapa";
    }
}

void PlayerStatus::Start() {
  // The stored choice stands on the player from the first frame: a save made before the menu's
  // first frame must not write the default animal over it.
  if (!TemAnimalSelecionado()) {
    // Two steps of fallback: an empty name skips the saved animal, and the second test also
    // catches a saved template that failed to build, so the default gets its turn in both cases.
    const std::string salvo = TemplateDoAnimalSalvo();
    if (!salvo.empty()) SetAnimalSelecionado(salvo);
    if (!TemAnimalSelecionado() && !animalDefault.empty()) SetAnimalSelecionado(animalDefault);
    ToggleAnimalSelecionado(true);
  }
  Atualizar();
}

// Writes the code as three digits over the zeros at indices 10 to 12: code 27 gives
// "Animais/AN027". Zero, negative codes and _ultimaChave itself or above give an empty name. Three
// digits reach 999, so _ultimaChave must not exceed 1000.
std::string PlayerStatus::TemplateDoAnimal(CodigoAnimais codigo) {
  const int n = static_cast<int>(codigo);
  if (n <= 0 || n >= static_cast<int>(CodigoAnimais::_ultimaChave)) return {};
  std::string nome = "Animais/AN000";
  nome[10] = static_cast<char>('0' + n / 100);
  nome[11] = static_cast<char>('0' + n / 10 % 10);
  nome[12] = static_cast<char>('0' + n % 10);
  return nome;
}

std::string PlayerStatus::TemplateDoAnimalSalvo() {
  const PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!perfil) return {};
  const CodigoAnimais codigo = perfil->ObterCodigoAnimalSalvo();
  if (codigo == CodigoAnimais::INDEFINIDO) return {};
  std::string nome = TemplateDoAnimal(codigo);
  std::string erro;
  auto* templates = GetWorld().GetSystem<engine::TemplateLibrary>();
  // Loading is tried here, before anything is built, so a saved code without a model comes back as
  // an empty name and Start moves on to the default.
  if (nome.empty() || !templates || !templates->Load(nome, erro)) {
    engine::Log::Line(engine::Concat("PlayerStatus: the saved animal ", static_cast<int>(codigo),
                                     " has no model; showing the default ", animalDefault));
    return {};
  }
  return nome;
}

// Only the breed code is taken from modelo; the player gets a fresh copy built from the template,
// never this object.
void PlayerStatus::SetAnimalSelecionado(const Animal& modelo) {
  const std::string nome = TemplateDoAnimal(modelo.codigo);
  if (nome.empty()) {
    engine::Log::Line(
        engine::Concat("PlayerStatus: the model ", modelo.GetNode().Name(), " has no breed code"));
    return;
  }
  SetAnimalSelecionado(nome);
}

void PlayerStatus::OnDestroy() {
  // Another PlayerStatus may have woken since and taken the slot; its registration must survive
  // this one's end.
  if (instance == this) instance = nullptr;
}

void PlayerStatus::OnTap() {
  // Only in the menu: during a run the animal is no button.
  const GameManager* gm = GameManager::GetInstance();
  if (gm && gm->Inicializado()) return;
  if (PlayerController* pc = PlayerController::GetInstance())
    if (engine::Animator* a = pc->GetAnimator()) a->SetTrigger("interagir");
  engine::Log::Line("clicou no personagem");
}

TipoAnimal PlayerStatus::GetTipoAnimalSelecionado() const {
  const Animal* a = animalSelecionado.Get();
  return a ? a->tipo : TipoAnimal::INDEFINIDO;
}

// Takes back only the effects that hang somewhere below this animal; one already elsewhere keeps
// its parent.
void PlayerStatus::SoltarEfeitos(engine::Node& animal) {
  for (engine::Node* efeito : {capaHeroi.Get(), labareda.Get()})
    if (efeito && efeito->IsDescendantOf(&animal)) efeito->SetParent(&GetNode(), true);
}

// Replaces the animal rather than adding one. The old model goes first, so any failure below
// leaves no animal selected instead of the previous one.
void PlayerStatus::SetAnimalSelecionado(const std::string& animalTemplate) {
  if (Animal* antigo = animalSelecionado.Get()) {
    SoltarEfeitos(antigo->GetNode());
    GetWorld().Destroy(&antigo->GetNode());
    animalSelecionado.Reset();
  }
  auto* templates = GetWorld().GetSystem<engine::TemplateLibrary>();
  if (!templates) {
    engine::Log::Line("PlayerStatus: no template library to build " + animalTemplate);
    return;
  }
  engine::Node* pai = meshPersonagem.Get() ? meshPersonagem.Get() : &GetNode();
  std::string erro;
  engine::Node* copia = templates->Instantiate(GetWorld(), animalTemplate, pai, erro);
  if (!copia) return;  // the library has logged why
  // At the mesh root's place, keeping the template's own rotation as a world rotation.
  const engine::Quat rotacao = copia->LocalRotation();
  copia->SetPosition(pai->Position());
  copia->SetRotation(rotacao);
  Animal* animal = copia->GetComponent<Animal>();
  // A copy without an Animal has no slots or animator to offer, so it is destroyed instead of
  // staying under the mesh root unowned.
  if (!animal) {
    engine::Log::Line("PlayerStatus: template " + animalTemplate + " has no Animal");
    GetWorld().Destroy(copia);
    return;
  }
  animalSelecionado = animal;
  PlayerController* pc = PlayerController::GetInstance();
  // The player's flat shadow marker stays on the ground through a jump; a disc of the model's own
  // would sit at its feet in the air, a second shadow.
  if (auto* caster = copia->GetComponent<engine::ShadowCaster>(); caster && pc && pc->sombra)
    caster->disc = false;
  copia->SetActive(true);
  // Without this handover the controller would go on driving the previous model's animator. It
  // happens only if the controller has already set its instance.
  if (pc) pc->SetAnimator(animal->animator.Get());
}

void PlayerStatus::ToggleAnimalSelecionado(bool ativo) {
  if (Animal* a = animalSelecionado.Get()) a->GetNode().SetActive(ativo);
}

void PlayerStatus::TomarDano() {
  if (hitpoints > 0) --hitpoints;
}

// Stops at zero: a cost of 25 with 10 left leaves 0, not -15.
void PlayerStatus::ConsumirEstamina(int vl) { estamina = std::max(estamina - static_cast<float>(vl), 0.0f); }

void PlayerStatus::AddEstamina(float vl) {
  // An addition never lifts stamina over the ceiling, and brings down a value found above it.
  const float teto = static_cast<float>(maxEstamina);
  // With a ceiling of 100, adding 10 to 95 gives 100, and adding 10 to 120 also gives 100.
  if (estamina < teto)
    estamina = std::min(estamina + vl, teto);
  else if (estamina > teto)
    estamina = teto;
}

void PlayerStatus::Atualizar() {
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) moedas = perfil->ObterMoedas();
}

// Zeroing the local pose after the reparenting makes the cape take the slot's exact place, turn
// and size. With no slot it is still shown, under whatever parent it has.
void PlayerStatus::AtivarCapa() {
  engine::Node* capa = capaHeroi.Get();
  if (!capa) return;
  const Animal* animal = animalSelecionado.Get();
  if (engine::Node* slot = animal ? animal->slotCapa.Get() : nullptr) {
    capa->SetParent(slot, false);
    capa->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    capa->SetLocalPosition(engine::Vec3(0));
    capa->SetLocalScale(engine::Vec3(1));
  } else {
    engine::Log::Line("PlayerStatus: no animal slot for the cape");
  }
  capa->SetActive(true);
}

// Works like the cape, except that the local scale is left alone, so the flame keeps its own.
void PlayerStatus::AtivarLabareda() {
  engine::Node* chama = labareda.Get();
  if (!chama) return;
  const Animal* animal = animalSelecionado.Get();
  if (engine::Node* slot = animal ? animal->slotLabareda.Get() : nullptr) {
    chama->SetParent(slot, false);
    chama->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    chama->SetLocalPosition(engine::Vec3(0));
  } else {
    engine::Log::Line("PlayerStatus: no animal slot for the flame");
  }
  chama->SetActive(true);
}

void PlayerStatus::ToggleNuvemPoeira(bool vl) {
  engine::Node* nuvem = nuvemPoeira.Get();
  // Lowering does not hide the cloud here, because its node has to stay active while the fade-out
  // clip plays; DesativarPoeira hides it afterwards.
  if (vl && nuvem) nuvem->SetActive(true);
  // The animal vanishes inside the cloud.
  if (engine::Node* mesh = meshPersonagem.Get()) mesh->SetActive(!vl);
  auto* clips = nuvem ? nuvem->GetComponent<engine::ClipPlayer>() : nullptr;
  if (!clips) return;
  // A cloud raised again must not be hidden by the fade-out of the previous one.
  StopRoutine(rotinaPoeira_);
  rotinaPoeira_ = {};
  if (vl)
    clips->Play("poeiraReviver");
  else
    rotinaPoeira_ = StartRoutine(DesativarPoeira());
}

engine::Routine PlayerStatus::DesativarPoeira() {
  engine::Ref<engine::Node> nuvem = nuvemPoeira;
  auto* clips = nuvem ? nuvem->GetComponent<engine::ClipPlayer>() : nullptr;
  if (!clips) co_return;
  clips->Play("poeiraReduzir");
  co_await engine::WaitSeconds{clips->ClipLength("poeiraReduzir")};
  // The node may have been destroyed during the wait, so the reference is resolved again instead
  // of reusing a pointer from before it.
  if (engine::Node* n = nuvem.Get()) n->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(PlayerStatus, [](engine::FieldTable<PlayerStatus>& f) {
  f.Field("animalDefault", &PlayerStatus::animalDefault);
  f.Field("maxEstamina", &PlayerStatus::maxEstamina);
  f.Field("custoEstaminaPulo", &PlayerStatus::custoEstaminaPulo);
  f.Field("taxaRegenEstamina", &PlayerStatus::taxaRegenEstamina);
  f.Field("meshPersonagem", &PlayerStatus::meshPersonagem);
  f.Field("capaHeroi", &PlayerStatus::capaHeroi);
  f.Field("nuvemPoeira", &PlayerStatus::nuvemPoeira);
  f.Field("labareda", &PlayerStatus::labareda);
  f.Field("hitpoints", &PlayerStatus::hitpoints);
  f.Field("coletavel", &PlayerStatus::coletavel);
  f.Field("estamina", &PlayerStatus::estamina);
  f.Field("moedas", &PlayerStatus::moedas);
  f.Field("moedasColetadas", &PlayerStatus::moedasColetadas);
  f.Field("animalSelecionado", &PlayerStatus::animalSelecionado);
})

namespace {
// The comma expression discards the registration's result and yields true, which lets the call run
// as the initialiser of a namespace constant.
[[maybe_unused]] const bool reinicioPlayerStatus =
    (RegistrarReinicioDoProcesso([] { PlayerStatus::instance = nullptr; }), true);
}  // namespace

}  // namespace game
