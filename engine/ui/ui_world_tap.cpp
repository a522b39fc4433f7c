// The world tap, kept apart from the UI's own event handling: a press that no UI graphic caught
// is cast into the world from the main camera, and every enabled component of the node it hits
// hears OnTap().

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine {

void UISystem::WorldTap(World& world, Vec2 screenPoint, Vec2 screenSize) {
  constexpr float kTapDistance = 10000.0f;
  const Camera* camera = Camera::Main(world);
  const PhysicsSystem* physics = world.GetSystem<PhysicsSystem>();
  if (!camera || !physics) return;
  Vec3 origin, direction;
  if (!camera->ScreenPointToRay(screenPoint, screenSize, origin, direction)) return;
  RaycastHit hit{};
  if (!physics->Raycast(origin, direction, kTapDistance, hit)) return;
  Node* node = hit.node;
  if (!node) return;
  // By index and count: a tap handler may add components, which hear the next tap.
  const size_t count = node->Components().size();
  for (size_t i = 0; i < count && i < node->Components().size(); ++i) {
    Component& c = *node->Components()[i];
    if (c.Enabled() && !c.IsDestroyPending()) c.OnTap();
  }
}

}  // namespace engine
