#pragma once
// The canvas's accessible look, switched at once with the options: a high-contrast HUD (dark
// plates made opaque, translucent frames solid, so text and bars read on every level's colours)
// and larger text (every label under this node, laid out at escalaTexto times its size).
//
// The colours and sizes as laid out are taken when the component wakes and put back when a switch
// goes off, so switching never drifts. Labels that join the canvas later are taken at the next
// switch; one whose size the game changed since is taken again at its new size.
//
// One sits on the canvas root for the text, and one on each HUD part for the contrast (its own node
// when raizesContraste is empty). A part that wakes late (a hidden panel) applies the look itself.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace game {

class AparenciaAcessivel final : public engine::Component {
  ENGINE_COMPONENT(AparenciaAcessivel)
 public:
  // fields
  bool escalarTextos = false;
  float escalaTexto = 1.25f;
  std::vector<engine::Ref<engine::Node>> raizesContraste;  // empty: this node, when contraste
  bool contraste = false;

  // hooks
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // operations
  void Aplicar();
  static void AplicarEmTodas();

  static inline std::vector<AparenciaAcessivel*> vivas;  // awake, in waking order

 private:
  struct CorGuardada {
    engine::Ref<engine::Image> imagem;
    engine::Color original;
  };
  struct TextoGuardado {
    engine::Ref<engine::Label> label;
    int base = 0;
    int aplicado = 0;
  };
  void GuardarCores(engine::Node& raiz);
  void AplicarContraste(bool on);
  void AplicarTextos(bool on);

  std::vector<CorGuardada> cores_;
  std::vector<TextoGuardado> textos_;
  std::vector<engine::Label*> scratchLabels_;
};

}  // namespace game
