/*
 * Keeps a hint's label and badges in step with the bound keys and the last input device. Atual
 * takes a snapshot of both, Update compares it with the one last written, and Escrever rewrites
 * the hint when they differ. OnEnable and AtualizarTexto write without comparing, which also picks
 * up what the snapshot does not hold, such as the localized word.
 */
#include "game/screens/dica_teclas.h"

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "game/localization/textos.h"
#include "game/player/teclas_jogo.h"

namespace game {

namespace {

// Accepts a missing badge and leaves one already in the wanted state untouched.
void MostrarEmblemaDica(engine::Node* emblema, bool ver) {
  if (emblema && emblema->ActiveSelf() != ver) emblema->SetActive(ver);
}

}  // namespace

void DicaTeclas::OnEnable() { AtualizarTexto(); }

void DicaTeclas::Update() {
  const Mostrado atual = Atual();
  if (!(atual == mostrado_)) Escrever(atual);
}

void DicaTeclas::AtualizarTexto() { Escrever(Atual()); }

DicaTeclas::Mostrado DicaTeclas::Atual() const {
  Mostrado m;
  const engine::Input* input = GetWorld().GetSystem<engine::Input>();
  // Without an input system the hint takes the keyboard form.
  m.controle = input && input->LastDevice() == engine::InputDevice::GAMEPAD;
  m.esquerda = TeclasJogo::Tecla(AcaoJogo::ESQUERDA);
  m.direita = TeclasJogo::Tecla(AcaoJogo::DIREITA);
  m.pulo = TeclasJogo::Tecla(AcaoJogo::PULAR);
  // A pad that cannot jump gets the key that does.
  if (m.controle && !direcao && TeclasJogo::BotaoPulo() == engine::Key::COUNT) m.controle = false;
  return m;
}

void DicaTeclas::Escrever(const Mostrado& m) {
  // Stored before the label check, so a hint without a Label is not written again each frame.
  mostrado_ = m;
  engine::Label* texto = GetComponent<engine::Label>();
  if (!texto) return;
  engine::Node& node = GetNode();
  engine::Node* direcional = node.Find("emblemaDirecional");
  engine::Node* alavanca = node.Find("emblemaAlavanca");
  engine::Node* botao = node.Find("emblemaBotao");
  std::string valor = Textos::GetInstance().ObterTexto(chave);

  if (!m.controle) {
    valor += ": ";
    if (direcao) {
      valor += TeclasJogo::NomeVisivel(m.esquerda);
      valor += ' ';
      valor += TeclasJogo::NomeVisivel(m.direita);
    } else {
      valor += TeclasJogo::NomeVisivel(m.pulo);
    }
  } else if (direcao) {
    // The stick always steers; the D-pad while steering is on its arrows. Steering bound to the
    // pad's buttons names them, as the badges cannot.
    const bool direcionalVira = TeclasJogo::DirecionalVira();
    // Both keys must be on the pad: with one on the keyboard, the text stays the bare word beside
    // the badges.
    if (!direcionalVira && TeclasJogo::DoControle(m.esquerda) && TeclasJogo::DoControle(m.direita)) {
      valor += ": ";
      valor += TeclasJogo::NomeBotao(m.esquerda);
      valor += ' ';
      valor += TeclasJogo::NomeBotao(m.direita);
    }
    MostrarEmblemaDica(direcional, direcionalVira);
    MostrarEmblemaDica(alavanca, true);
  } else {
    const char* nome = TeclasJogo::NomeBotao(TeclasJogo::BotaoPulo());
    // A badge with a Label carries the button's name and the text keeps just the word; otherwise
    // the name is appended to the text.
    engine::Label* letra = botao ? botao->GetComponent<engine::Label>() : nullptr;
    if (letra) {
      letra->SetText(nome);
    } else {
      valor += ": ";
      valor += nome;
    }
    MostrarEmblemaDica(botao, true);
  }
  // The keyboard form spells its keys in the text, so badges left from an earlier gamepad form
  // must go.
  if (!m.controle) {
    MostrarEmblemaDica(direcional, false);
    MostrarEmblemaDica(alavanca, false);
    MostrarEmblemaDica(botao, false);
  }
  texto->SetText(valor);
}

ENGINE_REGISTER_COMPONENT(DicaTeclas, [](engine::FieldTable<DicaTeclas>& f) {
  f.Field("chave", &DicaTeclas::chave);
  f.Field("direcao", &DicaTeclas::direcao);
});

}  // namespace game
