// MenuManager: animal selection (species tabs, breeds, unlocking, naming, confirming).

#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"
#include "game/localization/caixa_alta.h"
#include "game/localization/textos.h"
#include "game/menu/menu_manager.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/run/game_manager.h"
#include "game/screens/hud.h"
#include "game/services/analytics_helper.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

// The tab of the browsed species sits lower than the others.
constexpr float kAlturaAbaPersonagens = 50;
constexpr float kAlturaAbaEscolhidaPersonagens = 30;

void MostrarNoPersonagens(engine::Node* n, bool ativo) {
  if (n) n->SetActive(ativo);
}

template <class T>
void MostrarPersonagens(const engine::Ref<T>& ref, bool ativo) {
  if (T* c = ref.Get()) MostrarNoPersonagens(&c->GetNode(), ativo);
}

// The template reaches the node through a component's GetNode(); here the reference is the node
// itself. Being no template, this overload wins when both match equally well.
void MostrarPersonagens(const engine::Ref<engine::Node>& ref, bool ativo) {
  MostrarNoPersonagens(ref.Get(), ativo);
}

void TextoPersonagens(const engine::Ref<engine::Label>& ref, std::string_view texto) {
  if (engine::Label* lb = ref.Get()) lb->SetText(texto);
}

// An unlock the player cannot pay for is drawn grey as well as refusing presses.
void HabilitarPersonagens(const engine::Ref<engine::Button>& ref, bool ativo) {
  engine::Button* b = ref.Get();
  if (!b) return;
  b->interactable = ativo;
  // The grey goes on the button's own image; a button whose node has none still refuses presses
  // but keeps its look.
  if (auto* img = b->GetNode().GetComponent<engine::Image>()) img->grey = !ativo;
}

const std::string& TextoChavePersonagens(ChaveTextos chave) {
  return Textos::GetInstance().ObterTexto(chave);
}

ChaveTextos ChaveEspeciePersonagens(int especie) {
  switch (static_cast<TipoAnimal>(especie)) {
    case TipoAnimal::GATO: return ChaveTextos::GATOS;
    case TipoAnimal::RAPOSA: return ChaveTextos::RAPOSAS;
    default: return ChaveTextos::CAES;
  }
}

// The species as analytics names it: the enumerator's own spelling.
const char* NomeTipoAnimalPersonagens(TipoAnimal tipo) {
  // Fixed strings, not the translated headings, keep a species under one name in the reports
  // whatever language the game runs in.
  switch (tipo) {
    case TipoAnimal::CAO: return "CAO";
    case TipoAnimal::GATO: return "GATO";
    case TipoAnimal::URSO: return "URSO";
    case TipoAnimal::RAPOSA: return "RAPOSA";
    default: return "INDEFINIDO";
  }
}

// The code of the animal now on the player. INDEFINIDO covers both a missing player status and a
// player with no animal, so callers compare codes without a null check.
CodigoAnimais CodigoNoJogadorPersonagens() {
  const PlayerStatus* ps = PlayerStatus::GetInstance();
  const Animal* a = ps ? ps->GetAnimalSelecionado() : nullptr;
  return a ? a->codigo : CodigoAnimais::INDEFINIDO;
}

}  // namespace

// ---- creation and the first frame ------------------------------------------------------------------

void MenuManager::MontarListasAnimais() {
  // Emptied first, so that running this again does not list a model twice. Each list keeps the
  // order of animais, and that order matters: indiceRaca counts along it, and its first entry is
  // the breed DesbloquearEspecie grants.
  for (auto& lista : listasAnimais) lista.clear();
  for (const engine::Ref<Animal>& ref : animais) {
    Animal* a = ref.Get();
    if (!a) continue;
    const int tipo = static_cast<int>(a->tipo);
    // The range is tested while tipo is still an int. Cast to size_t first, a negative species
    // would become a huge index into listasAnimais.
    if (tipo < 0 || tipo >= kEspecies) {
      engine::Log::Line(engine::Concat("MenuManager: the model ", a->GetNode().Name(), " has species ", tipo,
                                       ", not 0 to 3; left out of the selection"));
      continue;
    }
    listasAnimais[static_cast<size_t>(tipo)].push_back(a);
  }
}

// Finds the scene's model with the stored code and puts it on the player, unless the player has it
// already. The first model that matches ends the search.
void MenuManager::RestaurarAnimalSalvo() {
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  PlayerStatus* ps = PlayerStatus::GetInstance();
  if (!perfil || !ps) return;
  const CodigoAnimais salvo = perfil->ObterCodigoAnimalSalvo();
  for (const engine::Ref<Animal>& ref : animais) {
    const Animal* a = ref.Get();
    if (!a || a->codigo != salvo) continue;
    // The player status already stands the stored choice on the player; building it again would
    // only throw away a copy that is already right.
    if (CodigoNoJogadorPersonagens() != salvo) ps->SetAnimalSelecionado(*a);
    return;
  }
  // No model for the stored code: the player status has logged it and shows its default animal.
}

void MenuManager::BindButtonsPersonagens() {
  // Gives null for a reference without a button, so a scene that lacks one button loses only that
  // binding and the others still go through.
  auto clique = [](const engine::Ref<engine::Button>& ref) -> engine::Event<>* {
    engine::Button* b = ref.Get();
    return b ? &b->onClick : nullptr;
  };
  // Each tab's species is a template argument, fixed at compile time, so the switch needs one case
  // per species. A change of kEspecies stops the build here until the cases follow.
  static_assert(kEspecies == 4);
  for (size_t i = 0; i < btAbasEspecies.size() && i < static_cast<size_t>(kEspecies); ++i) {
    engine::Event<>* e = clique(btAbasEspecies[i]);
    if (!e) continue;
    switch (i) {
      case 0: e->Add<&MenuManager::PressionarAba<0>>(this); break;
      case 1: e->Add<&MenuManager::PressionarAba<1>>(this); break;
      case 2: e->Add<&MenuManager::PressionarAba<2>>(this); break;
      default: e->Add<&MenuManager::PressionarAba<3>>(this); break;
    }
  }
  if (auto* e = clique(btAbrirPersonagens)) e->Add<&MenuManager::AbrirTrocaPersonagem>(this);
  if (auto* e = clique(btFecharPersonagens)) e->Add<&MenuManager::FecharTrocaPersonagem>(this);
  if (auto* e = clique(alterarRacaUp)) e->Add<&MenuManager::PressionarSetaRaca<1>>(this);
  if (auto* e = clique(alternarRacaDown)) e->Add<&MenuManager::PressionarSetaRaca<-1>>(this);
  if (auto* e = clique(btSelecionar)) e->Add<&MenuManager::ConfirmarAnimal>(this);
  if (auto* e = clique(btDesbloquearAnimal)) e->Add<&MenuManager::PedirDesbloqueio<false>>(this);
  if (auto* e = clique(btDesbloquearEspecie)) e->Add<&MenuManager::PedirDesbloqueio<true>>(this);
  // Breed and species have separate confirm buttons because they spend different things;
  // AbrirPopupConfirmarDesbloqueio shows only the one that applies.
  if (auto* e = clique(btConfirmarDesbloqueioAnimal)) e->Add<&MenuManager::DesbloquearAnimal>(this);
  if (auto* e = clique(btConfirmarDesbloqueioEspecie)) e->Add<&MenuManager::DesbloquearEspecie>(this);
  if (auto* e = clique(btCancelarDesbloqueio)) e->Add<&MenuManager::FecharPopupConfirmarDesbloqueio>(this);
  if (auto* e = clique(btHabilitaNomear)) e->Add<&MenuManager::AbrirEditorNome>(this);
  if (auto* e = clique(btSalvarNome)) e->Add<&MenuManager::SalvarNomeDoAnimal>(this);
}

void MenuManager::UnbindButtonsPersonagens() {
  // The buttons live in the same scene as the menu and go with it; a destroyed listener is skipped.
}

// ---- opening and closing -----------------------------------------------------------------------------

void MenuManager::MostrarPreviaAtual(bool ativo) {
  // Acts on whichever model animalSelecionado names at this moment. Code that changes the
  // selection therefore hides first, reassigns, then shows; reassigning first would leave the old
  // model standing beside the new one.
  if (Animal* a = animalSelecionado.Get()) a->GetNode().SetActive(ativo);
}

// The first half of opening: it swaps the models and starts the camera. The panel itself comes
// from TerminarVooParaPersonagem, which the flight calls when it ends.
void MenuManager::AbrirTrocaPersonagem() {
  // Opening again while the flight runs or the panel shows would start a second flight.
  if (SelecaoAberta() || CameraEmVoo()) return;
  if (HUD* hud = HUD::GetInstance()) hud->SetEstadoHUD(EstadoHUD::SELECAO_PERSONAGEM);
  TextoPersonagens(inputPlaceholder, TextoChavePersonagens(ChaveTextos::SEM_NOME));
  AudioHelper::ClickBotao();
  if (engine::Node* n = panelMenuPrincipal.Get()) n->SetActive(false);
  PlayerStatus* ps = PlayerStatus::GetInstance();
  // Browsing opens on the species the player has now, or on dogs when no animal is chosen yet.
  const TipoAnimal tipoNoJogador =
      ps && ps->TemAnimalSelecionado() ? ps->GetTipoAnimalSelecionado() : TipoAnimal::CAO;
  const int especie = static_cast<int>(tipoNoJogador);
  // This value indexes listasAnimais on the next line, so a species outside 0 to 3 falls back to
  // 0.
  indiceEspecies = especie >= 0 && especie < kEspecies ? especie : 0;
  const bool variasRacas = listasAnimais[static_cast<size_t>(indiceEspecies)].size() > 1;
  MostrarPersonagens(alterarRacaUp, variasRacas);
  MostrarPersonagens(alternarRacaDown, variasRacas);
  // The copy on the player is hidden while the preview models are on show; FecharTrocaPersonagem
  // brings it back.
  if (ps) ps->ToggleAnimalSelecionado(false);
  // Hides the model left from an earlier visit while animalSelecionado still names it, since the
  // next call replaces that reference.
  MostrarPreviaAtual(false);
  EncontrarAnimalSelecionado();
  MostrarPreviaAtual(true);
  StartRoutine(MoverCameraParaPersonagem());
}

// The order of these two steps matters. TrocarEspecie resets the breed to 0 once the selection is
// open, so it runs while the panel is still hidden and keeps the breed that
// EncontrarAnimalSelecionado found. With the panel shown first, the player would land on the first
// breed instead of their own.
void MenuManager::TerminarVooParaPersonagem() {
  TrocarEspecie(indiceEspecies);
  if (engine::Node* n = panelPersonagens.Get()) n->SetActive(true);
}

// Serves both the close button and ConfirmarAnimal. The preview goes and the player's own copy
// returns, which after a confirmation is the new animal. The main panel is not shown here:
// VoltarCameraParaMenu does that when the camera is back.
void MenuManager::FecharTrocaPersonagem() {
  if (engine::Node* n = panelPersonagens.Get()) n->SetActive(false);
  MostrarPreviaAtual(false);
  PlayerStatus* ps = PlayerStatus::GetInstance();
  if (ps) ps->ToggleAnimalSelecionado(true);
  // The play button needs an animal on the player, so it stays hidden while none has been chosen.
  MostrarPersonagens(btJogar, ps && ps->TemAnimalSelecionado());
  AudioHelper::VoltarTela();
  if (HUD* hud = HUD::GetInstance()) hud->SetEstadoHUD(EstadoHUD::MENU);
  StartRoutine(VoltarCameraParaMenu());
}

// ---- browsing ------------------------------------------------------------------------------------------

void MenuManager::EncontrarAnimalSelecionado() {
  // Starts at the first breed and moves only on a match. If the player's animal is third in the
  // list, indiceRaca ends at 2; if it belongs to another species, or there is none, it stays 0.
  indiceRaca = 0;
  if (indiceEspecies < 0 || indiceEspecies >= kEspecies) indiceEspecies = 0;
  const std::vector<Animal*>& lista = listasAnimais[static_cast<size_t>(indiceEspecies)];
  const PlayerStatus* ps = PlayerStatus::GetInstance();
  if (ps && ps->TemAnimalSelecionado()) {
    const CodigoAnimais codigo = CodigoNoJogadorPersonagens();
    for (size_t i = 0; i < lista.size(); ++i)
      if (lista[i] && lista[i]->codigo == codigo) {
        indiceRaca = static_cast<int>(i);
        break;
      }
  }
  // A species without models leaves the preview null instead of reading element 0 of an empty
  // list.
  animalSelecionado = lista.empty() ? nullptr : lista[static_cast<size_t>(indiceRaca)];
}

// Makes idcEspc the browsed species: tabs, heading, preview and breed details all follow. An index
// out of range is logged and changes nothing on screen, though the sound has played by then.
void MenuManager::TrocarEspecie(int idcEspc) {
  if (AudioHelper* audio = AudioHelper::GetInstance()) AudioHelper::TocarSom2D(audio->somAlternarEspecie);
  if (idcEspc < 0 || idcEspc >= kEspecies) {
    engine::Log::Line(engine::Concat("MenuManager: no species ", idcEspc));
    return;
  }
  indiceEspecies = idcEspc;
  // The balances show the browsed species' collectible while this panel is open.
  if (HUD* hud = HUD::GetInstance()) hud->especieNaSelecao = static_cast<TipoAnimal>(indiceEspecies);
  for (size_t i = 0; i < btAbasEspecies.size(); ++i) {
    engine::Button* aba = btAbasEspecies[i].Get();
    if (!aba) continue;
    const bool escolhida = static_cast<int>(i) == indiceEspecies;
    // The chosen tab refuses presses, since pressing it again would only throw the player back to
    // the first breed of the same species.
    aba->interactable = !escolhida;
    if (auto* rt = aba->GetNode().GetComponent<engine::RectTransform>())
      rt->anchoredPosition.y = escolhida ? kAlturaAbaEscolhidaPersonagens : kAlturaAbaPersonagens;
  }
  // indiceEspecies has changed already, but animalSelecionado still names the old species' model
  // until AlterarAnimal runs, so this hides the right one.
  MostrarPreviaAtual(false);
  // During the opening flight the panel is not showing yet: the breed found on the player stays.
  if (SelecaoAberta()) indiceRaca = 0;
  AtualizaUITrocaEspecie();
  AlterarAnimal();
}

// Steps through the breeds and wraps at both ends. With three breeds, a step up from 2 gives 3 and
// becomes 0, and a step down from 0 gives -1 and becomes 2. With no breeds the index stays 0.
void MenuManager::AlternaRaca(int dir) {
  MostrarPreviaAtual(false);
  const int total = static_cast<int>(listasAnimais[static_cast<size_t>(indiceEspecies)].size());
  indiceRaca += dir;
  if (indiceRaca >= total) indiceRaca = 0;
  if (indiceRaca < 0) indiceRaca = total > 0 ? total - 1 : 0;
  if (AudioHelper* audio = AudioHelper::GetInstance()) AudioHelper::TocarSom2D(audio->somAlternarAnimal);
  AlterarAnimal();
}

// Brings animalSelecionado into line with indiceEspecies and indiceRaca, then shows the model and
// refreshes the panel. It does not hide the previous model, so a caller that moves either index
// must do that first, as TrocarEspecie and AlternaRaca do.
void MenuManager::AlterarAnimal() {
  const std::vector<Animal*>& lista = listasAnimais[static_cast<size_t>(indiceEspecies)];
  MostrarPersonagens(alterarRacaUp, lista.size() > 1);
  MostrarPersonagens(alternarRacaDown, lista.size() > 1);
  // Guards the access below: an index that fitted one species' list may lie past the end of a
  // shorter one.
  if (indiceRaca < 0 || static_cast<size_t>(indiceRaca) >= lista.size()) indiceRaca = 0;
  animalSelecionado = lista.empty() ? nullptr : lista[static_cast<size_t>(indiceRaca)];
  MostrarPreviaAtual(true);
  AtualizarUITrocaAnimal();
}

void MenuManager::AtualizaUITrocaEspecie() {
  TextoPersonagens(lbNomeEspecie,
                   ParaCaixaAlta(TextoChavePersonagens(ChaveEspeciePersonagens(indiceEspecies))));
}

// Redraws the panel for the previewed animal from what the profile says, without changing the
// profile. There are three cases: the animal is owned, only its species is owned, or neither is.
// Closing the shop runs it too, since the balances may have changed there. With no model to
// preview, the panel keeps what it showed.
void MenuManager::AtualizarUITrocaAnimal() {
  const Animal* a = animalSelecionado.Get();
  const PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!a || !perfil) return;
  const bool temAnimal = perfil->TemAnimal(a->codigo);
  // Selecting is offered only when it would change something: the animal is owned and is not the
  // one on the player.
  MostrarPersonagens(btSelecionar, temAnimal && a->codigo != CodigoNoJogadorPersonagens());
  MostrarPersonagens(lbCustoAnimal, !temAnimal);
  MostrarPersonagens(lbNomePet, temAnimal);
  if (perfil->TemEspecie(a->tipo)) {
    TextoPersonagens(lbCustoAnimal, engine::Concat(TextoChavePersonagens(ChaveTextos::DESBLOQUEAR), "\n",
                                                   a->custoDesbloqueio));
    // The collectible icons are drawn shapes, not pictures: the button holds one of each, named as
    // the HUD's with "Botao" after it, and shows the one the HUD would.
    if (engine::Image* sprite = spriteColetavelBotao.Get()) {
      const HUD* hud = HUD::GetInstance();
      const engine::Node* icone = hud ? hud->GetIconeColetavel(indiceEspecies) : nullptr;
      // An icon named X in the HUD picks the child named XBotao, so renaming either node breaks
      // the match and leaves the button without an icon.
      const std::string nome = icone ? icone->Name() + "Botao" : std::string();
      engine::Node& caixa = sprite->GetNode();
      for (size_t i = 0; i < caixa.ChildCount(); ++i) {
        engine::Node* filho = caixa.Child(i);
        // Without a HUD or an icon the name is empty and all the children are hidden; the
        // emptiness test keeps a child with no name from matching.
        filho->SetActive(!nome.empty() && filho->Name() == nome);
      }
    }
    MostrarPersonagens(btDesbloquearAnimal, !temAnimal);
    if (temAnimal) {
      const std::string nome = perfil->ObterNomeDoAnimal(a->codigo);
      engine::TextInput* editor = inputNomePersonagem.Get();
      if (nome.empty()) {
        engine::Log::Line("Animal ainda não nomeado.");
        if (editor) editor->SetText("");
        TextoPersonagens(lbNomePet, TextoChavePersonagens(ChaveTextos::TXT_NOMEAR_ANIMAIS));
      } else {
        engine::Log::Line("Nome do animal: " + nome);
        // The field is filled along with the label, so editing starts from the present name and
        // not from the one of the animal shown before.
        if (editor) editor->SetText(nome);
        TextoPersonagens(lbNomePet, "- " + nome + " -");
      }
    }
    // Holding exactly the price is enough: with a cost of 10, 10 collectibles enable the button
    // and 9 leave it grey. The balance used is that of the animal's own species.
    HabilitarPersonagens(btDesbloquearAnimal, perfil->ObterQtdColetavel(a->tipo) >= a->custoDesbloqueio);
    MostrarPersonagens(btDesbloquearEspecie, false);
  } else {
    // A new species has one price, in coins, whichever species it is; a breed within an owned
    // species has its own price, in that species' collectible.
    TextoPersonagens(lbCustoEspecie, engine::Concat(TextoChavePersonagens(ChaveTextos::DESBLOQUEAR_ESPECIE),
                                                    "\n", custoDesbloqueioNovaEspecie));
    MostrarPersonagens(btDesbloquearAnimal, false);
    MostrarPersonagens(btDesbloquearEspecie, true);
    HabilitarPersonagens(btDesbloquearEspecie, perfil->ObterMoedas() >= custoDesbloqueioNovaEspecie);
  }
  TextoPersonagens(lbNomeRaca, ParaCaixaAlta(Textos::GetInstance().ObterNomesRacas(a->codigo)));
  // A refresh also closes a name editor left open. This call shows the edit button, so the next
  // line must come after it to hide the button again for an animal that is not owned.
  ToggleEditarNomeDoAnimal(false);
  MostrarPersonagens(btHabilitaNomear, temAnimal);
}

// ---- unlocking -------------------------------------------------------------------------------------------

void MenuManager::AbrirPopupConfirmarDesbloqueio(bool desbloqueiaEspecie) {
  // The name is read from the label on the panel, so the question repeats just what the player
  // sees there, capitals included. If the label is missing, the name is left blank.
  const engine::Label* rotulo = desbloqueiaEspecie ? lbNomeEspecie.Get() : lbNomeRaca.Get();
  TextoPersonagens(
      msgPopupConfirmarDesbloqueio,
      engine::Concat(TextoChavePersonagens(ChaveTextos::DESBLOQUEAR), ": ", rotulo ? rotulo->Text() : "",
                     "\n", TextoChavePersonagens(ChaveTextos::MSG_DESBLOQUEAR)));
  MostrarPersonagens(btConfirmarDesbloqueioAnimal, !desbloqueiaEspecie);
  MostrarPersonagens(btConfirmarDesbloqueioEspecie, desbloqueiaEspecie);
  MostrarPersonagens(popupConfirmarDesbloqueio, true);
}

void MenuManager::FecharPopupConfirmarDesbloqueio() { MostrarPersonagens(popupConfirmarDesbloqueio, false); }

void MenuManager::DesbloquearAnimal() {
  // The confirmation closes first and the price is checked again here, so a second confirm (two
  // clicks in one frame, a repeated key) finds the animal owned and spends nothing.
  FecharPopupConfirmarDesbloqueio();
  Animal* a = animalSelecionado.Get();
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!a || !perfil) return;
  if (perfil->TemAnimal(a->codigo)) {
    engine::Log::Line(
        engine::Concat("MenuManager: ", a->GetNode().Name(), " is owned already; nothing spent"));
    return;
  }
  // A breed can be bought only inside an owned species; the way into a new species is
  // DesbloquearEspecie, which brings its first breed along.
  if (!perfil->TemEspecie(a->tipo) || perfil->ObterQtdColetavel(a->tipo) < a->custoDesbloqueio) {
    engine::Log::Line(
        engine::Concat("MenuManager: ", a->GetNode().Name(), " cannot be paid now; nothing spent"));
    // The offer on screen no longer matched the profile, so the panel is redrawn to show the
    // button as it should be now.
    AtualizarUITrocaAnimal();
    return;
  }
  // The animal is added and the price taken before Salvar, so the one save holds both. A save
  // between the two could keep an animal that was never paid for.
  perfil->AdicionarAnimal(*a);
  perfil->AddQtdAoColetavel(a->tipo, -a->custoDesbloqueio, false);
  SaveGameManager::Salvar(perfil);
  if (AudioHelper* audio = AudioHelper::GetInstance()) {
    switch (a->tipo) {
      case TipoAnimal::CAO: AudioHelper::TocarSom2D(audio->somDesbloquearCao); break;
      case TipoAnimal::GATO: AudioHelper::TocarSom2D(audio->somDesbloquearGato); break;
      case TipoAnimal::RAPOSA: AudioHelper::TocarSom2D(audio->somDesbloquearRaposa); break;
      default: break;
    }
  }
  // Neither index has moved, so the same model stays in view and the panel is redrawn with it as
  // owned.
  AlterarAnimal();
}

// Buys the browsed species with coins. Ownership and price are checked here again, whatever the
// button showed, so a confirmation that comes too late spends nothing.
void MenuManager::DesbloquearEspecie() {
  FecharPopupConfirmarDesbloqueio();
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!perfil || indiceEspecies < 0 || indiceEspecies >= kEspecies) return;
  const std::vector<Animal*>& lista = listasAnimais[static_cast<size_t>(indiceEspecies)];
  // A species without models has nothing to grant, so the purchase stops before any coins are
  // taken.
  Animal* primeiro = lista.empty() ? nullptr : lista.front();
  if (!primeiro) return;
  if (perfil->TemEspecie(static_cast<TipoAnimal>(indiceEspecies))) {
    engine::Log::Line(
        engine::Concat("MenuManager: species ", indiceEspecies, " is owned already; nothing spent"));
    return;
  }
  if (perfil->ObterMoedas() < custoDesbloqueioNovaEspecie) {
    engine::Log::Line(
        engine::Concat("MenuManager: species ", indiceEspecies, " cannot be paid now; nothing spent"));
    AtualizarUITrocaAnimal();
    return;
  }
  // The species' first breed is granted, whichever breed is previewed.
  perfil->AdicionarAnimal(*primeiro);
  perfil->AddMoedas(-custoDesbloqueioNovaEspecie, false);
  SaveGameManager::Salvar(perfil);
  if (PlayerStatus* ps = PlayerStatus::GetInstance()) ps->Atualizar();
  if (AudioHelper* audio = AudioHelper::GetInstance()) AudioHelper::TocarSom2D(audio->somDesbloquearEspecie);
  // The preview stays on the breed being browsed. If that is the third one and it is not owned, it
  // remains locked, but the panel now offers it for collectibles instead of offering the species
  // for coins.
  AlterarAnimal();
  AtualizaUITrocaEspecie();
}

// ---- confirming ------------------------------------------------------------------------------------------

void MenuManager::ConfirmarAnimal() {
  // Confirming puts the animal on the player, stores its code in the profile, saves, and only then
  // closes the selection. An animal that is previewed but not owned is refused here, before
  // anything has changed.
  Animal* a = animalSelecionado.Get();
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!a || !perfil) return;
  if (!perfil->TemAnimal(a->codigo)) {
    engine::Log::Line(engine::Concat("MenuManager: ", a->GetNode().Name(), " is not owned; not selected"));
    return;
  }
  animalConfirmado = a;
  if (PlayerStatus* ps = PlayerStatus::GetInstance()) {
    ps->SetAnimalSelecionado(*a);
    // The panel is still open: the copy shows when it closes, below.
    ps->ToggleAnimalSelecionado(false);
  }
  // The stored code is what RestaurarAnimalSalvo looks up among the models, so it has to be set
  // before the save on the next line.
  perfil->SetCodigoAnimalSalvo(*a);
  SaveGameManager::Salvar(perfil);
  if (AudioHelper* audio = AudioHelper::GetInstance()) {
    switch (a->tipo) {
      case TipoAnimal::RAPOSA: AudioHelper::TocarSom2D(audio->somSelecionarRaposa); break;
      case TipoAnimal::GATO: AudioHelper::TocarSom2D(audio->somSelecionarGato); break;
      case TipoAnimal::CAO: AudioHelper::TocarSom2D(audio->somSelecionarCao); break;
      default: break;
    }
  }
  // Comes after SetAnimalSelecionado, so the game manager already finds the new animal on the
  // player.
  if (GameManager* gm = GameManager::GetInstance()) gm->AtualizarItemColetavel();
  // Breed and species go out as two reports under the same event name, told apart by their
  // parameter.
  AnalyticsHelper::ReportarEvento("Confirmar_animal", "Raca", a->TagAnalytics);
  AnalyticsHelper::ReportarEvento("Confirmar_animal", "Especie", NomeTipoAnimalPersonagens(a->tipo));
  // Comes last because it shows the player's copy again and starts the flight back; the copy must
  // be the new animal by then.
  FecharTrocaPersonagem();
}

// ---- naming
// ------------------------------------------------------------------------------------------------

void MenuManager::ToggleEditarNomeDoAnimal(bool vl) {
  // The edit button and the pair of field and save button take turns: vl true shows the pair,
  // false shows the button.
  MostrarPersonagens(btHabilitaNomear, !vl);
  MostrarPersonagens(inputNomePersonagem, vl);
  MostrarPersonagens(btSalvarNome, vl);
  // Closing happens on each refresh of the panel too, so it ends here, without a click sound and
  // without taking the keyboard.
  if (!vl) return;
  AudioHelper::ClickBotao();
  // The field takes the keyboard at once: the player types without a second tap.
  if (engine::TextInput* editor = inputNomePersonagem.Get())
    if (auto* ui = GetWorld().GetSystem<engine::UISystem>()) ui->Focus(*editor);
}

// Stores the typed name for the previewed animal. An empty text is accepted and makes the animal
// unnamed again, so the label goes back to the prompt that asks for a name.
void MenuManager::SalvarNomeDoAnimal() {
  const Animal* a = animalSelecionado.Get();
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  engine::TextInput* editor = inputNomePersonagem.Get();
  if (!a || !perfil || !editor) return;
  // A composition the input method has not committed is not part of the name.
  if (editor->IsFocused()) editor->EndEdit();
  // Read only after EndEdit has closed the editing, so the profile and the label get the same
  // final text.
  const std::string texto = editor->Text();
  perfil->SetNomeAnimal(a->codigo, texto);
  SaveGameManager::Salvar(perfil);
  // Saving does not run AtualizarUITrocaAnimal, so the label is written here in the same form: Rex
  // becomes "- Rex -".
  TextoPersonagens(lbNomePet, texto.empty() ? TextoChavePersonagens(ChaveTextos::TXT_NOMEAR_ANIMAIS)
                                            : "- " + texto + " -");
  AudioHelper::ClickBotao();
  ToggleEditarNomeDoAnimal(false);
}

// ---- queries
// -----------------------------------------------------------------------------------------------

Animal* MenuManager::AnimalPrevisto() const { return animalSelecionado.Get(); }

// An index outside 0 to 3 gets an empty list. That list is static because a reference is returned,
// and a local one would be gone by the time the caller used it.
const std::vector<Animal*>& MenuManager::ListaAnimais(int especie) const {
  static const std::vector<Animal*> vazia;
  return especie >= 0 && especie < kEspecies ? listasAnimais[static_cast<size_t>(especie)] : vazia;
}

}  // namespace game
