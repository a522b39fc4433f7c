#pragma once
// A run of the real scene headless on the simulated advertising SDK, for the tests of the
// advertising policy and the revive: the SDK's settings, its record of each unit, the unit ids of
// the scene, and a run taken past its intro and countdown.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/sdk/sdk.h"
#include "game/player/player_status.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/scene/game_scene.h"
#include "game/services/anuncios_helper.h"
#include "tests/game/support/cena_headless.h"

namespace testsupport {

inline engine::LocalAds& Sdk(CenaHeadless& cena) { return cena.World().GetSystem<engine::Sdk>()->AdsSim(); }

inline const std::string& UnidadeReviver() {
  return game::AnunciosHelper::GetInstance()->rewardedAdUnitReviver;
}

// The policy chosen for the process while it lives, then the default again.
class ComPolitica {
 public:
  explicit ComPolitica(game::PoliticaAnuncios p) { game::EscolherPoliticaAnuncios(p); }
  ~ComPolitica() { game::EscolherPoliticaAnuncios(game::PoliticaAnuncios::SDK); }
};

// The scene at 30 frames a second, half the frames of the default: for the long runs whose checks
// are a second and more apart, or do not look at time at all.
inline CenaHeadless::Opcoes TrintaQuadros() {
  CenaHeadless::Opcoes opcoes;
  opcoes.dt = 1.0f / 30.0f;
  return opcoes;
}

// A run under way, past the intro flight and its countdown, with its advertisements loaded. The
// revive rule's first 30 seconds of the process are waived unless `esperarRegra`.
inline void CorrerComAnuncios(CenaHeadless& cena, bool esperarRegra = false) {
  cena.Frames(2);
  // These runs last up to a minute or more: only the test itself catches the animal, so the segments
  // keep no kids.
  for (const auto& c : game::GameManager::GetInstance()->cenariosInstanciados)
    if (c) c->inimigos.clear();
  game::GameManager::GetInstance()->Iniciar();
  ASSERT_EQ(cena.Run("until GameManager.inicializado == true 10").rfind("{\"ok\":true", 0), 0u);
  cena.Seconds(3.2f);
  ASSERT_EQ(game::GameManager::GetInstance()->Fase(), game::FaseCorrida::CORRENDO);
  if (game::AnunciosHelper* ads = game::AnunciosHelper::GetInstance(); ads && !esperarRegra)
    ads->tempoUltimoReward = -1000;
}

// Caught by a kid: the next frame finds the animal without hitpoints.
inline void PegarAnimal(CenaHeadless& cena) {
  game::PlayerStatus::GetInstance()->hitpoints = 0;
  cena.Frames(1);
}

// Counts the raises of an event, as a screen that waits on it would hear them.
struct ContadorEventos {
  int vezes = 0;
  void Ouvir() { ++vezes; }
};

}  // namespace testsupport
