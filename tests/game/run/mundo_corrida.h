#pragma once
// A small run world for the run controller's tests: the standard systems, a temporary assets folder
// with a configuration of two levels and 50-unit segments, and the scene objects the controller is
// wired to (the animal, both cameras, the music, the interface sounds, the two screens). No player
// controller, status or HUD: the tests move the animal themselves and read the controller.
//
// The segment "Cenarios/seg" ends at z 50, has two right-side and one left-side decorations, one
// variable decoration, a crossing object "carro" and a mesh with boundsScale 2 plus a hidden one.
// The initial block "Cenarios/inicio" starts at z 0 and ends at z 50, so with the default
// distanciaLimite of 1000 a segment starts exactly there.

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "tests/support/test_support.h"

namespace game {
class GameManager;
class AudioHelper;
}  // namespace game

namespace engine {
class Node;
class Input;
}  // namespace engine

namespace testsupport {

class MundoCorrida {
 public:
  struct Opcoes {
    int cenariosBuffer = 4;
    int chanceObjetoTransitivo = 15;
    int idCenario = 1;         // chosen before the first frame; 0 leaves it to the profile
    bool configuracao = true;  // write ConfiguracoesGlobais.json
    bool segmento = true;      // write Cenarios/seg.json
  };

  MundoCorrida() : MundoCorrida(Opcoes{}) {}
  explicit MundoCorrida(Opcoes opcoes);
  ~MundoCorrida();

  engine::World& World() { return *world_; }
  game::GameManager& Gm() { return *gm_; }
  engine::Node& Jogador() { return *jogador_; }
  engine::Node& CameraMenu() { return *cameraMenu_; }
  engine::Node& CameraCorrida() { return *cameraCorrida_; }
  engine::Input& Input();
  const std::string& Assets() const { return assets_.Path(); }

  void Frames(int n, float dt = 1.0f / 60.0f);
  // Presses the back key in the next frame and releases it in the one after.
  void Voltar();
  // Skips the intro: the run as the start routine leaves it, segments active.
  void ComecarCorrendo();
  // The animal moved to z (x and y unchanged), then one frame.
  void MoverJogador(float z);

 private:
  TempDir assets_;
  std::unique_ptr<engine::World> world_;
  game::GameManager* gm_ = nullptr;
  engine::Node* jogador_ = nullptr;
  engine::Node* cameraMenu_ = nullptr;
  engine::Node* cameraCorrida_ = nullptr;
};

}  // namespace testsupport
