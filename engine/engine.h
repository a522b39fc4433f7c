#pragma once
// Assembles a world with every engine system. Hosts call this; tests that want a bare world may
// construct engine::World directly.

#include "engine/core/world.h"

namespace engine {

void InstallStandardSystems(World& world);

}  // namespace engine
