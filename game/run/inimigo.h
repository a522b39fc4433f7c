#pragma once
// A kid of the chasing crowd. The segments' pools hold these; the chase itself comes with the kids.

#include "engine/core/component.h"

namespace game {

class Inimigo final : public engine::Component {
  ENGINE_COMPONENT(Inimigo)
};

}  // namespace game
