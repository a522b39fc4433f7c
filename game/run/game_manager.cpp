#include "game/run/game_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_settings.h"
#include "game/player/joystick_virtual.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/common/tipo_input.h"
#include "game/progress/player_info.h"
#include "game/run/cenario.h"
#include "game/run/config/cenario_manager.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/common/estado_processo.h"
#include "game/screens/hud.h"
#include "game/services/analytics_helper.h"
#include "game/services/anuncios_helper.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

// The chosen level survives reloads; SetCenario copies the record here so the pointer never
// depends on who passed it.
CenarioInfo cenarioEscolhido;

int ArredondarPar(float v) { return static_cast<int>(std::nearbyint(v)); }

Cenario* InstanciarCenario(engine::World& world, const std::string& nome, std::string& erro) {
  auto* templates = world.GetSystem<engine::TemplateLibrary>();
  if (!templates) {
    erro = "no template library";
    return nullptr;
  }
  engine::Node* raiz = templates->Instantiate(world, nome, nullptr, erro);
  if (!raiz) return nullptr;
  Cenario* cenario = raiz->GetComponent<Cenario>();
  if (!cenario) {
    erro = "template \"" + nome + "\" has no Cenario at its root";
    world.Destroy(raiz);
  }
  return cenario;
}

}  // namespace

// ---- creation and the first frame ---------------------------------------------------------------

void GameManager::Awake() {
  instance = this;
  GetWorld().Time().SetTargetFrameRate(60);
  if (auto* platform = GetWorld().GetSystem<engine::Platform>()) platform->device.SetScreenSleepTimeout(0);
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  std::string erro;
  const ConfiguracoesGeraisScriptabelObject* configs = ConfigsGeraisHelper::ObterConfigs(GetWorld(), erro);
  if (!configs) {
    engine::Log::Line("the run cannot be built: " + erro);
    return;
  }
  if (idCenarioSelecionado == 0) {
    idCenarioSelecionado = PlayerInfo::GetInstance()->GetIDUltimoCenarioJogado();
    SetCenario(*configs->ObterCenarioPorID(idCenarioSelecionado));
  }
  // A remembered id the catalogue does not know falls back to the first level.
  const CenarioInfo* cenario = CenarioManager::GetInstance()->GetCenarioPorID(idCenarioSelecionado);
  if (!cenario) {
    cenario = configs->ObterCenarioPorID(idCenarioSelecionado);
    SetCenario(*cenario);
    idCenarioSelecionado = cenario->id;
  } else if (!cenarioSelecionado || cenarioSelecionado->id != cenario->id) {
    SetCenario(*cenario);
  }
  tempoParaReviver = static_cast<float>(configs->TimerParaReviver());
  if (!ConstruirCenario(*cenario)) return;
  AplicarVisualDoCenario(*cenario);
  idCenarioCarregado = idCenarioSelecionado;
  ps = PlayerStatus::GetInstance();
  cenarioConstruido_ = true;
  if (trocouCenario) {
    trocouCenario = false;
    Iniciar();
  } else if (jogarDeNovo) {
    jogarDeNovo = false;
    Iniciar();
  }
  PrepararAnuncios();
  velocidadeInicial = velocidade;
}

bool GameManager::ConstruirCenario(const CenarioInfo& cenario) {
  engine::World& world = GetWorld();
  std::string erro;
  prefabCenario = "Cenarios/" + cenario.caminhoPrefab;
  Cenario* menu = InstanciarCenario(world, cenario.blocoInicial, erro);
  if (!menu) {
    engine::Log::Line(engine::Concat("the run cannot be built: level ", cenario.id, " initial block: ", erro));
    return false;
  }
  cenarioMenu = menu;
  Cenario* inicial = InstanciarCenario(world, prefabCenario, erro);
  if (!inicial) {
    engine::Log::Line(engine::Concat("the run cannot be built: level ", cenario.id, " segment: ", erro));
    return false;
  }
  inicial->GetNode().SetPosition(menu->PosicaoFinal());
  inicial->GetNode().SetRotation(engine::Quat(1, 0, 0, 0));
  inicial->GetNode().SetActive(false);
  cenarioInicial = inicial;
  cenariosInstanciados.clear();
  cenariosInstanciados.emplace_back(inicial);

  engine::Log::Line(engine::Concat("cenarios buffer ", qtdCenarioBuffer, " - ", cenario.cenariosBuffer));
  qtdCenarioBuffer = cenario.cenariosBuffer;
  cenariosInstanciados.reserve(static_cast<size_t>(std::max(qtdCenarioBuffer, 1)));
  while (static_cast<int>(cenariosInstanciados.size()) < qtdCenarioBuffer) {
    Cenario* ultimo = cenariosInstanciados.back().Get();
    Cenario* novo = InstanciarCenario(world, prefabCenario, erro);
    if (!novo || !ultimo) {
      engine::Log::Line(engine::Concat("the run cannot be built: level ", cenario.id, " segment: ", erro));
      return false;
    }
    novo->GetNode().SetPosition(ultimo->PosicaoFinal());
    novo->GetNode().SetRotation(engine::Quat(1, 0, 0, 0));
    cenariosInstanciados.emplace_back(novo);
    novo->Inicializar();
    novo->GetNode().SetActive(false);
  }
  return true;
}

void GameManager::AplicarVisualDoCenario(const CenarioInfo& cenario) {
  auto* render = GetWorld().GetSystem<engine::RenderSettings>();
  if (!render) return;
  render->SetSky(cenario.skyboxMat);
  render->fogColor = cenario.corFog;
  render->fogStart = static_cast<float>(cenario.fogStart);
  render->fogEnd = static_cast<float>(cenario.fogEnd);
}

void GameManager::PrepararAnuncios() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads) return;
  ads->tempoOcioso = 0;
  ads->podeMostrarAdOcioso = true;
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
  if (!trocouCenario) idCenarioSelecionado = id;
}

int GameManager::VerificarEstrelas(int distancia) {
  const ConfiguracoesGeraisScriptabelObject* c = ConfigsGeraisHelper::ObterConfigs();
  if (!c) return 0;
  int estrelas = 0;
  for (int limite : {c->DistUmaEstrela(), c->DistDuasEstrelas(), c->DistTresEstrelas(), c->DistQuatroEstrelas(),
                     c->DistCincoEstrelas()})
    if (limite < distancia) ++estrelas;
  return estrelas;
}

// ---- starting a run ------------------------------------------------------------------------------

void GameManager::Iniciar() {
  if (introEmCurso_ || inicializado || gameOver) return;
  if (!cenarioConstruido_ || !cenarioSelecionado) {
    engine::Log::Line("the run cannot start: the street of the level was not built");
    return;
  }
  AoIniciar.Raise();
  xBordaRua = cenarioSelecionado->xBordaRua;
  yOffroad = cenarioSelecionado->yOffroad;
  ParaTrilha(cenarioSelecionado->trilhaSonora, true);
  if (idCenarioCarregado == idCenarioSelecionado) {
    introEmCurso_ = true;
    StartRoutine(RotinaInicio());
  } else {
    trocouCenario = true;
    GetWorld().LoadScene(kCenaJogo);
  }
}

void GameManager::ParaTrilha(const std::string& clip, bool loop) {
  engine::AudioSource* trilha = asTrilha.Get();
  if (!trilha) return;
  trilha->Stop();
  trilha->clip = clip;
  trilha->loop = loop;
  trilha->Play();
}

engine::Routine GameManager::RotinaInicio() {
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->podeMostrarAdOcioso = false;

  for (size_t i = 0; i < cenariosInstanciados.size(); ++i) {
    if (Cenario* c = cenariosInstanciados[i].Get()) c->GetNode().SetActive(true);
    co_await engine::NextFrame{};
  }

  engine::Camera* menu = cameraMenu.Get();
  engine::Camera* corrida = mCamera.Get();
  if (menu && corrida) {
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
      menu = cameraMenu.Get();
      corrida = mCamera.Get();
      if (!menu || !corrida) break;
    }
  }
  if (menu) menu->SetEnabled(false);
  if (corrida) corrida->SetEnabled(true);

  for (size_t i = 3; i < cenariosInstanciados.size(); ++i)
    if (Cenario* c = cenariosInstanciados[i].Get()) c->ReposicionarInimigos();

  HUD* hud = HUD::GetInstance();
  if (hud) hud->SetEstadoHUD(EstadoHUD::IN_GAME);
  AnalyticsHelper::ReportarTela("In_Game");

  inicializado = true;
  contagemRegressivaInicio = 3;
  if (hud) {
    if (engine::Node* n = hud->lbContagem.Get()) n->SetActive(true);
    if (engine::Node* n = hud->controles.Get()) n->SetActive(true);
  }
  PlayerController* pc = jogador ? jogador->GetComponent<PlayerController>() : nullptr;
  if (!pc) pc = PlayerController::GetInstance();
  if (pc) pc->SetControlavel(true);

  while (contagemRegressivaInicio >= 1) {
    co_await engine::WaitSeconds{1};
    --contagemRegressivaInicio;
  }
  introEmCurso_ = false;
}

// ---- the running frame ---------------------------------------------------------------------------

void GameManager::Update() {
  const float dt = GetWorld().Time().DeltaTime();
  if (ReviverAberto() || reviverPendente) return;
  if (!inicializado && !gameOver) return;
  if (gameOver) {
    AproximarCameraFimDeJogo(dt);
    return;
  }

  if (auto* input = GetWorld().GetSystem<engine::Input>(); input && input->BackPressed()) PauseToggle();

  PlayerStatus* status = ps.Get();
  if (status && status->GetHitpoints() <= 0) {
    if (JoystickVirtual* joystick = JoystickVirtual::GetInstance()) joystick->SoltarJoystick();
    AnunciosHelper* ads = AnunciosHelper::GetInstance();
    if (!ads || !ads->TemRewarded(TipoAnuncioRewarded::REVIVER)) {
      GameOver();
    } else if (!ReviverAberto()) {
      tmpRestanteParaReviver = tempoParaReviver;
      if (engine::Node* tela = telaReviver.Get()) tela->SetActive(true);
      engine::Log::Line("ativou tela reviver");
    }
  }

  if (status) status->AddEstamina(dt * static_cast<float>(status->taxaRegenEstamina));

  AtualizarVelocidade(dt);

  engine::Node* animal = jogador.Get();
  if (!animal) return;
  ReciclarCenario(animal->Position().z);
  if (animal->Position().z > distanciaLimite) ResetarCenariosParaOrigin();
  distanciaCorrida = distanciaLimite * static_cast<float>(nResetsDistancia) + animal->Position().z;
  if (noAr) distanciaVoando += velocidade * dt;
}

void GameManager::AtualizarVelocidade(float dt) {
  float& t = tmpDecorUltimoIncrmt;
  if (recuperarVelocidade) {
    if (t > delayRecuperarVelocidade) {
      // Already at the speed to recover to: nothing is left to recover.
      if (velocidade < ultimaVelocidade) {
        velocidade += incrementoRecuperarVelocidade;
        t = 0;
        if (velocidade >= ultimaVelocidade) recuperarVelocidade = false;
      } else {
        recuperarVelocidade = false;
      }
    } else {
      t += dt;
    }
    return;
  }
  if (t > delayIncremento && velocidade < velocidadeMaxima) {
    velocidade += incrementoVelocidade;
    t = 0;
  } else {
    t += dt;
  }
}

void GameManager::ReciclarCenario(float zJogador) {
  if (cenariosInstanciados.size() < 2) return;
  Cenario* segundo = cenariosInstanciados[1].Get();
  if (!segundo || zJogador <= segundo->PosicaoFinal().z) return;
  engine::Ref<Cenario> traseiro = cenariosInstanciados.front();
  cenariosInstanciados.erase(cenariosInstanciados.begin());
  Cenario* c = traseiro.Get();
  Cenario* ultimo = cenariosInstanciados.back().Get();
  if (c && ultimo) c->GetNode().SetPosition(ultimo->PosicaoFinal());
  cenariosInstanciados.push_back(traseiro);
  if (!c) return;
  c->ReposicionarInimigos();
  c->AtualizarObjetosDecorativos();
}

void GameManager::ResetarCenariosParaOrigin() {
  if (Cenario* menu = cenarioMenu.Get()) GetWorld().Destroy(&menu->GetNode());
  cenarioMenu.Reset();
  if (cenariosInstanciados.size() >= 2 && cenariosInstanciados[0] && cenariosInstanciados[1]) {
    const float z0 = cenariosInstanciados[0]->GetNode().Position().z;
    const float z1 = cenariosInstanciados[1]->GetNode().Position().z;
    cenariosInstanciados[0]->GetNode().SetPosition(engine::Vec3(0, 0, -(z1 - z0)));
    for (size_t i = 1; i < cenariosInstanciados.size(); ++i)
      if (Cenario* c = cenariosInstanciados[i].Get(); c && cenariosInstanciados[i - 1])
        c->GetNode().SetPosition(cenariosInstanciados[i - 1]->PosicaoFinal());
  }
  if (engine::Node* animal = jogador.Get()) {
    engine::Vec3 p = animal->Position();
    p.z -= distanciaLimite;
    animal->SetPosition(p);
  }
  ++nResetsDistancia;
}

void GameManager::AproximarCameraFimDeJogo(float dt) {
  engine::Camera* camera = mCamera.Get();
  engine::Node* animal = jogador.Get();
  if (!camera || !animal) return;
  engine::Node& c = camera->GetNode();
  const engine::Vec3 alvo = animal->Position();
  if (glm::distance(c.Position(), alvo) <= 5) return;
  const float t = engine::Clamp01(dt);
  c.SetPosition(glm::mix(c.Position(), alvo, t));
  const engine::Quat r0 = c.Rotation();
  c.LookAt(alvo);
  c.SetRotation(glm::slerp(r0, c.Rotation(), t));
}

// ---- pause, restart, game over -------------------------------------------------------------------

void GameManager::PauseToggle() {
  if (gameOver) return;
  jogoEmPausa = !jogoEmPausa;
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (jogoEmPausa) {
    if (ads) ads->SetPodeMostrarAdOcioso(true);
    if (engine::AudioSource* trilha = asTrilha.Get()) trilha->Pause();
    GetWorld().Time().SetTimeScale(kEscalaTempoPausa);
    AudioHelper::TocarSom2D(somPausa);
    if (JoystickVirtual* joystick = JoystickVirtual::GetInstance()) joystick->SoltarJoystick();
  } else {
    if (ads) ads->SetPodeMostrarAdOcioso(false);
    GetWorld().Time().SetTimeScale(1);
    AudioHelper::TocarSom2D(somRetomar);
    if (engine::AudioSource* trilha = asTrilha.Get()) trilha->UnPause();
  }
}

void GameManager::RecomecarPartida() {
  jogarDeNovo = true;
  PauseToggle();
  GetWorld().LoadScene(kCenaJogo);
}

void GameManager::VoltarAoMenu() {
  PauseToggle();
  GetWorld().LoadScene(kCenaJogo);
}

void GameManager::GameOver() {
  if (gameOver) return;
  if (engine::Node* tela = telaReviver.Get()) tela->SetActive(false);
  PlayerController* pc = jogador ? jogador->GetComponent<PlayerController>() : nullptr;
  engine::Log::Line("pc " + (pc ? pc->GetNode().Name() : std::string("null")));
  if (pc) {
    pc->Desativar();
    GetWorld().Destroy(pc);
  }
  gameOver = true;
  ParaTrilha(trilhaFimDeJogo, false);
  StartRoutine(RotinaFimDeJogo());
}

engine::Routine GameManager::RotinaFimDeJogo() {
  co_await engine::WaitSeconds{5};
  if (engine::Node* tela = telaGameOver.Get()) tela->SetActive(true);
}

void GameManager::EscolherModoControle(int mc) { PlayerController::SetTipoInput(static_cast<TipoInput>(mc)); }

// ---- queries --------------------------------------------------------------------------------------

int GameManager::GetDistanciaCorridaEmInt() const { return ArredondarPar(distanciaCorrida); }

int GameManager::GetDistanciaVoandoEmInt() const { return ArredondarPar(distanciaVoando); }

int GameManager::ObterQtdMoedasGanhas() const {
  if (distanciaPorMoedas <= 0) return 0;
  return static_cast<int>(std::floor(distanciaCorrida / static_cast<float>(distanciaPorMoedas)));
}

int GameManager::ObterContagemRegressiva() const {
  if (delayContinuarCorrendo > 0) return static_cast<int>(std::ceil(delayContinuarCorrendo));
  return contagemRegressivaInicio;
}

int GameManager::ObterQtdInimigosPorBloco() const {
  if (maxDistanciaTodosInimigos <= 0) return maxQtdInimigos;
  const float fracao =
      std::clamp(distanciaCorrida, 0.0f, static_cast<float>(maxDistanciaTodosInimigos)) / maxDistanciaTodosInimigos;
  return static_cast<int>(std::floor(engine::Lerp(static_cast<float>(minQtdInimigos),
                                                  static_cast<float>(maxQtdInimigos), fracao)));
}

bool GameManager::ReviverAberto() const {
  engine::Node* tela = telaReviver.Get();
  return tela && tela->ActiveSelf();
}

// ---- fields ----------------------------------------------------------------------------------------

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
  f.Field("prefabCenario", &GameManager::prefabCenario);
  f.Field("cenarioMenu", &GameManager::cenarioMenu);
  f.Field("cenarioInicial", &GameManager::cenarioInicial);
  f.Field("cenariosInstanciados", &GameManager::cenariosInstanciados);
  f.Field("qtdCenarioBuffer", &GameManager::qtdCenarioBuffer);
  f.Field("distanciaLimite", &GameManager::distanciaLimite);
  f.Field("distanciaPorMoedas", &GameManager::distanciaPorMoedas);
  f.Field("intervaloEntreItens", &GameManager::intervaloEntreItens);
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
  f.Field("delayContinuarCorrendo", &GameManager::delayContinuarCorrendo);
})

namespace {
[[maybe_unused]] const bool reinicio = (RegistrarReinicioDoProcesso([] {
  GameManager::instance = nullptr;
  GameManager::cenarioSelecionado = nullptr;
  cenarioEscolhido = CenarioInfo{};
  GameManager::idCenarioSelecionado = 0;
  GameManager::idCenarioCarregado = 0;
  GameManager::trocouCenario = false;
  GameManager::jogarDeNovo = false;
}), true);
}  // namespace

}  // namespace game
