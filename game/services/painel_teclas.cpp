/*
 * Lets the player rebind the run actions. The buttons wired in Awake store an action in
 * acaoPedida, Update then watches the keyboard and gamepad keys for an answer, and Associar hands
 * that key to TeclasJogo and redraws the labels. acaoPedida and pedidoNovo_ carry a request from
 * one frame to the next, while alterado_ remembers across requests whether Fechar has anything to
 * save. Whatever opens, closes or resets the panel goes through CancelarPedido first, so no
 * request outlives the state it was made in.
 */
#include "game/services/painel_teclas.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/common/estado_processo.h"
#include "game/localization/textos.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"

namespace game {
namespace {

// PAUSAR and COUNT leave the switch and share the final return, so a value outside the listed
// actions also gets the pause text.
ChaveTextos ChaveDaAcaoTeclas(AcaoJogo acao) {
  switch (acao) {
    case AcaoJogo::ESQUERDA: return ChaveTextos::VIRAR_ESQUERDA;
    case AcaoJogo::DIREITA: return ChaveTextos::VIRAR_DIREITA;
    case AcaoJogo::PULAR: return ChaveTextos::PULAR;
    case AcaoJogo::PAUSAR:
    case AcaoJogo::COUNT: break;
  }
  return ChaveTextos::PAUSAR;
}

}  // namespace

void PainelTeclas::Awake() {
  instance = this;
  // Each button is optional: a reference that yields none is skipped and the others are still
  // wired.
  if (engine::Button* b = btAbrir.Get()) b->onClick.Add<&PainelTeclas::Abrir>(this);
  if (engine::Button* b = btFechar.Get()) b->onClick.Add<&PainelTeclas::Fechar>(this);
  if (engine::Button* b = btPadroes.Get()) b->onClick.Add<&PainelTeclas::RestaurarPadroes>(this);
  if (engine::Button* b = btEsquerda.Get()) b->onClick.Add<&PainelTeclas::PedirEsquerda>(this);
  if (engine::Button* b = btDireita.Get()) b->onClick.Add<&PainelTeclas::PedirDireita>(this);
  if (engine::Button* b = btPular.Get()) b->onClick.Add<&PainelTeclas::PedirPular>(this);
  if (engine::Button* b = btPausar.Get()) b->onClick.Add<&PainelTeclas::PedirPausar>(this);
}

void PainelTeclas::OnDisable() {
  // The options screen closing with this panel open closes it too, and keeps what changed.
  if (GetNode().IsDestroyPending()) return;
  if (Aberto()) Fechar();
}

void PainelTeclas::OnDestroy() {
  // A newer panel may already have taken the slot in its Awake, so only the current owner clears
  // it.
  if (instance == this) instance = nullptr;
}

void PainelTeclas::Update() {
  if (acaoPedida < 0) return;
  // Uses up one Update without reading keys. A key that pressed the on-screen button counts as
  // down in that same frame and would otherwise be bound at once.
  if (pedidoNovo_) {
    pedidoNovo_ = false;
    return;
  }
  const engine::Input* input = GetWorld().GetSystem<engine::Input>();
  if (!input) return;
  // One key is bound per request. If two go down in the same frame, the one with the lower
  // engine::Key value wins because the scan stops there.
  for (int k = 0; k < static_cast<int>(engine::Key::COUNT); ++k) {
    const auto tecla = static_cast<engine::Key>(k);
    // The back keys are the menu's: they reach TratarVoltar.
    if (tecla == engine::Key::ESCAPE || tecla == engine::Key::GAMEPAD_BACK) continue;
    if (input->GetKeyDown(tecla)) {
      Associar(tecla);
      return;
    }
  }
}

bool PainelTeclas::Aberto() const {
  const engine::Node* n = cartao.Get();
  return n && n->ActiveInHierarchy();
}

void PainelTeclas::Abrir() {
  if (engine::Node* n = cartao.Get()) n->SetActive(true);
  CancelarPedido();
  Avisar("");
  MostrarTeclas();
}

void PainelTeclas::Fechar() {
  CancelarPedido();
  if (engine::Node* n = cartao.Get()) n->SetActive(false);
  // Bindings are written to the options as they happen, so this only stores them. Opening and
  // closing without a change causes no save.
  if (alterado_ && PlayerInfo::instance) SaveGameManager::Salvar(PlayerInfo::instance.get());
  alterado_ = false;
}

void PainelTeclas::PedirTecla(AcaoJogo acao) {
  acaoPedida = static_cast<int>(acao);
  pedidoNovo_ = true;
  Avisar("");
  if (engine::Node* n = prompt.Get()) n->SetActive(true);
}

void PainelTeclas::CancelarPedido() {
  acaoPedida = -1;
  pedidoNovo_ = false;
  if (engine::Node* n = prompt.Get()) n->SetActive(false);
}

bool PainelTeclas::TratarVoltar() {
  if (!Aberto()) return false;
  // With the prompt up, the first back press drops the request and a second one closes the card.
  // Both return true, so the caller knows the press was used.
  if (acaoPedida >= 0)
    CancelarPedido();
  else
    Fechar();
  return true;
}

void PainelTeclas::Associar(engine::Key tecla) {
  const auto acao = static_cast<AcaoJogo>(acaoPedida);
  // The action had to be copied first: this call puts acaoPedida back to -1.
  CancelarPedido();
  Opcoes& opcoes = PlayerInfo::GetInstance()->GetOpcoes();
  // COUNT means no other action is involved. If it is still there after the call, no note is
  // shown.
  AcaoJogo outra = AcaoJogo::COUNT;
  const TeclasJogo::Resultado r = TeclasJogo::Associar(opcoes, acao, tecla, outra);
  engine::Log::Line(engine::Concat("teclas: ", engine::KeyName(tecla), " for action ", static_cast<int>(acao),
                                   r == TeclasJogo::Resultado::RECUSADA ? " refused" : ""));
  // The old value is kept in the test, so an accepted key followed by a refused one still leaves
  // the panel with something to save.
  alterado_ = alterado_ || r != TeclasJogo::Resultado::RECUSADA;
  MostrarTeclas();
  if (outra != AcaoJogo::COUNT) {
    std::string aviso = Textos::GetInstance().ObterTexto(
        r == TeclasJogo::Resultado::TROCADA ? ChaveTextos::TECLA_TROCADA : ChaveTextos::TECLA_EM_USO);
    const std::string nome = Textos::GetInstance().ObterTexto(ChaveDaAcaoTeclas(outra));
    // 6 is the length of "[acao]". A text without that marker is shown unchanged.
    if (const size_t i = aviso.find("[acao]"); i != std::string::npos) aviso.replace(i, 6, nome);
    Avisar(aviso);
  }
}

void PainelTeclas::RestaurarPadroes() {
  // Without this, a prompt left open would bind the next key on top of the restored defaults.
  CancelarPedido();
  TeclasJogo::RestaurarPadroes(PlayerInfo::GetInstance()->GetOpcoes());
  alterado_ = true;
  Avisar("");
  MostrarTeclas();
}

void PainelTeclas::MostrarTeclas() {
  // The index is also cast to AcaoJogo, so this order must follow the enum's values or a label
  // would show another action's key.
  const engine::Ref<engine::Label>* rotulos[] = {&lbEsquerda, &lbDireita, &lbPular, &lbPausar};
  for (int i = 0; i < TeclasJogo::kTotalAcoes; ++i)
    if (engine::Label* lb = rotulos[i]->Get())
      lb->SetText(TeclasJogo::NomeVisivel(TeclasJogo::Tecla(static_cast<AcaoJogo>(i))));
}

void PainelTeclas::Avisar(const std::string& texto) {
  if (engine::Label* lb = lbNota.Get()) lb->SetText(texto);
}

ENGINE_REGISTER_COMPONENT(PainelTeclas, [](engine::FieldTable<PainelTeclas>& f) {
  f.Field("cartao", &PainelTeclas::cartao);
  f.Field("btAbrir", &PainelTeclas::btAbrir);
  f.Field("btFechar", &PainelTeclas::btFechar);
  f.Field("btPadroes", &PainelTeclas::btPadroes);
  f.Field("btEsquerda", &PainelTeclas::btEsquerda);
  f.Field("btDireita", &PainelTeclas::btDireita);
  f.Field("btPular", &PainelTeclas::btPular);
  f.Field("btPausar", &PainelTeclas::btPausar);
  f.Field("lbEsquerda", &PainelTeclas::lbEsquerda);
  f.Field("lbDireita", &PainelTeclas::lbDireita);
  f.Field("lbPular", &PainelTeclas::lbPular);
  f.Field("lbPausar", &PainelTeclas::lbPausar);
  f.Field("prompt", &PainelTeclas::prompt);
  f.Field("lbNota", &PainelTeclas::lbNota);
  f.Field("acaoPedida", &PainelTeclas::acaoPedida);
});

namespace {
// Runs during static initialisation to register the reset. The comma expression gives the constant
// its value, whatever the registration returns.
[[maybe_unused]] const bool reinicioPainelTeclas =
    (RegistrarReinicioDoProcesso([] { PainelTeclas::instance = nullptr; }), true);
}  // namespace

}  // namespace game
