#pragma once
// The heads-up display of the one game scene, which holds both the menu and the run. It holds a
// state (which screen the player is on) and every frame fills its labels and bars for it:
//   in a run   the distance, the run's coins and collectibles, the stamina bar, the flight and
//              pepper timers, the on-screen controls of the chosen scheme with their instruction
//              labels, and the pause button with its panel;
//   in menus   the coin balance and the collectible stock with the species' icon, counted up with a
//              short animation when they change (also over the game-over screen, from the figures
//              of before the run to the new totals).
// In every state it shows the countdown: the start's, or the delay after a revive. A new state shows
// at once, so the controls take touches from the run's first frame. It reads state only; pausing,
// counting and scoring belong to the run controller, the player status and the profile.
//
// The stamina bar explains a refused jump: its fill turns amber while a jump cannot be paid, a mark
// shows what a jump costs, and a jump refused for lack of stamina flashes and shakes the bar.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/common/estado_hud.h"
#include "game/common/tipo_animal.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

namespace game {

class GameManager;
class PlayerStatus;

class HUD : public engine::Component {
  ENGINE_COMPONENT(HUD)
 public:
  // fields
  engine::Ref<engine::Node> hudInGame;
  engine::Ref<engine::Label> lbDistancia;
  engine::Ref<engine::Label> lbColetaveis;
  engine::Ref<engine::Image> barraEstamina;
  engine::Ref<engine::Image> barraHeroi;
  engine::Ref<engine::Node> fundoHeroi;
  engine::Ref<engine::Image> barraPimenta;
  engine::Ref<engine::Node> fundoPimenta;
  engine::Ref<engine::Label> lbMoedas;
  engine::Ref<engine::Button> btPausa;
  engine::Ref<engine::Node> imgBtPausa;
  engine::Ref<engine::Node> imgBtRetomar;
  engine::Ref<engine::Node> panelMenuPausa;
  engine::Ref<engine::Node> lbContagem;  // a node with a Label
  // The collectible icon of each species, indexed by TipoAnimal value; each is a small picture of
  // shapes under imgIcoColetavel, shown one at a time.
  std::vector<engine::Ref<engine::Node>> icoColetaveis;
  engine::Ref<engine::Node> imgIcoColetavel;
  engine::Ref<engine::Node> controles;
  engine::Ref<engine::Node> labelsInstrutivos;  // may be absent
  EstadoHUD estado = EstadoHUD::MENU;
  EstadoHUD ultimoEstado = EstadoHUD::MENU;
  engine::Ref<GameManager> gm;  // taken on the first frame
  engine::Ref<PlayerStatus> ps;
  float alfaAnimQtdMoedas = 2;  // the coin counter's animation, 0 to 1; 1 or more: idle
  int lbMoedasValorInt = -1;    // the coin value shown
  int moedasInicialAnim = 0;
  float alfaAnimQtdColetaveis = 2;
  int lbColetaveisValorInt = -1;
  int coletaveisInicialAnim = 0;

  // The menu's animal panel, may be absent: while it shows, the counters follow the species being
  // browsed there (especieNaSelecao, which the animal screen sets) instead of the shown animal's.
  engine::Ref<engine::Node> panelPersonagens;
  TipoAnimal especieNaSelecao = TipoAnimal::INDEFINIDO;  // INDEFINIDO: the shown animal's species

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

  // The stamina bar's explanation of a refused jump: the panel that shakes, the glow that flashes
  // behind it, and the mark at the share of the bar a jump costs.
  engine::Ref<engine::Node> painelEstamina;
  engine::Ref<engine::Image> alertaEstamina;
  engine::Ref<engine::Node> marcaCustoPulo;
  engine::Ref<engine::Image> aroBtPular;  // the jump button's ring flashes with the bar, may be absent
  float duracaoAlertaEstamina = 0.7f;     // seconds
  engine::Color corEstamina{0.31f, 0.76f, 0.97f, 1};       // a jump can be paid
  engine::Color corEstaminaBaixa{1.0f, 0.68f, 0.22f, 1};   // it cannot
  engine::Color corEstaminaRecusa{1.0f, 0.23f, 0.19f, 1};  // the flash of a refused jump

  static inline HUD* instance = nullptr;

  // hooks
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // operations
  static HUD* GetInstance() { return instance; }
  void SetEstadoHUD(EstadoHUD vl);
  void VoltarEstado() { estado = ultimoEstado; }
  void AtualizarMoedas(int vl);
  void AtualizarColetaveis(int vl);
  void AtualizaSprite(int i);
  void ToggleHUDInGame(bool vl);
  // Hides the instructive labels after the first use of a control; safe with no HUD.
  static void OcultaLabelsControles();
  // A jump was asked for and refused because the stamina does not pay for it; safe with no HUD.
  static void AvisarPuloSemEstamina();

  // queries
  EstadoHUD GetEstadoHUD() const { return estado; }
  // The icon of a species' collectible (entry `tipo` of icoColetaveis), or null.
  engine::Node* GetIconeColetavel(int tipo) const;
  // Seconds left of the refused-jump flash; 0 when none shows.
  float TempoAlertaEstamina() const { return alertaRestante_; }

 private:
  // One animated counter: its label, shown value, start value and progress.
  struct Contador {
    engine::Label* label;
    int& mostrado;
    int& inicial;
    float& alfa;
    int& alvoAvisado;
    const char* aviso;
  };

  void BindButtons();
  void UnbindButtons();
  void TomarReferencias();
  // The step of the current state, every frame and at once when the state changes.
  void AtualizarEstado();
  void AtualizarCorrida();
  void AtualizarMenu(TipoAnimal especie);
  void AtualizarBarrasEfeitos();
  void AtualizarEstamina();
  void AtualizarContagem();
  void AtualizarControles();
  void AtualizarPausa();
  void AtualizarLabelsInstrutivos();
  void AtualizarContador(Contador c, int vl);
  // Grows a label's node for a moment when its number goes up during a run.
  void Pulsar(engine::Label* label, float& restante, int valor, int& ultimo);
  TipoAnimal EspecieMostrada() const;

  // button handlers
  void OnPausa();
  void OnContinuar();
  void OnRecomecar();
  void OnVoltarMenu();
  void OnEsquerdaPress();
  void OnEsquerdaRelease();
  void OnDireitaPress();
  void OnDireitaRelease();
  void OnPularPress();
  void OnPularRelease();

  int contagemMostrada_ = -1;  // the value written into lbContagem, so the text is formatted once
  int distanciaMostrada_ = -1;
  int moedasCorridaMostradas_ = -1;
  int coletaveisCorridaMostrados_ = -1;
  int alvoMoedasAvisado_ = -1;  // the target the coin counter last logged, so a change logs once
  int alvoColetaveisAvisado_ = -1;
  float pulsoMoedas_ = 0;
  float pulsoColetaveis_ = 0;
  float alertaRestante_ = 0;
  engine::Vec2 posicaoPainelEstamina_{0, 0};
  engine::Vec2 posicaoFundoPimenta_{0, 0};
  engine::Vec2 posicaoFundoHeroi_{0, 0};
  engine::Color corAroBtPular_{1, 1, 1, 1};
  engine::Node* iconeMostrado_ = nullptr;
  bool vinculado_ = false;
  bool posicoesGuardadas_ = false;
};

}  // namespace game
