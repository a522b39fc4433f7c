#pragma once
// The Chinese text table.

#include "game/localization/textos.h"

namespace game {

class TextosChines : public Textos {
 public:
  void PreencherTextos() override;
};

}  // namespace game
