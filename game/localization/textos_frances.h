#pragma once
// The French text table.

#include "game/localization/textos.h"

namespace game {

class TextosFrances : public Textos {
 public:
  void PreencherTextos() override;
};

}  // namespace game
