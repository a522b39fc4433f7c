#pragma once
// A small world with the Platform (prefs in a temporary folder, the real assets) and the standard
// systems: enough for the profile to load and save as in the game, without building the scene.
// Reiniciar() is a later process: the world and every process-wide value go, the disk stays.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "game/common/estado_processo.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game.h"
#include "game/progress/save_game_json.h"
#include "tests/support/test_support.h"

namespace game::perfil_test {

class PerfilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReiniciarEstadoDoProcesso();
    Abrir();
    engine::Log::ClearMemory();
  }
  void TearDown() override {
    world.reset();
    ReiniciarEstadoDoProcesso();
  }

  void Abrir() {
    world = std::make_unique<engine::World>();
    engine::InstallStandardSystems(*world);
    platform = &world->AddSystem<engine::Platform>();
    platform->dataDir = dir.Path();
    platform->device.ForceLanguage("en");
    platform->resources.SetRoot(PAWBOLT_ASSETS_DIR);
    ASSERT_TRUE(platform->prefs.Open(dir.Path()));
  }
  void Reiniciar() {
    world.reset();
    ReiniciarEstadoDoProcesso();
    Abrir();
  }

  engine::PrefsStore& Prefs() { return platform->prefs; }
  PlayerInfo& Perfil() { return *PlayerInfo::GetInstance(); }

  // The profile as a record, to compare whole profiles in one line: what a save with the profile's
  // own last level and saved animal would write.
  static std::string Retrato(const PlayerInfo& pi) {
    PlayerInfo copia = pi;
    const int ultimo = copia.GetIDUltimoCenarioJogado();
    return SaveGameJson::Escrever(copia.MontarSaveGame(ultimo, copia.ObterCodigoAnimalSalvo()));
  }
  static std::string RetratoNovoJogador() { return Retrato(*PlayerInfo::NovoJogador()); }

  testsupport::TempDir dir;  // outlives the world
  std::unique_ptr<engine::World> world;
  engine::Platform* platform = nullptr;
};

}  // namespace game::perfil_test
