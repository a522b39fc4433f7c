#pragma once
// The main menu's controller. The menu is no scene of its own: it is a set of panels laid over the
// one game scene, with the chosen animal standing on the player. Play on a level hands over to the
// run controller, whose run-start event hides the menu; coming back from a run reloads the scene,
// which builds the menu again.
//
// One component, one .cpp per concern (this header is their table of contents):
//   menu_manager.cpp             creation, the first frame, every frame (the back key), the panels
//   menu_manager_niveis.cpp      the level carousel: locked or owned, stars, unlocking, playing
//   menu_manager_personagens.cpp animal selection: species tabs, breeds, unlocking, naming, confirming
//   menu_manager_camera.cpp      the intro fade and the camera's flights to the animal and back
//   menu_manager_externo.cpp     outside pages, the rate button, sharing, push start-up, free coins
//
// Unlocks and purchases re-check what they spend and close their confirmation first, so a second
// press (two clicks in one frame, a key repeat) spends nothing.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/tipo_animal.h"
#include "game/run/config/cenario_info.h"

namespace engine {
class Button;
class Camera;
class ClipPlayer;
class Image;
class Label;
class Node;
class TextInput;
}  // namespace engine

namespace game {

class Animal;
class LojaColetaveisManager;

class MenuManager final : public engine::Component {
  ENGINE_COMPONENT(MenuManager)
 public:
  static constexpr int kEspecies = 4;  // TipoAnimal values 0 to 3

  // ---- fields: the main menu and level selection ----
  std::string sufixoVersao;
  engine::Ref<engine::Node> panelMenuPrincipal;
  engine::Ref<engine::Node> panelPersonagens;
  engine::Ref<engine::Node> panelOpcoes;
  engine::Ref<engine::Node> panelCreditos;
  engine::Ref<engine::Node> panelSelecaoDeNivel;
  engine::Ref<engine::Node> panelItensGratis;
  engine::Ref<engine::Button> botaoLojaColetaveis;
  engine::Ref<engine::Button> btVerAdsPorMoeda;
  engine::Ref<engine::Button> btAvaliarJogo;
  engine::Ref<engine::Node> popupEntregarItem;
  int qtdMoedasPorVideoAds = 20;
  engine::Ref<engine::Label> lbVersaoJogo;
  engine::Ref<engine::Label> custoNivel;
  engine::Ref<engine::Label> lbMaxDist;
  engine::Ref<engine::Button> btDesbloquear;
  engine::Ref<engine::Button> btJogarCenario;
  engine::Ref<engine::Button> btAvancarNivel;
  engine::Ref<engine::Button> btRetrocederNivel;
  std::vector<engine::Ref<engine::Node>> estrelas;
  engine::Ref<engine::Image> imgCapa;  // a locked level's cover is drawn grey (Image::grey)
  engine::Ref<engine::Image> imgCadeado;
  // The other buttons of the panels, bound in Awake (each may be absent).
  engine::Ref<engine::Button> btAbrirSelecaoDeNivel;
  engine::Ref<engine::Button> btFecharSelecaoDeNivel;
  engine::Ref<engine::Button> btAbrirPersonagens;
  engine::Ref<engine::Button> btAbrirOpcoes;
  engine::Ref<engine::Button> btFecharOpcoes;
  engine::Ref<engine::Button> btAbrirCreditos;
  engine::Ref<engine::Button> btFecharCreditos;
  engine::Ref<engine::Button> btAbrirItensGratis;
  engine::Ref<engine::Button> btFecharItensGratis;
  engine::Ref<engine::Button> btFacebook;
  engine::Ref<engine::Button> btInstagram;
  engine::Ref<engine::Button> btSite;
  engine::Ref<engine::Button> btMaisJogos;
  engine::Ref<engine::Button> btCompartilharJogo;
  // The outside addresses (https only; the opener refuses anything else) and the push app id.
  std::string urlFacebook;
  std::string urlInstagram;
  std::string urlSite;
  std::string urlLoja;            // the game's page in the app store: rating and the share text
  std::string urlMaisJogos;       // the studio's developer page in the store
  std::string idAppNotificacoes;  // 8-4-4-4-12 hexadecimal

  // ---- fields: animal selection ----
  engine::Ref<engine::Label> lbNomeEspecie;
  engine::Ref<engine::Label> lbNomeRaca;
  std::vector<engine::Ref<engine::Button>>
      btAbasEspecies;  // by TipoAnimal value; a species without models may be absent
  engine::Ref<engine::Button> btJogar;
  int custoDesbloqueioNovaEspecie = 100;
  std::vector<engine::Ref<Animal>>
      animais;  // every previewable model in the scene, inactive unless previewed
  engine::Ref<engine::Button> alterarRacaUp;
  engine::Ref<engine::Button> alternarRacaDown;
  engine::Ref<engine::Button> btSelecionar;
  engine::Ref<engine::Button> btDesbloquearAnimal;
  engine::Ref<engine::Button> btDesbloquearEspecie;
  engine::Ref<engine::TextInput> inputNomePersonagem;
  engine::Ref<engine::Label> lbCustoAnimal;
  engine::Ref<engine::Label> lbCustoEspecie;
  engine::Ref<engine::Image> spriteColetavelBotao;
  engine::Ref<engine::Node> popupConfirmarDesbloqueio;
  engine::Ref<engine::Label> msgPopupConfirmarDesbloqueio;
  engine::Ref<engine::Button> btConfirmarDesbloqueioAnimal;
  engine::Ref<engine::Button> btConfirmarDesbloqueioEspecie;
  engine::Ref<engine::Button> btCancelarDesbloqueio;
  engine::Ref<engine::Label> lbNomePet;
  engine::Ref<engine::Label> inputPlaceholder;
  engine::Ref<engine::Button> btHabilitaNomear;
  engine::Ref<engine::Button> btSalvarNome;
  engine::Ref<engine::Button> btFecharPersonagens;

  // ---- fields: the menu camera and the intro ----
  engine::Ref<engine::Camera> cameraMenu;
  engine::Ref<engine::Camera> cameraSelecaoPersonagem;
  engine::Ref<engine::ClipPlayer> animCameraSelecPersonagem;
  std::string clipCameraSelecPersonagem = "balanco";
  engine::Ref<engine::Image> fadeEntrada;
  engine::Ref<engine::Image> logo;
  float delayFadeIn = 1;
  float velocidadeFadeIn = 1;
  float yDestinoLogo = 220;
  float escalaDestinoLogo = 0.7f;

  static inline MenuManager* instance = nullptr;

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static MenuManager* GetInstance() { return instance; }

  // ---- the panels (menu_manager.cpp) ----
  void Ocultar();
  void AbrirTelaSelecaoDeNivel();
  void FecharTelaSelecaoDeNivel();
  void AbrirTelaOpcoes();
  void FecharTelaOpcoes();
  void AbrirTelaCreditos();
  void FecharTelaCreditos();
  void AbrirItensGratis();
  void FecharItensGratis();
  // The back key: closes the first showing of the item popup, free items, level selection, the
  // shop, options, credits, the unlock confirmation, animal selection. True when it closed one.
  bool TratarVoltar();

  // ---- the level carousel (menu_manager_niveis.cpp) ----
  void AlternarNiveis(int dir);
  void ChecarEstadoDoNivel();
  void AtualizaEstrelas();
  void DesbloquearCenario();
  void JogarCenario();

  // ---- animal selection (menu_manager_personagens.cpp) ----
  void AbrirTrocaPersonagem();
  void FecharTrocaPersonagem();
  void EncontrarAnimalSelecionado();
  void TrocarEspecie(int idcEspc);
  void AlternaRaca(int dir);
  void AlterarAnimal();
  void AtualizaUITrocaEspecie();
  void AtualizarUITrocaAnimal();
  void AbrirPopupConfirmarDesbloqueio(bool desbloqueiaEspecie);
  void FecharPopupConfirmarDesbloqueio();
  void DesbloquearAnimal();
  void DesbloquearEspecie();
  void ConfirmarAnimal();
  void ToggleEditarNomeDoAnimal(bool vl);
  void SalvarNomeDoAnimal();
  int GetIndiceEspecie() const { return indiceEspecies; }
  // The end of the flight to the selection view: the browsed species, then the panel shows.
  void TerminarVooParaPersonagem();

  // ---- the camera and the intro (menu_manager_camera.cpp) ----
  engine::Routine FadeInAbertura();
  engine::Routine MoverCameraParaPersonagem();
  engine::Routine VoltarCameraParaMenu();

  // ---- outside (menu_manager_externo.cpp) ----
  void VerVideoPorMoedas();
  void RetornoRewardedMoedasGratis();
  void PresentearMoedas();
  void AbrirFacebook();
  void AbrirInstagram();
  void AbrirSite();
  void AvaliarJogo();
  void VerMaisJogos();
  void CompartilharJogo();
  void HandleNotificationOpened(const std::string& payload);

  // ---- queries ----
  int IndiceNivel() const { return indiceNiveis; }
  const std::vector<CenarioInfo>& Niveis() const { return niveis; }
  Animal* AnimalPrevisto() const;  // the model being previewed, or null
  const std::vector<Animal*>& ListaAnimais(int especie) const;
  bool SelecaoAberta() const;  // the animal panel shows
  bool CameraEmVoo() const { return cameraEmVoo_; }
  bool IntroEmCurso() const { return introEmCurso_; }

  // ---- the collectibles shop (menu_manager_loja.cpp) ----
  engine::Ref<LojaColetaveisManager> lojaColetaveis;
  engine::Ref<engine::Button> btAdquirirMais;  // on the animal-selection panel: get more collectibles
  // Open over the main panel (for the species on the player) or over animal selection (for the
  // species browsed); a second open or close while already so does nothing, so the HUD's one
  // remembered state is never overwritten by the shop's own.
  void AbrirLojaColetaveis();
  void FecharLojaColetaveis();
  bool LojaAberta() const;

 private:
  void BindButtonsLoja();
  TipoAnimal EspecieParaLoja() const;

 private:
  // creation and first-frame steps of each concern
  void MontarListasAnimais();         // personagens
  void RestaurarAnimalSalvo();        // personagens
  void GuardarPoseCameraMenu();       // camera
  void MostrarAbertura();             // camera
  void PularAbertura();               // camera: the intro's end state at once (a run already started)
  void PedirVideosDoMenu();           // externo
  void IniciarNotificacoes();         // externo
  void AtualizarBotaoMoedasGratis();  // externo, every frame
  void BindButtons();
  void UnbindButtons();
  void AvancarNivel();
  void RetrocederNivel();
  void BindButtonsPersonagens();                                 // personagens
  void UnbindButtonsPersonagens();                               // personagens
  void BindButtonsExterno();                                     // externo
  void UnbindButtonsExterno();                                   // externo
  void AbrirEndereco(const std::string& url, const char* nome);  // externo

  // level carousel
  std::vector<CenarioInfo> niveis;
  int indiceNiveis = 0;

  // animal selection
  engine::Ref<Animal> animalConfirmado;
  engine::Ref<Animal> animalSelecionado;
  int indiceRaca = 0;
  int indiceEspecies = 0;
  std::array<std::vector<Animal*>, kEspecies> listasAnimais;
  // The buttons take no arguments: one listener per tab, arrow and unlock button.
  template <int E>
  void PressionarAba() {
    TrocarEspecie(E);
  }
  template <int D>
  void PressionarSetaRaca() {
    AlternaRaca(D);
  }
  template <bool E>
  void PedirDesbloqueio() {
    AbrirPopupConfirmarDesbloqueio(E);
  }
  void AbrirEditorNome() { ToggleEditarNomeDoAnimal(true); }
  void MostrarPreviaAtual(bool ativo);  // the previewed model, when there is one

  // camera and intro
  engine::Vec3 posCameraMenuOriginal{0, 0, 0};
  engine::Quat rotCameraMenuOriginal{1, 0, 0, 0};
  bool cameraEmVoo_ = false;
  bool introEmCurso_ = false;

  // outside
  bool ouvindoRewarded_ = false;      // RetornoRewardedMoedasGratis is on AoFecharRewarded
  bool ouvindoInicio_ = false;        // Ocultar is on the run's AoIniciar
  bool ouvindoNotificacoes_ = false;  // HandleNotificationOpened is on the push client
};

}  // namespace game
