#pragma once
// The keys panel, a sub-panel of the options: each run action with its key, a button per action
// that asks for a new key ("Press a key…"), and a reset to the defaults.
//
// The panel's root stays active with the options screen and only its card shows and hides, so the
// component is awake to hear the options' Keys button. A key pressed at the prompt is bound the
// frame it arrives (swapping with an action that held it, and saying so); the back key cancels only
// the prompt, then closes only this panel: the menu asks TratarVoltar first. The profile's options
// change at once and are saved when the panel closes.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/player/teclas_jogo.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace game {

class PainelTeclas final : public engine::Component {
  ENGINE_COMPONENT(PainelTeclas)
 public:
  // fields
  engine::Ref<engine::Node> cartao;     // what shows and hides
  engine::Ref<engine::Button> btAbrir;  // on the options screen
  engine::Ref<engine::Button> btFechar;
  engine::Ref<engine::Button> btPadroes;
  engine::Ref<engine::Button> btEsquerda;  // one per action, in AcaoJogo order
  engine::Ref<engine::Button> btDireita;
  engine::Ref<engine::Button> btPular;
  engine::Ref<engine::Button> btPausar;
  engine::Ref<engine::Label> lbEsquerda;  // the bound key's name
  engine::Ref<engine::Label> lbDireita;
  engine::Ref<engine::Label> lbPular;
  engine::Ref<engine::Label> lbPausar;
  engine::Ref<engine::Node> prompt;   // "Press a key…"
  engine::Ref<engine::Label> lbNota;  // a swap, said once
  int acaoPedida = -1;                // the action the prompt asks a key for; -1 without a prompt

  static inline PainelTeclas* instance = nullptr;

  // hooks
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // class-wide
  static PainelTeclas* GetInstance() { return instance; }

  // operations
  void Abrir();
  void Fechar();
  void PedirTecla(AcaoJogo acao);
  void CancelarPedido();
  void RestaurarPadroes();
  // The back key: cancels the prompt, else closes the panel; false when the panel is not showing.
  bool TratarVoltar();

  // queries
  bool Aberto() const;

 private:
  void PedirEsquerda() { PedirTecla(AcaoJogo::ESQUERDA); }
  void PedirDireita() { PedirTecla(AcaoJogo::DIREITA); }
  void PedirPular() { PedirTecla(AcaoJogo::PULAR); }
  void PedirPausar() { PedirTecla(AcaoJogo::PAUSAR); }
  void Associar(engine::Key tecla);
  void MostrarTeclas();
  void Avisar(const std::string& texto);

  bool alterado_ = false;
  bool pedidoNovo_ = false;  // the prompt opened this frame: the click's own key is not the answer
};

}  // namespace game
