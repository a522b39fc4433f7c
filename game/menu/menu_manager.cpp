// MenuManager: creation, the first frame, every frame (the back key), the panels and the field table.

#include "game/menu/menu_manager.h"

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/sdk/local_game_services.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"
#include "game/common/estado_processo.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/animal.h"
#include "game/progress/player_info.h"
#include "game/run/config/cenario_manager.h"
#include "game/run/game_manager.h"
#include "game/services/analytics_helper.h"
#include "game/services/anuncios_helper.h"
#include "game/services/audio_helper.h"
#include "game/services/opcoes_manager.h"
#include "game/services/painel_teclas.h"
#include "game/services/tela_servicos_jogo.h"

namespace game {
namespace {

// An unset reference is ignored, so a scene without one of the panels can still run every open and
// close method.
void MostrarNo(const engine::Ref<engine::Node>& ref, bool ativo) {
  if (engine::Node* n = ref.Get()) n->SetActive(ativo);
}

// Asks for the whole chain of parents: a panel left active under a hidden parent does not count as
// showing, and neither does an unset one.
bool NoMostrando(const engine::Ref<engine::Node>& ref) {
  const engine::Node* n = ref.Get();
  return n && n->ActiveInHierarchy();
}

// The game service's own screens lie over the menu and take the back key themselves: drawn, or
// open at the service and about to be drawn this frame.
bool ServicosJogoMostrando(engine::World& world) {
  if (const TelaServicosJogo* tela = TelaServicosJogo::GetInstance())
    for (const engine::Ref<engine::Node>* painel :
         {&tela->panelEntrar, &tela->panelConquistas, &tela->panelPlacares})
      if (NoMostrando(*painel)) return true;
  if (engine::Sdk* sdk = world.GetSystem<engine::Sdk>()) {
    const engine::LocalGameServices& servico = sdk->GamesSim();
    return servico.IsPromptOpen() || servico.IsScreenOpen();
  }
  // Reached with no service screen and no SDK system: the back key then belongs to the menu.
  return false;
}

}  // namespace

// ---- creation, the first frame, every frame -------------------------------------------------------

void MenuManager::Awake() {
  // The shared pointer is set before the other steps, so code they reach can already find the menu
  // through GetInstance.
  instance = this;
  GuardarPoseCameraMenu();
  MostrarAbertura();
  if (CenarioManager* catalogo = CenarioManager::GetInstance()) {
    // The levels are stored by value and null catalogue entries are dropped, so an index into
    // niveis may differ from the catalogue's: from {A, null, B}, B ends up at 1 rather than 2.
    // Without a catalogue the list is left as it was.
    niveis.clear();
    for (const CenarioInfo* c : catalogo->GetListaCenarios())
      if (c) niveis.push_back(*c);
  }
  MontarListasAnimais();
  // The popup registers itself as the shared one when it wakes, and hides at once.
  MostrarNo(popupEntregarItem, true);
  PlayerInfo::GetInstance();
  // The suffix follows the version with no space between: version 1.2 with suffix b reads v1.2b.
  if (engine::Label* lb = lbVersaoJogo.Get()) {
    lb->SetText("Paw Bolt v" + engine::Device::Version() + sufixoVersao);
  }
  BindButtons();
}

// Each listener is removed only if its flag says it was added, and its owner is looked up again
// because it may be gone before the menu is.
void MenuManager::OnDestroy() {
  UnbindButtons();
  if (ouvindoInicio_)
    if (GameManager* gm = GameManager::GetInstance()) gm->AoIniciar.Remove<&MenuManager::Ocultar>(this);
  if (ouvindoRewarded_)
    if (AnunciosHelper* ads = AnunciosHelper::GetInstance())
      ads->AoFecharRewarded.Remove<&MenuManager::RetornoRewardedMoedasGratis>(this);
  // Cleared only while it still points here; if another menu has already woken and taken the
  // pointer, its registration survives.
  if (instance == this) instance = nullptr;
}

void MenuManager::Start() {
  if (engine::Button* b = btAvaliarJogo.Get()) {
    const auto* platform = GetWorld().GetSystem<engine::Platform>();
    // The button shows until the key exists in the preferences, whatever its value. With no
    // platform system there is nothing to ask, so it shows.
    b->GetNode().SetActive(!platform || !platform->prefs.HasKey("avaliouGame"));
  }
  AnalyticsHelper::ReportarTela("Menu_Principal");
  GameManager* gm = GameManager::GetInstance();
  if (gm) {
    // Listening starts before the phase is tested below. If a run is already going, Ocultar takes
    // the listener off again and clears the flag, so both paths leave the two in agreement.
    gm->AoIniciar.Add<&MenuManager::Ocultar>(this);
    ouvindoInicio_ = true;
  }
  RestaurarAnimalSalvo();
  PedirVideosDoMenu();
  AlternarNiveis(0);
  EncontrarAnimalSelecionado();
  IniciarNotificacoes();
  // A run that started by itself (play again, a level switch, --play) started before this frame:
  // its start event has gone by, so the menu hides now and the intro does not play.
  if (gm && gm->Fase() != FaseCorrida::MENU) {
    Ocultar();
    // The return after this keeps the fade routine from starting over a run in progress.
    PularAbertura();
    return;
  }
  StartRoutine(FadeInAbertura());
}

void MenuManager::Update() {
  AtualizarBotaoMoedasGratis();
  // The result is ignored: a press that closes nothing has no further effect here. Without an
  // input system the back key is simply never read.
  if (auto* input = GetWorld().GetSystem<engine::Input>(); input && input->BackPressed()) TratarVoltar();
}

// Closes at most one layer per press by returning at the first match, so the order of the tests is
// the order of priority. With the item popup over the options, the first press closes the popup
// and the second the options. False means the press was left to the service's screens, fell during
// a camera flight or found nothing open.
bool MenuManager::TratarVoltar() {
  // Tested before everything else; otherwise one press could close a service screen and a menu
  // panel under it together.
  if (ServicosJogoMostrando(GetWorld())) return false;
  if (cameraEmVoo_) return false;  // nothing to close until the camera has landed
  // This panel decides for itself whether it uses the press; when it returns false the search goes
  // on below.
  if (PainelTeclas* teclas = PainelTeclas::GetInstance(); teclas && teclas->TratarVoltar()) return true;
  if (PopupEntregaItem* popup = PopupEntregaItem::GetInstance(); popup && popup->Mostrando()) {
    popup->Fechar();
    return true;
  }
  if (NoMostrando(panelItensGratis)) {
    FecharItensGratis();
    return true;
  }
  if (NoMostrando(panelSelecaoDeNivel)) {
    FecharTelaSelecaoDeNivel();
    return true;
  }
  // Must come before the animal selection test, since the shop can lie over that panel: the first
  // press then closes the shop and leaves the selection for the next one.
  if (LojaAberta()) {
    FecharLojaColetaveis();
    return true;
  }
  if (NoMostrando(panelOpcoes)) {
    FecharTelaOpcoes();
    return true;
  }
  // Opening the credits hides the options, so the options test above fails while they show. From
  // the credits, one press leads back to the options and a second to the main panel.
  if (NoMostrando(panelCreditos)) {
    FecharTelaCreditos();
    return true;
  }
  // The confirmation counts only while the selection panel shows, and it goes first: one press
  // drops the question, the next leaves the selection.
  if (SelecaoAberta()) {
    if (NoMostrando(popupConfirmarDesbloqueio))
      FecharPopupConfirmarDesbloqueio();
    else
      FecharTrocaPersonagem();
    return true;
  }
  return false;
}

// ---- the panels ------------------------------------------------------------------------------------

void MenuManager::Ocultar() {
  // The listener and its flag go together, so OnDestroy does not try to remove it again. Start
  // also calls this directly when the run's start event has already passed.
  if (GameManager* gm = GameManager::GetInstance()) gm->AoIniciar.Remove<&MenuManager::Ocultar>(this);
  ouvindoInicio_ = false;
  // The button is locked, not hidden, apart from the main panel. Within the panel methods here,
  // only FecharItensGratis unlocks it again.
  if (engine::Button* b = botaoLojaColetaveis.Get()) b->interactable = false;
  MostrarNo(panelMenuPrincipal, false);
}

// Serves two buttons, btAbrirSelecaoDeNivel and btJogar. As with the options and free items, the
// main panel gives way to the new one and the matching close method swaps them back, so a new exit
// has to restore the main panel too.
void MenuManager::AbrirTelaSelecaoDeNivel() {
  AudioHelper::ClickBotao();
  MostrarNo(panelMenuPrincipal, false);
  MostrarNo(panelSelecaoDeNivel, true);
  // Passes a step of 0, where the arrows pass 1 and -1, after the panel is active.
  AlternarNiveis(0);
}

void MenuManager::FecharTelaSelecaoDeNivel() {
  AudioHelper::VoltarTela();
  MostrarNo(panelSelecaoDeNivel, false);
  MostrarNo(panelMenuPrincipal, true);
}

void MenuManager::AbrirTelaOpcoes() {
  AudioHelper::ClickBotao();
  MostrarNo(panelMenuPrincipal, false);
  MostrarNo(panelOpcoes, true);
}

// Goes back to the main panel, the one place the options are opened from in this group of methods;
// the credits only pass through here on their way out.
void MenuManager::FecharTelaOpcoes() {
  AudioHelper::VoltarTela();
  MostrarNo(panelOpcoes, false);
  MostrarNo(panelMenuPrincipal, true);
}

void MenuManager::AbrirTelaCreditos() {
  // Idle ads are barred from here until FecharTelaCreditos allows them again. A new way out of the
  // credits has to go through that method, or the bar stays in place.
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->SetPodeMostrarAdOcioso(false);
  AudioHelper::ClickBotao();
  MostrarNo(panelOpcoes, false);
  // The text is refreshed before the panel is activated, so the credits do not appear with old
  // text.
  if (OpcoesManager* opcoes = OpcoesManager::GetOpcoes()) opcoes->AtualizarTextoTelaCreditos();
  MostrarNo(panelCreditos, true);
}

void MenuManager::FecharTelaCreditos() {
  if (AnunciosHelper* ads = AnunciosHelper::GetInstance()) ads->SetPodeMostrarAdOcioso(true);
  AudioHelper::VoltarTela();
  MostrarNo(panelCreditos, false);
  // Returns to the options rather than the main panel, because the credits replaced the options;
  // the main panel stays hidden throughout.
  MostrarNo(panelOpcoes, true);
}

void MenuManager::AbrirItensGratis() {
  AudioHelper::ClickBotao();
  MostrarNo(panelMenuPrincipal, false);
  MostrarNo(panelItensGratis, true);
  // The shop button is locked while the free items show, so the shop cannot be opened from it over
  // them; FecharItensGratis undoes this.
  if (engine::Button* b = botaoLojaColetaveis.Get()) b->interactable = false;
}

void MenuManager::FecharItensGratis() {
  AudioHelper::VoltarTela();
  MostrarNo(panelItensGratis, false);
  MostrarNo(panelMenuPrincipal, true);
  // Unlocks without looking at the earlier state: the button ends up enabled even if it was locked
  // before the free items opened.
  if (engine::Button* b = botaoLojaColetaveis.Get()) b->interactable = true;
}

// Called once, at the end of Awake. Each listener is a method given as a template argument, fixed
// at compile time, which is why every button brings its own small lambda while the helper does
// only the null test.
void MenuManager::BindButtons() {
  auto ligar = [](const engine::Ref<engine::Button>& ref, auto metodo) {
    if (engine::Button* b = ref.Get()) metodo(*b);
  };
  ligar(btAbrirSelecaoDeNivel,
        [this](engine::Button& b) { b.onClick.Add<&MenuManager::AbrirTelaSelecaoDeNivel>(this); });
  // Same listener as btAbrirSelecaoDeNivel: pressing play opens the level selection and does not
  // start a run.
  ligar(btJogar, [this](engine::Button& b) { b.onClick.Add<&MenuManager::AbrirTelaSelecaoDeNivel>(this); });
  ligar(btFecharSelecaoDeNivel,
        [this](engine::Button& b) { b.onClick.Add<&MenuManager::FecharTelaSelecaoDeNivel>(this); });
  ligar(btAbrirOpcoes, [this](engine::Button& b) { b.onClick.Add<&MenuManager::AbrirTelaOpcoes>(this); });
  ligar(btFecharOpcoes, [this](engine::Button& b) { b.onClick.Add<&MenuManager::FecharTelaOpcoes>(this); });
  ligar(btAbrirCreditos, [this](engine::Button& b) { b.onClick.Add<&MenuManager::AbrirTelaCreditos>(this); });
  ligar(btFecharCreditos,
        [this](engine::Button& b) { b.onClick.Add<&MenuManager::FecharTelaCreditos>(this); });
  ligar(btAbrirItensGratis,
        [this](engine::Button& b) { b.onClick.Add<&MenuManager::AbrirItensGratis>(this); });
  ligar(btFecharItensGratis,
        [this](engine::Button& b) { b.onClick.Add<&MenuManager::FecharItensGratis>(this); });
  ligar(btAvancarNivel, [this](engine::Button& b) { b.onClick.Add<&MenuManager::AvancarNivel>(this); });
  ligar(btRetrocederNivel, [this](engine::Button& b) { b.onClick.Add<&MenuManager::RetrocederNivel>(this); });
  ligar(btDesbloquear, [this](engine::Button& b) { b.onClick.Add<&MenuManager::DesbloquearCenario>(this); });
  ligar(btJogarCenario, [this](engine::Button& b) { b.onClick.Add<&MenuManager::JogarCenario>(this); });
  // The remaining buttons are bound by the source files that own their concern; a new button of
  // theirs belongs in those methods.
  BindButtonsPersonagens();
  BindButtonsExterno();
  BindButtonsLoja();
}

void MenuManager::UnbindButtons() {
  // Listeners of a destroyed component are skipped by the events; the buttons go with the scene.
  UnbindButtonsPersonagens();
  UnbindButtonsExterno();
}

// The click event passes no arguments, so each arrow needs a method of its own to supply the step.
void MenuManager::AvancarNivel() { AlternarNiveis(1); }
void MenuManager::RetrocederNivel() { AlternarNiveis(-1); }

// ---- queries ----------------------------------------------------------------------------------------

bool MenuManager::SelecaoAberta() const { return NoMostrando(panelPersonagens); }

// ---- the field table --------------------------------------------------------------------------------

ENGINE_REGISTER_COMPONENT(MenuManager, [](engine::FieldTable<MenuManager>& f) {
  // the main menu and level selection
  f.Field("sufixoVersao", &MenuManager::sufixoVersao);
  // Each key is a plain string paired with a member pointer. The compiler checks the member but
  // not the text, so renaming a member leaves its old key in force, and data that uses the key
  // must change together with it.
  f.Field("panelMenuPrincipal", &MenuManager::panelMenuPrincipal);
  f.Field("panelPersonagens", &MenuManager::panelPersonagens);
  f.Field("panelOpcoes", &MenuManager::panelOpcoes);
  f.Field("panelCreditos", &MenuManager::panelCreditos);
  f.Field("panelSelecaoDeNivel", &MenuManager::panelSelecaoDeNivel);
  f.Field("panelItensGratis", &MenuManager::panelItensGratis);
  f.Field("botaoLojaColetaveis", &MenuManager::botaoLojaColetaveis);
  f.Field("btVerAdsPorMoeda", &MenuManager::btVerAdsPorMoeda);
  f.Field("btAvaliarJogo", &MenuManager::btAvaliarJogo);
  f.Field("popupEntregarItem", &MenuManager::popupEntregarItem);
  f.Field("qtdMoedasPorVideoAds", &MenuManager::qtdMoedasPorVideoAds);
  f.Field("lbVersaoJogo", &MenuManager::lbVersaoJogo);
  // A label, in spite of its name, whereas custoDesbloqueioNovaEspecie further down is a plain
  // number with a default of 100.
  f.Field("custoNivel", &MenuManager::custoNivel);
  f.Field("lbMaxDist", &MenuManager::lbMaxDist);
  f.Field("btDesbloquear", &MenuManager::btDesbloquear);
  f.Field("btJogarCenario", &MenuManager::btJogarCenario);
  f.Field("btAvancarNivel", &MenuManager::btAvancarNivel);
  f.Field("btRetrocederNivel", &MenuManager::btRetrocederNivel);
  f.Field("estrelas", &MenuManager::estrelas);
  f.Field("imgCapa", &MenuManager::imgCapa);
  f.Field("imgCadeado", &MenuManager::imgCadeado);
  f.Field("btAbrirSelecaoDeNivel", &MenuManager::btAbrirSelecaoDeNivel);
  f.Field("btFecharSelecaoDeNivel", &MenuManager::btFecharSelecaoDeNivel);
  f.Field("btAbrirPersonagens", &MenuManager::btAbrirPersonagens);
  f.Field("btAbrirOpcoes", &MenuManager::btAbrirOpcoes);
  f.Field("btFecharOpcoes", &MenuManager::btFecharOpcoes);
  f.Field("btAbrirCreditos", &MenuManager::btAbrirCreditos);
  f.Field("btFecharCreditos", &MenuManager::btFecharCreditos);
  f.Field("btAbrirItensGratis", &MenuManager::btAbrirItensGratis);
  f.Field("btFecharItensGratis", &MenuManager::btFecharItensGratis);
  f.Field("btFacebook", &MenuManager::btFacebook);
  f.Field("btInstagram", &MenuManager::btInstagram);
  f.Field("btSite", &MenuManager::btSite);
  f.Field("btMaisJogos", &MenuManager::btMaisJogos);
  f.Field("btCompartilharJogo", &MenuManager::btCompartilharJogo);
  f.Field("urlFacebook", &MenuManager::urlFacebook);
  f.Field("urlInstagram", &MenuManager::urlInstagram);
  f.Field("urlSite", &MenuManager::urlSite);
  f.Field("urlLoja", &MenuManager::urlLoja);
  f.Field("urlMaisJogos", &MenuManager::urlMaisJogos);
  f.Field("idAppNotificacoes", &MenuManager::idAppNotificacoes);
  // animal selection
  f.Field("lbNomeEspecie", &MenuManager::lbNomeEspecie);
  f.Field("lbNomeRaca", &MenuManager::lbNomeRaca);
  f.Field("btAbasEspecies", &MenuManager::btAbasEspecies);
  f.Field("btJogar", &MenuManager::btJogar);
  f.Field("custoDesbloqueioNovaEspecie", &MenuManager::custoDesbloqueioNovaEspecie);
  f.Field("animais", &MenuManager::animais);
  // The two arrow keys are spelled differently, alterar here and alternar in the next; each
  // repeats its member exactly, so evening them out would change a key.
  f.Field("alterarRacaUp", &MenuManager::alterarRacaUp);
  f.Field("alternarRacaDown", &MenuManager::alternarRacaDown);
  f.Field("btSelecionar", &MenuManager::btSelecionar);
  f.Field("btDesbloquearAnimal", &MenuManager::btDesbloquearAnimal);
  f.Field("btDesbloquearEspecie", &MenuManager::btDesbloquearEspecie);
  f.Field("inputNomePersonagem", &MenuManager::inputNomePersonagem);
  f.Field("lbCustoAnimal", &MenuManager::lbCustoAnimal);
  f.Field("lbCustoEspecie", &MenuManager::lbCustoEspecie);
  f.Field("spriteColetavelBotao", &MenuManager::spriteColetavelBotao);
  f.Field("popupConfirmarDesbloqueio", &MenuManager::popupConfirmarDesbloqueio);
  f.Field("msgPopupConfirmarDesbloqueio", &MenuManager::msgPopupConfirmarDesbloqueio);
  f.Field("btConfirmarDesbloqueioAnimal", &MenuManager::btConfirmarDesbloqueioAnimal);
  f.Field("btConfirmarDesbloqueioEspecie", &MenuManager::btConfirmarDesbloqueioEspecie);
  f.Field("btCancelarDesbloqueio", &MenuManager::btCancelarDesbloqueio);
  f.Field("lbNomePet", &MenuManager::lbNomePet);
  f.Field("inputPlaceholder", &MenuManager::inputPlaceholder);
  f.Field("btHabilitaNomear", &MenuManager::btHabilitaNomear);
  f.Field("btSalvarNome", &MenuManager::btSalvarNome);
  f.Field("btFecharPersonagens", &MenuManager::btFecharPersonagens);
  // the menu camera and the intro
  f.Field("cameraMenu", &MenuManager::cameraMenu);
  f.Field("cameraSelecaoPersonagem", &MenuManager::cameraSelecaoPersonagem);
  f.Field("animCameraSelecPersonagem", &MenuManager::animCameraSelecPersonagem);
  f.Field("clipCameraSelecPersonagem", &MenuManager::clipCameraSelecPersonagem);
  f.Field("fadeEntrada", &MenuManager::fadeEntrada);
  f.Field("logo", &MenuManager::logo);
  f.Field("delayFadeIn", &MenuManager::delayFadeIn);
  f.Field("velocidadeFadeIn", &MenuManager::velocidadeFadeIn);
  f.Field("yDestinoLogo", &MenuManager::yDestinoLogo);
  f.Field("escalaDestinoLogo", &MenuManager::escalaDestinoLogo);
  // the collectibles shop
  f.Field("lojaColetaveis", &MenuManager::lojaColetaveis);
  // Registered here like the rest, though its listener is not among those BindButtons adds
  // directly.
  f.Field("btAdquirirMais", &MenuManager::btAdquirirMais);
})

}  // namespace game
