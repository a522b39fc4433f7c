/*
 * Poses a node from a stored rest pose, so repeated Posicionar calls don't accumulate; Ler must
 * run first.
 */
#include "game/common/articulacao.h"

namespace game {

bool Articulacao::Ler(engine::Node* n, float extremo) {
  node = n;
  if (!n) return false;
  posicao = n->LocalPosition();
  rotacao = n->LocalRotation();
  // Scale applies before rotation: with y scale 2, 0.5 lands 1 unit up the joint's own axis.
  dobradica = posicao + rotacao * (n->LocalScale() * engine::Vec3(0, extremo, 0));
  return true;
}

void Articulacao::Posicionar(const engine::Vec3& euler, const engine::Vec3& deslocamento) const {
  engine::Node* n = node.Get();
  if (!n) return;
  const engine::Quat giro = engine::QuatFromEuler(euler);
  n->SetLocalRotation(giro * rotacao);
  n->SetLocalPosition(dobradica + giro * (posicao - dobradica) + deslocamento);
}

}  // namespace game
