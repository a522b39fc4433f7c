#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "game/services/sons_sintetizados.h"

namespace game {
namespace {

// The game's one scene, holding both the menu and the run. Its layout is data ("Cena/Jogo");
// the run, the menu and their screens join it as they land.
void BuildGameScene(engine::World& world) {
  InstalarSonsSintetizados(world);
  auto* templates = world.GetSystem<engine::TemplateLibrary>();
  std::string error;
  if (!templates || !templates->Instantiate(world, "Cena/Jogo", nullptr, error))
    engine::Log::Line("the game scene could not be built: " + (templates ? error : "no template library"));
}

[[maybe_unused]] const bool registered = (engine::World::RegisterScene("Jogo", BuildGameScene), true);

}  // namespace
}  // namespace game
