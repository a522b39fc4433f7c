#pragma once
// Tells the player, once per start and for a few seconds, that a file of theirs could not be used
// and where it was kept, so that nothing seems lost and it can be restored (the README says how).
// It reads what the preference store kept aside at start, and the game's own unreadable record
// noted there, and builds its panel and label in code under the scene's canvas.

#include <string>

#include "engine/core/component.h"

namespace engine {
class Label;
class Node;
class World;
}  // namespace engine

namespace game {

class AvisoArquivoGuardado final : public engine::Component {
  ENGINE_COMPONENT(AvisoArquivoGuardado)
 public:
  static constexpr const char* kNome = "avisoArquivoGuardado";

  // fields
  float duracao = 10;  // seconds on screen, unscaled: a pause does not keep it up

  // Adds the notice to a built scene, on a node of its own under the canvas. Safe without a canvas.
  static void Instalar(engine::World& world);

  // hooks
  void Update() override;

  // queries
  bool Visivel() const;
  // The text shown, empty when there was nothing to tell.
  const std::string& Texto() const;

 private:
  void Mostrar(const std::string& texto);

  engine::Node* painel_ = nullptr;
  engine::Label* label_ = nullptr;
  float restante_ = 0;
  bool verificado_ = false;
};

}  // namespace game
