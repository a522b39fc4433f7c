#include "engine/engine.h"

namespace engine {

void InstallStandardSystems(World& /*world*/) {
  // Systems join here as their modules land.
}

}  // namespace engine
