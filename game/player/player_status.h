#pragma once
// What the player's animal has during one stay in the scene: hitpoints, stamina, the run's pickups,
// the profile's cached coin balance and the one animal model shown. It also owns the effects that
// attach to the animal: the hero cape (flight), the flame (pepper) and the dust cloud (revive).
// Nothing here is saved; the game-over screen banks the run's gains into the profile.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/tipo_animal.h"
#include "game/player/animal.h"

namespace game {

class PlayerStatus final : public engine::Component {
  ENGINE_COMPONENT(PlayerStatus)
 public:
  // fields
  std::string animalDefault;  // template name, "Animais/AN001"
  int maxEstamina = 100;
  int custoEstaminaPulo = 20;
  int taxaRegenEstamina = 5;  // per second; the run controller applies it
  engine::Ref<engine::Node> meshPersonagem;
  engine::Ref<engine::Node> capaHeroi;
  engine::Ref<engine::Node> nuvemPoeira;  // carries a ClipPlayer with "poeiraReviver" and "poeiraReduzir"
  engine::Ref<engine::Node> labareda;
  int hitpoints = 1;
  int coletavel = 0;
  float estamina = 100;  // set to maxEstamina on Awake
  int moedas = 0;        // the profile's balance, cached
  int moedasColetadas = 0;
  engine::Ref<Animal> animalSelecionado;
  static inline PlayerStatus* instance = nullptr;

  // hooks
  void Awake() override;
  void Start() override;
  void OnTap() override;
  void OnDestroy() override;

  // animal
  Animal* GetAnimalSelecionado() const { return animalSelecionado.Get(); }
  TipoAnimal GetTipoAnimalSelecionado() const;
  bool TemAnimalSelecionado() const { return animalSelecionado.Get() != nullptr; }
  // Replaces the shown animal by a new copy of the template, under meshPersonagem.
  void SetAnimalSelecionado(const std::string& animalTemplate);
  // The same with the template of a model's breed (a menu preview): the player gets its own copy.
  void SetAnimalSelecionado(const Animal& modelo);
  // The template of a breed, "Animais/AN007"; "" for a value that is no breed.
  static std::string TemplateDoAnimal(CodigoAnimais codigo);
  void ToggleAnimalSelecionado(bool ativo);

  // hitpoints and stamina
  void AddHitpoints(int vl) { hitpoints += vl; }
  int GetHitpoints() const { return hitpoints; }
  void TomarDano();
  float ObterEstamina() const { return estamina; }
  void ConsumirEstamina(int vl);
  void AddEstamina(float vl);

  // run gains and coins
  void AddColetavel(int qtd) { coletavel += qtd; }
  int GetQtdColetavel() const { return coletavel; }
  void AddMoedasColetadas(int qtd) { moedasColetadas += qtd; }
  int ObterMoedasColetads() const { return moedasColetadas; }
  // The balance to show: the profile's coins plus those picked up in this run.
  int ObterMoedas() const { return moedas + moedasColetadas; }
  // Reloads the cached balance from the profile.
  void Atualizar();

  // effects
  void AtivarCapa();
  void AtivarLabareda();
  void ToggleNuvemPoeira(bool vl);

  static PlayerStatus* GetInstance() { return instance; }

 private:
  // Plays "poeiraReduzir", waits its length in game time (a pause holds it), hides the cloud.
  engine::Routine DesativarPoeira();
  // Takes the cape and the flame off an animal that is about to go, so they outlive it.
  void SoltarEfeitos(engine::Node& animal);
  // The stored choice's template when it can be built; "" otherwise (logged when a choice is lost).
  std::string TemplateDoAnimalSalvo();

  engine::RoutineId rotinaPoeira_;
};

}  // namespace game
