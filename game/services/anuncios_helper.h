#pragma once
// The advertising policy: every advertisement the game shows goes through it. For now it has no
// advertisements to offer: it answers that none is loaded and ignores requests, so a caught animal
// goes straight to game over. It survives scene reloads like the interface sounds.

#include "engine/core/component.h"
#include "game/common/tipo_anuncio.h"

namespace game {

class AnunciosHelper : public engine::Component {
  ENGINE_COMPONENT(AnunciosHelper)
 public:
  // fields
  float tempoOciosoParaAd = 15;
  float tempoOcioso = 0;
  bool podeMostrarAdOcioso = true;
  static inline AnunciosHelper* instance = nullptr;

  // hooks
  void Awake() override;
  void OnDestroy() override;

  // class-wide
  // Null when no live policy exists; every caller then treats advertisements as unavailable.
  static AnunciosHelper* GetInstance() { return instance; }

  // operations
  void SetPodeMostrarAdOcioso(bool vl);
  virtual void RequestInterstitial(TipoAnuncioInterstitial tipo);
  virtual bool TemAnuncio(TipoAnuncioInterstitial tipo) const;
  virtual void RequestRewarded(TipoAnuncioRewarded tipo);
  virtual bool TemRewarded(TipoAnuncioRewarded tipo) const;
};

}  // namespace game
