// MenuManager: the level carousel (owned or locked, its stars, unlocking with coins, playing).

#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/common/nome_cenarios.h"
#include "game/localization/textos.h"
#include "game/menu/menu_manager.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/run/game_manager.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

// Only the look of a disabled button; the refusal itself comes from interactable.
constexpr float kAlfaBotaoDesligado = 0.4f;

void MostrarNoNiveis(engine::Node* n, bool ativo) {
  if (n) n->SetActive(ativo);
}

// For references to components: it switches the whole node that carries the component, not the
// component alone.
template <typename T>
void MostrarNoNiveis(const engine::Ref<T>& ref, bool ativo) {
  if (T* c = ref.Get()) c->GetNode().SetActive(ativo);
}

// The renderer draws a locked button as an open one; a group on the button fades it so the
// player sees it cannot be pressed.
void HabilitarBotaoNiveis(const engine::Ref<engine::Button>& ref, bool habilitado) {
  engine::Button* b = ref.Get();
  if (!b) return;
  b->interactable = habilitado;
  // A button without a CanvasGroup still refuses presses; it just does not fade.
  if (auto* grupo = b->GetNode().GetComponent<engine::CanvasGroup>())
    grupo->alpha = habilitado ? 1.0f : kAlfaBotaoDesligado;
}

void TextoNiveis(const engine::Ref<engine::Label>& ref, const std::string& texto) {
  if (engine::Label* lb = ref.Get()) lb->SetText(texto);
}

}  // namespace

// Steps the carousel by dir and redraws the level; dir 0 returns to the first level without a
// click sound. The index stops at the ends instead of wrapping: with three levels ultimo is 2, so
// a step forward from 2 gives 3 and is set back to 2.
void MenuManager::AlternarNiveis(int dir) {
  // The size becomes an int before the subtraction, so an empty list gives -1 rather than a huge
  // unsigned number. The index then ends at 0 and both arrows are disabled, as 0 > 0 and 0 < -1
  // are false.
  const int ultimo = static_cast<int>(niveis.size()) - 1;
  indiceNiveis += dir;
  if (dir == 0 || indiceNiveis < 0)
    indiceNiveis = 0;
  else if (indiceNiveis >= ultimo)
    indiceNiveis = ultimo < 0 ? 0 : ultimo;
  HabilitarBotaoNiveis(btRetrocederNivel, indiceNiveis > 0);
  HabilitarBotaoNiveis(btAvancarNivel, indiceNiveis < ultimo);
  if (dir != 0) AudioHelper::ClickBotao();
  if (niveis.empty()) return;
  ChecarEstadoDoNivel();
  const CenarioInfo& nivel = niveis[static_cast<size_t>(indiceNiveis)];
  TextoNiveis(custoNivel, std::to_string(nivel.custo));
  if (engine::Image* capa = imgCapa.Get()) capa->sprite = nivel.imgCapa;
  AtualizaEstrelas();
}

// Works the locked or owned look out afresh from the profile, so it can run after a step, a
// purchase or a refused one. Without a profile the level counts as locked.
void MenuManager::ChecarEstadoDoNivel() {
  if (niveis.empty()) return;
  const CenarioInfo& nivel = niveis[static_cast<size_t>(indiceNiveis)];
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  const bool desbloqueado = perfil && perfil->TemNivel(nivel.id);
  if (engine::Image* capa = imgCapa.Get()) capa->grey = !desbloqueado;
  MostrarNoNiveis(imgCadeado, !desbloqueado);
  MostrarNoNiveis(btJogarCenario, desbloqueado);
  MostrarNoNiveis(btDesbloquear, !desbloqueado);
  if (desbloqueado) {
    // desbloqueado is true only when there is a profile, so perfil needs no check here. The same
    // label carries the level's name while it is locked.
    TextoNiveis(lbMaxDist, std::to_string(perfil->ObterDistanciaMaximaDoNivel(nivel.id)) + " m");
  } else {
    TextoNiveis(lbMaxDist, Textos::GetInstance().ObterNomesCenario(static_cast<NomeCenarios>(nivel.id)));
    HabilitarBotaoNiveis(btDesbloquear, perfil && perfil->ObterMoedas() >= nivel.custo);
  }
}

void MenuManager::AtualizaEstrelas() {
  if (niveis.empty()) return;
  const PlayerInfo* perfil = PlayerInfo::GetInstance();
  const int n = perfil ? perfil->ObterEstrelasDoNivel(niveis[static_cast<size_t>(indiceNiveis)].id) : 0;
  // With n at 2, stars 0 and 1 show and the rest are hidden; without a profile n is 0 and none
  // shows.
  for (size_t i = 0; i < estrelas.size(); ++i) MostrarNoNiveis(estrelas[i].Get(), static_cast<int>(i) < n);
}

void MenuManager::DesbloquearCenario() {
  if (niveis.empty()) return;
  const CenarioInfo& nivel = niveis[static_cast<size_t>(indiceNiveis)];
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!perfil) return;
  // A second press before the screen caught up (two clicks in one frame) finds the level owned.
  if (perfil->TemNivel(nivel.id)) {
    ChecarEstadoDoNivel();
    return;
  }
  if (perfil->ObterMoedas() < nivel.custo) {
    engine::Log::Line("Moedas insuficientes...");
    ChecarEstadoDoNivel();
    return;
  }
  // The price and the level's entry both reach the profile before Salvar, so a single save holds
  // the two together.
  perfil->AddMoedas(-nivel.custo, false);
  perfil->AtualizarInfoCenario(nivel.id, 0, 0);
  if (PlayerStatus* ps = PlayerStatus::GetInstance()) ps->Atualizar();
  SaveGameManager::Salvar(perfil);
  if (const AudioHelper* audio = AudioHelper::GetInstance())
    AudioHelper::TocarSom2D(audio->desbloquearCenario);
  ChecarEstadoDoNivel();
}

void MenuManager::JogarCenario() {
  if (niveis.empty()) return;
  GameManager* gm = GameManager::GetInstance();
  // Once the run has been asked for (a second press in the same frame), the menu is on its way out.
  if (!gm || gm->Fase() != FaseCorrida::MENU || GetWorld().SceneLoadPending()) return;
  const CenarioInfo& nivel = niveis[static_cast<size_t>(indiceNiveis)];
  const PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!perfil || !perfil->TemNivel(nivel.id)) {
    engine::Log::Line("nivel " + std::to_string(nivel.id) + " bloqueado: desbloqueie antes de jogar");
    return;
  }
  // The level is handed over before Iniciar, so the run starts with the chosen scenario already
  // set.
  FecharTelaSelecaoDeNivel();
  GameManager::SetCenario(nivel);
  gm->Iniciar();
}

}  // namespace game
