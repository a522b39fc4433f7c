#pragma once
// The real game scene, headless, with a run under way and no kids in it, for the coin, item, pickup
// and flight tests. The animal runs as the player controller moves it, or is held still (Parar) and
// put where a case needs it; the run controller's recycling, clean-up and flight steps go on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "game/player/item_coletavel.h"
#include "game/player/moeda.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace testsupport {

class CorridaComItens : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cena.Ok()) << cena.Error(); }

  // Starts a run as play-again does, with `animal` (a template name) shown if given; returns once the
  // countdown runs. Called before the first frame.
  void Iniciar(const std::string& animal = "") {
    if (!animal.empty()) Ok(cena.Run("set PlayerStatus.animalDefault " + animal));
    Ok(cena.Run("set static GameManager.jogarDeNovo true"));
    Ok(cena.Run("until GameManager.inicializado == true 10"));
    gm = game::GameManager::GetInstance();
    ps = game::PlayerStatus::GetInstance();
    pc = game::PlayerController::GetInstance();
    ASSERT_TRUE(gm && ps && pc);
    gm->semCriancas = true;
    cena.Frames(1);
    engine::Log::TakeLines();
  }

  // The animal stops where it is: only the run controller moves it from now on.
  void Parar() { pc->SetEnabled(false); }

  engine::Node& Animal() { return pc->GetNode(); }
  float ZAnimal() { return Animal().Position().z; }

  // Held still at z (x and y unchanged).
  void PorAnimalEm(float z) {
    engine::Vec3 p = Animal().Position();
    p.z = z;
    Animal().SetPosition(p);
  }

  template <class T>
  T* Item() {
    for (const auto& ref : gm->itensColetaveis)
      if (game::ItemColetavel* i = ref.Get(); i && &i->Type() == &T::StaticType()) return static_cast<T*>(i);
    return nullptr;
  }

  // Shows `item` on the animal's line `frente` units ahead, at its height, as the release does.
  void PorNaFrente(game::ItemColetavel& item, float frente) {
    const engine::Vec3 p = Animal().Position();
    item.GetNode().SetPosition(engine::Vec3(p.x, p.y, p.z + frente));
    item.NovaExibicao();
    item.GetNode().SetActive(true);
  }

  // Frames until `pronto` holds, at most `max`; false if it never did.
  template <class F>
  bool Ate(F pronto, int max = 240) {
    for (int i = 0; i < max; ++i) {
      if (pronto()) return true;
      cena.Frames(1);
    }
    return pronto();
  }

  static bool Tocou(const std::vector<std::string>& linhas, const std::string& clip) {
    for (const std::string& l : linhas)
      if (l.rfind("audio play " + clip + " ", 0) == 0) return true;
    return false;
  }

  static void Ok(const std::string& resposta) {
    EXPECT_EQ(resposta.rfind("{\"ok\":true", 0), 0u) << resposta;
  }

  CenaHeadless cena;
  game::GameManager* gm = nullptr;
  game::PlayerStatus* ps = nullptr;
  game::PlayerController* pc = nullptr;
};

}  // namespace testsupport
