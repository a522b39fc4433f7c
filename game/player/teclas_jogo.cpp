/*
 * Turns each action of the run into a key and changes the bindings kept in the options. Questions
 * about input start at Tecla, which passes the profile's options to Ler; Ler takes the stored name
 * from Campo and resolves it, falling back to Padrao. Associar and RestaurarPadroes write names
 * through the same Campo, and the next Ler notices the change by comparing names, so no cache has
 * to be cleared. PodeAssociar guards both directions, reading a name and binding a key.
 */
#include "game/player/teclas_jogo.h"

#include <string>

#include "game/progress/player_info.h"
#include "game/services/opcoes.h"

namespace game {

using engine::Key;

Key TeclasJogo::Padrao(AcaoJogo acao) {
  switch (acao) {
    case AcaoJogo::ESQUERDA: return Key::LEFT;
    case AcaoJogo::DIREITA: return Key::RIGHT;
    case AcaoJogo::PULAR: return Key::SPACE;
    case AcaoJogo::PAUSAR:
    case AcaoJogo::COUNT: break;
  }
  return Key::ESCAPE;
}

// Returns a reference into the options, so callers write bindings through it. COUNT lands on the
// pause's field, so a writer must screen it out first, as Associar does through PodeAssociar.
std::string& TeclasJogo::Campo(Opcoes& opcoes, AcaoJogo acao) {
  switch (acao) {
    case AcaoJogo::ESQUERDA: return opcoes.teclaEsquerda;
    case AcaoJogo::DIREITA: return opcoes.teclaDireita;
    case AcaoJogo::PULAR: return opcoes.teclaPular;
    case AcaoJogo::PAUSAR:
    case AcaoJogo::COUNT: break;
  }
  return opcoes.teclaPausar;
}

const std::string& TeclasJogo::Campo(const Opcoes& opcoes, AcaoJogo acao) {
  return Campo(const_cast<Opcoes&>(opcoes), acao);
}

Key TeclasJogo::Ler(const Opcoes& opcoes, AcaoJogo acao) {
  // The controller, the pause and the hints read the keys every frame: a name is looked up among
  // the key names again only when it changes.
  struct Lida {
    std::string nome;
    Key tecla = Key::COUNT;
  };
  // One slot per action, shared by all Opcoes objects: reading a second object with other names
  // only resolves them again. Passing COUNT would index past the end.
  static Lida lidas[kTotalAcoes];
  Lida& lida = lidas[static_cast<int>(acao)];
  const std::string& nome = Campo(opcoes, acao);
  // COUNT marks a slot not yet filled; a filled one never holds it, since neither PodeAssociar nor
  // Padrao yields it.
  if (lida.tecla != Key::COUNT && lida.nome == nome) return lida.tecla;
  Key tecla;
  lida.nome = nome;
  // A back key stored for the jump is a valid name, yet PodeAssociar rejects it and the jump reads
  // as SPACE.
  lida.tecla = engine::KeyFromName(nome, tecla) && PodeAssociar(acao, tecla) ? tecla : Padrao(acao);
  return lida.tecla;
}

Key TeclasJogo::Tecla(AcaoJogo acao) {
  // The instance itself, not GetInstance(): reading a key must never create the profile.
  const PlayerInfo* perfil = PlayerInfo::instance.get();
  return perfil ? Ler(perfil->GetOpcoes(), acao) : Padrao(acao);
}

bool TeclasJogo::Segurada(const engine::Input& input, AcaoJogo acao) {
  if (input.GetKey(Tecla(acao))) return true;
  const Key alternativa = acao == AcaoJogo::ESQUERDA  ? Key::A
                          : acao == AcaoJogo::DIREITA ? Key::D
                                                      : Key::COUNT;
  if (alternativa == Key::COUNT || !input.GetKey(alternativa)) return false;
  // With A bound to the jump, holding A must not steer left as well.
  for (int i = 0; i < kTotalAcoes; ++i)
    if (Tecla(static_cast<AcaoJogo>(i)) == alternativa) return false;
  return true;
}

bool TeclasJogo::PuloPressionado(const engine::Input& input) {
  if (Pressionada(input, AcaoJogo::PULAR)) return true;
  if (!input.GetKeyDown(Key::GAMEPAD_A)) return false;
  for (int i = 0; i < kTotalAcoes; ++i)
    if (static_cast<AcaoJogo>(i) != AcaoJogo::PULAR && Tecla(static_cast<AcaoJogo>(i)) == Key::GAMEPAD_A)
      return false;
  return true;
}

bool TeclasJogo::PodeAssociar(AcaoJogo acao, Key tecla) {
  if (tecla == Key::COUNT || acao == AcaoJogo::COUNT) return false;
  if (tecla == Key::ESCAPE || tecla == Key::GAMEPAD_BACK) return acao == AcaoJogo::PAUSAR;
  return true;
}

// With the default arrows, binding RIGHT to ESQUERDA finds DIREITA as `outra`, gives it the old
// LEFT and returns TROCADA. Binding the key the action already has skips the action itself and
// returns ASSOCIADA.
TeclasJogo::Resultado TeclasJogo::Associar(Opcoes& opcoes, AcaoJogo acao, Key tecla, AcaoJogo& outra) {
  outra = AcaoJogo::COUNT;
  if (!PodeAssociar(acao, tecla)) return Resultado::RECUSADA;
  const Key antiga = Ler(opcoes, acao);
  for (int i = 0; i < kTotalAcoes; ++i) {
    const auto a = static_cast<AcaoJogo>(i);
    if (a != acao && Ler(opcoes, a) == tecla) outra = a;
  }
  if (outra != AcaoJogo::COUNT) {
    // Checked before the first write, so a refusal leaves both bindings as they were while `outra`
    // still names the holder.
    if (!PodeAssociar(outra, antiga)) return Resultado::RECUSADA;
    Campo(opcoes, outra) = engine::KeyName(antiga);
  }
  Campo(opcoes, acao) = engine::KeyName(tecla);
  return outra != AcaoJogo::COUNT ? Resultado::TROCADA : Resultado::ASSOCIADA;
}

void TeclasJogo::RestaurarPadroes(Opcoes& opcoes) {
  for (int i = 0; i < kTotalAcoes; ++i) {
    const auto acao = static_cast<AcaoJogo>(i);
    Campo(opcoes, acao) = engine::KeyName(Padrao(acao));
  }
}

std::string TeclasJogo::NomeVisivel(Key tecla) {
  switch (tecla) {
    case Key::LEFT: return "\u2190";
    case Key::RIGHT: return "\u2192";
    case Key::UP: return "\u2191";
    case Key::DOWN: return "\u2193";
    case Key::ESCAPE: return "Esc";
    case Key::LEFT_SHIFT: return "Shift";
    case Key::GAMEPAD_A: return "Gamepad A";
    case Key::GAMEPAD_B: return "Gamepad B";
    case Key::GAMEPAD_X: return "Gamepad X";
    case Key::GAMEPAD_Y: return "Gamepad Y";
    case Key::GAMEPAD_START: return "Gamepad Start";
    case Key::GAMEPAD_BACK: return "Gamepad Back";
    default: break;
  }
  return engine::KeyName(tecla);
}

bool TeclasJogo::DoControle(Key tecla) {
  // Relies on the order of the Key enumeration: whatever lies from GAMEPAD_A up to COUNT counts as
  // a pad key.
  return (tecla >= Key::GAMEPAD_A && tecla < Key::COUNT) || tecla == Key::LEFT || tecla == Key::RIGHT ||
         tecla == Key::UP || tecla == Key::DOWN;
}

Key TeclasJogo::BotaoPulo() {
  const Key pulo = Tecla(AcaoJogo::PULAR);
  if (DoControle(pulo)) return pulo;
  // Jump on SPACE and pause on GAMEPAD_A gives COUNT: A would pause, not jump.
  for (int i = 0; i < kTotalAcoes; ++i)
    if (Tecla(static_cast<AcaoJogo>(i)) == Key::GAMEPAD_A) return Key::COUNT;
  return Key::GAMEPAD_A;
}

bool TeclasJogo::DirecionalVira() {
  return Tecla(AcaoJogo::ESQUERDA) == Key::LEFT && Tecla(AcaoJogo::DIREITA) == Key::RIGHT;
}

const char* TeclasJogo::NomeBotao(Key tecla) {
  switch (tecla) {
    case Key::GAMEPAD_A: return "A";
    case Key::GAMEPAD_B: return "B";
    case Key::GAMEPAD_X: return "X";
    case Key::GAMEPAD_Y: return "Y";
    case Key::GAMEPAD_START: return "\u2261";
    case Key::GAMEPAD_BACK: return "\u25C1";
    case Key::LEFT: return "\u2190";
    case Key::RIGHT: return "\u2192";
    case Key::UP: return "\u2191";
    case Key::DOWN: return "\u2193";
    default: break;
  }
  return "";
}

}  // namespace game
