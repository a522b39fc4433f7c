#pragma once
// The keys of the run's actions: steering left and right, the jump and the pause. One table that
// the player controller, the pause, the bot, the keys panel and the on-screen hints all read.
//
// The keys live in the profile's options as key names ("Left", "Space"), so a record stays readable
// if the key list grows. A name that no key has reads as the action's default. Each key serves at
// most one action: binding a key another action holds swaps the two, and is refused when that
// action cannot take the old key (the pause's Escape offered to the jump). The back keys (Escape,
// GamepadBack) are never bound to anything but the pause: they cancel the prompt that asks for a key.
// A and D steer as well, left and right, while no action holds them. The gamepad's stick always
// steers, and its A button jumps unless another action has been bound to it.

#include <string>

#include "engine/input/input.h"

namespace game {

struct Opcoes;

enum class AcaoJogo { ESQUERDA, DIREITA, PULAR, PAUSAR, COUNT };

class TeclasJogo {
 public:
  static constexpr int kTotalAcoes = static_cast<int>(AcaoJogo::COUNT);

  static engine::Key Padrao(AcaoJogo acao);
  // The key stored in these options for the action; the default for an unknown name.
  static engine::Key Ler(const Opcoes& opcoes, AcaoJogo acao);
  // The key bound now: the profile's options once there is a profile, else the default.
  static engine::Key Tecla(AcaoJogo acao);

  // Steering also answers to its alternate, A or D, while no action is bound to that key.
  static bool Segurada(const engine::Input& input, AcaoJogo acao);
  static bool Pressionada(const engine::Input& input, AcaoJogo acao) { return input.GetKeyDown(Tecla(acao)); }
  // The jump key, or the gamepad's A while no other action is bound to it.
  static bool PuloPressionado(const engine::Input& input);

  // False for a key that cannot be bound (the back keys, except for the pause whose default is one).
  static bool PodeAssociar(AcaoJogo acao, engine::Key tecla);
  enum class Resultado { ASSOCIADA, TROCADA, RECUSADA };
  // Binds the key. `outra` is the action that held it (AcaoJogo::COUNT for none): TROCADA when it
  // took the action's old key, RECUSADA when it could not, or when PodeAssociar refuses the key.
  static Resultado Associar(Opcoes& opcoes, AcaoJogo acao, engine::Key tecla, AcaoJogo& outra);
  static void RestaurarPadroes(Opcoes& opcoes);

  // The key as a player reads it on a keycap: "←", "Space", "Esc", "Gamepad A".
  static std::string NomeVisivel(engine::Key tecla);

  // ---- what the gamepad does, for its hints ----
  // The pad's key that jumps: the jump key when the pad sends it (one of its buttons, or an arrow of
  // its D-pad), else A while no other action holds it; Key::COUNT when nothing on the pad jumps.
  static engine::Key BotaoPulo();
  // The D-pad steers while the steering keys are the arrows it sends.
  static bool DirecionalVira();
  // A pad key as it reads on a small round button: "A", "B", "X", "Y", "≡" (Start), "↑" (the D-pad).
  static const char* NomeBotao(engine::Key tecla);
  // True for the keys the pad sends: its buttons and its D-pad's arrows.
  static bool DoControle(engine::Key tecla);

 private:
  static std::string& Campo(Opcoes& opcoes, AcaoJogo acao);
  static const std::string& Campo(const Opcoes& opcoes, AcaoJogo acao);
};

}  // namespace game
