#pragma once
// Achievements and leaderboards on the online game service (engine::GameServices, through the Sdk).
// It signs the player in and out, keeps the sign-in, achievement and leaderboard controls of the
// menu and the game-over screen in step with the sign-in state, checks after a run which
// achievements the profile has reached, unlocks them on the service and posts the run's distance
// to the level's leaderboard. Nothing here works without a signed-in player; the game plays fully
// without one.
//
// One SocialHelper comes with each scene and takes over as the instance; the list, the leaderboards
// and the set-up are process-wide. The service's answers are heard by one process-wide listener and
// handed to whichever instance is current when they arrive, never to the screen that asked: after a
// scene reload that screen is gone. Answers that change the profile (an unlock) apply with no
// instance at all.
//
// The profile is the source of truth: an unlock is added to it only when the service confirms it,
// and nothing the service says removes anything from it. A report that fails or never comes back
// leaves the achievement open, so the next check asks again.
//
// Every button reference is optional: with none set, the helper does nothing with buttons.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/tipo_animal.h"
#include "game/services/lista_conquistas.h"
#include "game/services/placar.h"

namespace engine {
class GameServices;
class Label;
class Node;
}  // namespace engine

namespace game {

class PlayerInfo;

class SocialHelper final : public engine::Component {
  ENGINE_COMPONENT(SocialHelper)
 public:
  static constexpr const char* kListaConquistasPadrao = "Conquistas";
  static constexpr int kQtdPlacares = 4;

  // ---- fields ----
  bool desativado = false;                               // no set-up and no sign-in at all
  std::string listaConquistas = kListaConquistasPadrao;  // the achievement list's asset name
  engine::Ref<engine::Node> btPlacaresMenu;
  engine::Ref<engine::Node> btPlacaresGameOver;
  engine::Ref<engine::Node> btConquistasMenu;
  engine::Ref<engine::Node> btConquistasGameOver;
  engine::Ref<engine::Node> btLogarComOGoogle;
  engine::Ref<engine::Label> lbNomeJogador;
  engine::Ref<engine::Node> servicoLabels;
  engine::Ref<engine::Node> servicoLogoutUI;
  engine::Ref<engine::Node> gameOverIcoConquistasServico;
  engine::Ref<engine::Node> gameOverIcoPlacaresServico;
  engine::Ref<engine::Node> menuIcoConquistasServico;
  engine::Ref<engine::Node> menuIcoPlacaresServico;
  engine::Ref<engine::Node> gameOverIcoConquistas;
  engine::Ref<engine::Node> gameOverIcoPlacares;
  engine::Ref<engine::Node> menuIcoConquistas;
  engine::Ref<engine::Node> menuIcoPlacares;

  // ---- process-wide ----
  static inline std::vector<Placar> listaPlacares;
  static inline SocialHelper* instance = nullptr;
  static inline bool inicializado = false;
  static inline ListaConquistas conquistas;
  static inline bool conquistasCarregadas = false;
  // Per level 1 to 4, the best score the service failed to keep (-1: none); posted again at the
  // next check, so a failed report does not lose a best distance on the leaderboard.
  static inline std::array<int, kQtdPlacares> placaresPendentes = {-1, -1, -1, -1};

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void OnDisable() override { vigiando_ = false; }  // its routine stops with the node
  void OnDestroy() override;

  static SocialHelper* GetInstance() { return instance; }

  // ---- operations ----
  void Logar();     // the sign-in button
  void Deslogar();  // the sign-out control
  // The achievement and leaderboard buttons: the service's own screens, when signed in.
  void MostrarConquistasUI();
  void MostrarPlacaresUI();

  // What the game-over screen calls once the run is banked into the profile and before it saves:
  // when signed in, checks the achievements (VerificarProgresso), posts the distance to the
  // level's leaderboard (AtualizarPlacar) and posts again any score the service failed to keep. `tipoAnimal`
  // is the species of the run's animal, `idCenario` the level id, `distanciaNaPartida` the run's whole
  // metres. Unlocks the service confirms reach the profile a moment later and are stored by the next save.
  void ReportarFimDaCorrida(PlayerInfo& pi, TipoAnimal tipoAnimal, int idCenario, int distanciaNaPartida);
  // The achievement check alone: every open achievement whose measure has reached its threshold is
  // unlocked on the service. Only the run's species and level are examined among the species and
  // level kinds.
  void VerificarProgresso(PlayerInfo& pi, TipoAnimal tipoAnimal, int idCenario, int distanciaNaPartida);
  // Posts a score to the leaderboard of level `idNivel` (1 to 4; any other does nothing).
  void AtualizarPlacar(int idNivel, int vl);
  // Unlocks one achievement by its game id, unless the profile has it already.
  void DesbloquearConquistaImediatamente(PlayerInfo& pi, std::string_view idConquista);
  // Asks the service to unlock one achievement; the profile gets it when the service confirms.
  void DesbloquearConquista(const Conquista& c);
  // Shows the controls for signed in (true) or signed out.
  void AtualizarUI(bool vl);

  // The answer to a sign-in, as the service delivers it to the current instance.
  void ProcessAuthentication(bool success);

  // ---- queries ----
  // The client through the current world's Sdk, or null without one.
  static engine::GameServices* Servicos();
  static bool Logado();

 private:
  static void CarregarConquistas(engine::World& world, const std::string& asset);
  static void CriarPlacares();
  static void SetUpCliente();
  engine::Routine VigiarDesconexao();

  engine::RoutineId vigia_{};
  bool vigiando_ = false;
};

}  // namespace game
