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
//
// What the SDK may do wrong, and what the game sees of it. Callbacks carry only the unit id; each
// one is matched to the advertisement object that asked, and to the show under way, so a callback
// that comes two to six times counts once: one reward per show at most, one close event per show.
// The way out of a show that never ends, chosen here, in unscaled (real) seconds:
//   - a show that fails is a close: AoFecharRewarded for a rewarded one (no reward), and for an
//     interstitial mostrandoInterstitial and assistindoAd are cleared and AoFecharAnuncio raised;
//   - a show under way while the SDK has nothing of it on screen (it never went on, or it left and
//     its close never came) is finished as a close without a new reward after kSegundosSemTela;
//     the advertisement's own time on screen does not count;
//   - a rewarded close without a reward waits kSegundosRecompensaTardia for a reward that some
//     SDKs deliver just after the close, then closes without it.
// So no screen waits more than kSegundosSemTela + kSegundosRecompensaTardia (3 s) beyond the
// advertisement's own time on screen. A reward that arrives later still is dropped, logged.
// A show request also drops a reward that nobody collected, so a reward is only ever granted for
// the show that earned it. A rewarded show asked for while nothing is loaded counts as a show that
// never went on screen (it closes, without reward, after kSegundosSemTela); an interstitial one
// shows nothing and raises nothing, as no screen waits for it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/sdk/ads_service.h"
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
  // One rewarded unit per purpose, REVIVER to UVAS_GRATIS.
  std::string rewardedAdUnitReviver;
  std::string rewardedAdUnitDobrarMoedas;
  std::string rewardedAdUnitMoedasMenu;
  std::string rewardedAdUnitNovelosGratis;
  std::string rewardedAdUnitOssosGratis;
  std::string rewardedAdUnitUvasGratis;
  // The devices that get test advertisements (32 hexadecimal digits each), named by every request.
  std::vector<std::string> dispositivosTeste;

  static constexpr float kSegundosSemTela = 2.0f;
  static constexpr float kSegundosRecompensaTardia = 1.0f;
  // The most the first frame after a return counts for (real seconds).
  static constexpr float kSegundosQuadroRetorno = 1.0f / 30.0f;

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

  // One advertisement object of the SDK: its unit, and the show under way.
  struct Anuncio {
    std::string unitId;
    bool criado = false;           // requested at least once
    bool exibindo = false;         // a show was asked for; its close or failure is not handled yet
    bool naTela = false;           // the SDK has had it on screen during this show
    bool fechou = false;           // its close came (a rewarded one may still await its reward)
    bool recompensou = false;      // its reward for this show came
    float segundosSemTela = 0;     // unscaled, while exibindo and not on screen
    float segundosAposFechar = 0;  // unscaled, since a close that came without a reward
  };
  Anuncio interstitial;
  Anuncio interstitialOcioso;
  Anuncio rewardedAdReviver, rewardedAdDobrarMoedas, rewardedAdMoedasMenu, rewardedAdNovelosGratis,
      rewardedAdOssosGratis, rewardedAdUvasGratis;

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

 protected:
  // The first thing either policy does when created, shared with the substitute: the working ids from the
  // Android ones.
  void CopiarIdsDeTrabalho();

 private:
  engine::AdsService* Sdk() const;
  Anuncio* AnuncioInterstitial(TipoAnuncioInterstitial tipo);
  const Anuncio* AnuncioInterstitial(TipoAnuncioInterstitial tipo) const;
  Anuncio* AnuncioRewarded(TipoAnuncioRewarded tipo);
  const Anuncio* AnuncioRewarded(TipoAnuncioRewarded tipo) const;
  bool Carregado(const Anuncio* a) const;
  bool AlgoPressionado() const;
  Anuncio* CriarAnuncioInterstitial(Anuncio& a, const std::string& id);
  void CreateRewardedAd(Anuncio& a, const std::string& id);
  void IniciarExibicao(Anuncio& a);
  void VigiarExibicao(Anuncio& a, float dtReal);
  void AtualizarAssistindoAd();
  // the SDK's callbacks, by unit id
  void HandleOnAdClosed(const std::string& unitId);
  void HandleOnAdFailedToShow(const std::string& unitId, const engine::AdError& erro);
  void HandleOnAdFailedToLoad(const std::string& unitId, const engine::AdError& erro);
  void HandleOnAdRewarded(const std::string& unitId, const engine::AdReward& reward);
  // the earned-reward handlers, one per purpose
  void HandleUserEarnedRevive();
  void HandleUserEarnedDoubleCoins();
  void HandleUserEarnedFreeCoins();
  void HandleUserEarnedNovelosGratis();
  void HandleUserEarnedOssosGratis();
  void HandleUserEarnedUvasGratis();
  void RecompensaGanha(TipoAnuncioRewarded tipo);
  // ending a show: closed (or timed out) or failed
  void FinalizarInterstitial(Anuncio& a, bool mostrado);
  void FinalizarRewarded(Anuncio& a, bool fechado);
  // the app came back: its long first frame is no idle time
  void AoMudarFoco(bool foco);
  bool semFoco_ = false;  // the window has lost the focus: no idle time passes
  void AoPausarApp(bool pausado);
  bool ouvindoSdk_ = false;
  bool ouvindoPlataforma_ = false;
};

}  // namespace game
