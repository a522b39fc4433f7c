/*
 * Runs one street segment: it enlarges its meshes' bounds on waking, picks its decorations on
 * starting and then updates only to move the crossing object. Inicializar builds a pool of parked,
 * inactive kids, and ReposicionarInimigos later brings them out around the segment's end, so it
 * has nothing to place until Inicializar has run. Whether a kid's node is active is the state the
 * two share: inactive means free to place.
 */
#include "game/run/cenario.h"

#include <algorithm>
#include <string>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "game/common/instanciar.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"

namespace game {
namespace {

void Mostrar(const engine::Ref<engine::Node>& objeto, bool visivel) {
  if (engine::Node* n = objeto.Get()) n->SetActive(visivel);
}

void MostrarUmDe(const std::vector<engine::Ref<engine::Node>>& lista) {
  if (lista.empty()) return;
  // Relies on the integer Range leaving out its upper end: a list of 3 needs an index from 0 to 2.
  Mostrar(lista[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lista.size())))], true);
}

}  // namespace

void Cenario::Awake() {
  std::vector<engine::MeshRenderer*> malhas;
  GetNode().GetComponentsInChildren(malhas);
  corrigirBounds.clear();
  corrigirBounds.reserve(malhas.size());
  for (engine::MeshRenderer* malha : malhas) {
    // Multiplied rather than assigned, so a scale set on the mesh beforehand still counts. A
    // second pass over the same mesh would compound: 1.3 becomes 1.69.
    malha->boundsScale *= scaleBounds;
    corrigirBounds.emplace_back(malha);
  }
}

void Cenario::Start() {
  if (!gm) gm = GameManager::GetInstance();
  AtualizarObjetosDecorativos();
  // Only the crossing object needs work each frame, so a segment without one stops its updates.
  if (!objetoTransitivo) SetEnabled(false);
}

void Cenario::Update() {
  engine::Node* objeto = objetoTransitivo.Get();
  if (!objeto || !objeto->ActiveInHierarchy()) return;
  objeto->Translate(engine::Vec3(
      dirDirecaoObjetoTransitivo * velocidadeObjetoTransitivo * GetWorld().Time().DeltaTime(), 0, 0));
}

void Cenario::AtualizarObjetosDecorativos() {
  // Both sides are hidden whole before the draw, or the pieces chosen last time would stay beside
  // the new ones.
  for (const auto& objeto : objectosUnicosLadoEsquerdo) Mostrar(objeto, false);
  for (const auto& objeto : objectosUnicosLadoDireito) Mostrar(objeto, false);
  MostrarUmDe(objectosUnicosLadoDireito);
  MostrarUmDe(objectosUnicosLadoEsquerdo);
  for (const auto& objeto : objetosVariaveis) Mostrar(objeto, engine::Random::Range(0, 2) == 1);

  engine::Node* transitivo = objetoTransitivo.Get();
  if (!transitivo) return;
  // One value in chanceObjetoTransitivo is a hit, so 15 shows the object about once in 15
  // dressings and a larger number makes it rarer.
  const bool visivel = engine::Random::Range(0, chanceObjetoTransitivo) == 0;
  transitivo->SetActive(visivel);
  if (!visivel) return;
  const float x = engine::Random::Range(0, 2) == 1 ? xInicialObjetoTransitvo : -xInicialObjetoTransitvo;
  float yaw = 0;
  // The starting side sets the direction: from x = 10 it moves with -1, and from -10 with 1 and
  // turned by 180 degrees.
  if (x > 0) {
    dirDirecaoObjetoTransitivo = -1;
  } else {
    dirDirecaoObjetoTransitivo = 1;
    yaw = 180;
  }
  transitivo->SetEuler(engine::Vec3(0, yaw, 0));
  // Only x goes back to the start; height and place along the segment stay as they are.
  const engine::Vec3 local = transitivo->LocalPosition();
  transitivo->SetLocalPosition(engine::Vec3(x, local.y, local.z));
}

void Cenario::Inicializar() {
  GameManager* g = gm ? gm.Get() : GameManager::GetInstance();
  if (!g) return;
  gm = g;
  // Keeps the manager's figure even when no kids are made below, so the size of `inimigos`, not
  // this, tells how many exist.
  qtdInimigos = g->maxQtdInimigos;
  inimigos.clear();
  if (g->semCriancas || qtdInimigos <= 0) return;
  if (prefabInimigo.empty()) {
    engine::Log::Line(
        engine::Concat("Cenario \"", GetNode().Name(), "\": no kid template; the segment has no kids"));
    return;
  }
  inimigos.reserve(static_cast<size_t>(qtdInimigos));
  for (int i = 0; i < qtdInimigos; ++i) {
    std::string erro;
    Inimigo* inimigo = InstanciarComComponente<Inimigo>(GetWorld(), prefabInimigo, &GetNode(), erro);
    if (!inimigo) {
      engine::Log::Line(engine::Concat("Cenario \"", GetNode().Name(), "\": kid template \"", prefabInimigo,
                                       "\": ", erro, "; the segment has no kids"));
      // The pool is all or nothing: one failure destroys the kids already built.
      for (const auto& feito : inimigos)
        if (feito) GetWorld().Destroy(&feito->GetNode());
      inimigos.clear();
      return;
    }
    engine::Node* kid = &inimigo->GetNode();
    kid->SetPosition(Inimigo::kPosicaoEstacionado);
    kid->SetRotation(engine::Quat(1, 0, 0, 0));
    // Parked kids must be inactive, since ReposicionarInimigos takes an active one as still out on
    // the street and does not place it.
    kid->SetActive(false);
    inimigos.emplace_back(inimigo);
  }
}

void Cenario::ReposicionarInimigos() {
  if (inimigos.empty()) return;
  const GameManager* g = gm ? gm.Get() : GameManager::GetInstance();
  if (!g) return;
  // Capped by the pool: 6 wanted from a pool of 4 gives 4. A kid still out uses up one of these
  // turns, so fewer than n may be newly placed.
  const int n = std::min(g->ObterQtdInimigosPorBloco(), static_cast<int>(inimigos.size()));
  const engine::Vec3 origem = GetNode().Position();
  const float zFinal = PosicaoFinal().z;
  for (int i = 0; i < n; ++i) {
    Inimigo* inimigo = inimigos[static_cast<size_t>(i)].Get();
    if (!inimigo) continue;
    engine::Node& kid = inimigo->GetNode();
    if (kid.ActiveSelf()) {
      // Still out on the street: it stays where it is while its segment moves ahead.
      inimigo->RetornaParaPosGlobal();
      continue;
    }
    // With the default spread, x falls between -5 and 5 and z within 2 of the segment's end on
    // either side, so an end at 100 gives 98 to 102.
    const float x = engine::Random::Range(-variacaoSpawnInimigo.x, variacaoSpawnInimigo.x);
    const float z = zFinal + engine::Random::Range(-variacaoSpawnInimigo.z, variacaoSpawnInimigo.z);
    kid.SetPosition(engine::Vec3(x, origem.y, z));
    kid.SetActive(true);
  }
}

engine::Vec3 Cenario::PosicaoFinal() const {
  if (engine::Node* final = finalCenario.Get()) return final->Position();
  return GetNode().Position();
}

ENGINE_REGISTER_COMPONENT(Cenario, [](engine::FieldTable<Cenario>& f) {
  f.Field("finalCenario", &Cenario::finalCenario);
  f.Field("corrigirBounds", &Cenario::corrigirBounds);
  f.Field("scaleBounds", &Cenario::scaleBounds);
  f.Field("objectosUnicosLadoDireito", &Cenario::objectosUnicosLadoDireito);
  f.Field("objectosUnicosLadoEsquerdo", &Cenario::objectosUnicosLadoEsquerdo);
  f.Field("objetosVariaveis", &Cenario::objetosVariaveis);
  f.Field("objetoTransitivo", &Cenario::objetoTransitivo);
  f.Field("velocidadeObjetoTransitivo", &Cenario::velocidadeObjetoTransitivo);
  f.Field("chanceObjetoTransitivo", &Cenario::chanceObjetoTransitivo);
  f.Field("xInicialObjetoTransitvo", &Cenario::xInicialObjetoTransitvo);
  f.Field("dirDirecaoObjetoTransitivo", &Cenario::dirDirecaoObjetoTransitivo);
  f.Field("gm", &Cenario::gm);
  f.Field("prefabInimigo", &Cenario::prefabInimigo);
  f.Field("variacaoSpawnInimigo", &Cenario::variacaoSpawnInimigo);
  f.Field("qtdInimigos", &Cenario::qtdInimigos);
  f.Field("inimigos", &Cenario::inimigos);
})

}  // namespace game
