/*
 * Keeps the collectibles shop's offers in step with the species being sold. Opening stores the
 * species, points at one of three picture sets and shows the panel; from then on each update hands
 * every offer that species and the picture at its own index. The set is held as a pointer to a
 * member vector, so nothing is copied, and it stays null until a species with pictures has been
 * opened.
 */
#include "game/menu/loja_coletaveis_manager.h"

#include <utility>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "game/menu/expositor_loja_coletavel.h"

namespace game {

void LojaColetaveisManager::Awake() {
  const std::pair<const char*, const std::vector<engine::Ref<engine::Node>>*> conjuntos[] = {
      {"imgsOssos", &imgsOssos}, {"imgsNovelos", &imgsNovelos}, {"imgsUvas", &imgsUvas}};
  // A short set only earns a log line. With 3 offers and 2 pictures, AtualizarUI gives offers 0
  // and 1 their pictures and offer 2 a null one.
  for (const auto& [nome, conjunto] : conjuntos)
    if (conjunto->size() < expositores.size())
      engine::Log::Line(engine::Concat("LojaColetaveisManager: ", nome, " has ", conjunto->size(),
                                       " pictures for ", expositores.size(), " offers; the rest show none"));
}

void LojaColetaveisManager::Update() { AtualizarUI(); }

void LojaColetaveisManager::Abrir(TipoAnimal tpAnim) {
  tipoAnimal = tpAnim;
  switch (tpAnim) {
    case TipoAnimal::RAPOSA: imgsColetaives = &imgsUvas; break;
    case TipoAnimal::GATO: imgsColetaives = &imgsNovelos; break;
    case TipoAnimal::CAO: imgsColetaives = &imgsOssos; break;
    // The species is already stored by now, so the offers still receive it, paired with whichever
    // set was in use, or with no pictures on a first opening.
    default:
      engine::Log::Line(
          engine::Concat("LojaColetaveisManager: no pictures for species ", static_cast<int>(tpAnim)));
      break;
  }
  GetNode().SetActive(true);
  // The frame it opens already shows the right offers, whatever has stepped before it.
  AtualizarUI();
}

void LojaColetaveisManager::Fechar() {
  // Hiding comes first, so a listener of AoFechar that asks Mostrando gets false.
  GetNode().SetActive(false);
  AoFechar.Raise();
}

void LojaColetaveisManager::AtualizarUI() {
  for (size_t i = 0; i < expositores.size(); ++i) {
    ExpositorLojaColetavel* expositor = expositores[i].Get();
    // An empty slot is skipped but still counts in i, so later offers keep their own pictures.
    if (!expositor) continue;
    engine::Node* img = imgsColetaives && i < imgsColetaives->size() ? (*imgsColetaives)[i].Get() : nullptr;
    expositor->AtualizarLabels(tipoAnimal, img);
  }
}

bool LojaColetaveisManager::Mostrando() const { return GetNode().ActiveSelf(); }

ENGINE_REGISTER_COMPONENT(LojaColetaveisManager, [](engine::FieldTable<LojaColetaveisManager>& f) {
  f.Field("expositores", &LojaColetaveisManager::expositores);
  f.Field("imgsOssos", &LojaColetaveisManager::imgsOssos);
  f.Field("imgsNovelos", &LojaColetaveisManager::imgsNovelos);
  f.Field("imgsUvas", &LojaColetaveisManager::imgsUvas);
  f.Field("btFecharLoja", &LojaColetaveisManager::btFecharLoja);
})

}  // namespace game
