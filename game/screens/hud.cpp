#include "game/screens/hud.h"

#include <charconv>
#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/player/player_controller.h"
#include "game/run/game_manager.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

void Mostrar(engine::Node* node, bool visivel) {
  if (node && node->ActiveSelf() != visivel) node->SetActive(visivel);
}

bool Visivel(const engine::Node* node) { return node && node->ActiveSelf(); }

engine::Node* NodeDe(const engine::Ref<engine::Button>& botao) {
  engine::Button* b = botao.Get();
  return b ? &b->GetNode() : nullptr;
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

void HUD::OnDestroy() {
  UnbindButtons();
  if (instance == this) instance = nullptr;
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

void HUD::AtualizarEstado() {
  switch (estado) {
    case EstadoHUD::IN_GAME:
      Mostrar(hudInGame.Get(), true);
      AtualizarControles();
      AtualizarPausa();
      AtualizarLabelsInstrutivos();
      break;
    case EstadoHUD::GAME_OVER:
      if (engine::Node* n = hudInGame.Get(); n && n->Parent()) Mostrar(n->Parent(), false);
      Mostrar(hudInGame.Get(), false);
      break;
    case EstadoHUD::MENU:
    case EstadoHUD::SELECAO_PERSONAGEM:
    case EstadoHUD::LOJA_COLETAVEL: break;
  }
}

void HUD::ToggleHUDInGame(bool vl) { Mostrar(hudInGame.Get(), vl); }

void HUD::OcultaLabelsControles() {
  if (!instance) return;
  engine::Node* labels = instance->labelsInstrutivos.Get();
  if (Visivel(labels)) labels->SetActive(false);
}

void HUD::AtualizarContagem() {
  engine::Node* node = lbContagem.Get();
  const GameManager* gm = GameManager::GetInstance();
  if (!node || !gm) return;
  const int c = gm->ObterContagemRegressiva();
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
    char texto[16];
    const auto fim = std::to_chars(texto, texto + sizeof texto, c).ptr;
    rotulo->SetText(std::string_view(texto, static_cast<size_t>(fim - texto)));
    contagemMostrada_ = c;
  }
}

void HUD::AtualizarControles() {
  // Only the controls of the chosen scheme; the pointer schemes read the screen itself.
  const TipoInput tipo = PlayerController::tipoInput;
  const bool comJoystick = tipo == TipoInput::JOYSTICK_VIRTUAL;
  const bool comBotoes = tipo == TipoInput::BOTOES;
  Mostrar(joystick.Get(), comJoystick);
  Mostrar(NodeDe(btEsquerda), comBotoes);
  Mostrar(NodeDe(btDireita), comBotoes);
  Mostrar(NodeDe(btPular), comJoystick || comBotoes);
}

void HUD::AtualizarPausa() {
  const GameManager* gm = GameManager::GetInstance();
  if (!gm) return;
  const bool pausado = gm->JogoEmPausa();
  engine::Node* painel = panelMenuPausa.Get();
  if (!pausado && !Visivel(NodeDe(btPausa))) Mostrar(NodeDe(btPausa), true);
  if (pausado && painel && !painel->ActiveSelf()) {
    Mostrar(imgBtPausa.Get(), false);
    Mostrar(imgBtRetomar.Get(), true);
    Mostrar(painel, true);
    Mostrar(controles.Get(), false);
  } else if (!pausado && Visivel(painel)) {
    Mostrar(imgBtPausa.Get(), true);
    Mostrar(imgBtRetomar.Get(), false);
    Mostrar(painel, false);
    // Not over the revive offer, and not once the run is over (a pause the catch ended).
    const FaseCorrida fase = gm->Fase();
    if (fase != FaseCorrida::OFERTA_REVIVER && fase != FaseCorrida::FIM) Mostrar(controles.Get(), true);
  }
}

// The labels teach the controls until the first use of one: a jump or a touch of the stick hide
// them from the player controller and the stick; a steering key or the gamepad's stick, read here,
// under the schemes they steer. They have nothing to teach once the run is over.
void HUD::AtualizarLabelsInstrutivos() {
  const engine::Node* labels = labelsInstrutivos.Get();
  const GameManager* gm = GameManager::GetInstance();
  if (!Visivel(labels) || !gm) return;
  const FaseCorrida fase = gm->Fase();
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
  if (engine::Button* b = btPular.Get()) b->onPress.Add<&HUD::OnPular>(this);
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
  if (engine::Button* b = btPular.Get()) b->onPress.Remove<&HUD::OnPular>(this);
}

// The pause sounds come from the run controller itself; the other panel buttons click.
void HUD::OnPausa() {
  if (GameManager* gm = GameManager::GetInstance()) gm->PauseToggle();
}

void HUD::OnContinuar() {
  GameManager* gm = GameManager::GetInstance();
  if (gm && gm->JogoEmPausa()) gm->PauseToggle();
}

void HUD::OnRecomecar() {
  AudioHelper::ClickBotao();
  if (GameManager* gm = GameManager::GetInstance()) gm->RecomecarPartida();
}

void HUD::OnVoltarMenu() {
  AudioHelper::ClickBotao();
  if (GameManager* gm = GameManager::GetInstance()) gm->VoltarAoMenu();
}

void HUD::OnEsquerdaPress() {
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtEsq(true);
}

void HUD::OnEsquerdaRelease() {
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtEsq(false);
}

void HUD::OnDireitaPress() {
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtDir(true);
}

void HUD::OnDireitaRelease() {
  if (PlayerController* pc = PlayerController::GetInstance()) pc->ToggleBtDir(false);
}

void HUD::OnPular() {
  if (PlayerController* pc = PlayerController::GetInstance()) pc->BtPular();
}

ENGINE_REGISTER_COMPONENT(HUD, [](engine::FieldTable<HUD>& f) {
  f.Field("hudInGame", &HUD::hudInGame);
  f.Field("btPausa", &HUD::btPausa);
  f.Field("imgBtPausa", &HUD::imgBtPausa);
  f.Field("imgBtRetomar", &HUD::imgBtRetomar);
  f.Field("panelMenuPausa", &HUD::panelMenuPausa);
  f.Field("lbContagem", &HUD::lbContagem);
  f.Field("controles", &HUD::controles);
  f.Field("labelsInstrutivos", &HUD::labelsInstrutivos);
  f.Field("joystick", &HUD::joystick);
  f.Field("btEsquerda", &HUD::btEsquerda);
  f.Field("btDireita", &HUD::btDireita);
  f.Field("btPular", &HUD::btPular);
  f.Field("btContinuar", &HUD::btContinuar);
  f.Field("btRecomecar", &HUD::btRecomecar);
  f.Field("btVoltarMenu", &HUD::btVoltarMenu);
  f.Field("estado", &HUD::estado);
  f.Field("ultimoEstado", &HUD::ultimoEstado);
})

}  // namespace game
