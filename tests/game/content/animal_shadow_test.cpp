// Every animal model casts one shadow disc, under its whole body, not one per part; on the player,
// whose flat marker is its shadow, it casts none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/shadow_caster.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

// The union of the model's meshes in world space.
engine::Bounds ModelBounds(const engine::Node& root) {
  std::vector<engine::MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers);
  engine::Bounds b = renderers.front()->WorldBounds();
  for (const engine::MeshRenderer* r : renderers) {
    const engine::Bounds rb = r->LocalBounds().Transformed(r->GetNode().LocalToWorld());
    b.Encapsulate(rb.min);
    b.Encapsulate(rb.max);
  }
  return b;
}

TEST(AnimalShadow, EveryBreedCastsOneDiscUnderItsWholeBody) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(2);
  PlayerStatus* ps = PlayerStatus::GetInstance();
  ASSERT_NE(ps, nullptr);
  const auto* render = cena.World().GetSystem<engine::RenderSystem>();
  for (const char* codigo :
       {"AN001", "AN002", "AN003", "AN004", "AN005", "AN006", "AN007", "AN008", "AN009", "AN011", "AN012",
        "AN013", "AN014", "AN015", "AN016", "AN024", "AN025", "AN027", "AN028"}) {
    SCOPED_TRACE(codigo);
    ps->SetAnimalSelecionado(std::string("Animais/") + codigo);
    cena.Frames(2);
    const Animal* animal = ps->GetAnimalSelecionado();
    ASSERT_NE(animal, nullptr);
    engine::Bounds body = ModelBounds(animal->GetNode());
    engine::ShadowDisc disc;
    const auto discsUnderBody = [&] {
      int under = 0;
      for (const engine::ShadowDisc& d : render->LastFrame().shadows) {
        if (d.center.x < body.min.x || d.center.x > body.max.x || d.center.z < body.min.z ||
            d.center.z > body.max.z)
          continue;
        ++under;
        disc = d;
      }
      return under;
    };
    EXPECT_EQ(discsUnderBody(), 0) << "on the player the flat marker is the shadow";
    auto* caster = animal->GetNode().GetComponent<engine::ShadowCaster>();
    ASSERT_NE(caster, nullptr);
    caster->disc = true;  // the model as it casts anywhere else
    cena.Frames(1);
    body = ModelBounds(animal->GetNode());  // the pose has moved on a frame
    const int under = discsUnderBody();
    EXPECT_EQ(under, 1) << "one disc, not one per body part";
    const engine::Vec3 size = body.Size();
    EXPECT_NEAR(disc.size.x, size.x, 1e-3f);
    EXPECT_NEAR(disc.size.y, size.z, 1e-3f);
    EXPECT_NEAR(disc.center.y, body.min.y, 1e-3f) << "at the feet";
  }
}

}  // namespace
}  // namespace game
