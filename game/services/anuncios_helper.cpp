#include "game/services/anuncios_helper.h"

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "game/common/estado_processo.h"

namespace game {

void AnunciosHelper::Awake() {
  podeMostrarAdOcioso = true;
  if (instance && instance != this) {
    GetWorld().Destroy(&GetNode());
    return;
  }
  instance = this;
  GetWorld().KeepOnLoad(&GetNode());
}

void AnunciosHelper::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AnunciosHelper::SetPodeMostrarAdOcioso(bool vl) {
  if (vl) tempoOcioso = 0;
  podeMostrarAdOcioso = vl;
}

void AnunciosHelper::Update() {}

void AnunciosHelper::RequestInterstitial(TipoAnuncioInterstitial) {}

bool AnunciosHelper::TemAnuncio(TipoAnuncioInterstitial) const { return false; }

void AnunciosHelper::ShowInterstitial(TipoAnuncioInterstitial) {}

void AnunciosHelper::RequestRewarded(TipoAnuncioRewarded) {}

bool AnunciosHelper::TemRecompensa(TipoAnuncioRewarded tp) const {
  return temRecompensa && tipoRecompensa == tp;
}

bool AnunciosHelper::TemRewarded(TipoAnuncioRewarded) const { return false; }

void AnunciosHelper::ShowRewarded(TipoAnuncioRewarded) {}

void AnunciosHelper::ConsumirRecompensa() {
  tipoRecompensa = TipoAnuncioRewarded::INDEFINIDO;
  temRecompensa = false;
}

ENGINE_REGISTER_COMPONENT(AnunciosHelper, [](engine::FieldTable<AnunciosHelper>& f) {
  f.Field("tempoOciosoParaAd", &AnunciosHelper::tempoOciosoParaAd);
  f.Field("tempoOcioso", &AnunciosHelper::tempoOcioso);
  f.Field("podeMostrarAdOcioso", &AnunciosHelper::podeMostrarAdOcioso);
})

namespace {
[[maybe_unused]] const bool reinicioAnunciosHelper = (RegistrarReinicioDoProcesso([] {
                                                        AnunciosHelper::instance = nullptr;
                                                        AnunciosHelper::assistindoAd = false;
                                                      }),
                                                      true);
}  // namespace

}  // namespace game
