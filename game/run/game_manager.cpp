// GameManager: creation, the scene's first frame (building the chosen level), starting a run, the
// class-wide operations and the field table.

#include "game/run/game_manager.h"

#include <string>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/common/estado_processo.h"
#include "game/player/coletavel_especie.h"
#include "game/player/moeda.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/run/cenario.h"
#include "game/run/config/cenario_manager.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/screens/hud.h"
#include "game/services/acessibilidade.h"
#include "game/services/analytics_helper.h"
#include "game/services/anuncios_helper.h"

namespace game {
namespace {

// The chosen level survives reloads; SetCenario copies the record here so the pointer never
// depends on who passed it.
CenarioInfo cenarioEscolhido;

}  // namespace

// ---- creation and the first frame ---------------------------------------------------------------

void GameManager::Awake() {
  instance = this;
  // Whatever the last scene left behind (a pause, a game over), this one starts at normal time.
  GetWorld().Time().SetTimeScale(1);
  GetWorld().Time().SetTargetFrameRate(60);
  if (auto* platform = GetWorld().GetSystem<engine::Platform>()) platform->device.SetScreenSleepTimeout(0);
  // Both links made here are undone in OnDestroy; a new one needs its counterpart there, or it
  // would outlive this object.
  LigarOfertaReviver();
  LigarPausaPorFoco();
}

void GameManager::OnDestroy() {
  DesligarOfertaReviver();
  DesligarPausaPorFoco();
  // If another manager has already woken and taken the pointer, it must keep it, so only the
  // current holder clears it.
  if (instance == this) instance = nullptr;
}

// Settles which level to build, checks and builds it, and then starts the run by itself if a
// reload asked for that. The early returns leave before cenarioConstruido_ is set here, and
// Iniciar refuses to run without that flag.
void GameManager::Start() {
  std::string erro;
  const ConfiguracoesGeraisScriptabelObject* configs = ConfigsGeraisHelper::ObterConfigs(GetWorld(), erro);
  if (!configs) {
    engine::Log::Line("the run cannot be built: " + erro);
    return;
  }
  // 0 means that no level has been chosen in this process. It cannot clash with a real level,
  // because the configuration demands ids of 1 or more.
  if (idCenarioSelecionado == 0) {
    idCenarioSelecionado = PlayerInfo::GetInstance()->GetIDUltimoCenarioJogado();
    // The lookup falls back to the first level and SetCenario takes over the id of what was found:
    // a stored 9 among levels 1 to 4 becomes the first level's id. The result can be dereferenced
    // because a loaded configuration has at least one level.
    SetCenario(*configs->ObterCenarioPorID(idCenarioSelecionado));
  }
  // A remembered id the catalogue does not know falls back to the first level.
  const CenarioInfo* cenario = CenarioManager::GetInstance()->GetCenarioPorID(idCenarioSelecionado);
  if (!cenario) {
    cenario = configs->ObterCenarioPorID(idCenarioSelecionado);
    SetCenario(*cenario);
    // Written directly because SetIdCenario ignores the new id while trocouCenario is set, which
    // is the case on the reload after a level change.
    idCenarioSelecionado = cenario->id;
  } else if (!cenarioSelecionado || cenarioSelecionado->id != cenario->id) {
    // The id can change without the record, through SetIdCenario or the field table. Copying the
    // record here keeps the road edge and music that Iniciar reads in step with the street being
    // built.
    SetCenario(*cenario);
  }
  // The configuration wins over whatever the scene gave this field.
  tempoParaReviver = static_cast<float>(configs->TimerParaReviver());
  // Comes before ConstruirCenario, so a bad template ends in one logged message and not in a
  // partly built street.
  if (!ConfigsGeraisHelper::VerificarNivel(GetWorld(), cenario->id, erro)) {
    engine::Log::Line("the run cannot be built: " + erro);
    return;
  }
  if (!ConstruirCenario(*cenario)) return;
  AplicarVisualDoCenario(*cenario);
  // The level's music is a minute long and synthesised on first use: render it while the menu
  // shows, not on the frame the run starts. Where it is heard, a worker renders it, so the menu
  // comes up without waiting (a run started sooner has its music a moment late); headless runs
  // render it here, so their frames stay the same from run to run.
  if (auto* biblioteca = GetWorld().GetSystem<engine::AudioLibrary>()) {
    auto* audio = GetWorld().GetSystem<engine::AudioSystem>();
    biblioteca->Prepare(cenario->trilhaSonora, audio && audio->Backend().IsDevice());
  }
  // Must be set before the automatic start below. Iniciar compares the two ids, and a stale value
  // here would make it reload the scene again, on every load.
  idCenarioCarregado = idCenarioSelecionado;
  ps = PlayerStatus::GetInstance();
  PrepararMoedasEItens();
  // Iniciar tests this flag, so it has to be set before either automatic start.
  cenarioConstruido_ = true;
  if (trocouCenario) {
    // Cleared before Iniciar, so that the next reload does not start a run by itself and
    // SetIdCenario accepts a new choice again.
    trocouCenario = false;
    Iniciar();
  } else if (jogarDeNovo) {
    jogarDeNovo = false;
    Iniciar();
  }
  // Runs after the automatic starts because it reads introEmCurso_ to decide whether an idle
  // advertisement may appear.
  PrepararAnuncios();
  velocidadeInicial = velocidade;
}

void GameManager::PrepararAnuncios() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads) return;
  ads->tempoOcioso = 0;
  // A run that started by itself on this frame has already disallowed the idle interstitial.
  ads->podeMostrarAdOcioso = !introEmCurso_ && !inicializado;
  // Only the kinds not yet held are requested, so an advertisement still available from before a
  // scene reload is kept.
  for (TipoAnuncioInterstitial tipo : {TipoAnuncioInterstitial::GAME_OVER, TipoAnuncioInterstitial::OCIOSO})
    if (!ads->TemAnuncio(tipo)) ads->RequestInterstitial(tipo);
  for (TipoAnuncioRewarded tipo : {TipoAnuncioRewarded::REVIVER, TipoAnuncioRewarded::DOBRAR_MOEDAS})
    if (!ads->TemRewarded(tipo)) ads->RequestRewarded(tipo);
}

// ---- class-wide ---------------------------------------------------------------------------------

void GameManager::SetCenario(const CenarioInfo& c) {
  cenarioEscolhido = c;
  cenarioSelecionado = &cenarioEscolhido;
  SetIdCenario(c.id);
}

void GameManager::SetIdCenario(int id) {
  // While a level change is pending the id is frozen. If Iniciar is reloading for level 3, a call
  // with 1 in between is ignored and Start still builds level 3.
  if (!trocouCenario) idCenarioSelecionado = id;
}

// Counts the thresholds strictly below the distance, so reaching one exactly does not earn its
// star: with the default limits 500 gives 0, 501 gives 1 and 1600 gives 3. Without a configuration
// the result is 0.
int GameManager::VerificarEstrelas(int distancia) {
  const ConfiguracoesGeraisScriptabelObject* c = ConfigsGeraisHelper::ObterConfigs();
  if (!c) return 0;
  int estrelas = 0;
  for (int limite : {c->DistUmaEstrela(), c->DistDuasEstrelas(), c->DistTresEstrelas(),
                     c->DistQuatroEstrelas(), c->DistCincoEstrelas()})
    if (limite < distancia) ++estrelas;
  return estrelas;
}

// ---- starting a run ------------------------------------------------------------------------------

void GameManager::Iniciar() {
  // Makes repeated calls harmless: introEmCurso_ covers the camera move and the countdown,
  // inicializado the run itself, and gameOver the time after it.
  if (introEmCurso_ || inicializado || gameOver) return;
  if (!cenarioConstruido_ || !cenarioSelecionado) {
    engine::Log::Line("the run cannot start: the street of the level was not built");
    return;
  }
  // Raised on both paths below, so a level change raises it before the reload and once more when
  // Start calls Iniciar in the new scene.
  AoIniciar.Raise();
  xBordaRua = cenarioSelecionado->xBordaRua;
  yOffroad = cenarioSelecionado->yOffroad;
  ParaTrilha(cenarioSelecionado->trilhaSonora, true);
  // With level 1 loaded and level 3 selected the street is the wrong one, so the scene is reloaded
  // with trocouCenario set. Start then builds level 3 and calls Iniciar again, this time with
  // equal ids.
  if (idCenarioCarregado == idCenarioSelecionado) {
    // Set before the routine starts, so a second call in the same frame is refused.
    introEmCurso_ = true;
    StartRoutine(RotinaInicio());
  } else {
    trocouCenario = true;
    GetWorld().LoadScene(kCenaJogo);
  }
}

void GameManager::ParaTrilha(const std::string& clip, bool loop) {
  // The source is optional; without it the run goes on with no music.
  engine::AudioSource* trilha = asTrilha.Get();
  if (!trilha) return;
  trilha->Stop();
  trilha->clip = clip;
  trilha->loop = loop;
  trilha->Play();
}

engine::Routine GameManager::RotinaInicio() {
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->podeMostrarAdOcioso = false;

  // Waking one segment per frame spreads the cost, so eight segments take eight frames. The size
  // and each reference are read afresh on every turn, because other code runs during the wait.
  for (size_t i = 0; i < cenariosInstanciados.size(); ++i) {
    if (Cenario* c = cenariosInstanciados[i].Get()) c->GetNode().SetActive(true);
    co_await engine::NextFrame{};
  }

  engine::Camera* menu = cameraMenu.Get();
  engine::Camera* corrida = mCamera.Get();
  if (menu && corrida && Acessibilidade::MovimentoReduzido()) {
    // A cut: the run starts from the run camera's own view.
    menu->GetNode().SetPosition(corrida->GetNode().Position());
    menu->GetNode().SetRotation(corrida->GetNode().Rotation());
  } else if (menu && corrida) {
    // Each frame covers the fraction dt * v of what is left, and v grows by 10 per second. At 60
    // frames a second the fraction starts near 0.017 and is about 0.18 after one second. The
    // growth closes the gap sooner than a fixed fraction would, and Clamp01 keeps a long frame
    // from overshooting. Only the distance ends the loop, so cameras already in the same place
    // skip the turn as well.
    float v = 1;
    while (glm::distance(corrida->GetNode().Position(), menu->GetNode().Position()) > 0.0001f) {
      const float dt = GetWorld().Time().DeltaTime();
      const float t = engine::Clamp01(dt * v);
      engine::Node& m = menu->GetNode();
      const engine::Node& r = corrida->GetNode();
      m.SetPosition(glm::mix(m.Position(), r.Position(), t));
      m.SetRotation(glm::slerp(m.Rotation(), r.Rotation(), t));
      v += 10 * dt;
      co_await engine::NextFrame{};
      // Either camera may have been destroyed during the wait, so the pointers are fetched again
      // before the loop condition uses them.
      menu = cameraMenu.Get();
      corrida = mCamera.Get();
      if (!menu || !corrida) break;
    }
  }
  // The switch waits until the views match, so the handover does not show as a jump. Each camera
  // is tested alone, as the loop may have ended because one was lost.
  if (menu) menu->SetEnabled(false);
  if (corrida) corrida->SetEnabled(true);

  // Segments 0, 1 and 2 keep their kids as they stand; with eight segments, 3 to 7 are
  // repositioned. This follows the waking loop above, so they are already active.
  for (size_t i = 3; i < cenariosInstanciados.size(); ++i)
    if (Cenario* c = cenariosInstanciados[i].Get()) c->ReposicionarInimigos();

  HUD* hud = HUD::GetInstance();
  if (hud) hud->SetEstadoHUD(EstadoHUD::IN_GAME);
  AnalyticsHelper::ReportarTela("In_Game");

  // Set before the countdown while introEmCurso_ stays true until after it, so both flags are true
  // together during those seconds.
  inicializado = true;
  contagemRegressivaInicio = 3;
  if (hud) {
    if (engine::Node* n = hud->lbContagem.Get()) n->SetActive(true);
    if (engine::Node* n = hud->controles.Get()) n->SetActive(true);
  }
  PlayerController* pc = jogador ? jogador->GetComponent<PlayerController>() : nullptr;
  // The player node assigned in the scene comes first; the shared instance is the fallback when it
  // is unset or carries no controller.
  if (!pc) pc = PlayerController::GetInstance();
  if (pc) pc->SetControlavel(true);

  // Shows 3, 2 and 1 for a second each and leaves at 0, after three waits.
  while (contagemRegressivaInicio >= 1) {
    co_await engine::WaitSeconds{1};
    --contagemRegressivaInicio;
  }
  introEmCurso_ = false;
}

}  // namespace game

// ---- fields ----------------------------------------------------------------------------------------

namespace engine {

// The phase is derived from the run's flags: it reads as the enumeration's value and is never set.
template <>
struct FieldTraits<game::VistaFaseCorrida> {
  static constexpr FieldKind kind = FieldKind::ENUM;
  static std::string Name() { return "enum"; }
  static Json Get(const game::VistaFaseCorrida& v, const RefContext&) {
    // A view with no manager behind it reads as MENU.
    return static_cast<int64_t>(v.gm ? v.gm->Fase() : game::FaseCorrida::MENU);
  }
  static bool Set(game::VistaFaseCorrida&, const Json&, const RefContext&, std::string& error) {
    // Every write is refused with this text, so data that tries to set the phase gets an
    // explanation and not a silent no-op.
    error =
        "read-only: the phase follows the run's flags (inicializado, gameOver, jogoEmPausa, the revive "
        "state)";
    return false;
  }
};

}  // namespace engine

namespace game {

// The strings are the names by which data addresses these members, so renaming one breaks whatever
// still uses the old name. The four Static entries belong to the class and keep their values
// across scene reloads.
ENGINE_REGISTER_COMPONENT(GameManager, [](engine::FieldTable<GameManager>& f) {
  f.Static("idCenarioSelecionado", &GameManager::idCenarioSelecionado);
  f.Static("idCenarioCarregado", &GameManager::idCenarioCarregado);
  f.Static("trocouCenario", &GameManager::trocouCenario);
  f.Static("jogarDeNovo", &GameManager::jogarDeNovo);
  f.Field("jogador", &GameManager::jogador);
  f.Field("mCamera", &GameManager::mCamera);
  f.Field("cameraMenu", &GameManager::cameraMenu);
  f.Field("asTrilha", &GameManager::asTrilha);
  f.Field("trilhaFimDeJogo", &GameManager::trilhaFimDeJogo);
  f.Field("somPausa", &GameManager::somPausa);
  f.Field("somRetomar", &GameManager::somRetomar);
  f.Field("telaGameOver", &GameManager::telaGameOver);
  f.Field("telaReviver", &GameManager::telaReviver);
  f.Field("barraTempoReviver", &GameManager::barraTempoReviver);
  f.Field("velocidade", &GameManager::velocidade);
  f.Field("velocidadeMaxima", &GameManager::velocidadeMaxima);
  f.Field("incrementoVelocidade", &GameManager::incrementoVelocidade);
  f.Field("delayIncremento", &GameManager::delayIncremento);
  f.Field("incrementoRecuperarVelocidade", &GameManager::incrementoRecuperarVelocidade);
  f.Field("delayRecuperarVelocidade", &GameManager::delayRecuperarVelocidade);
  f.Field("limiteHorizontal", &GameManager::limiteHorizontal);
  f.Field("xBordaRua", &GameManager::xBordaRua);
  f.Field("yOffroad", &GameManager::yOffroad);
  f.Field("limitesLaterais", &GameManager::limitesLaterais);
  f.Field("inicializado", &GameManager::inicializado);
  f.Field("gameOver", &GameManager::gameOver);
  f.Field("jogoEmPausa", &GameManager::jogoEmPausa);
  f.Field("contagemRegressivaInicio", &GameManager::contagemRegressivaInicio);
  f.Field("velocidadeInicial", &GameManager::velocidadeInicial);
  f.Field("tmpDecorUltimoIncrmt", &GameManager::tmpDecorUltimoIncrmt);
  f.Field("recuperarVelocidade", &GameManager::recuperarVelocidade);
  f.Field("ultimaVelocidade", &GameManager::ultimaVelocidade);
  f.Field("distanciaCorrida", &GameManager::distanciaCorrida);
  f.Field("distanciaVoando", &GameManager::distanciaVoando);
  f.Field("nResetsDistancia", &GameManager::nResetsDistancia);
  f.Field("ps", &GameManager::ps);
  // Uses the read-only traits above, whose specialisation has to be declared before this point or
  // the general template would be instantiated instead.
  f.Field("fase", &GameManager::fase);
  f.Field("prefabCenario", &GameManager::prefabCenario);
  f.Field("cenarioMenu", &GameManager::cenarioMenu);
  f.Field("cenarioInicial", &GameManager::cenarioInicial);
  f.Field("cenariosInstanciados", &GameManager::cenariosInstanciados);
  f.Field("qtdCenarioBuffer", &GameManager::qtdCenarioBuffer);
  f.Field("distanciaLimite", &GameManager::distanciaLimite);
  f.Field("prefabMoeda", &GameManager::prefabMoeda);
  f.Field("qtdMoedasNaPool", &GameManager::qtdMoedasNaPool);
  f.Field("poolMoedas", &GameManager::poolMoedas);
  f.Field("moedasVisiveis", &GameManager::moedasVisiveis);
  f.Field("intervaloEntreMoedas", &GameManager::intervaloEntreMoedas);
  f.Field("distanciaPorMoedas", &GameManager::distanciaPorMoedas);
  f.Field("intervaloEntreItens", &GameManager::intervaloEntreItens);
  f.Field("prefabsItensColetaveis", &GameManager::prefabsItensColetaveis);
  f.Field("prefabsColetaveisEspecie", &GameManager::prefabsColetaveisEspecie);
  f.Field("itensColetaveis", &GameManager::itensColetaveis);
  f.Field("coletaveisEspecie", &GameManager::coletaveisEspecie);
  f.Field("listaIdsItens", &GameManager::listaIdsItens);
  f.Field("itemLiberado", &GameManager::itemLiberado);
  f.Field("semCriancas", &GameManager::semCriancas);
  f.Field("minQtdInimigos", &GameManager::minQtdInimigos);
  f.Field("maxQtdInimigos", &GameManager::maxQtdInimigos);
  f.Field("maxDistanciaTodosInimigos", &GameManager::maxDistanciaTodosInimigos);
  f.Field("motivoAfastandoInimigos", &GameManager::motivoAfastandoInimigos);
  f.Field("duracaoEfeitoAfastar", &GameManager::duracaoEfeitoAfastar);
  f.Field("duracaoEfeitoAfastarInicial", &GameManager::duracaoEfeitoAfastarInicial);
  f.Field("yModoAereo", &GameManager::yModoAereo);
  f.Field("velSubidaProAereo", &GameManager::velSubidaProAereo);
  f.Field("noAr", &GameManager::noAr);
  f.Field("completouSubidaAereo", &GameManager::completouSubidaAereo);
  f.Field("duracaoInicialNoAr", &GameManager::duracaoInicialNoAr);
  f.Field("tempoRestanteNoAr", &GameManager::tempoRestanteNoAr);
  f.Field("tempoParaReviver", &GameManager::tempoParaReviver);
  f.Field("tmpRestanteParaReviver", &GameManager::tmpRestanteParaReviver);
  f.Field("reviverPendente", &GameManager::reviverPendente);
  f.Field("btAssistirReviver", &GameManager::btAssistirReviver);
  f.Field("btPularReviver", &GameManager::btPularReviver);
  f.Field("lbContagemReviver", &GameManager::lbContagemReviver);
  f.Field("ofertaRespondida", &GameManager::ofertaRespondida);
  f.Field("aguardandoRewarded", &GameManager::aguardandoRewarded);
  f.Field("delayContinuarCorrendo", &GameManager::delayContinuarCorrendo);
})

namespace {
// The comma expression registers the reset during static initialisation; the constant exists to
// give that call a place to run. A new static that survives reloads belongs in this list too.
[[maybe_unused]] const bool reinicioGameManager = (RegistrarReinicioDoProcesso([] {
                                                     GameManager::instance = nullptr;
                                                     // Cleared together with the record it points to.
                                                     // With no record and id 0, the next Start chooses
                                                     // the level from the player's profile again.
                                                     GameManager::cenarioSelecionado = nullptr;
                                                     cenarioEscolhido = CenarioInfo{};
                                                     GameManager::idCenarioSelecionado = 0;
                                                     GameManager::idCenarioCarregado = 0;
                                                     GameManager::trocouCenario = false;
                                                     GameManager::jogarDeNovo = false;
                                                   }),
                                                   true);
}  // namespace

}  // namespace game
