/*
 * Runs three parallel offers that trade a rewarded video for a fixed amount of one collectible. A
 * press hides the offer's button, subscribes that offer's return handler to the close event and
 * shows the video. When the video closes, the handler unsubscribes and passes its reward kind and
 * species to one shared delivery step, which credits the profile, saves and announces the item.
 * Separately, AtualizarUI derives what is visible from AnunciosHelper, and a routine repeats it
 * while an offer is still waiting for a video.
 */
#include "game/services/mercado_itens_gratis.h"

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localization/textos.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/anuncios_helper.h"

namespace game {
namespace {

void MostrarNoItensGratis(engine::Node* no, bool ativo) {
  if (no) no->SetActive(ativo);
}

// Gives the node so that the whole button can be hidden; an unset reference becomes null, which
// the two visibility helpers here accept.
engine::Node* NoDoBotaoItensGratis(const engine::Ref<engine::Button>& bt) {
  engine::Button* b = bt.Get();
  return b ? &b->GetNode() : nullptr;
}

bool MostrandoItensGratis(engine::Node* no) { return no && no->ActiveSelf(); }

// Changes the component's field in place: a layout value of 5 is logged and becomes 10, while a
// value of 10 returns at once without a log line. The grant itself uses the constant, not these
// fields.
void AcertarQtdDoLayout(int& qtd, const char* campo) {
  if (qtd == MercadoItensGratis::kQtdPorAnuncio) return;
  engine::Log::Line(engine::Concat("MercadoItensGratis: the layout's ", campo, " ", qtd,
                                   " is not what a video grants; the caption shows ",
                                   MercadoItensGratis::kQtdPorAnuncio));
  qtd = MercadoItensGratis::kQtdPorAnuncio;
}

void LegendaItensGratis(const engine::Ref<engine::Label>& lb, ChaveTextos chave) {
  if (engine::Label* l = lb.Get())
    l->SetText(std::to_string(MercadoItensGratis::kQtdPorAnuncio) + " " +
               Textos::GetInstance().ObterTexto(chave));
}

}  // namespace

// ---- hooks -----------------------------------------------------------------------------------------

void MercadoItensGratis::Awake() {
  AcertarQtdDoLayout(qtdNovelos, "qtdNovelos");
  AcertarQtdDoLayout(qtdOssos, "qtdOssos");
  AcertarQtdDoLayout(qtdUvas, "qtdUvas");
  if (engine::Button* b = btVerAdsNovelos.Get()) b->onClick.Add<&MercadoItensGratis::VerAdsPorNovelos>(this);
  if (engine::Button* b = btVerAdsOssos.Get()) b->onClick.Add<&MercadoItensGratis::VerAdsPorOssos>(this);
  if (engine::Button* b = btVerAdsUvas.Get()) b->onClick.Add<&MercadoItensGratis::VerAdsPorUvas>(this);
}

// The first refresh does not depend on the routine: without an AnunciosHelper no routine starts,
// yet the buttons must still be hidden and the notes shown.
void MercadoItensGratis::OnEnable() {
  AtualizarUI();
  // The routine stops by itself when the panel is hidden.
  if (AnunciosHelper::GetInstance()) StartRoutine(VerificarAds());
}

void MercadoItensGratis::OnDestroy() { PararDeOuvir(); }

// ---- refresh ---------------------------------------------------------------------------------------

void MercadoItensGratis::AtualizarUI() {
  LegendaItensGratis(lbNovelos, ChaveTextos::NOVELOS);
  LegendaItensGratis(lbOssos, ChaveTextos::OSSOS);
  LegendaItensGratis(lbUvas, ChaveTextos::UVAS);

  const AnunciosHelper* ads = AnunciosHelper::GetInstance();
  struct Oferta {
    engine::Node* botao;
    engine::Node* nota;
    TipoAnuncioRewarded tipo;
  };
  const Oferta ofertas[] = {
      {NoDoBotaoItensGratis(btVerAdsNovelos), lbNaoDisponivelNovelos.Get(),
       TipoAnuncioRewarded::NOVELOS_GRATIS},
      {NoDoBotaoItensGratis(btVerAdsOssos), lbNaoDisponivelOssos.Get(), TipoAnuncioRewarded::OSSOS_GRATIS},
      {NoDoBotaoItensGratis(btVerAdsUvas), lbNaoDisponivelUvas.Get(), TipoAnuncioRewarded::UVAS_GRATIS},
  };
  for (const Oferta& o : ofertas) {
    // Without an AnunciosHelper the condition is false for the three offers, so their buttons are
    // all hidden.
    MostrarNoItensGratis(o.botao, ads && ads->TemRewarded(o.tipo));
    // The note follows the button's state after the line above, not the policy directly. With a
    // video loaded the button is active and the note hidden; if the layout has no button, the
    // offer counts as not showing and its note appears even with a video loaded.
    MostrarNoItensGratis(o.nota, !MostrandoItensGratis(o.botao));
  }
}

// Refreshes before testing for the end, so the button of the last video to load is brought up
// before the routine finishes. With two videos ready and one missing it waits a second and looks
// again. Once it has ended, only the next OnEnable starts it again.
engine::Routine MercadoItensGratis::VerificarAds() {
  for (;;) {
    AtualizarUI();
    const AnunciosHelper* ads = AnunciosHelper::GetInstance();
    if (!ads || (ads->TemRewarded(TipoAnuncioRewarded::NOVELOS_GRATIS) &&
                 ads->TemRewarded(TipoAnuncioRewarded::OSSOS_GRATIS) &&
                 ads->TemRewarded(TipoAnuncioRewarded::UVAS_GRATIS)))
      co_return;
    co_await engine::WaitSeconds{1};
  }
}

// ---- the offers ------------------------------------------------------------------------------------

void MercadoItensGratis::VerAdsPorNovelos() {
  // Only the button is hidden here; the note is left as it was until AtualizarUI next runs.
  MostrarNoItensGratis(NoDoBotaoItensGratis(btVerAdsNovelos), false);
  VerAdsPorItem(TipoAnuncioRewarded::NOVELOS_GRATIS);
}

void MercadoItensGratis::VerAdsPorOssos() {
  MostrarNoItensGratis(NoDoBotaoItensGratis(btVerAdsOssos), false);
  VerAdsPorItem(TipoAnuncioRewarded::OSSOS_GRATIS);
}

void MercadoItensGratis::VerAdsPorUvas() {
  MostrarNoItensGratis(NoDoBotaoItensGratis(btVerAdsUvas), false);
  VerAdsPorItem(TipoAnuncioRewarded::UVAS_GRATIS);
}

// The policy is asked again at the press, because the button reflects the last refresh and may be
// out of date. Returning before the subscription keeps a handler from waiting on a video that was
// never requested.
void MercadoItensGratis::VerAdsPorItem(TipoAnuncioRewarded tipo) {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads || !ads->TemRewarded(tipo)) return;
  // The close event passes no kind to its handlers, so each offer has its own handler that already
  // knows its reward and species. Subscribing comes before ShowRewarded so that a close cannot be
  // missed, however soon it comes.
  switch (tipo) {
    case TipoAnuncioRewarded::NOVELOS_GRATIS:
      ads->AoFecharRewarded.Add<&MercadoItensGratis::RetornoNovelos>(this);
      ouvindoNovelos_ = true;
      break;
    case TipoAnuncioRewarded::OSSOS_GRATIS:
      ads->AoFecharRewarded.Add<&MercadoItensGratis::RetornoOssos>(this);
      ouvindoOssos_ = true;
      break;
    case TipoAnuncioRewarded::UVAS_GRATIS:
      ads->AoFecharRewarded.Add<&MercadoItensGratis::RetornoUvas>(this);
      ouvindoUvas_ = true;
      break;
    // A kind this panel does not offer leaves here, before ShowRewarded, since no handler would
    // deliver its reward.
    default: return;
  }
  ads->ShowRewarded(tipo);
}

// Leaves the event before delivering, so the close of a later video does not run this handler
// again unless its own offer was pressed again.
void MercadoItensGratis::RetornoNovelos() {
  ouvindoNovelos_ = false;
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
    ads->AoFecharRewarded.Remove<&MercadoItensGratis::RetornoNovelos>(this);
  EntregarSeRecompensado(TipoAnuncioRewarded::NOVELOS_GRATIS, TipoAnimal::GATO);
}

void MercadoItensGratis::RetornoOssos() {
  ouvindoOssos_ = false;
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
    ads->AoFecharRewarded.Remove<&MercadoItensGratis::RetornoOssos>(this);
  EntregarSeRecompensado(TipoAnuncioRewarded::OSSOS_GRATIS, TipoAnimal::CAO);
}

void MercadoItensGratis::RetornoUvas() {
  ouvindoUvas_ = false;
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
    ads->AoFecharRewarded.Remove<&MercadoItensGratis::RetornoUvas>(this);
  EntregarSeRecompensado(TipoAnuncioRewarded::UVAS_GRATIS, TipoAnimal::RAPOSA);
}

// The panel is not refreshed here: the used button stays hidden until the routine, if it still
// runs, or the next opening finds a new video loaded.
void MercadoItensGratis::EntregarSeRecompensado(TipoAnuncioRewarded tipo, TipoAnimal especie) {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  // Closing a video is not enough: without a pending reward of this kind nothing is credited.
  if (!ads || !ads->TemRecompensa(tipo)) return;
  // The reward is consumed before the credit, so the same one cannot be paid out a second time by
  // a later call.
  ads->ConsumirRecompensa();
  PlayerInfo* pi = PlayerInfo::GetInstance();
  if (!pi) return;
  // Not counted as collected: the collected totals that achievements read are for runs.
  pi->AddQtdAoColetavel(especie, kQtdPorAnuncio, false);
  // Saving follows the credit so that the record includes the new items; the popup and the status
  // display come after it.
  SaveGameManager::Salvar(pi);
  if (PopupEntregaItem* popup = PopupEntregaItem::GetInstance()) popup->Mostrar(especie, kQtdPorAnuncio);
  if (PlayerStatus* ps = PlayerStatus::GetInstance()) ps->Atualizar();
}

// Removes the three handlers whatever the flags say, because the event would otherwise keep
// calling into a destroyed component. The flags are cleared even when AnunciosHelper is already
// gone, so Ouvindo() then reports false.
void MercadoItensGratis::PararDeOuvir() {
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) {
    ads->AoFecharRewarded.Remove<&MercadoItensGratis::RetornoNovelos>(this);
    ads->AoFecharRewarded.Remove<&MercadoItensGratis::RetornoOssos>(this);
    ads->AoFecharRewarded.Remove<&MercadoItensGratis::RetornoUvas>(this);
  }
  ouvindoNovelos_ = ouvindoOssos_ = ouvindoUvas_ = false;
}

// ---- the field table -------------------------------------------------------------------------------

ENGINE_REGISTER_COMPONENT(MercadoItensGratis, [](engine::FieldTable<MercadoItensGratis>& f) {
  // The amounts in this table are the ones Awake corrects. The listening flags are left out, being
  // state of the running panel.
  f.Field("btVerAdsNovelos", &MercadoItensGratis::btVerAdsNovelos);
  f.Field("btVerAdsOssos", &MercadoItensGratis::btVerAdsOssos);
  f.Field("btVerAdsUvas", &MercadoItensGratis::btVerAdsUvas);
  f.Field("lbNaoDisponivelNovelos", &MercadoItensGratis::lbNaoDisponivelNovelos);
  f.Field("lbNaoDisponivelOssos", &MercadoItensGratis::lbNaoDisponivelOssos);
  f.Field("lbNaoDisponivelUvas", &MercadoItensGratis::lbNaoDisponivelUvas);
  f.Field("qtdNovelos", &MercadoItensGratis::qtdNovelos);
  f.Field("qtdOssos", &MercadoItensGratis::qtdOssos);
  f.Field("qtdUvas", &MercadoItensGratis::qtdUvas);
  f.Field("lbNovelos", &MercadoItensGratis::lbNovelos);
  f.Field("lbOssos", &MercadoItensGratis::lbOssos);
  f.Field("lbUvas", &MercadoItensGratis::lbUvas);
})

}  // namespace game
