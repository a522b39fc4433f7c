#pragma once
// The Portuguese text table.

#include "game/localization/textos.h"

namespace game {

class TextosPortugues : public Textos {
 public:
  void PreencherTextos() override;
};

}  // namespace game
