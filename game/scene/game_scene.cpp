#include "engine/core/world.h"

namespace game {
namespace {

// The game's one scene. The run, the menu and their screens are assembled here as they land.
void BuildGameScene(engine::World& world) { world.CreateNode("Jogo"); }

[[maybe_unused]] const bool registered = (engine::World::RegisterScene("Jogo", BuildGameScene), true);

}  // namespace
}  // namespace game
