#include "game/screens/hud.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/run/game_manager.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

constexpr float kPulsoHud = 0.25f;            // seconds a run's counter grows after going up
constexpr float kEscalaPulsoHud = 0.22f;      // how much it grows
constexpr float kEscalaBotaoApertado = 0.9f;  // a held on-screen button shrinks under the thumb
constexpr float kTremorAlertaHud = 14;        // canvas units the stamina bar shakes at the start
constexpr float kVelTremorAlertaHud = 55;     // radians per second
constexpr float kPiscarAlertaHud = 10;        // flashes per second
constexpr float kCrescerMarcaHud = 0.7f;      // the cost mark grows this much at the start

void MostrarHud(engine::Node* node, bool visivel) {
  if (node && node->ActiveSelf() != visivel) node->SetActive(visivel);
}

bool VisivelHud(const engine::Node* node) { return node && node->ActiveSelf(); }

engine::Node* NodeDoBotaoHud(const engine::Ref<engine::Button>& botao) {
  engine::Button* b = botao.Get();
  return b ? &b->GetNode() : nullptr;
}

// Writes a whole number, optionally followed by a suffix, without building a string.
void EscreverNumeroHud(engine::Label* label, int valor, std::string_view sufixo = {}) {
  if (!label) return;
  char texto[32];
  char* fim = std::to_chars(texto, texto + 16, valor).ptr;
  const size_t n = std::min(sufixo.size(), static_cast<size_t>(texto + sizeof texto - fim));
  std::copy_n(sufixo.data(), n, fim);
  label->SetText(std::string_view(texto, static_cast<size_t>(fim - texto) + n));
}

void EscalarHud(engine::Node* node, float escala) {
  if (node && node->LocalScale().x != escala) node->SetLocalScale(engine::Vec3(escala, escala, 1));
}

engine::RectTransform* RectHud(engine::Node* node) {
  return node ? node->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Color MisturarHud(const engine::Color& a, const engine::Color& b, float t) {
  return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
          engine::Lerp(a.a, b.a, t)};
}

}  // namespace

void HUD::Awake() {
  instance = this;
  // Every scene load starts in the menu. Set here rather than on the first frame, so that a run
  // started by itself right after a reload cannot have its state put back.
  estado = EstadoHUD::MENU;
  ultimoEstado = EstadoHUD::MENU;
  BindButtons();
}

void HUD::Start() {
  TomarReferencias();
  // The first figure is written as it is; the counters take over from the next frame.
  const TipoAnimal especie = EspecieMostrada();
  if (PlayerInfo* perfil = PlayerInfo::GetInstance())
    EscreverNumeroHud(lbColetaveis.Get(), perfil->ObterQtdColetavel(especie));
  AtualizaSprite(static_cast<int>(especie));
}

void HUD::OnDestroy() {
  UnbindButtons();
  if (instance == this) instance = nullptr;
}

void HUD::TomarReferencias() {
  if (!gm) gm = GameManager::GetInstance();
  if (!ps) ps = PlayerStatus::GetInstance();
  if (posicoesGuardadas_) return;
  posicoesGuardadas_ = true;
  if (const engine::RectTransform* r = RectHud(painelEstamina.Get()))
    posicaoPainelEstamina_ = r->anchoredPosition;
  if (const engine::RectTransform* r = RectHud(fundoHeroi.Get())) posicaoFundoHeroi_ = r->anchoredPosition;
  if (const engine::RectTransform* r = RectHud(fundoPimenta.Get()))
    posicaoFundoPimenta_ = r->anchoredPosition;
  if (const engine::Image* aro = aroBtPular.Get()) corAroBtPular_ = aro->color;
}

void HUD::Update() {
  AtualizarEstado();
  AtualizarContagem();
}

// A new state shows at once, not from the next frame: the run's first frame already takes touches.
void HUD::SetEstadoHUD(EstadoHUD vl) {
  ultimoEstado = estado;
  estado = vl;
  AtualizarEstado();
}

TipoAnimal HUD::EspecieMostrada() const {
  const PlayerStatus* status = ps ? ps.Get() : PlayerStatus::GetInstance();
  return status ? status->GetTipoAnimalSelecionado() : TipoAnimal::INDEFINIDO;
}

void HUD::AtualizarEstado() {
  TomarReferencias();
  switch (estado) {
    case EstadoHUD::IN_GAME: AtualizarCorrida(); break;
    case EstadoHUD::GAME_OVER: {
      if (engine::Node* n = hudInGame.Get(); n && n->Parent()) MostrarHud(n->Parent(), false);
      MostrarHud(hudInGame.Get(), false);
      // The balance already holds the run's gains, banked by the game-over screen; the counters
      // last showed the figures of before the run, so they count up to the new totals.
      if (const PlayerInfo* perfil = PlayerInfo::GetInstance()) {
        AtualizarMoedas(perfil->ObterMoedas());
        AtualizarColetaveis(perfil->ObterQtdColetavel(EspecieMostrada()));
      }
      break;
    }
    case EstadoHUD::SELECAO_PERSONAGEM: AtualizarMenu(especieNaSelecao); break;
    case EstadoHUD::MENU:
    case EstadoHUD::LOJA_COLETAVEL:
      AtualizarMenu(VisivelHud(panelPersonagens.Get()) ? especieNaSelecao : EspecieMostrada());
      break;
  }
}

// The menus show the balances: the coins the player status counts and the profile's stock of a
// species, with that species' icon.
void HUD::AtualizarMenu(TipoAnimal especie) {
  if (especie == TipoAnimal::INDEFINIDO) especie = EspecieMostrada();
  AtualizaSprite(static_cast<int>(especie));
  if (const PlayerInfo* perfil = PlayerInfo::GetInstance())
    AtualizarColetaveis(perfil->ObterQtdColetavel(especie));
  if (const PlayerStatus* status = ps.Get()) AtualizarMoedas(status->ObterMoedas());
}

void HUD::AtualizarCorrida() {
  MostrarHud(hudInGame.Get(), true);
  const GameManager* g = gm.Get();
  const PlayerStatus* status = ps.Get();
  if (g) {
    const int distancia = g->GetDistanciaCorridaEmInt();
    if (distancia != distanciaMostrada_) {
      EscreverNumeroHud(lbDistancia.Get(), distancia, " m");
      distanciaMostrada_ = distancia;
    }
  }
  // The run's gains are written as they are, without the counters' animation; a pickup makes its
  // number jump out for a moment instead.
  if (status) {
    Pulsar(lbColetaveis.Get(), pulsoColetaveis_, status->GetQtdColetavel(), coletaveisCorridaMostrados_);
    Pulsar(lbMoedas.Get(), pulsoMoedas_, status->ObterMoedasColetads(), moedasCorridaMostradas_);
  }
  AtualizarBarrasEfeitos();
  AtualizarControles();
  AtualizarPausa();
  AtualizarLabelsInstrutivos();
  AtualizarEstamina();
}

void HUD::Pulsar(engine::Label* label, float& restante, int valor, int& ultimo) {
  if (!label) return;
  if (valor != ultimo) {
    if (ultimo >= 0 && valor > ultimo) restante = kPulsoHud;
    EscreverNumeroHud(label, valor);
    ultimo = valor;
  }
  restante = std::max(0.0f, restante - GetWorld().Time().UnscaledDeltaTime());
  const float t = restante / kPulsoHud;
  EscalarHud(&label->GetNode(), 1 + kEscalaPulsoHud * t * t);
}

// The pepper's timer and the flight's, each on its frame shown only while it runs; the revive's
// push-back of the kids has no bar. The pepper's frame takes the flight's place when that is hidden.
void HUD::AtualizarBarrasEfeitos() {
  const GameManager* g = gm.Get();
  if (!g) return;
  const bool pimenta = g->AfastandoInimigos() && g->ObterMotivoAfastandoInimigos() == MotivoAfastar::PIMENTA;
  MostrarHud(fundoPimenta.Get(), pimenta);
  if (pimenta)
    if (engine::Image* barra = barraPimenta.Get()) {
      const float inicial = g->ObterDuracaoInicialAfastarInimigo();
      barra->SetFillAmount(inicial > 0 ? g->ObterTempoAfastadoInimigo() / inicial : 0);
    }
  const bool voando = g->EstaNoAr();
  MostrarHud(fundoHeroi.Get(), voando);
  if (voando)
    if (engine::Image* barra = barraHeroi.Get()) {
      const float inicial = g->ObterDuracaoInicialNoAr();
      barra->SetFillAmount(inicial > 0 ? g->ObterTempoRestanteNoAr() / inicial : 0);
    }
  if (engine::RectTransform* r = RectHud(fundoPimenta.Get()))
    r->anchoredPosition =
        VisivelHud(fundoHeroi.Get()) || !fundoHeroi ? posicaoFundoPimenta_ : posicaoFundoHeroi_;
}

void HUD::AvisarPuloSemEstamina() {
  if (instance) instance->alertaRestante_ = instance->duracaoAlertaEstamina;
}

void HUD::AtualizarEstamina() {
  const PlayerStatus* status = ps.Get();
  if (!status) return;
  const float maximo = static_cast<float>(std::max(status->maxEstamina, 1));
  const bool podePular = status->estamina > static_cast<float>(status->custoEstaminaPulo);
  alertaRestante_ = std::max(0.0f, alertaRestante_ - GetWorld().Time().UnscaledDeltaTime());
  const float alerta = duracaoAlertaEstamina > 0 ? alertaRestante_ / duracaoAlertaEstamina : 0;
  if (engine::Image* barra = barraEstamina.Get()) {
    barra->SetFillAmount(status->estamina / maximo);
    engine::Color cor = podePular ? corEstamina : corEstaminaBaixa;
    if (alerta > 0) {
      // Flashes between the refusal's red and the bar's colour, ending on the bar's colour.
      const float piscar = 0.5f + 0.5f * std::cos(alertaRestante_ * kPiscarAlertaHud * 6.2831853f);
      cor = MisturarHud(cor, corEstaminaRecusa, piscar * std::min(1.0f, alerta * 2));
    }
    barra->color = cor;
  }
  if (engine::Image* aro = aroBtPular.Get())
    aro->color = alerta > 0 ? MisturarHud(corAroBtPular_, corEstaminaRecusa, std::min(1.0f, alerta * 2))
                            : corAroBtPular_;
  if (engine::Image* brilho = alertaEstamina.Get()) {
    MostrarHud(&brilho->GetNode(), alerta > 0);
    brilho->color.a = alerta;
  }
  if (engine::RectTransform* r = RectHud(painelEstamina.Get())) {
    const float tremor = kTremorAlertaHud * alerta * std::sin(alertaRestante_ * kVelTremorAlertaHud);
    r->anchoredPosition = posicaoPainelEstamina_ + engine::Vec2(tremor, 0);
  }
  if (engine::Node* marca = marcaCustoPulo.Get()) {
    if (engine::RectTransform* r = RectHud(marca)) {
      const float x = std::clamp(static_cast<float>(status->custoEstaminaPulo) / maximo, 0.0f, 1.0f);
      r->anchorMin.x = x;
      r->anchorMax.x = x;
    }
    EscalarHud(marca, 1 + kCrescerMarcaHud * alerta);
  }
}

// ---- the animated counters -----------------------------------------------------------------------

void HUD::AtualizarMoedas(int vl) {
  AtualizarContador({lbMoedas.Get(), lbMoedasValorInt, moedasInicialAnim, alfaAnimQtdMoedas,
                     alvoMoedasAvisado_, "Novo valor nas moedas!"},
                    vl);
}

void HUD::AtualizarColetaveis(int vl) {
  AtualizarContador({lbColetaveis.Get(), lbColetaveisValorInt, coletaveisInicialAnim, alfaAnimQtdColetaveis,
                     alvoColetaveisAvisado_, "Novo valor nos coletáveis!"},
                    vl);
}

// A first value, and any change from 0, shows at once; any other change counts there over two
// seconds, and a change while counting heads the same count for the new value. The log line comes
// once per new value, not every frame of the count.
void HUD::AtualizarContador(Contador c, int vl) {
  if (c.mostrado >= 1 && c.mostrado != vl) {
    if (c.alvoAvisado != vl) {
      engine::Log::Line(c.aviso);
      c.alvoAvisado = vl;
    }
    if (c.alfa >= 1) {
      c.alfa = 0;
      c.inicial = c.mostrado;
    }
  } else if (c.alfa >= 1) {
    c.mostrado = vl;
  }
  if (c.alfa < 1) {
    c.alfa += 0.5f * GetWorld().Time().DeltaTime();
    // Summed frame times fall a hair short of a whole: the count lands on the value at two seconds.
    if (c.alfa > 1 - 1e-4f) c.alfa = 1;
    const float t = std::clamp(c.alfa, 0.0f, 1.0f);
    c.mostrado = static_cast<int>(engine::Lerp(static_cast<float>(c.inicial), static_cast<float>(vl), t));
  }
  EscreverNumeroHud(c.label, c.mostrado);
}

void HUD::AtualizaSprite(int i) {
  if (i < 0 || static_cast<size_t>(i) >= icoColetaveis.size()) return;
  engine::Node* icone = icoColetaveis[static_cast<size_t>(i)].Get();
  if (!icone || icone == iconeMostrado_) return;
  for (const auto& outro : icoColetaveis)
    if (outro.Get() != icone) MostrarHud(outro.Get(), false);
  MostrarHud(icone, true);
  iconeMostrado_ = icone;
}

engine::Node* HUD::GetIconeColetavel(int tipo) const {
  if (tipo < 0 || static_cast<size_t>(tipo) >= icoColetaveis.size()) return nullptr;
  return icoColetaveis[static_cast<size_t>(tipo)].Get();
}

void HUD::ToggleHUDInGame(bool vl) { MostrarHud(hudInGame.Get(), vl); }

void HUD::OcultaLabelsControles() {
  if (!instance) return;
  engine::Node* labels = instance->labelsInstrutivos.Get();
  if (VisivelHud(labels)) labels->SetActive(false);
}

void HUD::AtualizarContagem() {
  engine::Node* node = lbContagem.Get();
  const GameManager* g = gm ? gm.Get() : GameManager::GetInstance();
  if (!node || !g) return;
  const int c = g->ObterContagemRegressiva();
  if (!node->ActiveSelf()) {
    if (c > 0)
      node->SetActive(true);
    else
      return;
  }
  if (c <= 0) {
    node->SetActive(false);
    return;
  }
  if (c == contagemMostrada_) return;
  if (engine::Label* rotulo = node->GetComponent<engine::Label>()) {
    EscreverNumeroHud(rotulo, c);
    contagemMostrada_ = c;
  }
}

void HUD::AtualizarControles() {
  // Only the controls of the chosen scheme; the pointer schemes read the screen itself.
  const TipoInput tipo = PlayerController::tipoInput;
  const bool comJoystick = tipo == TipoInput::JOYSTICK_VIRTUAL;
  const bool comBotoes = tipo == TipoInput::BOTOES;
  MostrarHud(joystick.Get(), comJoystick);
  MostrarHud(NodeDoBotaoHud(btEsquerda), comBotoes);
  MostrarHud(NodeDoBotaoHud(btDireita), comBotoes);
  MostrarHud(NodeDoBotaoHud(btPular), comJoystick || comBotoes);
}

void HUD::AtualizarPausa() {
  const GameManager* g = gm.Get();
  if (!g) return;
  const bool pausado = g->JogoEmPausa();
  const FaseCorrida fase = g->Fase();
  engine::Node* painel = panelMenuPausa.Get();
  if (!pausado && !VisivelHud(NodeDoBotaoHud(btPausa))) MostrarHud(NodeDoBotaoHud(btPausa), true);
  // Nothing to pause under the revive offer, which has its own countdown, nor once the run is over.
  if (engine::Button* b = btPausa.Get())
    b->interactable = fase != FaseCorrida::OFERTA_REVIVER && fase != FaseCorrida::FIM;
  if (pausado && painel && !painel->ActiveSelf()) {
    MostrarHud(imgBtPausa.Get(), false);
    MostrarHud(imgBtRetomar.Get(), true);
    MostrarHud(painel, true);
    MostrarHud(controles.Get(), false);
  } else if (!pausado && VisivelHud(painel)) {
    MostrarHud(imgBtPausa.Get(), true);
    MostrarHud(imgBtRetomar.Get(), false);
    MostrarHud(painel, false);
    // Not over the revive offer, and not once the run is over (a pause the catch ended).
    if (fase != FaseCorrida::OFERTA_REVIVER && fase != FaseCorrida::FIM) MostrarHud(controles.Get(), true);
  }
}

// The labels teach the controls until the first use of one: a jump or a touch of the stick hide
// them from the player controller and the stick; a steering key or the gamepad's stick, read here,
// under the schemes they steer. They have nothing to teach once the run is over.
void HUD::AtualizarLabelsInstrutivos() {
  const engine::Node* labels = labelsInstrutivos.Get();
  const GameManager* g = gm.Get();
  if (!VisivelHud(labels) || !g) return;
  const FaseCorrida fase = g->Fase();
  if (fase == FaseCorrida::FIM) {
    OcultaLabelsControles();
    return;
  }
  const PlayerController* pc = PlayerController::GetInstance();
  const TipoInput tipo = PlayerController::tipoInput;
  if (fase != FaseCorrida::CORRENDO || !pc || !pc->GetControlavel()) return;
  if (tipo != TipoInput::JOYSTICK_VIRTUAL && tipo != TipoInput::BOTOES) return;
  if (pc->EixoTeclado() != 0) OcultaLabelsControles();
}

// ---- buttons ------------------------------------------------------------------------------------

void HUD::BindButtons() {
  if (vinculado_) return;
  vinculado_ = true;
  if (engine::Button* b = btPausa.Get()) b->onClick.Add<&HUD::OnPausa>(this);
  if (engine::Button* b = btContinuar.Get()) b->onClick.Add<&HUD::OnContinuar>(this);
  if (engine::Button* b = btRecomecar.Get()) b->onClick.Add<&HUD::OnRecomecar>(this);
  if (engine::Button* b = btVoltarMenu.Get()) b->onClick.Add<&HUD::OnVoltarMenu>(this);
  if (engine::Button* b = btEsquerda.Get()) {
    b->onPress.Add<&HUD::OnEsquerdaPress>(this);
    b->onRelease.Add<&HUD::OnEsquerdaRelease>(this);
  }
  if (engine::Button* b = btDireita.Get()) {
    b->onPress.Add<&HUD::OnDireitaPress>(this);
    b->onRelease.Add<&HUD::OnDireitaRelease>(this);
  }
  if (engine::Button* b = btPular.Get()) {
    b->onPress.Add<&HUD::OnPularPress>(this);
    b->onRelease.Add<&HUD::OnPularRelease>(this);
  }
}

void HUD::UnbindButtons() {
  if (!vinculado_) return;
  vinculado_ = false;
  if (engine::Button* b = btPausa.Get()) b->onClick.Remove<&HUD::OnPausa>(this);
  if (engine::Button* b = btContinuar.Get()) b->onClick.Remove<&HUD::OnContinuar>(this);
  if (engine::Button* b = btRecomecar.Get()) b->onClick.Remove<&HUD::OnRecomecar>(this);
  if (engine::Button* b = btVoltarMenu.Get()) b->onClick.Remove<&HUD::OnVoltarMenu>(this);
  if (engine::Button* b = btEsquerda.Get()) {
    b->onPress.Remove<&HUD::OnEsquerdaPress>(this);
    b->onRelease.Remove<&HUD::OnEsquerdaRelease>(this);
  }
  if (engine::Button* b = btDireita.Get()) {
    b->onPress.Remove<&HUD::OnDireitaPress>(this);
    b->onRelease.Remove<&HUD::OnDireitaRelease>(this);
  }
  if (engine::Button* b = btPular.Get()) {
    b->onPress.Remove<&HUD::OnPularPress>(this);
    b->onRelease.Remove<&HUD::OnPularRelease>(this);
  }
}

// The pause sounds come from the run controller itself; the other panel buttons click. The revive
// offer takes no pause: the button is locked then, and a press that still arrives is refused.
void HUD::OnPausa() {
  GameManager* g = GameManager::GetInstance();
  if (g && !g->ReviverAberto()) g->PauseToggle();
}

void HUD::OnContinuar() {
  GameManager* g = GameManager::GetInstance();
  if (g && g->JogoEmPausa()) g->PauseToggle();
}

void HUD::OnRecomecar() {
  AudioHelper::ClickBotao();
  if (GameManager* g = GameManager::GetInstance()) g->RecomecarPartida();
}

void HUD::OnVoltarMenu() {
  AudioHelper::ClickBotao();
  if (GameManager* g = GameManager::GetInstance()) g->VoltarAoMenu();
}

void HUD::OnEsquerdaPress() {
  EscalarHud(NodeDoBotaoHud(btEsquerda), kEscalaBotaoApertado);
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtEsq(true);
}

void HUD::OnEsquerdaRelease() {
  EscalarHud(NodeDoBotaoHud(btEsquerda), 1);
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtEsq(false);
}

void HUD::OnDireitaPress() {
  EscalarHud(NodeDoBotaoHud(btDireita), kEscalaBotaoApertado);
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtDir(true);
}

void HUD::OnDireitaRelease() {
  EscalarHud(NodeDoBotaoHud(btDireita), 1);
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtDir(false);
}

void HUD::OnPularPress() {
  EscalarHud(NodeDoBotaoHud(btPular), kEscalaBotaoApertado);
  if (PlayerController* pc = PlayerController::GetInstance()) pc->BtPular();
}

void HUD::OnPularRelease() { EscalarHud(NodeDoBotaoHud(btPular), 1); }

ENGINE_REGISTER_COMPONENT(HUD, [](engine::FieldTable<HUD>& f) {
  f.Field("hudInGame", &HUD::hudInGame);
  f.Field("lbDistancia", &HUD::lbDistancia);
  f.Field("lbColetaveis", &HUD::lbColetaveis);
  f.Field("barraEstamina", &HUD::barraEstamina);
  f.Field("barraHeroi", &HUD::barraHeroi);
  f.Field("fundoHeroi", &HUD::fundoHeroi);
  f.Field("barraPimenta", &HUD::barraPimenta);
  f.Field("fundoPimenta", &HUD::fundoPimenta);
  f.Field("lbMoedas", &HUD::lbMoedas);
  f.Field("btPausa", &HUD::btPausa);
  f.Field("imgBtPausa", &HUD::imgBtPausa);
  f.Field("imgBtRetomar", &HUD::imgBtRetomar);
  f.Field("panelMenuPausa", &HUD::panelMenuPausa);
  f.Field("lbContagem", &HUD::lbContagem);
  f.Field("icoColetaveis", &HUD::icoColetaveis);
  f.Field("imgIcoColetavel", &HUD::imgIcoColetavel);
  f.Field("controles", &HUD::controles);
  f.Field("labelsInstrutivos", &HUD::labelsInstrutivos);
  f.Field("estado", &HUD::estado);
  f.Field("ultimoEstado", &HUD::ultimoEstado);
  f.Field("gm", &HUD::gm);
  f.Field("ps", &HUD::ps);
  f.Field("alfaAnimQtdMoedas", &HUD::alfaAnimQtdMoedas);
  f.Field("lbMoedasValorInt", &HUD::lbMoedasValorInt);
  f.Field("moedasInicialAnim", &HUD::moedasInicialAnim);
  f.Field("alfaAnimQtdColetaveis", &HUD::alfaAnimQtdColetaveis);
  f.Field("lbColetaveisValorInt", &HUD::lbColetaveisValorInt);
  f.Field("coletaveisInicialAnim", &HUD::coletaveisInicialAnim);
  f.Field("panelPersonagens", &HUD::panelPersonagens);
  f.Field("especieNaSelecao", &HUD::especieNaSelecao);
  f.Field("joystick", &HUD::joystick);
  f.Field("btEsquerda", &HUD::btEsquerda);
  f.Field("btDireita", &HUD::btDireita);
  f.Field("btPular", &HUD::btPular);
  f.Field("btContinuar", &HUD::btContinuar);
  f.Field("btRecomecar", &HUD::btRecomecar);
  f.Field("btVoltarMenu", &HUD::btVoltarMenu);
  f.Field("painelEstamina", &HUD::painelEstamina);
  f.Field("alertaEstamina", &HUD::alertaEstamina);
  f.Field("marcaCustoPulo", &HUD::marcaCustoPulo);
  f.Field("aroBtPular", &HUD::aroBtPular);
  f.Field("duracaoAlertaEstamina", &HUD::duracaoAlertaEstamina);
  f.Field("corEstamina", &HUD::corEstamina);
  f.Field("corEstaminaBaixa", &HUD::corEstaminaBaixa);
  f.Field("corEstaminaRecusa", &HUD::corEstaminaRecusa);
})

}  // namespace game
