/*
 * Runs the screen shown when a run ends. Start opens it, and Abrir collects the run's figures,
 * banks them into the profile once, fills the labels, saves, and plays the star panel when the
 * distance is a new record. A rewarded video can then pay the run's coins a second time. Leaving
 * goes through IniciarCarregarCena: the CarregarCena routine sets the delay and handles an
 * interstitial, while Update darkens the screen and reloads the scene. The two share
 * aguardandoAnuncio and delayCarregarCena, and saindo_ shuts out further input once leaving has
 * begun.
 */
#include "game/screens/tela_game_over.h"

#include <algorithm>
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/localization/textos.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/run/game_manager.h"
#include "game/screens/hud.h"
#include "game/services/analytics_helper.h"
#include "game/services/anuncios_helper.h"
#include "game/services/audio_helper.h"
#include "game/services/social_helper.h"

namespace game {
namespace {

// Labels are optional: one that is not assigned is skipped.
void TextoGameOver(const engine::Ref<engine::Label>& lb, const std::string& texto) {
  if (engine::Label* l = lb.Get()) l->SetText(texto);
}

const std::string& TextoDe(ChaveTextos chave) { return Textos::GetInstance().ObterTexto(chave); }

void MostrarNo(engine::Node* n, bool vl) {
  if (n) n->SetActive(vl);
}

}  // namespace

// The bindings stay for the screen's whole life; each handler asks EntradaAtiva itself before it
// acts.
void TelaGameOver::Awake() {
  if (engine::Button* b = btJogarDeNovo.Get()) b->onClick.Add<&TelaGameOver::JogarDeNovo>(this);
  if (engine::Button* b = btVoltarMenu.Get()) b->onClick.Add<&TelaGameOver::VoltarAoMenu>(this);
  if (engine::Button* b = btVerVideoAd.Get()) b->onClick.Add<&TelaGameOver::MostrarAnuncio>(this);
  if (engine::Button* b = btCompartilhar.Get()) b->onClick.Add<&TelaGameOver::CompartilharNoTwitter>(this);
  if (engine::Button* b = btConquistas.Get()) b->onClick.Add<&TelaGameOver::MostrarConquistas>(this);
  if (engine::Button* b = btPlacares.Get()) b->onClick.Add<&TelaGameOver::MostrarPlacares>(this);
}

// Both listeners are added only when an ad is shown and removed when it closes, so the scene can
// end between the two.
void TelaGameOver::OnDestroy() {
  // The policy outlives the scene: leave none of this screen's listeners on it.
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) {
    ads->AoFecharRewarded.Remove<&TelaGameOver::ProcessarRetornoRewarded>(this);
    ads->AoFecharAnuncio.Remove<&TelaGameOver::FechouAnuncio>(this);
  }
}

// The social helper gets the button nodes before AtualizarUI is called, so that call already has
// this screen's buttons to work on.
void TelaGameOver::Start() {
  if (SocialHelper* s = SocialHelper::GetInstance()) {
    if (btConquistas) s->btConquistasGameOver = engine::Ref<engine::Node>(&btConquistas->GetNode());
    if (btPlacares) s->btPlacaresGameOver = engine::Ref<engine::Node>(&btPlacares->GetNode());
    s->AtualizarUI(SocialHelper::Logado());
  }
  Abrir();
}

// A screen without a canvas group counts as open. Once saindo_ is set this stays false, whatever
// the group says.
bool TelaGameOver::EntradaAtiva() const {
  const engine::CanvasGroup* g = gr.Get();
  return !saindo_ && (!g || g->interactable);
}

// Banks at most once: banked_ is set before anything can return, so a second call adds no coins or
// distance, and a missing profile is not tried again.
void TelaGameOver::Abrir() {
  if (banked_) return;
  banked_ = true;
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (ads) ads->SetPodeMostrarAdOcioso(true);
  AnalyticsHelper::ReportarTela("Game Over");
  // The HUD changes state before the run is banked, so its counters start from the figures of
  // before the run and count up to the new totals.
  if (HUD* hud = HUD::GetInstance()) hud->SetEstadoHUD(EstadoHUD::GAME_OVER);

  PlayerInfo* pi = PlayerInfo::GetInstance();
  PlayerStatus* ps = PlayerStatus::GetInstance();
  GameManager* gm = GameManager::GetInstance();
  if (!pi) {
    engine::Log::Line("TelaGameOver: no profile; the run is not banked");
    return;
  }
  // The figures are gathered into one value first, with zeros and INDEFINIDO standing in for a
  // missing player status or game manager, so BancarCorrida needs neither object.
  CorridaTerminada c;
  c.tipoAnimal = ps ? ps->GetTipoAnimalSelecionado() : TipoAnimal::INDEFINIDO;
  if (const Animal* a = ps ? ps->GetAnimalSelecionado() : nullptr) {
    c.codigoAnimal = a->codigo;
    c.temAnimal = true;
  }
  c.idCenario = GameManager::idCenarioSelecionado;
  c.distancia = gm ? gm->GetDistanciaCorridaEmInt() : 0;
  c.distanciaVoando = gm ? gm->GetDistanciaVoandoEmInt() : 0;
  c.moedasGanhas = gm ? gm->ObterQtdMoedasGanhas() : 0;
  c.moedasColetadas = ps ? ps->moedasColetadas : 0;
  c.coletavel = ps ? ps->coletavel : 0;
  const TipoAnimal tipo = c.tipoAnimal;
  const int idCenario = c.idCenario;
  distancia_ = c.distancia;
  moedasGanhas = c.moedasGanhas;
  moedasColetadas = c.moedasColetadas;

  const ResultadoBanco r = BancarCorrida(*pi, c);
  estrelasAntes_ = r.estrelasAntes;
  estrelasGanhas_ = r.estrelasGanhas;
  novoRecorde_ = r.novoRecorde;
  // Without a new record the star panel is never started, even though the run is banked all the
  // same.
  if (novoRecorde_) {
    MostrarNo(lbNovoRecorde.Get(), true);
    // Read back after BancarCorrida has updated the level, so the text shows the record as the
    // profile now holds it.
    TextoGameOver(lbNovoRecordeEstrelas, TextoDe(ChaveTextos::NOVO_RECORDE) + "\n" +
                                             std::to_string(pi->ObterDistanciaMaximaDoNivel(idCenario)) +
                                             " m");
    StartRoutine(MostrarEstrelas(estrelasAntes_, estrelasGanhas_));
  }

  PreencherLabels();
  if (SocialHelper* s = SocialHelper::GetInstance())
    s->ReportarFimDaCorrida(*pi, tipo, idCenario, distancia_);
  // Saved after BancarCorrida, so the stored profile includes this run's coins, collectibles,
  // distances and record.
  SaveGameManager::Salvar(pi);

  // The offer depends on moedasGanhas alone, although doubling pays moedasColetadas too. With a
  // minimum of 50, a run with 40 won and 100 collected gets no offer.
  if (ads && ads->TemRewarded(TipoAnuncioRewarded::DOBRAR_MOEDAS) && moedasGanhas >= ads->qtdMinDobrarMoedas)
    MostrarNo(panelVerVideoAd.Get(), true);
}

// Changes only the profile it is given: no label and no save. The result carries what the star
// panel needs, since the stars held before the run cannot be read once the record is written.
ResultadoBanco TelaGameOver::BancarCorrida(PlayerInfo& pi, const CorridaTerminada& c) {
  ResultadoBanco r;
  // INDEFINIDO names no species, so there is no stock to add the collectibles to.
  if (c.tipoAnimal != TipoAnimal::INDEFINIDO) pi.AddQtdAoColetavel(c.tipoAnimal, c.coletavel, true);
  // The panel adds the stars beyond those held before this run: read them before the record is
  // written.
  const int estrelas = GameManager::VerificarEstrelas(c.distancia);
  r.estrelasAntes = pi.ObterEstrelasDoNivel(c.idCenario);
  // A run worth 4 stars on a level holding 2 gains 2. A run worth 1 on a level holding 3 would
  // give -2, which the clamp turns into 0.
  r.estrelasGanhas = std::clamp(estrelas - r.estrelasAntes, 0, 5);
  r.novoRecorde = pi.AtualizarInfoCenario(c.idCenario, c.distancia, estrelas);
  pi.AddMoedas(c.moedasGanhas, false);
  pi.AddMoedas(c.moedasColetadas, true);
  // codigoAnimal is filled in only when an animal was found, so temAnimal must be checked before
  // it is used.
  if (c.temAnimal) pi.AddDistanciaCorridaComAnimal(c.codigoAnimal, c.distancia);
  pi.AddDistanciaVoando(c.distanciaVoando);
  return r;
}

// Must run after the banking, because the best distance is read from the profile. The coin total
// is this run's, not the balance: 30 collected and 12 won show 42.
void TelaGameOver::PreencherLabels() {
  const PlayerInfo* pi = PlayerInfo::GetInstance();
  const int recorde = pi ? pi->ObterDistanciaMaximaDoNivel(GameManager::idCenarioSelecionado) : 0;
  TextoGameOver(lbMoedasGanhas,
                TextoDe(ChaveTextos::MOEDAS_COLETADAS) + ": " + std::to_string(moedasColetadas));
  TextoGameOver(lbBonusMoedas, TextoDe(ChaveTextos::MOEDAS_GANHAS) + ": " + std::to_string(moedasGanhas));
  TextoGameOver(lbDistanciaCorrida,
                TextoDe(ChaveTextos::DISTANCIA) + ": " + std::to_string(distancia_) + " m");
  TextoGameOver(lbDistanciaRecorde,
                TextoDe(ChaveTextos::MELHOR_DISTANCIA) + ": " + std::to_string(recorde) + " m");
  TextoGameOver(lbMoedasTotais,
                TextoDe(ChaveTextos::MOEDAS_TOTAIS) + ": " + std::to_string(moedasGanhas + moedasColetadas));
}

// Plays over many frames: fade the star panel in, light the gained stars one by one, hold, fade
// out, then fade in the final panel. Either panel may be absent; the timing stays the same.
engine::Routine TelaGameOver::MostrarEstrelas(int had, int gained) {
  engine::CanvasGroup* estrelasCg = cgTelaEstrelas.Get();
  engine::CanvasGroup* finalCg = cgTelaFinal.Get();
  if (finalCg) finalCg->GetNode().SetActive(false);
  if (estrelasCg) {
    estrelasCg->alpha = 0;
    estrelasCg->GetNode().SetActive(true);
  }
  if (gained != 0) {
    // Stars already held start lit and the rest hidden: with had at 2, entries 0 and 1 are on.
    for (size_t j = 0; j < animEstrelas.size(); ++j)
      if (engine::ClipPlayer* e = animEstrelas[j].Get()) e->GetNode().SetActive(static_cast<int>(j) < had);
  } else {
    // A record that brings no new star hides the node holding the stars and moves the record text
    // to y -50.
    if (!animEstrelas.empty() && animEstrelas[0]) MostrarNo(animEstrelas[0]->GetNode().Parent(), false);
    if (engine::Label* lb = lbNovoRecordeEstrelas.Get())
      if (auto* rt = lb->GetNode().GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, -50};
  }

  // At 3 per second the fade takes about a third of a second. f can end a little above 1, so the
  // alpha is capped.
  float f = 0;
  while (f < 1) {
    f += 3 * GetWorld().Time().DeltaTime();
    if (estrelasCg) estrelasCg->alpha = std::min(f, 1.0f);
    co_await engine::NextFrame{};
  }
  AudioHelper::TocarSom2D(somNovoRecorde);

  if (gained > 0) {
    // Continues from the first unlit star: had 2 and gained 2 light entries 2 and 3. The size
    // check stops the loop when fewer stars are assigned.
    for (int i = had; i < had + gained && i < static_cast<int>(animEstrelas.size()); ++i) {
      co_await engine::WaitSeconds{kIntervaloEstrelas};
      if (engine::ClipPlayer* e = animEstrelas[static_cast<size_t>(i)].Get()) {
        e->GetNode().SetActive(true);
        e->Play("ganhar");
      }
      if (AudioHelper* a = AudioHelper::GetInstance()) AudioHelper::TocarSom2D(a->ganharEstrela);
    }
  }
  co_await engine::WaitSeconds{kSegundosEstrelas};

  while (f > 0) {
    f -= 3 * GetWorld().Time().DeltaTime();
    if (estrelasCg) estrelasCg->alpha = std::max(f, 0.0f);
    co_await engine::NextFrame{};
  }
  if (finalCg) {
    // The final panel takes no input until its fade is complete; the last step of the routine
    // turns it on.
    finalCg->interactable = false;
    finalCg->alpha = 0;
    finalCg->GetNode().SetActive(true);
  }
  if (estrelasCg) estrelasCg->GetNode().SetActive(false);
  while (f < 1) {
    f += 3 * GetWorld().Time().DeltaTime();
    if (finalCg) finalCg->alpha = std::min(f, 1.0f);
    co_await engine::NextFrame{};
  }
  if (finalCg) finalCg->interactable = true;
}

// Refused while a video is already being listened for or after the coins were doubled, so the
// listener is not added twice. It is added before the video is shown, so the close cannot be
// missed.
void TelaGameOver::MostrarAnuncio() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!EntradaAtiva() || dobrou_ || ouvindoRewarded_ || !ads) return;
  MostrarNo(panelVerVideoAd.Get(), false);
  ads->AoFecharRewarded.Add<&TelaGameOver::ProcessarRetornoRewarded>(this);
  ouvindoRewarded_ = true;
  ads->ShowRewarded(TipoAnuncioRewarded::DOBRAR_MOEDAS);
}

// Runs on every close of the video, watched through or not; only a granted reward leads to
// doubling. The reward is consumed first, so it cannot be found again and paid twice.
void TelaGameOver::ProcessarRetornoRewarded() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  ouvindoRewarded_ = false;
  if (!ads) return;
  ads->AoFecharRewarded.Remove<&TelaGameOver::ProcessarRetornoRewarded>(this);
  if (!ads->TemRecompensa(TipoAnuncioRewarded::DOBRAR_MOEDAS)) return;
  ads->ConsumirRecompensa();
  DobrarMoedas();
}

// Abrir has already banked the run's coins once, so adding the total once more makes the double: a
// run of 42 adds another 42 and the label shows 84.
void TelaGameOver::DobrarMoedas() {
  if (dobrou_) return;
  dobrou_ = true;
  PlayerInfo* pi = PlayerInfo::GetInstance();
  if (!pi) return;
  const int total = moedasGanhas + moedasColetadas;
  pi->AddMoedas(total, false);
  SaveGameManager::Salvar(pi);
  if (PopupEntregaItem* popup = PopupEntregaItem::GetInstance()) popup->Mostrar(total);
  TextoGameOver(lbMoedasTotais, TextoDe(ChaveTextos::MOEDAS_TOTAIS) + ": " + std::to_string(2 * total));
  TextoGameOver(lbMoedasGanhas, TextoDe(ChaveTextos::MOEDAS_COLETADAS) + ": " +
                                    std::to_string(moedasColetadas) + " + " +
                                    std::to_string(moedasColetadas));
  TextoGameOver(lbBonusMoedas, TextoDe(ChaveTextos::MOEDAS_GANHAS) + ": " + std::to_string(moedasGanhas) +
                                   " + " + std::to_string(moedasGanhas));
}

// An address that already has a query gets "&text=", one without gets "?text=". The text is
// escaped so its spaces and signs cannot break the query.
std::string TelaGameOver::EnderecoCompartilhar(const std::string& texto) const {
  const char juntar = enderecoPostagem.find('?') == std::string::npos ? '?' : '&';
  return enderecoPostagem + juntar + "text=" + engine::Device::EscapeURL(texto);
}

void TelaGameOver::CompartilharNoTwitter() {
  if (!EntradaAtiva()) return;
  const std::string texto = Textos::GetInstance().GetTextoTwitter(distancia_);
  const std::string endereco = EnderecoCompartilhar(texto);
  AudioHelper::ClickBotao();
  engine::Platform* plataforma = GetWorld().GetSystem<engine::Platform>();
  if (!plataforma) {
    engine::Log::Line("TelaGameOver: no platform to open the brag address; nothing shared");
    return;
  }
  plataforma->device.OpenUrlOrCopy(endereco, texto);
}

void TelaGameOver::MostrarConquistas() {
  if (!EntradaAtiva()) return;
  AudioHelper::ClickBotao();
  if (SocialHelper* s = SocialHelper::GetInstance()) s->MostrarConquistasUI();
}

void TelaGameOver::MostrarPlacares() {
  if (!EntradaAtiva()) return;
  AudioHelper::ClickBotao();
  if (SocialHelper* s = SocialHelper::GetInstance()) s->MostrarPlacaresUI();
}

void TelaGameOver::JogarDeNovo() {
  if (!EntradaAtiva()) return;
  // Both exits reload the same scene; this flag, set before the load, is what sets playing again
  // apart from returning to the menu.
  GameManager::SetJogarDeNovo(true);
  IniciarCarregarCena();
}

void TelaGameOver::VoltarAoMenu() {
  if (!EntradaAtiva()) return;
  AudioHelper::ClickBotao();
  IniciarCarregarCena();
}

void TelaGameOver::IniciarCarregarCena() {
  // Before anything else, so a second press in the same frame finds the screen closed.
  saindo_ = true;
  if (engine::CanvasGroup* g = gr.Get()) g->interactable = false;
  // The popup lies over this screen: it would stay bright over the fade to black.
  if (PopupEntregaItem* popup = PopupEntregaItem::GetInstance(); popup && popup->Mostrando()) popup->Fechar();
  StartRoutine(CarregarCena());
}

// Only prepares the exit; Update does the fading and loading. Without an interstitial the delay
// stays at half a second.
engine::Routine TelaGameOver::CarregarCena() {
  delayCarregarCena = 0.5f;
  if (engine::Image* img = fade.Get()) {
    img->color = engine::Color{0, 0, 0, 0};
    img->GetNode().SetActive(true);
  }
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads || !ads->TemAnuncio(TipoAnuncioInterstitial::GAME_OVER)) co_return;
  delayCarregarCena = 3;
  // The flag and the listener are set before the ad is shown, so a close reported during that call
  // still ends the wait.
  aguardandoAnuncio = true;
  segundosAguardando_ = 0;
  ads->AoFecharAnuncio.Add<&TelaGameOver::FechouAnuncio>(this);
  ads->ShowInterstitial(TipoAnuncioInterstitial::GAME_OVER);
  while (aguardandoAnuncio && InterstitialGameOverAtivo()) co_await engine::NextFrame{};
  // The policy no longer shows it; a close that never came must not hold the screen.
  if (aguardandoAnuncio) {
    engine::Log::Line("TelaGameOver: the interstitial ended without its close; leaving anyway");
    FechouAnuncio();
  }
}

// False without an ads helper too, so the waiting loop ends instead of running on.
bool TelaGameOver::InterstitialGameOverAtivo() {
  const AnunciosHelper* a = AnunciosHelper::GetInstance();
  return a && a->InterstitialAtivo() == TipoAnuncioInterstitial::GAME_OVER;
}

// Reached from the ad's close event, from the routine or from the time limit in Update. Clearing
// the flag lets Update start counting the delay down.
void TelaGameOver::FechouAnuncio() {
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
    ads->AoFecharAnuncio.Remove<&TelaGameOver::FechouAnuncio>(this);
  aguardandoAnuncio = false;
}

// Idle until the screen is leaving. It then waits for the ad, counts the delay down while
// darkening, and finally loads the scene.
void TelaGameOver::Update() {
  if (!saindo_) return;
  if (aguardandoAnuncio) {
    // Unscaled time keeps the limit running even when game time is slowed or stopped.
    segundosAguardando_ += GetWorld().Time().UnscaledDeltaTime();
    if (segundosAguardando_ >= kSegundosMaxAnuncio) {
      engine::Log::Line("TelaGameOver: the interstitial did not close in time; leaving anyway");
      FechouAnuncio();
    }
    return;
  }
  if (delayCarregarCena <= 0) {
    // Update may run again before the scene is replaced; carregandoCena keeps the load to a single
    // request.
    if (!carregandoCena) {
      carregandoCena = true;
      GetWorld().LoadScene(GetWorld().SceneName());
    }
    return;
  }
  const float dt = GetWorld().Time().DeltaTime();
  delayCarregarCena -= dt;
  // Alpha grows by 2 per second, so black is reached in the half second of the plain exit. After
  // an ad the delay is 3 seconds, and the last 2.5 or so stay black.
  if (engine::Image* img = fade.Get()) img->color.a = std::min(1.0f, img->color.a + 2 * dt);
}

// The guards saindo_, banked_ and dobrou_ are not in this table, while aguardandoAnuncio and
// carregandoCena are.
ENGINE_REGISTER_COMPONENT(TelaGameOver, [](engine::FieldTable<TelaGameOver>& f) {
  f.Field("gr", &TelaGameOver::gr);
  f.Field("lbMoedasGanhas", &TelaGameOver::lbMoedasGanhas);
  f.Field("lbDistanciaCorrida", &TelaGameOver::lbDistanciaCorrida);
  f.Field("lbMoedasTotais", &TelaGameOver::lbMoedasTotais);
  f.Field("lbDistanciaRecorde", &TelaGameOver::lbDistanciaRecorde);
  f.Field("delayCarregarCena", &TelaGameOver::delayCarregarCena);
  f.Field("somNovoRecorde", &TelaGameOver::somNovoRecorde);
  f.Field("lbBonusMoedas", &TelaGameOver::lbBonusMoedas);
  f.Field("fade", &TelaGameOver::fade);
  f.Field("lbNovoRecorde", &TelaGameOver::lbNovoRecorde);
  f.Field("panelVerVideoAd", &TelaGameOver::panelVerVideoAd);
  f.Field("animEstrelas", &TelaGameOver::animEstrelas);
  f.Field("cgTelaEstrelas", &TelaGameOver::cgTelaEstrelas);
  f.Field("cgTelaFinal", &TelaGameOver::cgTelaFinal);
  f.Field("lbNovoRecordeEstrelas", &TelaGameOver::lbNovoRecordeEstrelas);
  f.Field("aguardandoAnuncio", &TelaGameOver::aguardandoAnuncio);
  f.Field("carregandoCena", &TelaGameOver::carregandoCena);
  f.Field("moedasGanhas", &TelaGameOver::moedasGanhas);
  f.Field("moedasColetadas", &TelaGameOver::moedasColetadas);
  f.Field("enderecoPostagem", &TelaGameOver::enderecoPostagem);
  f.Field("btJogarDeNovo", &TelaGameOver::btJogarDeNovo);
  f.Field("btVoltarMenu", &TelaGameOver::btVoltarMenu);
  f.Field("btVerVideoAd", &TelaGameOver::btVerVideoAd);
  f.Field("btCompartilhar", &TelaGameOver::btCompartilhar);
  f.Field("btConquistas", &TelaGameOver::btConquistas);
  f.Field("btPlacares", &TelaGameOver::btPlacares);
})

}  // namespace game
