#pragma once
// The options screen's accessibility panel: reduced camera motion, a high-contrast HUD and larger
// text. A flip is in effect at once (the record in the profile holds it, the canvas redraws) and
// the profile is saved when the panel hides after a change, as the options screen does. Set-up
// sets the switches without raising their events.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace game {

class AcessibilidadeManager final : public engine::Component {
  ENGINE_COMPONENT(AcessibilidadeManager)
 public:
  // fields
  engine::Ref<engine::Toggle> tgMovimentoReduzido;
  engine::Ref<engine::Toggle> tgAltoContraste;
  engine::Ref<engine::Toggle> tgTextoAmpliado;
  engine::Ref<engine::Button> btFecharAcessibilidade;
  std::string somCheckbox;  // a clip of the audio library

  // hooks
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // operations
  void Setup();
  void Fechar();

 private:
  void AoMudarMovimento(bool on);
  void AoMudarContraste(bool on);
  void AoMudarTexto(bool on);
  void Mudou(engine::Toggle* tg);

  bool alterado_ = false;
};

}  // namespace game
