#pragma once
// The one player of flat interface sounds: clicks, going back, unlock and selection jingles, the
// game-over star, the pickups. It comes with the first scene and survives every reload; the copy
// that each reloaded scene brings destroys its own node at once. Clips are names in the audio
// library; an empty name plays nothing.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class AudioHelper final : public engine::Component {
  ENGINE_COMPONENT(AudioHelper)
 public:
  // fields
  engine::Ref<engine::AudioSource> aSource;
  std::string clickBotao;
  std::string voltarTela;
  std::string somDesbloquearCao;
  std::string somDesbloquearGato;
  std::string somDesbloquearRaposa;
  std::string somDesbloquearEspecie;
  std::string somAlternarAnimal;
  std::string somAlternarEspecie;
  std::string somSelecionarCao;
  std::string somSelecionarGato;
  std::string somSelecionarRaposa;
  std::string ganharEstrela;
  std::string desbloquearCenario;
  std::string noveloDeLa;
  std::string osso;
  static inline AudioHelper* instance = nullptr;

  // hooks
  void Awake() override;
  void OnDestroy() override;

  // class-wide operations; all do nothing without a live instance
  static AudioHelper* GetInstance() { return instance; }
  // Plays the clip once on the instance's source, over whatever it already plays.
  static void TocarSom2D(const std::string& clip);
  static void ClickBotao();
  static void VoltarTela();
};

}  // namespace game
