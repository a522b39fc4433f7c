/*
 * Decides when interstitial and rewarded advertisements are loaded, shown and counted as finished,
 * on top of the Sdk's ad service. Each purpose has its own Anuncio, which goes from a request
 * through IniciarExibicao to one of the Finalizar methods. The end comes from an SDK callback or,
 * when none arrives, from the watch that Update runs each frame. Finishing lowers exibindo,
 * recomputes the shared assistindoAd flag and then raises the event that screens wait on. An
 * earned reward sits in a single slot until it is consumed, replaced by another or cleared by the
 * next rewarded show.
 */
#include "game/services/anuncios_helper.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/sdk/sdk.h"
#include "game/common/estado_processo.h"

namespace game {

// ---- creation -----------------------------------------------------------------------------------

void AnunciosHelper::CopiarIdsDeTrabalho() {
  // Interstitial requests read the working ids, so this copy must come before the first request.
  // It overwrites whatever the registered fields put there.
  interstitialAdUnitId = interstitialAdUnitAdAndroid;
  interstitialOciosoAdUnitId = interstitialOciosoUnitAdAndroid;
}

void AnunciosHelper::Awake() {
  CopiarIdsDeTrabalho();
  podeMostrarAdOcioso = true;
  // A test-mode copy leaves before claiming the instance or adding a listener: Update then ignores
  // it, and OnDestroy finds both listening flags false.
  if (modoTeste) return;
  // A further copy, such as one from a reloaded scene, goes away before it subscribes; otherwise
  // each SDK event would be handled twice.
  if (instance && instance != this) {
    GetWorld().Destroy(&GetNode());
    return;
  }
  instance = this;
  // The advertisement objects, the idle count and the times of the last show and reward are held
  // in this component, so it has to outlive scene loads.
  GetWorld().KeepOnLoad(&GetNode());
  engine::Log::Line("Chamando start do ads helper");
  if (auto* platform = GetWorld().GetSystem<engine::Platform>()) {
    platform->onApplicationFocus.Add<&AnunciosHelper::AoMudarFoco>(this);
    platform->onApplicationPause.Add<&AnunciosHelper::AoPausarApp>(this);
    ouvindoPlataforma_ = true;
  }
  auto* sdk = GetWorld().GetSystem<engine::Sdk>();
  if (!sdk) {
    engine::Log::Line("ads helper: no advertising SDK in this run; no advertisement will load");
    return;
  }
  // The test devices go with every request; the simulated client takes them once, before it starts,
  // unless its own settings already name some.
  if (sdk->AdsSim().settings.testDeviceIds.empty()) sdk->AdsSim().settings.testDeviceIds = dispositivosTeste;
  engine::AdsService& ads = sdk->Ads();
  // The handlers are added before Initialize, so an event raised while the service starts is not
  // missed.
  ads.onClosed.Add<&AnunciosHelper::HandleOnAdClosed>(this);
  ads.onShowFailed.Add<&AnunciosHelper::HandleOnAdFailedToShow>(this);
  ads.onLoadFailed.Add<&AnunciosHelper::HandleOnAdFailedToLoad>(this);
  ads.onRewarded.Add<&AnunciosHelper::HandleOnAdRewarded>(this);
  ouvindoSdk_ = true;
  ads.Initialize();  // its completion does nothing here
}

void AnunciosHelper::OnDestroy() {
  // A duplicate is destroyed too, and it must not clear the statics that belong to the surviving
  // instance.
  if (instance == this) {
    instance = nullptr;
    assistindoAd = false;
  }
  // The flag records that Awake got as far as adding the handlers, so removal mirrors it. The
  // service is looked up again because it may already be gone when the world shuts down.
  if (ouvindoSdk_) {
    if (engine::AdsService* ads = Sdk()) {
      ads->onClosed.Remove<&AnunciosHelper::HandleOnAdClosed>(this);
      ads->onShowFailed.Remove<&AnunciosHelper::HandleOnAdFailedToShow>(this);
      ads->onLoadFailed.Remove<&AnunciosHelper::HandleOnAdFailedToLoad>(this);
      ads->onRewarded.Remove<&AnunciosHelper::HandleOnAdRewarded>(this);
    }
    ouvindoSdk_ = false;
  }
  if (ouvindoPlataforma_) {
    if (auto* platform = GetWorld().GetSystem<engine::Platform>()) {
      platform->onApplicationFocus.Remove<&AnunciosHelper::AoMudarFoco>(this);
      platform->onApplicationPause.Remove<&AnunciosHelper::AoPausarApp>(this);
    }
    ouvindoPlataforma_ = false;
  }
}

// Null when the world has no Sdk. Callers either test it or rely on Carregado, which is true only
// with a service present.
engine::AdsService* AnunciosHelper::Sdk() const {
  auto* sdk = GetWorld().GetSystem<engine::Sdk>();
  return sdk ? &sdk->Ads() : nullptr;
}

void AnunciosHelper::AoMudarFoco(bool foco) {
  // Nobody is there to be idle: a paused run behind another window waits for the player's return.
  semFoco_ = !foco;
  if (foco) skipFrame = true;
}

// The start of a pause needs no action; only the return marks the next Update as the frame that
// may span the absence. Focus and pause events for the same return set the same flag, so it counts
// once.
void AnunciosHelper::AoPausarApp(bool pausado) {
  if (!pausado) skipFrame = true;
}

// ---- the advertisement objects ------------------------------------------------------------------

AnunciosHelper::Anuncio* AnunciosHelper::AnuncioInterstitial(TipoAnuncioInterstitial tipo) {
  // Any type other than OCIOSO, INDEFINIDO included, means the game-over interstitial; the result
  // is not null.
  return tipo == TipoAnuncioInterstitial::OCIOSO ? &interstitialOcioso : &interstitial;
}

const AnunciosHelper::Anuncio* AnunciosHelper::AnuncioInterstitial(TipoAnuncioInterstitial tipo) const {
  return tipo == TipoAnuncioInterstitial::OCIOSO ? &interstitialOcioso : &interstitial;
}

AnunciosHelper::Anuncio* AnunciosHelper::AnuncioRewarded(TipoAnuncioRewarded tipo) {
  // Shares the switch of the const overload, so a new purpose is added in one place. The cast only
  // gives back the write access this non-const call already had.
  return const_cast<Anuncio*>(static_cast<const AnunciosHelper*>(this)->AnuncioRewarded(tipo));
}

const AnunciosHelper::Anuncio* AnunciosHelper::AnuncioRewarded(TipoAnuncioRewarded tipo) const {
  switch (tipo) {
    case TipoAnuncioRewarded::REVIVER: return &rewardedAdReviver;
    case TipoAnuncioRewarded::DOBRAR_MOEDAS: return &rewardedAdDobrarMoedas;
    case TipoAnuncioRewarded::MOEDAS_MENU: return &rewardedAdMoedasMenu;
    case TipoAnuncioRewarded::NOVELOS_GRATIS: return &rewardedAdNovelosGratis;
    case TipoAnuncioRewarded::OSSOS_GRATIS: return &rewardedAdOssosGratis;
    case TipoAnuncioRewarded::UVAS_GRATIS: return &rewardedAdUvasGratis;
    case TipoAnuncioRewarded::INDEFINIDO: break;
  }
  // Null stands for INDEFINIDO or an unknown value. The callback loops cast 1 to 6 to this enum
  // and dereference the result without a test, so those values must stay the six purposes above.
  return nullptr;
}

// Accepts null. It is false while the object's own show is under way, so callers that need the
// answer must ask before IniciarExibicao. A true result also guarantees that Sdk() is not null.
bool AnunciosHelper::Carregado(const Anuncio* a) const {
  const engine::AdsService* ads = Sdk();
  return a && a->criado && !a->exibindo && ads && ads->IsLoaded(a->unitId);
}

AnunciosHelper::Anuncio* AnunciosHelper::CriarAnuncioInterstitial(Anuncio& a, const std::string& id) {
  // One on screen keeps its object until its close (or the way out) is handled: a screen waits on it.
  if (a.exibindo) return &a;
  // A blank object drops what the last show left behind. It counts as created even without a
  // service, but Carregado stays false then.
  a = Anuncio{};
  a.unitId = id;
  a.criado = true;
  if (engine::AdsService* ads = Sdk()) ads->Load(id, engine::AdFormat::INTERSTITIAL);
  return &a;
}

// Has no guard for an advertisement on screen; RequestRewarded checks that first. The reset also
// clears recompensou, so a repeat of the old show's reward finds no match and is dropped, not
// credited to the new advertisement.
void AnunciosHelper::CreateRewardedAd(Anuncio& a, const std::string& id) {
  a = Anuncio{};
  a.unitId = id;
  a.criado = true;
  if (engine::AdsService* ads = Sdk()) ads->Load(id, engine::AdFormat::REWARDED);
}

// ---- the idle interstitial and the watch over shows ---------------------------------------------

bool AnunciosHelper::AlgoPressionado() const {
  const auto* input = GetWorld().GetSystem<engine::Input>();
  // Without an Input system nothing counts as pressed, and the idle count keeps running.
  if (!input) return false;
  if (input->TouchCount() > 0) return true;
  for (int b = 0; b < engine::Input::kPointerButtons; ++b)
    if (input->GetPointer(b)) return true;
  for (int k = 0; k < static_cast<int>(engine::Key::COUNT); ++k)
    if (input->GetKey(static_cast<engine::Key>(k))) return true;
  return false;
}

void AnunciosHelper::Update() {
  if (instance != this) return;  // an inert copy (test mode) does nothing
  // The first frame back from the background or another window may span the whole absence: it
  // counts as one ordinary frame for the shows' watches and as none for the idle count. Taken here,
  // whatever else this frame does, so that it never lands on a later, ordinary frame.
  const bool retorno = skipFrame;
  skipFrame = false;
  float dtReal = GetWorld().Time().UnscaledDeltaTime();
  // Without this cap a 60 s absence would land whole in one of the show's timers and could finish
  // it at once, before a callback that is still on its way.
  if (retorno && dtReal > kSegundosQuadroRetorno) dtReal = kSegundosQuadroRetorno;
  {
    // The watch comes before the early returns below, so a held key or a lost focus cannot keep a
    // show from being timed out.
    for (Anuncio* a :
         {&interstitial, &interstitialOcioso, &rewardedAdReviver, &rewardedAdDobrarMoedas,
          &rewardedAdMoedasMenu, &rewardedAdNovelosGratis, &rewardedAdOssosGratis, &rewardedAdUvasGratis})
      VigiarExibicao(*a, dtReal);
  }

  if (AlgoPressionado()) {
    tempoOcioso = 0;
    return;
  }
  // The count is held here, not cleared: 20 s of idling before the focus is lost are still 20 s
  // afterwards, unless the player presses something.
  if (semFoco_ || !podeMostrarAdOcioso || mostrandoInterstitial != TipoAnuncioInterstitial::INDEFINIDO)
    return;
  // The test precedes the addition, so the show starts one frame after the limit is reached: with
  // a limit of 30 and frames of 0.5 s, 29.5 becomes 30 in one frame and the next one shows.
  // Clearing the count first means that, with nothing loaded, the next attempt waits a full period
  // again.
  if (tempoOcioso >= tempoOciosoParaAd) {
    tempoOcioso = 0;
    ShowInterstitial(TipoAnuncioInterstitial::OCIOSO);
  } else if (!retorno) {
    tempoOcioso += dtReal;
  }
}

// Ends a show whose callbacks do not arrive. Before the close it measures unbroken time off the
// screen; after a rewarded close it measures the wait for a late reward.
void AnunciosHelper::VigiarExibicao(Anuncio& a, float dtReal) {
  if (!a.exibindo) return;
  // The kind is told by address, so the argument must be the member itself; a copy of an
  // interstitial would pass for a rewarded one.
  const bool rewarded = &a != &interstitial && &a != &interstitialOcioso;
  if (a.fechou) {
    // A rewarded close that came without its reward: a short wait for a late one.
    a.segundosAposFechar += dtReal;
    if (a.segundosAposFechar >= kSegundosRecompensaTardia) FinalizarRewarded(a, true);
    return;
  }
  const engine::AdsService* ads = Sdk();
  // Both tests are needed: the service may be showing another unit, and that must not keep this
  // one alive.
  const bool naTela = ads && ads->IsShowing() && ads->State(a.unitId) == engine::AdState::SHOWING;
  if (naTela) {
    a.naTela = true;
    a.segundosSemTela = 0;
    return;
  }
  a.segundosSemTela += dtReal;
  if (a.segundosSemTela < kSegundosSemTela) return;
  engine::Log::Line(engine::Concat("ads helper: \"", a.unitId, "\" ",
                                   a.naTela ? "left the screen without a close" : "never went on screen",
                                   "; finished as a close without reward"));
  // Having been seen at some point decides how it ends. A seen interstitial starts the gap before
  // the next one, and a seen rewarded show allows the idle interstitial again; one that was never
  // on screen does neither.
  if (rewarded)
    FinalizarRewarded(a, a.naTela);
  else
    FinalizarInterstitial(a, a.naTela);
}

// Clears what the previous show left. Until this point recompensou stays set after a show, which
// is how a repeated reward is recognised.
void AnunciosHelper::IniciarExibicao(Anuncio& a) {
  a.exibindo = true;
  a.naTela = false;
  a.fechou = false;
  a.recompensou = false;
  a.segundosSemTela = 0;
  a.segundosAposFechar = 0;
}

// Recomputed from all the objects because shows of different purposes can overlap; the end of one
// must not lower the flag while another is still under way.
void AnunciosHelper::AtualizarAssistindoAd() {
  bool algum = false;
  for (const Anuncio* a :
       {&interstitial, &interstitialOcioso, &rewardedAdReviver, &rewardedAdDobrarMoedas,
        &rewardedAdMoedasMenu, &rewardedAdNovelosGratis, &rewardedAdOssosGratis, &rewardedAdUvasGratis})
    algum = algum || a->exibindo;
  assistindoAd = algum;
}

void AnunciosHelper::SetPodeMostrarAdOcioso(bool vl) {
  // Allowing starts a fresh count, so idle time gathered earlier does not bring up an
  // advertisement straight away. Disallowing leaves the count as it is.
  if (vl) tempoOcioso = 0;
  podeMostrarAdOcioso = vl;
}

// ---- interstitials ------------------------------------------------------------------------------

void AnunciosHelper::RequestInterstitial(TipoAnuncioInterstitial tipo) {
  if (tipo == TipoAnuncioInterstitial::OCIOSO)
    CriarAnuncioInterstitial(interstitialOcioso, interstitialOciosoAdUnitId);
  else
    CriarAnuncioInterstitial(interstitial, interstitialAdUnitId);
}

bool AnunciosHelper::TemAnuncio(TipoAnuncioInterstitial tipo) const {
  const double agora = GetWorld().Time().Time();
  // A negative time means none has been shown yet, so the first is not held back. After one that
  // finished at 100 s with an interval of 60, the answer is false until 160 s and depends on
  // loading from then on.
  if (tempoUltimoAnuncio >= 0 && agora < static_cast<double>(tempoUltimoAnuncio) + intervaloEntreAnuncios)
    return false;
  return Carregado(AnuncioInterstitial(tipo));
}

void AnunciosHelper::ShowInterstitial(TipoAnuncioInterstitial tipo) {
  assistindoAd = true;
  Anuncio* a = AnuncioInterstitial(tipo);
  if (!Carregado(a)) return;
  // While this is set, Update holds the idle count, so the idle interstitial does not come up over
  // another one.
  mostrandoInterstitial = tipo == TipoAnuncioInterstitial::OCIOSO ? TipoAnuncioInterstitial::OCIOSO
                                                                  : TipoAnuncioInterstitial::GAME_OVER;
  // Must come before Show: a callback raised inside that call is matched by exibindo and would be
  // dropped if the flag were still false.
  IniciarExibicao(*a);
  Sdk()->Show(a->unitId);
}

void AnunciosHelper::FinalizarInterstitial(Anuncio& a, bool mostrado) {
  // Lowered first, because the idle reload below returns without loading while the object is on
  // screen, and the shared flag would still count it.
  a.exibindo = false;
  engine::Log::Line("HandleAdClosed event received");
  // Only an advertisement the player saw starts the gap before the next one.
  if (mostrado) tempoUltimoAnuncio = static_cast<float>(GetWorld().Time().Time());
  AtualizarAssistindoAd();
  // The idle interstitial fetches its own successor here; the game-over one is left for the next
  // RequestInterstitial.
  if (&a == &interstitialOcioso) RequestInterstitial(TipoAnuncioInterstitial::OCIOSO);
  mostrandoInterstitial = interstitial.exibindo         ? TipoAnuncioInterstitial::GAME_OVER
                          : interstitialOcioso.exibindo ? TipoAnuncioInterstitial::OCIOSO
                                                        : TipoAnuncioInterstitial::INDEFINIDO;
  // Raised last, so a listener finds the flags settled and may request or show another
  // advertisement from inside the event.
  AoFecharAnuncio.Raise();
}

// ---- rewarded advertisements --------------------------------------------------------------------

void AnunciosHelper::RequestRewarded(TipoAnuncioRewarded tipo) {
  if (TemRewarded(tipo)) return;
  Anuncio* a = AnuncioRewarded(tipo);
  if (!a) return;
  // Never replace an advertisement that is on screen: its close is still to be heard.
  if (a->exibindo) return;
  // The order must follow the enum from value 1, as kHandlers does: value 1 takes entry 0 and
  // value 6 takes entry 5. INDEFINIDO has already left at the null test, so the index does not go
  // below zero.
  const std::string* ids[] = {&rewardedAdUnitReviver,     &rewardedAdUnitDobrarMoedas,
                              &rewardedAdUnitMoedasMenu,  &rewardedAdUnitNovelosGratis,
                              &rewardedAdUnitOssosGratis, &rewardedAdUnitUvasGratis};
  CreateRewardedAd(*a, *ids[static_cast<int>(tipo) - 1]);
}

bool AnunciosHelper::TemRewarded(TipoAnuncioRewarded tipo) const {
  const Anuncio* a = AnuncioRewarded(tipo);
  if (!a || !a->criado) return false;
  // Only reviving has a waiting time, but a reward of any purpose starts it. With a double-coins
  // reward at 200 s and an interval of 30, reviving is refused up to and including 230 s.
  if (tipo == TipoAnuncioRewarded::REVIVER &&
      !(GetWorld().Time().Time() > static_cast<double>(tempoUltimoReward) + intervaloEntreRewarded))
    return false;
  return Carregado(a);
}

void AnunciosHelper::ShowRewarded(TipoAnuncioRewarded tipo) {
  assistindoAd = true;
  // Keeps the idle interstitial away during the show; FinalizarRewarded lifts this when the show
  // counts as closed.
  podeMostrarAdOcioso = false;
  Anuncio* a = AnuncioRewarded(tipo);
  if (!a) return;
  if (a->exibindo) return;  // this purpose's show is under way; its close answers this request too
  // A reward belongs to the show that earned it; one nobody collected is gone now.
  ConsumirRecompensa();
  // Read before IniciarExibicao, which sets exibindo and would make the answer false every time.
  const bool carregado = Carregado(a);
  IniciarExibicao(*a);
  // With nothing loaded the show still counts as started. VigiarExibicao then finds it off the
  // screen and, after kSegundosSemTela, raises AoFecharRewarded, so a caller waiting for the close
  // gets its answer without a reward.
  if (carregado) Sdk()->Show(a->unitId);
}

// Asking does not use the reward up; whoever grants it must call ConsumirRecompensa, or the next
// question is answered yes again.
bool AnunciosHelper::TemRecompensa(TipoAnuncioRewarded tp) const {
  return temRecompensa && tipoRecompensa == tp;
}

void AnunciosHelper::ConsumirRecompensa() {
  tipoRecompensa = TipoAnuncioRewarded::INDEFINIDO;
  temRecompensa = false;
}

// There is one slot for all purposes, so a new reward replaces one not yet collected. The time
// noted here is what TemRewarded measures the revive interval from.
void AnunciosHelper::RecompensaGanha(TipoAnuncioRewarded tipo) {
  tipoRecompensa = tipo;
  temRecompensa = true;
  tempoUltimoReward = static_cast<float>(GetWorld().Time().Time());
}

void AnunciosHelper::HandleUserEarnedRevive() { RecompensaGanha(TipoAnuncioRewarded::REVIVER); }
void AnunciosHelper::HandleUserEarnedDoubleCoins() { RecompensaGanha(TipoAnuncioRewarded::DOBRAR_MOEDAS); }
void AnunciosHelper::HandleUserEarnedFreeCoins() { RecompensaGanha(TipoAnuncioRewarded::MOEDAS_MENU); }
void AnunciosHelper::HandleUserEarnedNovelosGratis() { RecompensaGanha(TipoAnuncioRewarded::NOVELOS_GRATIS); }
void AnunciosHelper::HandleUserEarnedOssosGratis() { RecompensaGanha(TipoAnuncioRewarded::OSSOS_GRATIS); }
void AnunciosHelper::HandleUserEarnedUvasGratis() { RecompensaGanha(TipoAnuncioRewarded::UVAS_GRATIS); }

// `fechado` says that the show ended as a close, not that a reward was earned; listeners learn
// that from TemRecompensa. The reward must therefore be in its slot before this raises the event.
void AnunciosHelper::FinalizarRewarded(Anuncio& a, bool fechado) {
  a.exibindo = false;
  a.fechou = false;
  AtualizarAssistindoAd();
  if (fechado) SetPodeMostrarAdOcioso(true);  // a failed show leaves the idle interstitial disallowed
  AoFecharRewarded.Raise();
}

// ---- the SDK's callbacks ------------------------------------------------------------------------
// Each is matched by unit id to the object whose show is under way; a repeat, or one for a show
// already finished, finds none and is dropped.

void AnunciosHelper::HandleOnAdClosed(const std::string& unitId) {
  for (Anuncio* a : {&interstitial, &interstitialOcioso})
    if (a->exibindo && a->unitId == unitId) return FinalizarInterstitial(*a, true);
  for (int t = 1; t <= 6; ++t) {
    Anuncio& a = *AnuncioRewarded(static_cast<TipoAnuncioRewarded>(t));
    // A second close for a show that already waits for its reward is skipped, so it cannot restart
    // the wait.
    if (!a.exibindo || a.fechou || a.unitId != unitId) continue;
    // The reward came first and is already in its slot, so nothing is left to wait for.
    if (a.recompensou) return FinalizarRewarded(a, true);
    a.fechou = true;  // VigiarExibicao closes it, with a reward that comes just after or without one
    a.segundosAposFechar = 0;
    return;
  }
}

void AnunciosHelper::HandleOnAdFailedToShow(const std::string& unitId, const engine::AdError& erro) {
  for (Anuncio* a : {&interstitial, &interstitialOcioso})
    if (a->exibindo && a->unitId == unitId) {
      engine::Log::Line("ads helper: interstitial failed to show: " + erro.message);
      return FinalizarInterstitial(*a, false);
    }
  for (int t = 1; t <= 6; ++t) {
    Anuncio& a = *AnuncioRewarded(static_cast<TipoAnuncioRewarded>(t));
    // A show that has already closed is left to its wait for the reward; a failure reported after
    // the close does not cut it short.
    if (a.exibindo && !a.fechou && a.unitId == unitId) return FinalizarRewarded(a, false);
  }
}

void AnunciosHelper::HandleOnAdFailedToLoad(const std::string& unitId, const engine::AdError& erro) {
  // Rewarded load failures are ignored: the advertisement stays unavailable until its next request.
  if ((interstitial.criado && interstitial.unitId == unitId) ||
      (interstitialOcioso.criado && interstitialOcioso.unitId == unitId))
    engine::Log::Line("HandleFailedToReceiveAd event received with message: " + erro.message);
}

void AnunciosHelper::HandleOnAdRewarded(const std::string& unitId, const engine::AdReward&) {
  using Handler = void (AnunciosHelper::*)();
  // Indexed by purpose value minus one, so the order must match the enum and the id list in
  // RequestRewarded.
  static constexpr Handler kHandlers[] = {
      &AnunciosHelper::HandleUserEarnedRevive,      &AnunciosHelper::HandleUserEarnedDoubleCoins,
      &AnunciosHelper::HandleUserEarnedFreeCoins,   &AnunciosHelper::HandleUserEarnedNovelosGratis,
      &AnunciosHelper::HandleUserEarnedOssosGratis, &AnunciosHelper::HandleUserEarnedUvasGratis,
  };
  for (int t = 1; t <= 6; ++t) {
    Anuncio& a = *AnuncioRewarded(static_cast<TipoAnuncioRewarded>(t));
    // A finished show still matches while recompensou is set, so that a repeat ends quietly at the
    // next test and does not reach the log line below.
    if (a.unitId != unitId || !(a.exibindo || a.recompensou)) continue;
    if (a.recompensou) return;  // a repeat of this show's reward, also once the show has ended
    a.recompensou = true;
    (this->*kHandlers[t - 1])();
    // The close came first and VigiarExibicao was counting. The handler has filled the slot by
    // now, so listeners of the close event find the reward there.
    if (a.fechou) FinalizarRewarded(a, true);
    return;
  }
  engine::Log::Line("ads helper: a reward for \"" + unitId + "\" came after its show had ended; dropped");
}

// Besides the settings, the table registers running state such as the idle count, the last times
// and the reward slot. Each string is the name its member is known by in the table, so renaming a
// member need not change it.
ENGINE_REGISTER_COMPONENT(AnunciosHelper, [](engine::FieldTable<AnunciosHelper>& f) {
  f.Field("interstitialAdUnitAdAndroid", &AnunciosHelper::interstitialAdUnitAdAndroid);
  f.Field("interstitialOciosoUnitAdAndroid", &AnunciosHelper::interstitialOciosoUnitAdAndroid);
  f.Field("interstitialAdUnitAdIOS", &AnunciosHelper::interstitialAdUnitAdIOS);
  f.Field("interstitialOciosoAdUnitAdIOS", &AnunciosHelper::interstitialOciosoAdUnitAdIOS);
  f.Field("interstitialAdUnitId", &AnunciosHelper::interstitialAdUnitId);
  f.Field("interstitialOciosoAdUnitId", &AnunciosHelper::interstitialOciosoAdUnitId);
  f.Field("intervaloEntreAnuncios", &AnunciosHelper::intervaloEntreAnuncios);
  f.Field("intervaloEntreRewarded", &AnunciosHelper::intervaloEntreRewarded);
  f.Field("qtdMinDobrarMoedas", &AnunciosHelper::qtdMinDobrarMoedas);
  f.Field("modoTeste", &AnunciosHelper::modoTeste);
  f.Field("rewardedAdUnitReviver", &AnunciosHelper::rewardedAdUnitReviver);
  f.Field("rewardedAdUnitDobrarMoedas", &AnunciosHelper::rewardedAdUnitDobrarMoedas);
  f.Field("rewardedAdUnitMoedasMenu", &AnunciosHelper::rewardedAdUnitMoedasMenu);
  f.Field("rewardedAdUnitNovelosGratis", &AnunciosHelper::rewardedAdUnitNovelosGratis);
  f.Field("rewardedAdUnitOssosGratis", &AnunciosHelper::rewardedAdUnitOssosGratis);
  f.Field("rewardedAdUnitUvasGratis", &AnunciosHelper::rewardedAdUnitUvasGratis);
  f.Field("dispositivosTeste", &AnunciosHelper::dispositivosTeste);
  f.Field("tempoOciosoParaAd", &AnunciosHelper::tempoOciosoParaAd);
  f.Field("tempoOcioso", &AnunciosHelper::tempoOcioso);
  f.Field("podeMostrarAdOcioso", &AnunciosHelper::podeMostrarAdOcioso);
  f.Field("skipFrame", &AnunciosHelper::skipFrame);
  f.Field("tempoUltimoAnuncio", &AnunciosHelper::tempoUltimoAnuncio);
  f.Field("tempoUltimoReward", &AnunciosHelper::tempoUltimoReward);
  f.Field("temRecompensa", &AnunciosHelper::temRecompensa);
  f.Field("tipoRecompensa", &AnunciosHelper::tipoRecompensa);
  f.Field("mostrandoInterstitial", &AnunciosHelper::mostrandoInterstitial);
})

namespace {
// Statics outlive a world, so the process restart hook clears them; with a stale instance left
// over, the next Awake would destroy its own node. The comma expression yields true just to have a
// constant whose initialisation performs the registration.
[[maybe_unused]] const bool reinicioAnunciosHelper = (RegistrarReinicioDoProcesso([] {
                                                        AnunciosHelper::instance = nullptr;
                                                        AnunciosHelper::assistindoAd = false;
                                                      }),
                                                      true);
}  // namespace

}  // namespace game
