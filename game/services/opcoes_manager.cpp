/*
 * Connects the options screen's controls to live settings and to the profile's options record.
 * Setup copies the record into the component's fields, and from there into the switches, the
 * language and the volume. A player's change goes the other way: the handler updates the field,
 * applies the effect and marks alterado_, and Salvar later writes the fields back to the profile
 * and the save. The static instance lets other code reach the live screen, while the static
 * inicializado records that a set-up has taken place.
 */
#include "game/services/opcoes_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/common/estado_processo.h"
#include "game/localization/textos.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/acessibilidade.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

// The closing enumerator serves as the count, so selectable languages run from 0 to one below it,
// and a new language has to be placed before it.
constexpr int kQtdIdiomasOpcoes = static_cast<int>(Idiomas::_indiceFinal);

engine::PushService* PushOpcoes() {
  engine::World* world = engine::World::Current();
  engine::Sdk* sdk = world ? world->GetSystem<engine::Sdk>() : nullptr;
  return sdk ? &sdk->Push() : nullptr;
}

}  // namespace

void PintarChave(engine::Toggle* tg) {
  if (!tg) return;
  engine::Node& no = tg->GetNode();
  if (auto* trilho = no.GetComponent<engine::Image>())
    trilho->color =
        tg->IsOn() ? engine::Color{0.24f, 0.75f, 0.42f, 1} : engine::Color{0.36f, 0.40f, 0.47f, 1};
  engine::Node* marca = no.Find("marca");
  auto* rtMarca = marca ? marca->GetComponent<engine::RectTransform>() : nullptr;
  const auto* rt = no.GetComponent<engine::RectTransform>();
  // The track's colour is already set by now, so a switch without a knob still shows its state by
  // colour.
  if (!rtMarca || !rt) return;
  // Half the free width less a margin of 6. For a track 96 wide and a knob 36 wide this is (96 -
  // 36) * 0.5 - 6 = 24, so the knob sits at 24 or -24; measured from the track's centre, its outer
  // edge reaches 42 of 48.
  const float curso = (rt->sizeDelta.x - rtMarca->sizeDelta.x) * 0.5f - 6;
  rtMarca->anchoredPosition.x = tg->IsOn() ? curso : -curso;
}

void AjustarChave(engine::Toggle* tg, bool on) {
  if (!tg) return;
  tg->SetIsOn(on, false);  // the stored value, not a player's flip: no handler runs
  // Painting is normally done by the change handler, which did not run, so it has to be done here.
  PintarChave(tg);
}

// ---- hooks -----------------------------------------------------------------------------------------

void OpcoesManager::Awake() {
  // The instance and the listeners are in place before Setup. Setup can move the switches without
  // setting off those listeners, because AjustarChave raises no event.
  instance = this;
  if (engine::Toggle* t = tgAudio.Get()) t->onValueChanged.Add<&OpcoesManager::AoMudarAudio>(this);
  if (engine::Toggle* t = tgVibrar.Get()) t->onValueChanged.Add<&OpcoesManager::AoMudarVibrar>(this);
  if (engine::Toggle* t = tgNotificacoes.Get())
    t->onValueChanged.Add<&OpcoesManager::AoMudarNotificacoes>(this);
  if (engine::Button* b = btIdiomaAnterior.Get()) b->onClick.Add<&OpcoesManager::IdiomaAnterior>(this);
  if (engine::Button* b = btIdiomaProximo.Get()) b->onClick.Add<&OpcoesManager::IdiomaProximo>(this);
  if (engine::Button* b = btAbrirAcessibilidade.Get())
    b->onClick.Add<&OpcoesManager::AbrirAcessibilidade>(this);
  Setup();
}

void OpcoesManager::OnEnable() {
  // Awake's Setup has already raised the flag by the time the screen is enabled in the usual
  // order, so reopening keeps the component's current fields. The flag is static: it stays true
  // for a later instance too, which relies on its own Awake to be set up.
  if (inicializado || !PlayerInfo::instance) return;
  engine::Log::Line("loadgame nao é vazio");
  Setup();
}

void OpcoesManager::OnDisable() {
  // The screen opens again on its card, not on the panel left open over it.
  if (engine::Node* painel = panelAcessibilidade.Get()) painel->SetActive(false);
  // Leaving the screen saves what changed; a scene going away is not the player leaving.
  if (GetNode().IsDestroyPending() || !salvarAoSair || !alterado_) return;
  Salvar();
}

void OpcoesManager::OnDestroy() {
  // A newer screen may have taken over the pointer already; clearing it unconditionally would
  // disconnect that one.
  if (instance == this) instance = nullptr;
}

// ---- class-wide ------------------------------------------------------------------------------------

bool OpcoesManager::PodeVibrar() {
  // The live field comes first because a flip counts before it is saved. With neither a screen nor
  // a profile, vibration is allowed.
  if (instance) return instance->vibrateOn;
  const PlayerInfo* perfil = PlayerInfo::GetInstance();
  return !perfil || perfil->GetOpcoes().vibrar > 0;
}

// Mutes through the global volume, with full volume as the only other level; without a world or an
// audio system the call does nothing.
void OpcoesManager::AtualizaAudio(bool a) {
  engine::World* world = engine::World::Current();
  if (auto* audio = world ? world->GetSystem<engine::AudioSystem>() : nullptr)
    audio->SetGlobalVolume(a ? 1.0f : 0.0f);
}

// ---- set-up and the switches -----------------------------------------------------------------------

void OpcoesManager::Setup() {
  engine::Log::Line("OpcoesManager Setup");
  const Opcoes& o = PlayerInfo::GetInstance()->GetOpcoes();
  audioOn = o.audio > 0;
  vibrateOn = o.vibrar > 0;
  notificacoesOn = o.notificacoes > 0;
  socialOn = o.social > 0;
  AjustarChave(tgAudio.Get(), audioOn);
  AjustarChave(tgVibrar.Get(), vibrateOn);
  AjustarChave(tgNotificacoes.Get(), notificacoesOn);
  // The stored number is taken without a range check; TrocarIdioma brings an out-of-range one back
  // into the table at the next press of an arrow.
  idioma = static_cast<Idiomas>(o.idioma);
  engine::Log::Line(engine::Concat("Passou aqui!!!", o.idioma));
  // Textos must switch before MostrarIdioma, which reads the language's name from it.
  Textos::TrocarIdioma(idioma);
  MostrarIdioma();
  AtualizaAudio(audioOn);
  inicializado = true;
  // Loading is not a change by the player, so leaving the screen untouched writes nothing.
  alterado_ = false;
}

void OpcoesManager::AudioToggle() {
  // The toggle has already flipped when this runs, so its state is copied, not inverted. Without a
  // toggle the field keeps its value, and the steps below still run.
  if (engine::Toggle* t = tgAudio.Get()) audioOn = t->IsOn();
  PintarChave(tgAudio.Get());
  AudioHelper::TocarSom2D(somCheckbox);
  AtualizaAudio(audioOn);
  alterado_ = true;
}

void OpcoesManager::VibrateToggle() {
  if (engine::Toggle* t = tgVibrar.Get()) vibrateOn = t->IsOn();
  PintarChave(tgVibrar.Get());
  AudioHelper::TocarSom2D(somCheckbox);
  alterado_ = true;
}

void OpcoesManager::NotificacoesToggle() {
  if (engine::Toggle* t = tgNotificacoes.Get()) notificacoesOn = t->IsOn();
  PintarChave(tgNotificacoes.Get());
  AudioHelper::TocarSom2D(somCheckbox);
  // The device follows at once; the record only when saved.
  if (engine::PushService* push = PushOpcoes()) push->SetSubscribed(notificacoesOn);
  alterado_ = true;
}

// Steps through the languages as a ring. With six languages, 0 to 5, forward from 5 gives 0 and
// back from 0 gives 5. A stored value outside the table also lands inside it: from 9 or -3,
// forward gives 0 and back gives 5. A dir of 0 applies the current language again, without the
// click sound and without marking a change.
void OpcoesManager::TrocarIdioma(int dir) {
  int i = static_cast<int>(idioma);
  if (dir > 0) {
    AudioHelper::ClickBotao();
    i = i + 1 >= kQtdIdiomasOpcoes || i < 0 ? 0 : i + 1;
  } else if (dir < 0) {
    AudioHelper::ClickBotao();
    i = i - 1 < 0 || i >= kQtdIdiomasOpcoes ? kQtdIdiomasOpcoes - 1 : i - 1;
  }
  engine::Log::Line("Trocou Idioma");
  idioma = static_cast<Idiomas>(i);
  Textos::TrocarIdioma(idioma);
  MostrarIdioma();
  Acessibilidade::AtualizarAparencia();  // larger text fits each line's new length
  if (dir != 0) alterado_ = true;
}

void OpcoesManager::AbrirAcessibilidade() {
  AudioHelper::ClickBotao();
  if (engine::Node* painel = panelAcessibilidade.Get()) painel->SetActive(true);
}

void OpcoesManager::MostrarIdioma() {
  if (engine::Label* lb = lbIdiomaSelecionado.Get()) lb->SetText(Textos::GetTextoIdiomaLocal());
}

// ---- saving ----------------------------------------------------------------------------------------

void OpcoesManager::SetSocialOn(bool vl) {
  socialOn = vl;
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->GetOpcoes().SetSocial(vl);
}

void OpcoesManager::Salvar() {
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  // A sign-in or sign-out since set-up wrote the profile's flag; the screen's copy is stale by then.
  socialOn = perfil->GetOpcoes().SocialOn();
  Opcoes o = perfil->GetOpcoes();  // the fields this screen does not show stay as they are
  // Setup sets just the five values passed to it, so the accessibility switches and the keys
  // survive from the copy. It also applies the language to Textos once more.
  o.Setup(audioOn, vibrateOn, notificacoesOn, idioma, socialOn);
  perfil->SetOpcoes(o);
  SaveGameManager::Salvar(perfil);
  alterado_ = false;
}

// ---- credits ---------------------------------------------------------------------------------------

const std::string& OpcoesManager::AssetCreditos(Idiomas i) const {
  // Static because the function returns a reference, which must outlive the call. A language
  // outside the cases gets this empty name, and the caller then reads no asset.
  static const std::string nenhum;
  switch (i) {
    case Idiomas::INGLES: return creditosEN;
    case Idiomas::PORTUGUES: return creditosPT;
    case Idiomas::ESPANHOL: return creditosES;
    case Idiomas::FRANCES: return creditosFR;
    case Idiomas::ALEMAO: return creditosGE;
    case Idiomas::CHINES: return creditosCN;
    default: return nenhum;
  }
}

// Picks the asset by the language selected on the screen, saved or not. The label is set on every
// path, so with no asset name or a failed read it shows the text already held in textoCreditos.
void OpcoesManager::AtualizarTextoTelaCreditos() {
  const std::string& asset = AssetCreditos(idioma);
  if (!asset.empty()) {
    auto* platform = GetWorld().GetSystem<engine::Platform>();
    std::string texto;
    std::string erro;
    // The text is read into a local, so a failed read cannot damage textoCreditos.
    if (platform && platform->resources.ReadText(asset, texto, erro)) {
      // Text files end with a line break that the panel need not show.
      while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
      textoCreditos = std::move(texto);
    } else {
      engine::Log::Line(engine::Concat("OpcoesManager: the credits text is kept as it was: ",
                                       platform ? erro : std::string("no platform resources")));
    }
  }
  engine::Log::Line("Trocou texto creditos");
  if (engine::Label* lb = lbTextoCreditos.Get()) lb->SetText(textoCreditos);
}

// ---- the field table and the process reset ---------------------------------------------------------

ENGINE_REGISTER_COMPONENT(OpcoesManager, [](engine::FieldTable<OpcoesManager>& f) {
  // Registered as a static because it belongs to the class, not to one screen. The instance
  // pointer and alterado_ are not in the table.
  f.Static("inicializado", &OpcoesManager::inicializado);
  f.Field("tgAudio", &OpcoesManager::tgAudio);
  f.Field("tgVibrar", &OpcoesManager::tgVibrar);
  f.Field("tgNotificacoes", &OpcoesManager::tgNotificacoes);
  f.Field("somCheckbox", &OpcoesManager::somCheckbox);
  f.Field("lbIdiomaSelecionado", &OpcoesManager::lbIdiomaSelecionado);
  f.Field("lbTextoCreditos", &OpcoesManager::lbTextoCreditos);
  f.Field("creditosPT", &OpcoesManager::creditosPT);
  f.Field("creditosEN", &OpcoesManager::creditosEN);
  f.Field("creditosES", &OpcoesManager::creditosES);
  f.Field("creditosFR", &OpcoesManager::creditosFR);
  f.Field("creditosGE", &OpcoesManager::creditosGE);
  f.Field("creditosCN", &OpcoesManager::creditosCN);
  f.Field("textoCreditos", &OpcoesManager::textoCreditos);
  f.Field("audioOn", &OpcoesManager::audioOn);
  f.Field("vibrateOn", &OpcoesManager::vibrateOn);
  f.Field("notificacoesOn", &OpcoesManager::notificacoesOn);
  f.Field("idioma", &OpcoesManager::idioma);
  f.Field("socialOn", &OpcoesManager::socialOn);
  f.Field("btIdiomaAnterior", &OpcoesManager::btIdiomaAnterior);
  f.Field("btIdiomaProximo", &OpcoesManager::btIdiomaProximo);
  f.Field("salvarAoSair", &OpcoesManager::salvarAoSair);
  f.Field("btAbrirAcessibilidade", &OpcoesManager::btAbrirAcessibilidade);
  f.Field("panelAcessibilidade", &OpcoesManager::panelAcessibilidade);
})

namespace {
// The comma expression exists to run the registration while static objects are initialised; the
// resulting true is never read. The reset is needed because these statics outlive the screen, and
// a leftover true in inicializado would make OnEnable skip its set-up.
[[maybe_unused]] const bool reinicioOpcoesManager = (RegistrarReinicioDoProcesso([] {
                                                       OpcoesManager::inicializado = false;
                                                       OpcoesManager::instance = nullptr;
                                                     }),
                                                     true);
}  // namespace

}  // namespace game
