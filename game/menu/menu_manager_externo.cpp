// MenuManager: outside pages, the rate button, sharing the game, push start-up and free coins.
//
// Nothing here waits on an outside service: pages and the share sheet are handed over and forgotten,
// and the push client answers (or never does) while the menu goes on.

#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localization/textos.h"
#include "game/menu/menu_manager.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/anuncios_helper.h"

namespace game {

namespace {

constexpr TipoAnuncioRewarded kVideosDoMenu[] = {
    TipoAnuncioRewarded::MOEDAS_MENU, TipoAnuncioRewarded::NOVELOS_GRATIS, TipoAnuncioRewarded::OSSOS_GRATIS,
    TipoAnuncioRewarded::UVAS_GRATIS};

void LigarBotaoExterno(const engine::Ref<engine::Button>& ref, MenuManager* menu,
                       void (*ligar)(engine::Button&, MenuManager*)) {
  if (engine::Button* b = ref.Get()) ligar(*b, menu);
}

}  // namespace

// ---- the first frame and every frame --------------------------------------------------------------

void MenuManager::PedirVideosDoMenu() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads) return;
  for (TipoAnuncioRewarded tipo : kVideosDoMenu) {
    if (ads->TemRewarded(tipo)) continue;
    if (tipo == TipoAnuncioRewarded::MOEDAS_MENU) engine::Log::Line("criou recompensa");
    ads->RequestRewarded(tipo);
  }
}

void MenuManager::IniciarNotificacoes() {
  auto* sdk = GetWorld().GetSystem<engine::Sdk>();
  if (!sdk) {
    engine::Log::Line("MenuManager: no push client in this world; notifications stay off");
    return;
  }
  engine::PushService& push = sdk->Push();
  // Once per process: a scene reload builds the menu again, the client stays as it was (a failed
  // or silent start included; the menu never waits on its answer).
  if (push.State() == engine::PushState::NOT_INITIALISED) push.Initialize(idAppNotificacoes);
  push.onNotificationOpened.Add<&MenuManager::HandleNotificationOpened>(this);
  ouvindoNotificacoes_ = true;
  push.SetForegroundDisplay(engine::PushForegroundDisplay::NOTIFICATION);
  // The device keeps no subscription across runs: the stored option decides it each start.
  const PlayerInfo* pi = PlayerInfo::GetInstance();
  push.SetSubscribed(pi && pi->GetOpcoes().notificacoes > 0);
}

void MenuManager::AtualizarBotaoMoedasGratis() {
  engine::Button* b = btVerAdsPorMoeda.Get();
  if (!b) return;
  const AnunciosHelper* ads = AnunciosHelper::GetInstance();
  const bool mostrar = ads && ads->TemRewarded(TipoAnuncioRewarded::MOEDAS_MENU);
  if (b->GetNode().ActiveSelf() != mostrar) b->GetNode().SetActive(mostrar);
}

// ---- the buttons --------------------------------------------------------------------------------------

void MenuManager::BindButtonsExterno() {
  // The free-coins button says what it grants, whatever amount the scene sets.
  if (engine::Button* b = btVerAdsPorMoeda.Get())
    if (engine::Node* n = b->GetNode().Find("lbQtd"))
      if (auto* lb = n->GetComponent<engine::Label>())
        lb->SetText("+" + std::to_string(qtdMoedasPorVideoAds));
  LigarBotaoExterno(btVerAdsPorMoeda, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Add<&MenuManager::VerVideoPorMoedas>(m);
  });
  LigarBotaoExterno(btAvaliarJogo, this,
                    [](engine::Button& b, MenuManager* m) { b.onClick.Add<&MenuManager::AvaliarJogo>(m); });
  LigarBotaoExterno(btFacebook, this,
                    [](engine::Button& b, MenuManager* m) { b.onClick.Add<&MenuManager::AbrirFacebook>(m); });
  LigarBotaoExterno(btInstagram, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Add<&MenuManager::AbrirInstagram>(m);
  });
  LigarBotaoExterno(btSite, this,
                    [](engine::Button& b, MenuManager* m) { b.onClick.Add<&MenuManager::AbrirSite>(m); });
  LigarBotaoExterno(btMaisJogos, this,
                    [](engine::Button& b, MenuManager* m) { b.onClick.Add<&MenuManager::VerMaisJogos>(m); });
  LigarBotaoExterno(btCompartilharJogo, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Add<&MenuManager::CompartilharJogo>(m);
  });
}

void MenuManager::UnbindButtonsExterno() {
  LigarBotaoExterno(btVerAdsPorMoeda, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Remove<&MenuManager::VerVideoPorMoedas>(m);
  });
  LigarBotaoExterno(btAvaliarJogo, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Remove<&MenuManager::AvaliarJogo>(m);
  });
  LigarBotaoExterno(btFacebook, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Remove<&MenuManager::AbrirFacebook>(m);
  });
  LigarBotaoExterno(btInstagram, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Remove<&MenuManager::AbrirInstagram>(m);
  });
  LigarBotaoExterno(btSite, this,
                    [](engine::Button& b, MenuManager* m) { b.onClick.Remove<&MenuManager::AbrirSite>(m); });
  LigarBotaoExterno(btMaisJogos, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Remove<&MenuManager::VerMaisJogos>(m);
  });
  LigarBotaoExterno(btCompartilharJogo, this, [](engine::Button& b, MenuManager* m) {
    b.onClick.Remove<&MenuManager::CompartilharJogo>(m);
  });
  // The push client outlives the scene; a reloaded menu registers its own handler.
  if (ouvindoNotificacoes_)
    if (auto* sdk = GetWorld().GetSystem<engine::Sdk>())
      sdk->Push().onNotificationOpened.Remove<&MenuManager::HandleNotificationOpened>(this);
  ouvindoNotificacoes_ = false;
}

// ---- outside pages ------------------------------------------------------------------------------------

void MenuManager::AbrirEndereco(const std::string& url, const char* nome) {
  auto* platform = GetWorld().GetSystem<engine::Platform>();
  if (!platform) {
    engine::Log::Line(engine::Concat("MenuManager: no platform to open the ", nome, " page; nothing opened"));
    return;
  }
  engine::Log::Line(engine::Concat("MenuManager: opening the ", nome, " page"));
  // Without a browser the address goes to the clipboard, so the player can still paste it.
  platform->device.OpenUrlOrCopy(url, url);
}

void MenuManager::AbrirFacebook() { AbrirEndereco(urlFacebook, "Facebook"); }
void MenuManager::AbrirInstagram() { AbrirEndereco(urlInstagram, "Instagram"); }
void MenuManager::AbrirSite() { AbrirEndereco(urlSite, "web site"); }
void MenuManager::VerMaisJogos() { AbrirEndereco(urlMaisJogos, "developer"); }

void MenuManager::AvaliarJogo() {
  AbrirEndereco(urlLoja, "store");
  // Flushed at once: the tap must hold even when no save follows before the game is closed.
  if (auto* platform = GetWorld().GetSystem<engine::Platform>()) {
    platform->prefs.SetInt("avaliouGame", 1);
    if (!platform->prefs.Flush())
      engine::Log::Line("MenuManager: the rate tap could not be written; kept in memory");
  }
  if (engine::Button* b = btAvaliarJogo.Get()) b->GetNode().SetActive(false);
}

// ---- sharing ------------------------------------------------------------------------------------------

void MenuManager::CompartilharJogo() {
  const std::string texto = Textos::GetInstance().ObterTexto(ChaveTextos::TXT_COMPARTILHAR_JOGO) + urlLoja;
  engine::Log::Line("Compartilhar: " + texto);
  auto* sdk = GetWorld().GetSystem<engine::Sdk>();
  if (!sdk) {
    engine::Log::Line("MenuManager: no share sheet in this world; nothing shared");
    return;
  }
  // Whatever the player does in the sheet, the menu goes on: a cancel is no error.
  sdk->Share().ShareText(texto);
}

// ---- push -----------------------------------------------------------------------------------------------

void MenuManager::HandleNotificationOpened(const std::string& payload) {
  // Opening a notification only brings the game to the front; what it said changes nothing here.
  (void)payload;
}

// ---- free coins for a rewarded video ----------------------------------------------------------------

void MenuManager::VerVideoPorMoedas() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  if (!ads || !ads->TemRewarded(TipoAnuncioRewarded::MOEDAS_MENU)) return;
  if (!ouvindoRewarded_) {
    ads->AoFecharRewarded.Add<&MenuManager::RetornoRewardedMoedasGratis>(this);
    ouvindoRewarded_ = true;
  }
  ads->ShowRewarded(TipoAnuncioRewarded::MOEDAS_MENU);
}

void MenuManager::RetornoRewardedMoedasGratis() {
  AnunciosHelper* ads = AnunciosHelper::GetInstance();
  // The helper outlives the menu: no listener of ours may stay once our video has closed.
  if (ads) ads->AoFecharRewarded.Remove<&MenuManager::RetornoRewardedMoedasGratis>(this);
  ouvindoRewarded_ = false;
  if (!ads || !ads->TemRecompensa(TipoAnuncioRewarded::MOEDAS_MENU)) return;
  ads->ConsumirRecompensa();
  PresentearMoedas();
}

void MenuManager::PresentearMoedas() {
  PlayerInfo* pi = PlayerInfo::GetInstance();
  if (!pi) return;
  pi->AddMoedas(qtdMoedasPorVideoAds, false);
  SaveGameManager::Salvar(pi);
  if (PopupEntregaItem* popup = PopupEntregaItem::GetInstance()) popup->Mostrar(qtdMoedasPorVideoAds);
  if (PlayerStatus* ps = PlayerStatus::GetInstance()) ps->Atualizar();
}

}  // namespace game
