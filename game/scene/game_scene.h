#pragma once
// The game's one scene, "Jogo", built from the template "Cena/Jogo": the menu and the run together.

#include <string>

namespace engine {
class World;
}

namespace game {

// Asks the next build of the game scene to start a run by itself, as after play-again; an
// `idCenario` above 0 chooses that level first. The request is used up by that build, so later
// reloads behave as usual. The executable's --play [--level N] lands here.
void PedirPartidaDireta(int idCenario = 0);

// Builds the scene into `world` (the registered builder of "Jogo" calls it). False with `erro` (also
// logged) when the scene template or an asset the run needs cannot be built: the configuration,
// a level's segment template or initial block, the default animal.
bool ConstruirCenaJogo(engine::World& world, std::string& erro);

}  // namespace game
