#pragma once
// The water pot: gives back stamina, never above the ceiling.

#include "game/player/item_coletavel.h"

namespace game {

class ItemEstamina final : public ItemColetavel {
  ENGINE_COMPONENT(ItemEstamina)
 public:
  // fields
  int qtdEstamina = 10;

 protected:
  void Coletar() override;
};

}  // namespace game
