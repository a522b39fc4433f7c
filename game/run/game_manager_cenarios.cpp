// GameManager: the street of the chosen level. A buffer of segments, rearmost first, is built on
// the scene's first frame; the rearmost one moves to the front once the animal has passed the
// second, and every `distanciaLimite` units the whole street shifts back to the origin so that
// coordinates stay small however long the run.

#include "game/run/game_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "game/common/instanciar.h"
#include "game/run/cenario.h"
#include "game/run/inimigo.h"

namespace game {
bool GameManager::ConstruirCenario(const CenarioInfo& cenario) {
  engine::World& world = GetWorld();
  std::string erro;
  prefabCenario = "Cenarios/" + cenario.caminhoPrefab;
  Cenario* menu = InstanciarComComponente<Cenario>(world, cenario.blocoInicial, nullptr, erro);
  if (!menu) {
    engine::Log::Line(
        engine::Concat("the run cannot be built: level ", cenario.id, " initial block: ", erro));
    return false;
  }
  cenarioMenu = menu;
  Cenario* inicial = InstanciarComComponente<Cenario>(world, prefabCenario, nullptr, erro);
  if (!inicial) {
    engine::Log::Line(engine::Concat("the run cannot be built: level ", cenario.id, " segment: ", erro));
    return false;
  }
  inicial->GetNode().SetPosition(menu->PosicaoFinal());
  inicial->GetNode().SetRotation(engine::Quat(1, 0, 0, 0));
  inicial->GetNode().SetActive(false);
  cenarioInicial = inicial;
  cenariosInstanciados.clear();
  cenariosInstanciados.emplace_back(inicial);

  engine::Log::Line(engine::Concat("cenarios buffer ", qtdCenarioBuffer, " - ", cenario.cenariosBuffer));
  qtdCenarioBuffer = cenario.cenariosBuffer;
  cenariosInstanciados.reserve(static_cast<size_t>(std::max(qtdCenarioBuffer, 1)));
  while (static_cast<int>(cenariosInstanciados.size()) < qtdCenarioBuffer) {
    Cenario* ultimo = cenariosInstanciados.back().Get();
    Cenario* novo = InstanciarComComponente<Cenario>(world, prefabCenario, nullptr, erro);
    if (!novo || !ultimo) {
      engine::Log::Line(engine::Concat("the run cannot be built: level ", cenario.id, " segment: ", erro));
      return false;
    }
    novo->GetNode().SetPosition(ultimo->PosicaoFinal());
    novo->GetNode().SetRotation(engine::Quat(1, 0, 0, 0));
    cenariosInstanciados.emplace_back(novo);
    novo->Inicializar();
    novo->GetNode().SetActive(false);
  }
  return true;
}

void GameManager::AplicarVisualDoCenario(const CenarioInfo& cenario) {
  auto* render = GetWorld().GetSystem<engine::RenderSettings>();
  if (!render) return;
  render->SetSky(cenario.skyboxMat);
  render->fogColor = cenario.corFog;
  render->fogStart = static_cast<float>(cenario.fogStart);
  render->fogEnd = static_cast<float>(cenario.fogEnd);
}

void GameManager::ReciclarCenario(float zJogador) {
  if (cenariosInstanciados.size() < 2) return;
  Cenario* segundo = cenariosInstanciados[1].Get();
  if (!segundo || zJogador <= segundo->PosicaoFinal().z) return;
  engine::Ref<Cenario> traseiro = cenariosInstanciados.front();
  cenariosInstanciados.erase(cenariosInstanciados.begin());
  Cenario* c = traseiro.Get();
  Cenario* ultimo = cenariosInstanciados.back().Get();
  if (c && ultimo) c->GetNode().SetPosition(ultimo->PosicaoFinal());
  cenariosInstanciados.push_back(traseiro);
  if (!c) return;
  c->ReposicionarInimigos();
  LiberarItemAoReciclar(zJogador);
  c->AtualizarObjetosDecorativos();
}

void GameManager::ResetarCenariosParaOrigin() {
  if (Cenario* menu = cenarioMenu.Get()) GetWorld().Destroy(&menu->GetNode());
  cenarioMenu.Reset();
  if (cenariosInstanciados.size() >= 2 && cenariosInstanciados[0] && cenariosInstanciados[1]) {
    const float z0 = cenariosInstanciados[0]->GetNode().Position().z;
    const float z1 = cenariosInstanciados[1]->GetNode().Position().z;
    cenariosInstanciados[0]->GetNode().SetPosition(engine::Vec3(0, 0, -(z1 - z0)));
    for (size_t i = 1; i < cenariosInstanciados.size(); ++i)
      if (Cenario* c = cenariosInstanciados[i].Get(); c && cenariosInstanciados[i - 1])
        c->GetNode().SetPosition(cenariosInstanciados[i - 1]->PosicaoFinal());
  }
  // An animal in a kid's arms has just moved back with the kid's segment; the place it was caught,
  // where the kid lets it go, moves back as a free animal does.
  Inimigo* segurando = nullptr;
  for (const auto& ref : cenariosInstanciados)
    if (const Cenario* c = ref.Get())
      for (const auto& k : c->inimigos)
        if (Inimigo* kid = k.Get(); kid && kid->capturou) segurando = kid;
  if (segurando) {
    segurando->posAnimalNaCaptura.z -= distanciaLimite;
  } else if (engine::Node* animal = jogador.Get()) {
    engine::Vec3 p = animal->Position();
    p.z -= distanciaLimite;
    animal->SetPosition(p);
  }
  // The item out on the street and the placed coins move back with it (the kids are children of
  // their segments and move with them).
  RecuarItemLiberado();
  ReposicionarMoedas();
  ++nResetsDistancia;
}

}  // namespace game
