#pragma once
// Every sound of the game is synthesised from a recipe under assets/Sons/<nome>.json, so no
// recorded sound files ship. InstalarSonsSintetizados plugs the synthesiser into the world's
// AudioLibrary: the first time a clip is asked for by name, its recipe is read and rendered, and
// the library keeps the result. The table of names (sons_sintetizados.cpp) is the one list of the
// clips the game plays; scene data and code refer to them by these names.

#include <span>
#include <string_view>

namespace engine {
class World;
}

namespace game {

struct SomSintetizado {
  std::string_view nome;  // the clip's name in the library and its recipe's file name
  std::string_view uso;   // what plays it
};

// Every clip the game names, interface sounds first, then the run, pickups, kids and music.
std::span<const SomSintetizado> SonsSintetizados();

// Sets the world's AudioLibrary generator. Recipes are read through the world's Platform
// resources ("Sons/<nome>"), or from `pastaAssets` (the folder holding Sons/) when one is given
// or there is no Platform. False, with a log line, when the world has no AudioLibrary or nowhere
// to read from. A recipe that is missing or broken is logged with its file and field, and its
// clip then plays nothing.
bool InstalarSonsSintetizados(engine::World& world, std::string_view pastaAssets = {},
                              int taxaDeAmostragem = 44100);

// On, every clip rendered in this process is kept, keyed by its recipe's text and rate, and a
// later world asking for the same recipe gets a copy instead of a new rendering: for programs that
// build many scenes in one process (the test suites). Off by default: the game keeps each clip in
// its own world's library alone, so a level left behind leaves its music behind.
void CompartilharSonsSintetizados(bool ligado);

}  // namespace game
