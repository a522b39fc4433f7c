#pragma once
// The advertising policy: every advertisement the game shows goes through it. It keeps two
// interstitials (idle, leaving the game-over screen) and one rewarded advertisement per reward
// purpose, decides when an interstitial may appear, remembers the reward the player earned until
// the screen that asked collects it, and tells waiting screens when an advertisement has closed.
// One instance lives for the whole process, across scene reloads; a copy that comes with a reloaded
// scene destroys itself.
//
// The SDK behind it is engine::AdsService (engine/sdk), whose answers arrive on the main thread at
// the start of a frame. A screen that wants a reward: checks TemRewarded for its purpose, adds its
// listener to AoFecharRewarded, calls ShowRewarded; in the listener it removes itself and grants
// only when TemRecompensa holds for its purpose, calling ConsumirRecompensa before the grant.
//
// AnunciosHelperEditorProxy (anuncios_helper_editor_proxy.h) takes its place where no SDK is used:
// every rewarded advertisement and reward reported available, nothing ever shown.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/common/tipo_anuncio.h"

namespace game {

class AnunciosHelper : public engine::Component {
  ENGINE_COMPONENT(AnunciosHelper)
 public:
  // ---- settings ----
  std::string interstitialAdUnitAdAndroid;
  std::string interstitialOciosoUnitAdAndroid;
  std::string interstitialAdUnitAdIOS;        // carried, not read
  std::string interstitialOciosoAdUnitAdIOS;  // carried, not read
  std::string interstitialAdUnitId;           // working ids, copied from the Android ones
  std::string interstitialOciosoAdUnitId;
  int intervaloEntreAnuncios = 60;  // game-clock seconds from an interstitial's close to the next
  int intervaloEntreRewarded = 30;  // game-clock seconds after a reward before a revive is offered
  int qtdMinDobrarMoedas = 10;
  bool modoTeste = false;  // inert: not registered, no SDK

  // ---- events ----
  engine::Event<> AoFecharAnuncio;   // an interstitial closed
  engine::Event<> AoFecharRewarded;  // a rewarded advertisement closed or failed to show

  // ---- idle interstitial ----
  float tempoOciosoParaAd = 15;
  float tempoOcioso = 0;
  bool podeMostrarAdOcioso = true;
  bool skipFrame = false;

  // ---- state ----
  float tempoUltimoAnuncio = -1;  // game clock of the last interstitial's close; -1 never
  float tempoUltimoReward = -1;   // game clock of the last earned reward; -1 never
  bool temRecompensa = false;
  TipoAnuncioRewarded tipoRecompensa = TipoAnuncioRewarded::INDEFINIDO;
  TipoAnuncioInterstitial mostrandoInterstitial = TipoAnuncioInterstitial::INDEFINIDO;
  static inline bool assistindoAd = false;
  static inline AnunciosHelper* instance = nullptr;

  // ---- hooks ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- class-wide ----
  // Null when no live policy exists; every caller then treats advertisements as unavailable.
  static AnunciosHelper* GetInstance() { return instance; }
  static bool AssistindoAd() { return assistindoAd; }

  // ---- operations ----
  void SetPodeMostrarAdOcioso(bool vl);
  TipoAnuncioInterstitial InterstitialAtivo() const { return mostrandoInterstitial; }
  virtual void RequestInterstitial(TipoAnuncioInterstitial tipo);
  virtual bool TemAnuncio(TipoAnuncioInterstitial tipo) const;
  virtual void ShowInterstitial(TipoAnuncioInterstitial tipo);
  virtual void RequestRewarded(TipoAnuncioRewarded tipo);
  virtual bool TemRecompensa(TipoAnuncioRewarded tp) const;
  virtual bool TemRewarded(TipoAnuncioRewarded tipo) const;
  virtual void ShowRewarded(TipoAnuncioRewarded tipo);
  void ConsumirRecompensa();
};

}  // namespace game
