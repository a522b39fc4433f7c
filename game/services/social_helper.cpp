/*
 * Links the game to the platform's game service: sign-in, the controls that depend on it,
 * achievements and leaderboard scores. Requests go out from SocialHelper through Servicos, and
 * answers come back through one process-wide listener that passes them to the current instance or
 * writes them to static state. A run ends in ReportarFimDaCorrida, which compares the profile with
 * the achievement list and submits distances. The profile records an achievement only once the
 * service confirms it, and a failed score waits in placaresPendentes for a later run. Awake must
 * fill the lists before any of this has something to work on.
 */
#include "game/services/social_helper.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/label.h"
#include "game/common/estado_processo.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/servico_ids.h"

namespace game {
namespace {

// The one listener of the service's answers for the whole process. It is not an engine Object, so
// no scene reload can cut it off; it hands each answer to the instance current at that moment.
class OuvinteSocial {
 public:
  // Start and Logar both lead here, so the pointer check keeps the handlers from being added twice
  // to the same services, which would process each answer twice.
  void LigarA(engine::GameServices* servicos) {
    if (!servicos || servicos == ligado_) return;
    servicos->onSignInFinished.Add<&OuvinteSocial::Autenticou>(this);
    servicos->onSignedOut.Add<&OuvinteSocial::Desconectou>(this);
    servicos->onAchievementReported.Add<&OuvinteSocial::ConquistaRespondida>(this);
    servicos->onAchievementsLoaded.Add<&OuvinteSocial::ConquistasCarregadas>(this);
    servicos->onScoreReported.Add<&OuvinteSocial::PlacarRespondido>(this);
    ligado_ = servicos;
  }
  // Clears the memory only and removes no handler. Without it, new services created at the old
  // address would be taken for already connected ones.
  void Esquecer() { ligado_ = nullptr; }

 private:
  // Silent attempts are not logged by status, since they happen without the player asking. With no
  // SocialHelper alive the answer changes no control; a later instance reads the state itself in
  // Start.
  void Autenticou(engine::SignInMode modo, engine::SignInStatus status) {
    if (modo == engine::SignInMode::INTERACTIVE)
      engine::Log::Line(engine::Concat("SocialHelper: login ", engine::SignInStatusName(status)));
    const bool sucesso = status == engine::SignInStatus::SUCCESS;
    if (SocialHelper* s = SocialHelper::GetInstance())
      s->ProcessAuthentication(sucesso);
    else if (sucesso)
      engine::Log::Line("Authenticated, checking achievements");
  }
  void Desconectou() {
    if (SocialHelper* s = SocialHelper::GetInstance()) s->AtualizarUI(false);
  }
  // The answer carries the service's code, so it is mapped back to our own entry first, and codes
  // outside the list are ignored.
  void ConquistaRespondida(const engine::AchievementReport& r) {
    const Conquista* c = SocialHelper::conquistas.AcharPorCodigoNaPlataforma(r.id);
    if (!c) return;
    // An answer can be ok and still not unlocked. Either way the profile stays unmarked, and that
    // is what makes VerificarProgresso try the achievement again.
    if (!r.ok || !r.unlocked) {
      engine::Log::Line(engine::Concat("SocialHelper: conquista ", c->id, " não desbloqueada (",
                                       engine::GameServicesErrorName(r.error),
                                       "); tenta de novo na próxima verificação"));
      return;
    }
    // Reached the profile once, however many times the service says so; saved by the next save.
    PlayerInfo* pi = PlayerInfo::GetInstance();
    if (pi && !pi->TemConquista(c->id)) {
      pi->AddConquista(c->id);
      engine::Log::Line(engine::Concat("SocialHelper: conquista ", c->id, " desbloqueada"));
    }
  }
  // Only logs; neither the profile nor the achievement list is changed by what was loaded.
  void ConquistasCarregadas(const engine::AchievementsLoad& load) {
    if (load.ok && !load.achievements.empty())
      engine::Log::Line(engine::Concat("Got ", load.achievements.size(), " achievements"));
    else
      engine::Log::Line("Error: no achievements found");
  }
  void PlacarRespondido(const engine::ScoreReport& r) {
    for (const Placar& p : SocialHelper::listaPlacares) {
      // The level range is tested because idNivel - 1 becomes an array index just below.
      if (p.idGoogle != r.leaderboardId || p.idNivel < 1 || p.idNivel > SocialHelper::kQtdPlacares) continue;
      int& pendente = SocialHelper::placaresPendentes[static_cast<size_t>(p.idNivel - 1)];
      if (r.ok) {
        // A success settles only what it covers. With 500 waiting, an accepted 300 leaves the 500
        // in place, while an accepted 500 or more clears it to -1.
        if (r.score >= pendente) pendente = -1;
      } else {
        engine::Log::Line(engine::Concat("SocialHelper: placar ", p.id, " não atualizado (",
                                         engine::GameServicesErrorName(r.error),
                                         "); tenta de novo na próxima verificação"));
        // Keeps the best failed score: from -1 a failed 300 gives 300, and a later failed 200
        // leaves it at 300.
        pendente = std::max<int>(pendente, static_cast<int>(r.score));
      }
      return;
    }
  }

  // The services last connected to, kept for comparison only; they belong to the Sdk.
  engine::GameServices* ligado_ = nullptr;
};

// The services' handlers hold this object's address, so it has to outlive every scene.
OuvinteSocial ouvinteSocial;

void MostrarSocial(const engine::Ref<engine::Node>& no, bool visivel) {
  if (engine::Node* n = no.Get()) n->SetActive(visivel);
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

engine::GameServices* SocialHelper::Servicos() {
  // Looked up on each call instead of cached, so a replaced world is picked up at once. The result
  // is null without a world or an Sdk, and callers must check it.
  engine::World* world = engine::World::Current();
  engine::Sdk* sdk = world ? world->GetSystem<engine::Sdk>() : nullptr;
  return sdk ? &sdk->Games() : nullptr;
}

bool SocialHelper::Logado() {
  engine::GameServices* s = Servicos();
  return s && s->IsSignedIn();
}

void SocialHelper::Awake() {
  instance = this;
  // The lists are static and survive a scene change, so only the first instance pays for filling
  // them.
  if (!conquistasCarregadas) CarregarConquistas(GetWorld(), listaConquistas);
  if (listaPlacares.empty()) CriarPlacares();
}

void SocialHelper::CarregarConquistas(engine::World& world, const std::string& asset) {
  // Tried once per process: a missing or broken list is reported once, and leaderboards still work.
  conquistasCarregadas = true;
  auto* platform = world.GetSystem<engine::Platform>();
  std::string texto;
  std::string erro;
  if (!platform || !platform->resources.ReadText(asset, texto, erro)) {
    // Without a platform nothing was read and erro is still empty, so a fixed reason is logged
    // instead.
    engine::Log::Line(engine::Concat("SocialHelper: no achievement list: ",
                                     platform ? erro : std::string("no platform resources")));
    return;
  }
  // Parsed into a local first, so a list that fails halfway never replaces the one in use.
  ListaConquistas lida;
  if (!ListaConquistas::LerJson(texto, asset + ".json", lida, erro)) {
    engine::Log::Line(engine::Concat("SocialHelper: the achievement list is not used: ", erro));
    return;
  }
  conquistas = std::move(lida);
}

// For level 3 this gives id "P03" and the third entry of ServicoIds::Placares, whose text also
// forms idGameCenter behind a fixed prefix. The ids are copied, so later edits to ServicoIds need
// this to run again.
void SocialHelper::CriarPlacares() {
  listaPlacares.clear();
  const auto placares = ServicoIds::Placares();
  for (int nivel = 1; nivel <= kQtdPlacares; ++nivel) {
    char id[8];
    std::snprintf(id, sizeof id, "P%02d", nivel);
    const std::string& servico = *placares[static_cast<size_t>(nivel - 1)].valor;
    listaPlacares.push_back({id, servico, "grp.pawbolt." + servico, nivel});
  }
}

void SocialHelper::SetUpCliente() {
  engine::GameServices* s = Servicos();
  ouvinteSocial.LigarA(s);
  engine::Log::Line(engine::Concat("SetUpAndroid client/platform ", s ? "local game services" : "none"));
}

void SocialHelper::Start() {
  // The flag is static: after a scene change the new instance only brings its controls up to date
  // and does not sign in a second time.
  if (inicializado) {
    AtualizarUI(Logado());
    return;
  }
  // Leaves before inicializado is set, so a disabled instance does not use up the set-up for a
  // later enabled one.
  if (desativado) return;
  // The listener has to be connected before SignIn below, or a quick answer would reach nobody.
  SetUpCliente();
  PlayerInfo* pi = PlayerInfo::GetInstance();
  // Signed out until the service says otherwise, also while a sign-in never answers.
  AtualizarUI(false);
  if (pi && pi->GetOpcoes().SocialOn()) {
    if (engine::GameServices* s = Servicos()) s->SignIn(engine::SignInMode::SILENT);
  }
  // Set even when the option is off or there are no services, so the silent attempt happens at
  // most once per process. Logar remains available.
  inicializado = true;
}

void SocialHelper::OnDestroy() {
  // During a scene change the next instance may already be registered, and it must not be wiped by
  // the old one.
  if (instance == this) instance = nullptr;
}

// ---- account ------------------------------------------------------------------------------------

void SocialHelper::ProcessAuthentication(bool success) {
  if (success) {
    engine::Log::Line("Authenticated, checking achievements");
    // The answer arrives in OuvinteSocial::ConquistasCarregadas.
    if (engine::GameServices* s = Servicos()) s->LoadAchievements();
    AtualizarUI(true);
  } else {
    engine::Log::Line(engine::Concat("Failed to authenticate ", success ? "True" : "False"));
    AtualizarUI(false);
  }
}

void SocialHelper::Logar() {
  if (desativado) return;
  if (PlayerInfo* pi = PlayerInfo::GetInstance()) {
    // The choice is saved before the outcome is known, so the next start tries a silent sign-in
    // even if this attempt fails or is never answered.
    pi->GetOpcoes().SetSocial(true);
    SaveGameManager::Salvar(pi);
  }
  SetUpCliente();
  // Marks the set-up as done, so Start in a later scene does not repeat it.
  inicializado = true;
  // Until the answer comes (it may never), the controls say what is true now.
  AtualizarUI(Logado());
  if (engine::GameServices* s = Servicos()) s->SignIn(engine::SignInMode::INTERACTIVE);
  engine::Log::Line("logou!");
}

void SocialHelper::Deslogar() {
  if (PlayerInfo* pi = PlayerInfo::GetInstance()) {
    // Saved first so that the next start stays signed out, whether or not a session was open now.
    pi->GetOpcoes().SetSocial(false);
    SaveGameManager::Salvar(pi);
  }
  if (engine::GameServices* s = Servicos(); s && s->IsSignedIn()) s->SignOut();
  engine::Log::Line("Deslogou...");
  AtualizarUI(false);
}

void SocialHelper::MostrarConquistasUI() {
  if (engine::GameServices* s = Servicos(); s && s->IsSignedIn()) s->ShowAchievements();
}

void SocialHelper::MostrarPlacaresUI() {
  if (engine::GameServices* s = Servicos(); s && s->IsSignedIn()) s->ShowLeaderboards();
}

// vl is the signed-in state. It switches the buttons, the player's name and the logout control;
// the icons and service labels below get the same setting in both states.
void SocialHelper::AtualizarUI(bool vl) {
  MostrarSocial(btPlacaresMenu, vl);
  MostrarSocial(btPlacaresGameOver, vl);
  MostrarSocial(btConquistasMenu, vl);
  MostrarSocial(btConquistasGameOver, vl);
  MostrarSocial(btLogarComOGoogle, !vl);
  if (engine::Label* nome = lbNomeJogador.Get()) {
    nome->GetNode().SetActive(vl);
    if (vl) {
      engine::GameServices* s = Servicos();
      nome->SetText(s ? s->PlayerName() : std::string());
    }
  }
  MostrarSocial(servicoLabels, true);
  MostrarSocial(servicoLogoutUI, vl);
  for (const auto* icone : {&gameOverIcoConquistasServico, &gameOverIcoPlacaresServico,
                            &menuIcoConquistasServico, &menuIcoPlacaresServico})
    MostrarSocial(*icone, true);
  for (const auto* icone :
       {&gameOverIcoConquistas, &gameOverIcoPlacares, &menuIcoConquistas, &menuIcoPlacares})
    MostrarSocial(*icone, false);
  // This method runs many times while signed in, and the flag keeps those calls from starting more
  // than one watcher.
  if (vl && !vigiando_) {
    vigiando_ = true;
    vigia_ = StartRoutine(VigiarDesconexao());
  }
}

engine::Routine SocialHelper::VigiarDesconexao() {
  // Asks once a second: the player may sign out on the service's own screen or elsewhere.
  while (true) {
    co_await engine::WaitSeconds{1};
    if (!Logado()) break;
  }
  // Cleared before the controls are updated, so the next AtualizarUI(true) can start a new
  // watcher.
  vigiando_ = false;
  AtualizarUI(false);
}

// ---- the check after a run ----------------------------------------------------------------------

void SocialHelper::ReportarFimDaCorrida(PlayerInfo& pi, TipoAnimal tipoAnimal, int idCenario,
                                        int distanciaNaPartida) {
  // Signed out, the run is neither checked nor queued. Signed in, the achievement totals come from
  // pi, and nothing here adds this run to them, so the caller must have done that first.
  if (!Logado()) return;
  VerificarProgresso(pi, tipoAnimal, idCenario, distanciaNaPartida);
  AtualizarPlacar(idCenario, distanciaNaPartida);
  for (int nivel = 1; nivel <= kQtdPlacares; ++nivel) {
    int& pendente = placaresPendentes[static_cast<size_t>(nivel - 1)];
    // Negative means nothing is waiting; 0 is a real score and would be sent.
    if (pendente < 0) continue;
    const int vl = pendente;
    pendente = -1;  // set again if this one fails too
    // For the level just run, a waiting score goes out only if it beats this run: after 300 metres
    // on level 2, a waiting 500 is sent as well. Other levels' scores are sent regardless.
    if (nivel != idCenario || vl > distanciaNaPartida) AtualizarPlacar(nivel, vl);
  }
}

void SocialHelper::VerificarProgresso(PlayerInfo& pi, TipoAnimal tipoAnimal, int idCenario,
                                      int distanciaNaPartida) {
  engine::Log::Line("SocialHelper: verificando progresso...");
  if (!Logado() || conquistas.conquistas.empty()) return;

  // These three hold the achievement kinds that this particular run can match, worked out once so
  // the loop only compares numbers.
  int tipoEspecie = 0;
  int tipoColetavel = 0;
  switch (tipoAnimal) {
    case TipoAnimal::CAO:
      tipoEspecie = static_cast<int>(TipoConquista::CAO);
      tipoColetavel = static_cast<int>(TipoConquista::OSSOS);
      break;
    case TipoAnimal::GATO:
      tipoEspecie = static_cast<int>(TipoConquista::GATO);
      tipoColetavel = static_cast<int>(TipoConquista::NOVELOS);
      break;
    case TipoAnimal::RAPOSA:
      tipoEspecie = static_cast<int>(TipoConquista::RAPOSA);
      tipoColetavel = static_cast<int>(TipoConquista::UVAS);
      break;
    default: break;  // the bear and none: 0 both
  }
  int tipoNivel = 0;
  switch (idCenario) {
    case 1: tipoNivel = static_cast<int>(TipoConquista::BAIRRO); break;
    case 2: tipoNivel = static_cast<int>(TipoConquista::PARQUE); break;
    case 3: tipoNivel = static_cast<int>(TipoConquista::HALLOWEEN); break;
    case 4: tipoNivel = static_cast<int>(TipoConquista::NATAL); break;
    default: break;
  }

  // Each entry picks one measure and compares it with its target. For a dog on level 2, CAO reads
  // the dog's total distance, PARQUE the level's total and OSSOS the dog's collectables, while
  // GATO and UVAS are skipped.
  for (const Conquista& c : conquistas.conquistas) {
    if (pi.TemConquista(c.id)) continue;
    const int tipo = static_cast<int>(c.tipo);
    int medida = 0;
    bool especie = false;
    if (tipo == tipoEspecie) {
      medida = pi.ObterDistanciaTotalDaEspecie(tipoAnimal);
      especie = true;
      engine::Log::Line(
          engine::Concat("Distancia corrida com ", NomeTipoConquista(c.tipo), " ---> ", medida));
    } else if (tipo == tipoNivel) {
      medida = pi.ObterDistanciaTotalDoNivel(idCenario);
      engine::Log::Line(engine::Concat("Distancia corrida em ", NomeTipoConquista(c.tipo), " ---> ", medida));
    } else {
      switch (c.tipo) {
        // The one measure taken from this run alone; the others are totals kept in the profile.
        case TipoConquista::DISTANCIA_CORRIDA: medida = distanciaNaPartida; break;
        case TipoConquista::DISTANCIA_TOTAL: medida = pi.ObterDistanciaTotalCorrida(); break;
        case TipoConquista::DISTANCIA_VOANDO: medida = pi.GetDistanciaVoando(); break;
        case TipoConquista::CAPA_HEROI: medida = pi.GetCapasColetadas(); break;
        case TipoConquista::PIMENTA: medida = pi.GetPimentasColetadas(); break;
        case TipoConquista::AGUA: medida = pi.GetPotesDeAguaColetados(); break;
        // The collectable kind depends on the species, so it cannot be a case label. Kinds that
        // fit nothing must skip the entry, because falling through with medida at 0 would unlock
        // one whose target is 0.
        default:
          if (tipo == tipoColetavel && tipo != 0)
            medida = pi.ObterQtdTotalColetavel(tipoAnimal);
          else if (c.tipo == TipoConquista::MOEDAS)
            medida = pi.ObterMoedasColetadas();
          else
            continue;  // another species, another level, or a kind no run measures
      }
    }
    // Reaching the target exactly is enough: 1000 against a valor of 1000 unlocks.
    if (medida >= c.valor) {
      if (especie) engine::Log::Line("Conquistada!");
      DesbloquearConquista(c);
    }
  }
}

// Only sends the request. The profile is marked in OuvinteSocial::ConquistaRespondida when the
// service confirms, so the same entry may be requested again until then.
void SocialHelper::DesbloquearConquista(const Conquista& c) {
  engine::Log::Line(engine::Concat("Desbloqueando conquista: ", c.id));
  if (engine::GameServices* s = Servicos(); s && s->IsSignedIn())
    s->UnlockAchievement(c.ObterCodigoNaPlataforma());
}

// Skips the measuring: the caller has already decided that the achievement is earned. An id not in
// the list does nothing.
void SocialHelper::DesbloquearConquistaImediatamente(PlayerInfo& pi, std::string_view idConquista) {
  if (!Logado() || conquistas.conquistas.empty() || pi.TemConquista(idConquista)) return;
  if (const Conquista* c = conquistas.Achar(idConquista)) DesbloquearConquista(*c);
}

// Sends to the first leaderboard of that level and stops. A level without one, such as 7, runs off
// the end of the loop and sends nothing. The result comes back in PlacarRespondido.
void SocialHelper::AtualizarPlacar(int idNivel, int vl) {
  for (const Placar& p : listaPlacares) {
    if (p.idNivel != idNivel) continue;
    engine::Log::Line(engine::Concat("Atualizando placar: ", p.id));
    if (engine::GameServices* s = Servicos(); s && s->IsSignedIn())
      s->SubmitScore(p.ObterCodigoNaPlataforma(), vl);
    return;
  }
}

// Only per-instance settings and scene references are listed. The static state shared between
// scenes is left out and is handled by the reset below.
ENGINE_REGISTER_COMPONENT(SocialHelper, [](engine::FieldTable<SocialHelper>& f) {
  f.Field("desativado", &SocialHelper::desativado);
  f.Field("listaConquistas", &SocialHelper::listaConquistas);
  f.Field("btPlacaresMenu", &SocialHelper::btPlacaresMenu);
  f.Field("btPlacaresGameOver", &SocialHelper::btPlacaresGameOver);
  f.Field("btConquistasMenu", &SocialHelper::btConquistasMenu);
  f.Field("btConquistasGameOver", &SocialHelper::btConquistasGameOver);
  f.Field("btLogarComOGoogle", &SocialHelper::btLogarComOGoogle);
  f.Field("lbNomeJogador", &SocialHelper::lbNomeJogador);
  f.Field("servicoLabels", &SocialHelper::servicoLabels);
  f.Field("servicoLogoutUI", &SocialHelper::servicoLogoutUI);
  f.Field("gameOverIcoConquistasServico", &SocialHelper::gameOverIcoConquistasServico);
  f.Field("gameOverIcoPlacaresServico", &SocialHelper::gameOverIcoPlacaresServico);
  f.Field("menuIcoConquistasServico", &SocialHelper::menuIcoConquistasServico);
  f.Field("menuIcoPlacaresServico", &SocialHelper::menuIcoPlacaresServico);
  f.Field("gameOverIcoConquistas", &SocialHelper::gameOverIcoConquistas);
  f.Field("gameOverIcoPlacares", &SocialHelper::gameOverIcoPlacares);
  f.Field("menuIcoConquistas", &SocialHelper::menuIcoConquistas);
  f.Field("menuIcoPlacares", &SocialHelper::menuIcoPlacares);
})

namespace {
// Puts the static state back to how a new process finds it. The loaded flag and the lists go
// together: with the flag cleared and listaPlacares empty, the next Awake fills both again.
[[maybe_unused]] const bool reinicioSocialHelper = (RegistrarReinicioDoProcesso([] {
                                                      SocialHelper::instance = nullptr;
                                                      SocialHelper::inicializado = false;
                                                      SocialHelper::conquistas = {};
                                                      SocialHelper::conquistasCarregadas = false;
                                                      SocialHelper::listaPlacares.clear();
                                                      // One slot per level, with -1 for nothing waiting; a
                                                      // 0 here would be submitted as a score.
                                                      SocialHelper::placaresPendentes = {-1, -1, -1, -1};
                                                      ouvinteSocial.Esquecer();
                                                    }),
                                                    true);
}  // namespace

}  // namespace game
