#pragma once
// The run controller. One lives in the game's single scene, which holds both the menu and the run:
// on the scene's first frame it builds the street of the chosen level; Iniciar starts a run (intro
// camera flight, then a three-second countdown while the animal already runs); every running
// frame it ramps the speed, checks whether the animal was caught, recycles the rearmost segment
// and shifts the street back to the origin every `distanciaLimite` units; it pauses and resumes,
// and ends the run. Everything else in a run reads the shared state through it.
//
// The run's state is a handful of flags rather than one enumeration; Fase() names the phase they
// form, for readers (the HUD, tests, scripts), and never drives the run itself:
//   MENU             not inicializado, not gameOver, no intro under way
//   INTRO            the start routine runs, not yet inicializado
//   CORRENDO         inicializado, not gameOver, neither revive state below
//   PAUSADO          CORRENDO with jogoEmPausa, under a time scale of 0.0001
//   OFERTA_REVIVER   the revive offer (telaReviver) shows
//   REVIVER_PENDENTE the delay before a revived run goes on (reviverPendente)
//   FIM              gameOver
// A game over always runs at normal time: being caught ends a pause. A new run always comes with a
// scene reload, which starts at time scale 1; the class-wide fields below carry the chosen level and
// a pending start across it.
//
// The class is split by concern over several files sharing this header:
//   game_manager.cpp           creation, the first frame (building the level), Iniciar and the
//                              start routine, class-wide operations, the field table
//   game_manager_corrida.cpp   the running step: speed ramp, catch check, distance; the queries
//   game_manager_cenarios.cpp  the street: segment buffer, recycling, floating origin
//   game_manager_pausa.cpp     pause and resume, restart, back to the menu, control scheme
//   game_manager_fim.cpp       game over: its routine and the camera's approach
//   game_manager_moedas.cpp    the coin ring, the flight trail, the coin clean-up, the item release
//   game_manager_voo.cpp       flight: the cape's climb and timer
//   game_manager_inimigos.cpp  the kids' repel effect (pepper, revive)
//   game_manager_reviver.cpp   the catch check, the revive offer, its advertisement and the delay

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/common/motivo_afastar.h"
#include "game/run/config/cenario_info.h"

namespace game {

class Cenario;
class ColetavelEspecie;
class GameManager;
class ItemColetavel;
class Moeda;
class PlayerStatus;

enum class FaseCorrida : int {
  MENU = 0,
  INTRO = 1,
  CORRENDO = 2,
  PAUSADO = 3,
  OFERTA_REVIVER = 4,
  REVIVER_PENDENTE = 5,
  FIM = 6,
};

// Fase() as a field the automation driver can read (`get GameManager.fase`); setting it is refused.
struct VistaFaseCorrida {
  const GameManager* gm = nullptr;
};

class GameManager final : public engine::Component {
  ENGINE_COMPONENT(GameManager)
 public:
  static constexpr float kEscalaTempoPausa = 0.0001f;
  static constexpr const char* kCenaJogo = "Jogo";

  // ---- class-wide, surviving scene reloads ----
  static inline GameManager* instance = nullptr;
  static inline CenarioInfo* cenarioSelecionado = nullptr;  // points at a process-wide copy
  static inline int idCenarioSelecionado = 0;               // 0: none chosen yet in this process
  static inline int idCenarioCarregado = 0;
  static inline bool trocouCenario = false;
  static inline bool jogarDeNovo = false;

  // ---- references set with the scene ----
  engine::Ref<engine::Node> jogador;
  engine::Ref<engine::Camera> mCamera;
  engine::Ref<engine::Camera> cameraMenu;
  engine::Ref<engine::AudioSource> asTrilha;
  std::string trilhaFimDeJogo;  // clip names
  std::string somPausa;
  std::string somRetomar;
  engine::Ref<engine::Node> telaGameOver;
  engine::Ref<engine::Node> telaReviver;
  engine::Ref<engine::Image> barraTempoReviver;
  engine::Event<> AoIniciar;

  // ---- tuning ----
  float velocidade = 10;
  float velocidadeMaxima = 50;
  float incrementoVelocidade = 0.1f;
  float delayIncremento = 2;
  float incrementoRecuperarVelocidade = 0.4f;
  float delayRecuperarVelocidade = 2;
  engine::Vec2 limiteHorizontal{-2, 2};
  float xBordaRua = 5;
  float yOffroad = 0.2f;
  float limitesLaterais = 7;

  // ---- run state ----
  bool inicializado = false;
  bool gameOver = false;
  bool jogoEmPausa = false;
  int contagemRegressivaInicio = 0;
  float velocidadeInicial = 10;
  float tmpDecorUltimoIncrmt = 0;
  bool recuperarVelocidade = false;
  float ultimaVelocidade = 0;
  float distanciaCorrida = 0;
  float distanciaVoando = 0;
  int nResetsDistancia = 0;
  engine::Ref<PlayerStatus> ps;
  VistaFaseCorrida fase{this};

  // ---- street: the segment buffer, rearmost first ----
  std::string prefabCenario;  // template name, "Cenarios/" + the level's caminhoPrefab
  engine::Ref<Cenario> cenarioMenu;
  engine::Ref<Cenario> cenarioInicial;
  std::vector<engine::Ref<Cenario>> cenariosInstanciados;
  int qtdCenarioBuffer = 3;
  float distanciaLimite = 1000;

  // ---- coins and items ----
  std::string prefabMoeda;  // template name; its root carries a Moeda
  int qtdMoedasNaPool = 20;
  std::vector<engine::Ref<Moeda>> poolMoedas;      // the ring: the front one is handed out next
  std::vector<engine::Ref<Moeda>> moedasVisiveis;  // placed, not yet cleaned up, oldest first
  float intervaloEntreMoedas = 2;
  int distanciaPorMoedas = 50;
  int intervaloEntreItens = 100;
  // Template names of the item slots; slot 0 becomes the shown animal's species collectible.
  std::vector<std::string> prefabsItensColetaveis;
  std::vector<std::string> prefabsColetaveisEspecie;             // template names, one per species
  std::vector<engine::Ref<ItemColetavel>> itensColetaveis;       // the single object of each slot
  std::vector<engine::Ref<ColetavelEspecie>> coletaveisEspecie;  // one object per species template
  std::vector<int> listaIdsItens;                                // slot j listed chanceDeCair times
  engine::Ref<ItemColetavel> itemLiberado;

  // ---- kids and their repel effect ----
  bool semCriancas = false;
  int minQtdInimigos = 3;
  int maxQtdInimigos = 10;
  int maxDistanciaTodosInimigos = 3000;
  MotivoAfastar motivoAfastandoInimigos = MotivoAfastar::NENHUM;
  float duracaoEfeitoAfastar = 0;
  float duracaoEfeitoAfastarInicial = 0;

  // ---- flight and revive ----
  float yModoAereo = 10;
  float velSubidaProAereo = 5;
  bool noAr = false;
  bool completouSubidaAereo = false;
  float duracaoInicialNoAr = 0;
  float tempoRestanteNoAr = 0;
  float tempoParaReviver = 3;
  float tmpRestanteParaReviver = 0;
  bool reviverPendente = false;
  float delayContinuarCorrendo = 0;
  engine::Ref<engine::Button> btAssistirReviver;  // the offer's watch button: MostrarRewarded
  engine::Ref<engine::Button> btPularReviver;     // its decline button: PularRewarded
  engine::Ref<engine::Label> lbContagemReviver;   // the offer's 3, 2, 1
  bool ofertaRespondida = false;                  // one press per offer: the buttons take no second one
  bool aguardandoRewarded = false;                // listening for the revive advertisement's close

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // ---- class-wide operations ----
  static GameManager* GetInstance() { return instance; }
  static void SetCenario(const CenarioInfo& c);
  static void SetIdCenario(int id);
  static int GetIdCenario() { return idCenarioSelecionado; }
  static void SetJogarDeNovo(bool vl) { jogarDeNovo = vl; }
  // Stars for a distance: how many of the five thresholds lie strictly below it.
  static int VerificarEstrelas(int distancia);

  // ---- operations ----
  void Iniciar();
  void PauseToggle();
  void RecomecarPartida();
  void VoltarAoMenu();
  void GameOver();
  void EscolherModoControle(int mc);
  void ResetarCenariosParaOrigin();
  // coins and items
  Moeda* ColocarMoeda(engine::Vec3 posMoeda);
  void ColocarMoedas();
  void ReposicionarMoedas();
  void LiberaItem(engine::Vec3 posUltimoCenario);
  void AtualizarItemColetavel();
  // flight
  void AtivarModoAereo(float t);
  // kids
  void AfastarInimigos(float duracao, MotivoAfastar motivo);
  // revive: the offer's two buttons, the advertisement's answer, the grant and the resume
  void MostrarRewarded();
  void PularRewarded();
  void ProcessarRetornoRewarded();
  void DelayContinuarCorrendo();
  void ContinuarCorrendo();

  // ---- queries ----
  FaseCorrida Fase() const;
  float ObterVelocidade() const { return velocidade; }
  float GetDistanciaCorrida() const { return distanciaCorrida; }
  // Nearest integer, a half going to the even neighbour.
  int GetDistanciaCorridaEmInt() const;
  int GetDistanciaVoandoEmInt() const;
  int ObterQtdMoedasGanhas() const;
  bool Inicializado() const { return inicializado; }
  bool DeuGameOver() const { return gameOver; }
  bool JogoEmPausa() const { return jogoEmPausa; }
  int ObterContagemRegressiva() const;
  bool EstaNoAr() const { return noAr; }
  float ObterDuracaoInicialNoAr() const { return duracaoInicialNoAr; }
  float ObterTempoRestanteNoAr() const { return tempoRestanteNoAr; }
  float ObterDelayContinuarCorrendo() const { return delayContinuarCorrendo; }
  bool AfastandoInimigos() const { return duracaoEfeitoAfastar > 0; }
  float ObterTempoAfastadoInimigo() const { return duracaoEfeitoAfastar; }
  float ObterDuracaoInicialAfastarInimigo() const { return duracaoEfeitoAfastarInicial; }
  MotivoAfastar ObterMotivoAfastandoInimigos() const { return motivoAfastandoInimigos; }
  int ObterQtdInimigosPorBloco() const;
  bool ReviverAberto() const;
  // The street was built on the first frame (false when the level's assets were missing).
  bool CenarioConstruido() const { return cenarioConstruido_; }
  // The start routine runs: from Iniciar until the countdown has ended.
  bool IntroEmCurso() const { return introEmCurso_; }

 private:
  // life cycle and start
  void PrepararAnuncios();
  void ParaTrilha(const std::string& clip, bool loop);
  engine::Routine RotinaInicio();
  // running
  void AtualizarVelocidade(float dt);
  // coins and items (game_manager_moedas.cpp)
  void PrepararMoedasEItens();                 // first frame: the ring and the item objects
  void LiberarItemAoReciclar(float zJogador);  // on each recycling: the item release rule
  void RecuarItemLiberado();                   // floating-origin shift: the item out moves back too
  void LimparMoedas();                         // late step: coins far behind the animal
  // flight (game_manager_voo.cpp)
  void PassoVoo(float dt);  // each running frame: climb and timer
  // kids (game_manager_inimigos.cpp)
  void PassoAfastar(float dt);  // each running frame: the repel timer
  // revive (game_manager_reviver.cpp)
  void PassoOfertaReviver(float dt);    // while the offer shows: its countdown
  bool PassoReviverPendente(float dt);  // while a revive waits: true when the frame goes on
  void VerificarCaptura();              // hitpoints gone: game over or the offer
  void LigarOfertaReviver();            // creation: the offer's buttons
  void DesligarOfertaReviver();         // destruction: the buttons and the policy's listener
  void AtualizarContagemReviver();
  int contagemReviverMostrada_ = -1;
  // street
  bool ConstruirCenario(const CenarioInfo& cenario);
  void AplicarVisualDoCenario(const CenarioInfo& cenario);
  void ReciclarCenario(float zJogador);
  // pause
  void SairDaPausaSemSom();
  // The window's focus: a run that loses it pauses as the pause button does, once it is past its
  // intro and while no revive offer or game over shows; getting it back never resumes.
  void LigarPausaPorFoco();     // creation: listen to the platform's focus and pause events
  void DesligarPausaPorFoco();  // destruction
  void PassoPausaPorFoco();     // each frame: a pause owed to a focus loss, once the run can take it
  void AoMudarFocoJanela(bool foco);
  void AoPausarAppJanela(bool pausado);
  bool pausaPorFocoPendente_ = false;  // focus went away; the run pauses as soon as it is running
  bool ouvindoFoco_ = false;
  // game over
  void AproximarCameraFimDeJogo(float dt);
  engine::Routine RotinaFimDeJogo();

  bool cenarioConstruido_ = false;
  bool introEmCurso_ = false;
};

}  // namespace game
