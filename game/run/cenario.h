#pragma once
// One segment of the street, or the level's initial block. The street's buffer lays segments end to
// end along +z: each next segment starts at the previous one's `finalCenario` marker. A recycled
// segment is dressed again: one one-sided decoration per side, the variable decorations at random,
// and now and then the crossing object that moves sideways across the street.
//
// The vertex shader bends the street, so every mesh's culling bounds are grown by scaleBounds
// when the segment is created.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class GameManager;
class Inimigo;

class Cenario final : public engine::Component {
  ENGINE_COMPONENT(Cenario)
 public:
  // fields
  engine::Ref<engine::Node> finalCenario;
  std::vector<engine::Ref<engine::MeshRenderer>> corrigirBounds;
  float scaleBounds = 1.3f;
  std::vector<engine::Ref<engine::Node>> objectosUnicosLadoDireito;
  std::vector<engine::Ref<engine::Node>> objectosUnicosLadoEsquerdo;
  std::vector<engine::Ref<engine::Node>> objetosVariaveis;
  engine::Ref<engine::Node> objetoTransitivo;
  float velocidadeObjetoTransitivo = 10;
  int chanceObjetoTransitivo = 15;
  float xInicialObjetoTransitvo = 10;
  float dirDirecaoObjetoTransitivo = 1;
  engine::Ref<GameManager> gm;
  // kid pool
  std::string prefabInimigo;  // template name; "" leaves the segment without kids
  engine::Vec3 variacaoSpawnInimigo{5, 0, 2};
  int qtdInimigos = 0;
  std::vector<engine::Ref<Inimigo>> inimigos;

  // hooks
  void Awake() override;
  void Start() override;
  void Update() override;

  // operations
  void AtualizarObjetosDecorativos();
  void Inicializar();
  void ReposicionarInimigos();

  // queries
  // The world position where the next segment starts: the marker, or this origin without one.
  engine::Vec3 PosicaoFinal() const;
};

}  // namespace game
