#pragma once
// The game's one scene, "Jogo": the menu and the run together, built from the template "Cena/Jogo".
//
// That template holds the world (cameras, the run controller, the player, the managers) and lays
// the screens on the canvas, one template per screen under "Cena/Telas/", in the order its
// "Canvas" entry lists them; a screen includes its own panels the same way. The whole tree is one
// build: every reference is resolved once every screen exists, so the world's references into a
// screen are written in Cena/Jogo.json as paths from its root ("Canvas/telaReviver"), and a
// screen's references to its own nodes as paths from the screen's root. See docs/structure.md.

#include <string>

namespace engine {
class World;
}

namespace game {

// Asks the next build of the game scene to start a run by itself, as after play-again; an
// `idCenario` above 0 chooses that level first. The request is used up by that build, so later
// reloads behave as usual. The executable's --play [--level N] lands here.
void PedirPartidaDireta(int idCenario = 0);

// Which advertising policy the game runs with, for the whole process (the executable's --ads):
//   SDK    AnunciosHelper on the simulated advertising SDK (the default)
//   PROXY  its substitute AnunciosHelperEditorProxy: every rewarded advertisement available, nothing shown
//   OFF    none: AnunciosHelper stays inert (test mode), every caller treats advertisements as unavailable
enum class PoliticaAnuncios { SDK, PROXY, OFF };
void EscolherPoliticaAnuncios(PoliticaAnuncios politica);
PoliticaAnuncios PoliticaAnunciosEscolhida();

// Builds the scene into `world` (the registered builder of "Jogo" calls it). False with `erro` (also
// logged) when the scene template, one of its screens, or an asset the run needs cannot be built:
// the configuration, a level's segment template or initial block, the default animal.
bool ConstruirCenaJogo(engine::World& world, std::string& erro);

}  // namespace game
