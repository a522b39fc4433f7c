// The run camera's follow in the real scene: distance behind the animal, height easing, the turn
// towards the animal's side and the sideways slide. The animal is held in place by the test
// (kinematic, moved by hand), as no run is under way.

#include "game/run/camera_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

class CameraManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    camera = CameraManager::GetInstance();
    ASSERT_NE(camera, nullptr);
    animal = camera->jogador.Get();
    ASSERT_NE(animal, nullptr);
    if (auto* rb = animal->GetComponent<engine::Rigidbody>()) rb->isKinematic = true;
    cena.Frames(1);  // Start: the camera takes the run controller
  }
  // Puts the animal at `p` before each of `n` frames.
  void Segurar(engine::Vec3 p, int n) {
    for (int i = 0; i < n; ++i) {
      animal->SetPosition(p);
      cena.Frames(1);
    }
  }
  engine::Vec3 Posicao() const { return camera->GetNode().Position(); }
  float Yaw() const {
    float y = camera->GetNode().Euler().y;
    return y > 180 ? y - 360 : y;
  }

  testsupport::CenaHeadless cena;
  CameraManager* camera = nullptr;
  engine::Node* animal = nullptr;
};

TEST_F(CameraManagerTest, KeepsItsDistanceBehindAndEasesItsHeight) {
  const engine::Vec3 offset = camera->offset;
  const float yAntes = Posicao().y;
  Segurar({0, 3, 37.5f}, 1);
  EXPECT_FLOAT_EQ(Posicao().z, 37.5f + offset.z) << "z follows at once";
  const float passo = cena.Dt() * camera->velVertical;
  EXPECT_NEAR(Posicao().y, yAntes + (3 + offset.y - yAntes) * passo, 1e-4) << "y moves a share of the way";
  Segurar({0, 3, 40}, 240);
  EXPECT_NEAR(Posicao().y, 3 + offset.y, 1e-3) << "and settles on the animal's height plus the offset";
  EXPECT_FLOAT_EQ(Posicao().z, 40 + offset.z);
}

TEST_F(CameraManagerTest, TurnsTowardsTheAnimalsSideWithinMaxRotY) {
  camera->rotacionar = true;
  ASSERT_EQ(GameManager::GetInstance()->limiteHorizontal.y, 2);
  struct Caso {
    float x;
    float yaw;
  };
  const Caso casos[] = {{2, 10}, {-2, -10}, {0, 0}, {1, 5}, {3.5f, 10}, {-9, -10}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.x);
    Segurar({c.x, 0, 10}, 300);
    EXPECT_NEAR(Yaw(), c.yaw, 0.05);
    EXPECT_NEAR(camera->GetNode().Euler().z, 0, 1e-3) << "no roll";
  }
  // Turning keeps the camera where it was sideways.
  const float xAntes = Posicao().x;
  Segurar({2, 0, 10}, 10);
  EXPECT_FLOAT_EQ(Posicao().x, xAntes);
}

TEST_F(CameraManagerTest, TurnEasesRatherThanJumps) {
  camera->rotacionar = true;
  Segurar({0, 0, 10}, 300);
  Segurar({2, 0, 10}, 1);
  EXPECT_GT(Yaw(), 0.1);
  EXPECT_LT(Yaw(), 2) << "one frame covers dt x velRot of the way";
}

TEST_F(CameraManagerTest, SlidesSidewaysOnlyWhenAskedAndCentresOtherwise) {
  camera->rotacionar = false;
  camera->movimentar = true;
  Segurar({2, 0, 10}, 1200);
  EXPECT_NEAR(Posicao().x, camera->maxX, 1e-3) << "the right edge draws it to maxX";
  Segurar({-1, 0, 10}, 1200);
  EXPECT_NEAR(Posicao().x, -camera->maxX / 2, 1e-3);
  camera->movimentar = false;
  Segurar({2, 0, 10}, 1);
  EXPECT_FLOAT_EQ(Posicao().x, 0) << "both switches off: centred at once";
}

}  // namespace
}  // namespace game
