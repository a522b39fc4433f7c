#pragma once
// Instantiates a template whose root must carry a component of type T (a segment's Cenario, a
// coin's Moeda, a kid's Inimigo) and hands back that component. A template that fails to build, or
// whose root lacks T, leaves nothing behind: the copy is destroyed and `erro` says why.

#include <string>

#include "engine/core/node.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"

namespace game {

template <class T>
T* InstanciarComComponente(engine::World& world, const std::string& nome, engine::Node* pai,
                           std::string& erro) {
  auto* templates = world.GetSystem<engine::TemplateLibrary>();
  if (!templates) {
    erro = "no template library";
    return nullptr;
  }
  engine::Node* raiz = templates->Instantiate(world, nome, pai, erro);
  if (!raiz) return nullptr;
  T* componente = raiz->GetComponent<T>();
  if (!componente) {
    erro = "template \"" + nome + "\" has no " + T::StaticType().name + " at its root";
    world.Destroy(raiz);
  }
  return componente;
}

}  // namespace game
