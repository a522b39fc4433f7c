#pragma once
// The advertising policy where no SDK is used (development runs): every rewarded advertisement and
// every reward is reported available, nothing is ever shown and no close event is ever raised. So
// every ad button of the game shows, a press shows nothing and grants nothing, and the coins of a
// run can be doubled from a single coin. It takes the place of AnunciosHelper as the one instance.

#include "game/services/anuncios_helper.h"

namespace game {

class AnunciosHelperEditorProxy final : public AnunciosHelper {
  ENGINE_COMPONENT(AnunciosHelperEditorProxy)
 public:
  void Awake() override;

  void RequestInterstitial(TipoAnuncioInterstitial tipo) override;
  bool TemAnuncio(TipoAnuncioInterstitial tipo) const override;
  void ShowInterstitial(TipoAnuncioInterstitial tipo) override;
  void RequestRewarded(TipoAnuncioRewarded tipo) override;
  bool TemRecompensa(TipoAnuncioRewarded tp) const override;
  bool TemRewarded(TipoAnuncioRewarded tipo) const override;
  void ShowRewarded(TipoAnuncioRewarded tipo) override;
};

}  // namespace game
