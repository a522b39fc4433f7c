#pragma once
// A small world with what the player's components read: the standard systems, a 1000x500 screen,
// a long floor, the run controller (switched off, so that only the test moves its state), and the
// player object as the scene builds it (body, collider, sound, status, controller, shadow, model
// root, an animator). Animal templates come from memory.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "game/common/estado_processo.h"
#include "game/player/joystick_virtual.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"

namespace game::jogador_test {

constexpr float kDt = 1.0f / 60.0f;

class MundoJogador : public ::testing::Test {
 protected:
  void SetUp() override {
    ReiniciarEstadoDoProcesso();
    engine::InstallStandardSystems(world);
    world.GetSystem<engine::Screen>()->SetSize(1000, 500);
    world.GetSystem<engine::TemplateLibrary>()->SetLoader(
        [this](const std::string& name, engine::Json& out, std::string& file, std::string& error) {
          file = "memory:" + name;
          auto it = templates.find(name);
          if (it == templates.end()) {
            error = "no such template";
            return false;
          }
          out = engine::Json::parse(it->second);
          return true;
        });
    input = world.GetSystem<engine::Input>();

    engine::Node* chao = world.CreateNode("chao");
    chao->SetPosition({0, -0.5f, 400});
    chao->AddComponent<engine::BoxCollider>()->size = {20, 1, 1000};

    world.BeginCreation();
    engine::Node* nGm = world.CreateNode("GameManager");
    gm = nGm->AddComponent<GameManager>();
    gm->SetEnabled(false);  // its frame would build a street; the tests drive its state

    jogador = world.CreateNode("Jogador");
    rb = jogador->AddComponent<engine::Rigidbody>();
    colisor = jogador->AddComponent<engine::BoxCollider>();
    colisor->center = {0, 0.5f, 0};
    colisor->size = {0.7f, 1, 1.2f};
    jogador->AddComponent<engine::AudioSource>();
    sombra = world.CreateNode("sombra", jogador);
    mesh = world.CreateNode("meshPersonagem", jogador);
    ps = jogador->AddComponent<PlayerStatus>();
    ps->meshPersonagem = mesh;
    pc = jogador->AddComponent<PlayerController>();
    pc->sombra = sombra;
    pc->objMesh = mesh;
    pc->colisor = colisor;
    pc->aSrc = jogador->GetComponent<engine::AudioSource>();
    pc->somPulo = "somPulo";
    animator = mesh->AddComponent<engine::Animator>();
    pc->animator = animator;
    world.EndCreation();
    Passo();  // first frame: the controller takes its references and the stick scheme
    engine::Log::ClearMemory();
  }
  void TearDown() override { ReiniciarEstadoDoProcesso(); }

  void Passo(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  // A running game: the controller steers, stands on the floor, with the scheme chosen.
  void Correr(TipoInput esquema, float velocidade = 10) {
    gm->inicializado = true;
    gm->velocidade = velocidade;
    gm->limiteHorizontal = {-2, 2};
    pc->SetControlavel(true);
    PlayerController::SetTipoInput(esquema);
  }
  void Tocar(int dedo, engine::Vec2 p, engine::TouchPhase fase) { input->QueueTouch(dedo, p, fase); }
  void ColocarJogador(engine::Vec3 p) {
    jogador->SetPosition(p);
    rb->velocity = {0, 0, 0};
  }

  std::map<std::string, std::string> templates;
  engine::World world;
  engine::Input* input = nullptr;
  GameManager* gm = nullptr;
  engine::Node* jogador = nullptr;
  engine::Rigidbody* rb = nullptr;
  engine::BoxCollider* colisor = nullptr;
  engine::Node* sombra = nullptr;
  engine::Node* mesh = nullptr;
  engine::Animator* animator = nullptr;
  PlayerStatus* ps = nullptr;
  PlayerController* pc = nullptr;
};

}  // namespace game::jogador_test
