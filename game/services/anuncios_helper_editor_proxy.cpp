/*
 * Stands in for the advertising policy with fixed answers: the queries return constants, and the
 * requests and shows have empty bodies, so of these overrides only Awake changes state. Awake
 * claims the inherited instance pointer, through which callers reach the overrides by virtual
 * dispatch.
 */
#include "game/services/anuncios_helper_editor_proxy.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

// No SDK is started and the idle interstitial is not allowed here.
void AnunciosHelperEditorProxy::Awake() {
  qtdMinDobrarMoedas = 1;
  // A second copy must leave before the two steps below, or it would replace the surviving
  // instance and be kept across loads as well.
  if (instance && instance != this) {
    GetWorld().Destroy(&GetNode());
    return;
  }
  instance = this;
  GetWorld().KeepOnLoad(&GetNode());
  engine::Log::Line("Criado proxy da classe AnunciosHelper");
}

void AnunciosHelperEditorProxy::RequestInterstitial(TipoAnuncioInterstitial) {}

bool AnunciosHelperEditorProxy::TemAnuncio(TipoAnuncioInterstitial) const { return false; }

void AnunciosHelperEditorProxy::ShowInterstitial(TipoAnuncioInterstitial) {}

void AnunciosHelperEditorProxy::RequestRewarded(TipoAnuncioRewarded) {}

// Ignores temRecompensa and the purpose asked for, so the answer stays true even after a reward is
// consumed.
bool AnunciosHelperEditorProxy::TemRecompensa(TipoAnuncioRewarded) const { return true; }

bool AnunciosHelperEditorProxy::TemRewarded(TipoAnuncioRewarded) const { return true; }

void AnunciosHelperEditorProxy::ShowRewarded(TipoAnuncioRewarded) {}

ENGINE_REGISTER_COMPONENT(AnunciosHelperEditorProxy, [](engine::FieldTable<AnunciosHelperEditorProxy>& f) {
  f.Field("intervaloEntreAnuncios", &AnunciosHelper::intervaloEntreAnuncios);
  f.Field("intervaloEntreRewarded", &AnunciosHelper::intervaloEntreRewarded);
  f.Field("qtdMinDobrarMoedas", &AnunciosHelper::qtdMinDobrarMoedas);
  f.Field("tempoOciosoParaAd", &AnunciosHelper::tempoOciosoParaAd);
  f.Field("tempoOcioso", &AnunciosHelper::tempoOcioso);
  f.Field("podeMostrarAdOcioso", &AnunciosHelper::podeMostrarAdOcioso);
  f.Field("temRecompensa", &AnunciosHelper::temRecompensa);
  f.Field("tipoRecompensa", &AnunciosHelper::tipoRecompensa);
})

}  // namespace game
