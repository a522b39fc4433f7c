#pragma once
// The game-over screen's component, on the screen object the run controller shows five seconds
// after the game over. On its first frame it banks the run into the profile (collectibles, the
// level's record and stars, coins, distances), reports it to the game service, saves and fills its
// labels; a new record first plays the star panel, then cross-fades to the final panel. From there
// the player may double the coins for a rewarded advertisement, brag about the distance, play again
// or go back to the menu; the last two fade to black (after an interstitial when one is ready) and
// reload the scene.
//
// The run is banked once per screen, however often the screen is shown again. The first of the
// leaving buttons disables `gr`, and every button checks it, so two presses in one frame reload
// once. The interstitial's wait ends when the policy reports it closed (the policy itself gives up
// on a show that never comes on screen); as a last resort the screen stops waiting after
// kSegundosMaxAnuncio real seconds.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/codigo_animais.h"
#include "game/common/tipo_animal.h"

namespace engine {
class Button;
class CanvasGroup;
class ClipPlayer;
class Image;
class Label;
class Node;
}  // namespace engine

namespace game {

class PlayerInfo;

// What a finished run brings to the profile.
struct CorridaTerminada {
  TipoAnimal tipoAnimal = TipoAnimal::INDEFINIDO;  // the shown animal's species
  CodigoAnimais codigoAnimal{};
  bool temAnimal = false;
  int idCenario = 0;
  int distancia = 0;  // whole metres
  int distanciaVoando = 0;
  int moedasGanhas = 0;  // by distance
  int moedasColetadas = 0;
  int coletavel = 0;
};

// What the banking found out for the star panel.
struct ResultadoBanco {
  int estrelasAntes = 0;
  int estrelasGanhas = 0;
  bool novoRecorde = false;
};

class TelaGameOver final : public engine::Component {
  ENGINE_COMPONENT(TelaGameOver)
 public:
  static constexpr float kIntervaloEstrelas = 0.75f;
  static constexpr float kSegundosEstrelas = 5.0f;
  static constexpr float kSegundosMaxAnuncio = 90.0f;
  // The compose-post address of the microblogging service; the text goes in its "text" query key.
  static constexpr const char* kEnderecoPostagemPadrao = "https://twitter.com/intent/tweet";

  // ---- fields ----
  engine::Ref<engine::CanvasGroup> gr;  // while interactable the screen's buttons accept presses
  engine::Ref<engine::Label> lbMoedasGanhas;
  engine::Ref<engine::Label> lbDistanciaCorrida;
  engine::Ref<engine::Label> lbMoedasTotais;
  engine::Ref<engine::Label> lbDistanciaRecorde;
  float delayCarregarCena = 0;
  std::string somNovoRecorde;
  engine::Ref<engine::Label> lbBonusMoedas;
  engine::Ref<engine::Image> fade;
  engine::Ref<engine::Node> lbNovoRecorde;
  engine::Ref<engine::Node> panelVerVideoAd;
  std::vector<engine::Ref<engine::ClipPlayer>> animEstrelas;
  engine::Ref<engine::CanvasGroup> cgTelaEstrelas;
  engine::Ref<engine::CanvasGroup> cgTelaFinal;
  engine::Ref<engine::Label> lbNovoRecordeEstrelas;
  bool aguardandoAnuncio = false;
  bool carregandoCena = false;
  int moedasGanhas = 0;
  int moedasColetadas = 0;
  // settings and buttons
  std::string enderecoPostagem = kEnderecoPostagemPadrao;
  engine::Ref<engine::Button> btJogarDeNovo;
  engine::Ref<engine::Button> btVoltarMenu;
  engine::Ref<engine::Button> btVerVideoAd;
  engine::Ref<engine::Button> btCompartilhar;
  engine::Ref<engine::Button> btConquistas;
  engine::Ref<engine::Button> btPlacares;

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- what the buttons do ----
  void JogarDeNovo();
  void VoltarAoMenu();
  void MostrarAnuncio();
  void CompartilharNoTwitter();
  void MostrarConquistas();
  void MostrarPlacares();

  // ---- advertising callbacks ----
  void ProcessarRetornoRewarded();
  void FechouAnuncio();

  // Writes the run into the profile: collectibles, the level's record and stars (the stars held
  // before are read first), coins earned and picked up, distance with the animal, distance flown.
  // It does not save.
  static ResultadoBanco BancarCorrida(PlayerInfo& pi, const CorridaTerminada& c);

  // ---- queries ----
  // The address the brag opens for `texto`.
  std::string EnderecoCompartilhar(const std::string& texto) const;
  bool Banked() const { return banked_; }
  bool EntradaAtiva() const;
  // Star panel state: the stars the run gained after those already held (tests, screenshots).
  int EstrelasAntes() const { return estrelasAntes_; }
  int EstrelasGanhas() const { return estrelasGanhas_; }
  bool NovoRecorde() const { return novoRecorde_; }

 private:
  void Abrir();
  void PreencherLabels();
  void DobrarMoedas();
  void IniciarCarregarCena();
  engine::Routine MostrarEstrelas(int had, int gained);
  engine::Routine CarregarCena();
  static bool InterstitialGameOverAtivo();

  bool banked_ = false;
  bool saindo_ = false;  // a leaving button was pressed
  bool novoRecorde_ = false;
  bool dobrou_ = false;
  bool ouvindoRewarded_ = false;
  int estrelasAntes_ = 0;
  int estrelasGanhas_ = 0;
  int distancia_ = 0;
  float segundosAguardando_ = 0;
};

}  // namespace game
