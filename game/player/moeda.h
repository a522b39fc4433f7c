#pragma once
// A coin of the run controller's ring. Credited at most once each time it is shown: by the animal
// running through it, or at once when a fleeing kid drops it (ColetadaDaCrianca). The ring re-places
// coins that may still be shown, so every placement starts a fresh showing (NovaExibicao).

#include "game/player/item_coletavel.h"

namespace game {

class Moeda final : public ItemColetavel {
  ENGINE_COMPONENT(Moeda)
 public:
  static constexpr const char* kClipSubindo = "moeda_subindo";
  // The coin's resting pose, played when it is placed again after (or during) its rise.
  static constexpr const char* kClipParada = "moeda_parada";

  // fields
  bool coletada = false;

  // operations
  // A fleeing kid dropped this coin for the animal: it rises, sounds and is credited at once.
  void ColetadaDaCrianca();
  void Desativar();
  void NovaExibicao() override;

 protected:
  void Coletar() override;
};

}  // namespace game
