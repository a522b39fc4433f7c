#pragma once
// The German text table.

#include "game/localization/textos.h"

namespace game {

class TextosAlemao : public Textos {
 public:
  void PreencherTextos() override;
};

}  // namespace game
