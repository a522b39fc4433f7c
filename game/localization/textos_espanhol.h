#pragma once
// The Spanish text table.

#include "game/localization/textos.h"

namespace game {

class TextosEspanhol : public Textos {
 public:
  void PreencherTextos() override;
};

}  // namespace game
