#pragma once
// The English text table.

#include "game/localization/textos.h"

namespace game {

class TextosIngles : public Textos {
 public:
  void PreencherTextos() override;
};

}  // namespace game
