#pragma once
// Process-wide game state (class-wide fields that survive scene reloads, the profile, the cached
// configuration) lives for the whole process. Tests that start the game many times in one process
// put it back as a fresh process has it: each owner registers how, from its own .cpp:
//
//   [[maybe_unused]] const bool reinicioNomeDoArquivo = (RegistrarReinicioDoProcesso([] { ... }), true);
//
// (named after the file: the game library compiles several files to a unit)

#include <functional>

namespace game {

void RegistrarReinicioDoProcesso(std::function<void()> reiniciar);
// Runs every registered reset, in registration order.
void ReiniciarEstadoDoProcesso();

}  // namespace game
