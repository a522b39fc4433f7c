#pragma once
// The heads-up display of the one game scene. It holds a state (which screen the player is on) and
// every frame mirrors the run controller for that state: the start countdown, the on-screen controls
// of the chosen control scheme, the instruction labels until a control is first used, and the pause
// button with its panel; the game-over state hides the whole run screen. A new state shows at once,
// so the controls take touches from the run's first frame. It reads state only; pausing and
// counting belong to the run controller.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/common/estado_hud.h"

namespace engine {
class Button;
class Label;
class Node;
}  // namespace engine

namespace game {

class HUD : public engine::Component {
  ENGINE_COMPONENT(HUD)
 public:
  // fields
  engine::Ref<engine::Node> hudInGame;
  engine::Ref<engine::Button> btPausa;
  engine::Ref<engine::Node> imgBtPausa;
  engine::Ref<engine::Node> imgBtRetomar;
  engine::Ref<engine::Node> panelMenuPausa;
  engine::Ref<engine::Node> lbContagem;  // a node with a Label
  engine::Ref<engine::Node> controles;
  engine::Ref<engine::Node> labelsInstrutivos;  // may be absent
  // The controls of each scheme, below `controles`: the stick for JOYSTICK_VIRTUAL, the arrows for
  // BOTOES; the jump button serves both.
  engine::Ref<engine::Node> joystick;
  engine::Ref<engine::Button> btEsquerda;
  engine::Ref<engine::Button> btDireita;
  engine::Ref<engine::Button> btPular;
  // the pause panel's buttons
  engine::Ref<engine::Button> btContinuar;
  engine::Ref<engine::Button> btRecomecar;
  engine::Ref<engine::Button> btVoltarMenu;
  EstadoHUD estado = EstadoHUD::MENU;
  EstadoHUD ultimoEstado = EstadoHUD::MENU;

  static inline HUD* instance = nullptr;

  // hooks
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // operations
  static HUD* GetInstance() { return instance; }
  void SetEstadoHUD(EstadoHUD vl);
  void VoltarEstado() { estado = ultimoEstado; }
  void ToggleHUDInGame(bool vl);
  // Hides the instructive labels after the first use of a control; safe with no HUD.
  static void OcultaLabelsControles();

  // queries
  EstadoHUD GetEstadoHUD() const { return estado; }

 private:
  void BindButtons();
  void UnbindButtons();
  // The step of the current state, every frame and at once when the state changes.
  void AtualizarEstado();
  void AtualizarContagem();
  void AtualizarControles();
  void AtualizarPausa();
  void AtualizarLabelsInstrutivos();

  // button handlers
  void OnPausa();
  void OnContinuar();
  void OnRecomecar();
  void OnVoltarMenu();
  void OnEsquerdaPress();
  void OnEsquerdaRelease();
  void OnDireitaPress();
  void OnDireitaRelease();
  void OnPular();

  int contagemMostrada_ = -1;  // the value written into lbContagem, so the text is formatted once
  bool vinculado_ = false;
};

}  // namespace game
