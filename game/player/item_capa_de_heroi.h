#pragma once
// The hero cape: lifts the animal into a timed flight above the kids, over a trail of coins. It
// leaves no burst: the cape itself appears on the animal.

#include "game/player/item_coletavel.h"

namespace game {

class ItemCapaDeHeroi final : public ItemColetavel {
  ENGINE_COMPONENT(ItemCapaDeHeroi)
 public:
  // fields
  int duracao = 5;  // seconds of flight, counted once the climb is done

 protected:
  void Coletar() override;
};

}  // namespace game
