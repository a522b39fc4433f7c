#pragma once
// The pepper: sets the animal ablaze, and the flame drives the kids back for a while; a second
// pepper restarts the flame with its full duration.

#include "game/player/item_coletavel.h"

namespace game {

class ItemPimenta final : public ItemColetavel {
  ENGINE_COMPONENT(ItemPimenta)
 public:
  // fields
  int duracao = 5;  // seconds of flame

 protected:
  void Coletar() override;
};

}  // namespace game
