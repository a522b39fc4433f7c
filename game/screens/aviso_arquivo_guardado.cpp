/*
 * Shows a passing notice that lists the files the preference store kept aside. Instalar hangs the
 * component under the canvas, and its first Update decides: it either disables itself or has
 * Mostrar build the panel. Later updates count the time down, then hide the panel and disable the
 * component. The count of files already told belongs to the process, not the component, so a new
 * instance after a scene reload lists just the files beyond it.
 */
#include "game/screens/aviso_arquivo_guardado.h"

#include <cstddef>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/common/estado_processo.h"
#include "game/progress/player_info.h"

namespace game {
namespace {

// How many of this start's kept files were already told: a scene reload must not repeat them.
size_t jaAvisados = 0;

// Registered during static initialisation; the comma expression only gives the constant its value.
// The callback zeroes the count, so the list is told from its start again.
[[maybe_unused]] const bool reinicioAvisoArquivoGuardado = (RegistrarReinicioDoProcesso([] { jaAvisados = 0; }), true);

// Texto returns a reference, so its empty answer needs a string that outlives the call.
const std::string kSemTexto;

}  // namespace

ENGINE_REGISTER_COMPONENT(AvisoArquivoGuardado, [](engine::FieldTable<AvisoArquivoGuardado>& f) {
  f.Field("duracao", &AvisoArquivoGuardado::duracao);
})

void AvisoArquivoGuardado::Instalar(engine::World& world) {
  engine::Canvas* canvas = world.FindComponent<engine::Canvas>();
  if (!canvas) return;
  engine::Node* node = world.CreateNode(kNome, &canvas->GetNode());
  node->AddComponent<engine::RectTransform>()->Fill();
  node->AddComponent<AvisoArquivoGuardado>();
}

void AvisoArquivoGuardado::Update() {
  if (!verificado_) {
    verificado_ = true;
    // The profile is loaded by its first use; make sure that has happened, since an unreadable
    // record is kept aside then.
    PlayerInfo::GetInstance();
    auto* platform = GetWorld().GetSystem<engine::Platform>();
    const std::vector<std::string>* guardados = platform ? &platform->prefs.KeptAside() : nullptr;
    // The count doubles as the index of the first untold file: with 2 told and 3 kept, the loop
    // below lists index 2 alone; with 3 told there is nothing new.
    if (!guardados || guardados->size() <= jaAvisados) {
      SetEnabled(false);
      return;
    }
    std::string onde;
    for (size_t i = jaAvisados; i < guardados->size(); ++i)
      onde += engine::Concat(i > jaAvisados ? "\n" : "", (*guardados)[i]);
    jaAvisados = guardados->size();
    Mostrar(
        engine::Concat("Some saved data could not be used as it was, so a copy was kept aside, not lost:\n",
                       onde, "\nThe README (\"Where data is kept\") says how to restore it."));
    // The frame that builds the panel takes nothing off the time Mostrar has just set.
    return;
  }
  restante_ -= Time().UnscaledDeltaTime();
  if (restante_ > 0) return;
  painel_->SetActive(false);
  SetEnabled(false);
}

void AvisoArquivoGuardado::Mostrar(const std::string& texto) {
  engine::World& world = GetWorld();
  painel_ = world.CreateNode("painel", &GetNode());
  auto* rect = painel_->AddComponent<engine::RectTransform>();
  // Anchored to the parent's top edge from 10% to 90% of its width, so a zero width delta leaves
  // 80%; the panel hangs 24 units below the edge, 200 tall.
  rect->anchorMin = {0.1f, 1};
  rect->anchorMax = {0.9f, 1};
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, -24};
  rect->sizeDelta = {0, 200};
  auto* fundo = painel_->AddComponent<engine::Image>();
  fundo->color = {0.08f, 0.08f, 0.1f, 0.85f};
  fundo->shape = engine::ImageShape::ROUNDED;
  fundo->cornerRadius = 16;
  fundo->raycastTarget = false;  // a notice, not a dialog: taps go through to the game

  engine::Node* linha = world.CreateNode("lbAviso", painel_);
  auto* margem = linha->AddComponent<engine::RectTransform>();
  margem->Fill();
  margem->sizeDelta = {-48, -24};
  label_ = linha->AddComponent<engine::Label>();
  label_->fontSize = 30;
  label_->SetText(texto);
  restante_ = duracao;
}

// The panel does not exist until Mostrar has run, so this is false before then.
bool AvisoArquivoGuardado::Visivel() const { return painel_ && painel_->ActiveInHierarchy(); }

const std::string& AvisoArquivoGuardado::Texto() const { return label_ ? label_->Text() : kSemTexto; }

}  // namespace game
