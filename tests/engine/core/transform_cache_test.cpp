// World transforms are cached per node: after any change above or at a node, every descendant's
// world values must be what the chain of local transforms gives, never a stale copy.

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

// The world matrix from the locals alone, walking up the parents: what the cache must agree with.
engine::Mat4 MatrizPelaCadeia(const engine::Node& n) {
  // The product applies right to left: scale, then rotation, then translation, and the parent's
  // matrix last. So dedo's local x of 1 shrinks to 0.5 by mao's scale before braco's turn and
  // raiz's offset act on it.
  const engine::Mat4 local = glm::translate(engine::Mat4(1), n.LocalPosition()) *
                             glm::mat4_cast(n.LocalRotation()) * glm::scale(engine::Mat4(1), n.LocalScale());
  return n.Parent() ? MatrizPelaCadeia(*n.Parent()) * local : local;
}

engine::Quat RotacaoPelaCadeia(const engine::Node& n) {
  // The parent's rotation stands on the left, the same order as in the matrix; swapping it would
  // turn the child about the wrong axes.
  return n.Parent() ? RotacaoPelaCadeia(*n.Parent()) * n.LocalRotation() : n.LocalRotation();
}

engine::Vec3 EscalaPelaCadeia(const engine::Node& n) {
  // A plain product per axis that ignores rotation, so it needs no matrix to be taken apart.
  return n.Parent() ? EscalaPelaCadeia(*n.Parent()) * n.LocalScale() : n.LocalScale();
}

// Compares one node's cached matrix, position, rotation and scale with the chain, then its
// children. A failed ASSERT leaves just this call, so the caller goes on to the siblings and one
// stale branch does not hide another.
void ConfereComACadeia(const engine::Node& n, const std::string& caso) {
  const engine::Mat4 esperada = MatrizPelaCadeia(n);
  const engine::Mat4& cache = n.LocalToWorld();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) ASSERT_NEAR(cache[c][r], esperada[c][r], 1e-4) << caso << ": " << n.Name();
  const engine::Vec3 p = n.Position();
  // Column 3 of the matrix holds the translation; the Vec3 constructor drops its fourth component.
  const engine::Vec3 pe(esperada[3]);
  for (int i = 0; i < 3; ++i) ASSERT_NEAR(p[i], pe[i], 1e-4) << caso << ": position of " << n.Name();
  const engine::Quat q = n.Rotation();
  const engine::Quat qe = RotacaoPelaCadeia(n);
  // q and -q are the same rotation, so the dot product may be 1 or -1; its absolute value accepts
  // both.
  ASSERT_NEAR(std::abs(glm::dot(q, qe)), 1, 1e-4) << caso << ": rotation of " << n.Name();
  const engine::Vec3 s = n.LossyScale();
  const engine::Vec3 se = EscalaPelaCadeia(n);
  for (int i = 0; i < 3; ++i) ASSERT_NEAR(s[i], se[i], 1e-4) << caso << ": scale of " << n.Name();
  for (const engine::Node* child : n.Children()) ConfereComACadeia(*child, caso);
}

// Reads every world value below `n`, so every cache is filled before the next change.
void LeTudo(const engine::Node& n) {
  (void)n.LocalToWorld();
  (void)n.Rotation();
  (void)n.LossyScale();
  // Goes down to the leaves, because a stale value is most likely to survive in a node far below
  // the one that changed.
  for (const engine::Node* child : n.Children()) LeTudo(*child);
}

// A chain raiz, braco, mao, dedo, plus the separate root outra. The links of the chain have
// offsets, and a turn and a scale sit in the middle, so a change that fails to reach a descendant
// gives visibly different numbers. The world owns the nodes; the pointers just name them for the
// cases.
struct Arvore {
  engine::World world;
  engine::Node* raiz;
  engine::Node* braco;
  engine::Node* mao;
  engine::Node* dedo;
  engine::Node* outra;  // a second root, somewhere else
  Arvore() {
    raiz = world.CreateNode("raiz");
    raiz->SetLocalPosition({1, 2, 3});
    braco = world.CreateNode("braco", raiz);
    braco->SetLocalPosition({0, 1, 0});
    braco->SetLocalEuler({0, 30, 0});
    mao = world.CreateNode("mao", braco);
    mao->SetLocalPosition({0, 0, 2});
    mao->SetLocalScale({0.5f, 0.5f, 0.5f});
    dedo = world.CreateNode("dedo", mao);
    dedo->SetLocalPosition({1, 0, 0});
    outra = world.CreateNode("outra");
    outra->SetLocalPosition({-5, 0, 10});
    outra->SetLocalEuler({0, -90, 10});
    // An uneven scale together with a turn makes a reparent under this root a hard case for the
    // matrices.
    outra->SetLocalScale({2, 3, 2});
  }
};

// One change to apply to a fresh tree whose caches are already full; nome labels its failures.
struct Caso {
  const char* nome;
  std::function<void(Arvore&)> muda;
};

TEST(TransformCache, DescendantsFollowEveryChange) {
  const std::vector<Caso> casos = {
      {"the root moves",
       [](Arvore& a) {
         a.raiz->SetLocalPosition({7, -1, 4});
       }},
      {"the root moves in world space",
       [](Arvore& a) {
         a.raiz->SetPosition({0, 0, 50});
       }},
      {"a middle node turns",
       [](Arvore& a) {
         a.braco->SetLocalEuler({10, 80, -5});
       }},
      {"a middle node turns in world space",
       [](Arvore& a) {
         a.braco->SetRotation(engine::QuatFromEuler({0, 0, 45}));
       }},
      {"a middle node looks somewhere",
       [](Arvore& a) {
         a.braco->LookAt({3, 3, -3});
       }},
      {"a middle node scales",
       [](Arvore& a) {
         a.mao->SetLocalScale({2, 1, 4});
       }},
      {"a node translates",
       [](Arvore& a) {
         a.mao->Translate({0, 5, 0});
       }},
      {"a branch is reparented, keeping its place", [](Arvore& a) { a.mao->SetParent(a.outra); }},
      {"a branch is reparented, keeping its locals", [](Arvore& a) { a.mao->SetParent(a.outra, false); }},
      {"a branch becomes a root", [](Arvore& a) { a.mao->SetParent(nullptr, false); }},
      {"a root goes under another", [](Arvore& a) { a.raiz->SetParent(a.outra, false); }},
      {"a new child is made under a cached node", [](Arvore& a) { a.world.CreateNode("novo", a.dedo); }},
      {"a branch is deactivated and the root moves",
       [](Arvore& a) {
         // An inactive branch must still follow its ancestors, since its world values can be read
         // at any time.
         a.braco->SetActive(false);
         a.raiz->SetLocalPosition({-3, 0, 0});
       }},
      {"a branch moves while inactive and comes back",
       [](Arvore& a) {
         a.braco->SetActive(false);
         a.braco->SetLocalPosition({0, 9, 0});
         a.braco->SetActive(true);
       }},
      {"rotations are read while the matrices wait, then a parent turns",
       [](Arvore& a) {
         // The rotation of dedo is read here and its matrix is not, so part of its cache is fresh
         // and part still waits. The next turn, at raiz, must then reach the fresh part too and
         // not stop because the matrix was already waiting.
         a.braco->SetLocalEuler({0, 60, 0});
         (void)a.dedo->Rotation();
         a.raiz->SetLocalEuler({0, 90, 20});
         (void)a.mao->Forward();
         a.braco->SetLocalEuler({15, 0, 0});
       }},
      {"a child is placed in world space again after its parent moved",
       [](Arvore& a) {
         a.mao->SetPosition({1, 1, 1});
         // The parent moves up by 3 between the two placements. If the second SetPosition used the
         // old parent matrix to find the local position, mao would land at (2, 5, 2).
         a.braco->SetLocalPosition({0, 4, 0});
         a.mao->SetPosition({2, 2, 2});
         const engine::Vec3 p = a.mao->Position();
         EXPECT_NEAR(glm::distance(p, engine::Vec3(2, 2, 2)), 0, 1e-4) << "where it was put";
       }},
      {"a node moves twice between reads",
       [](Arvore& a) {
         a.braco->SetLocalPosition({1, 1, 1});
         (void)a.dedo->Position();
         // The read above refills dedo's cache, so this turn and the move after it must each be
         // able to mark it again.
         a.raiz->SetLocalEuler({0, 180, 0});
         a.braco->SetLocalPosition({2, 2, 2});
       }},
  };
  for (const Caso& caso : casos) {
    // A new tree for each case, so no change carries over into the next.
    Arvore a;
    // Without these reads the caches would be empty, and the check below would compute its values
    // for the first time and never meet a stale one.
    LeTudo(*a.raiz);
    LeTudo(*a.outra);
    caso.muda(a);
    // The roots are asked for after the change, because some cases turn a branch into a root or
    // put a root under another.
    for (const engine::Node* root : a.world.Roots()) ConfereComACadeia(*root, caso.nome);
  }
}

// The world position a child had before a reparent that keeps it is where it still is after (under
// a uniform scale: a skewed parent cannot keep it exactly).
TEST(TransformCache, ReparentKeepsTheCachedWorldPlace) {
  Arvore a;
  // Replaces the uneven scale (2, 3, 2) set by Arvore, which would skew the branch.
  a.outra->SetLocalScale({2, 2, 2});
  // Reading here also fills dedo's cache, so the second read shows whether moving its parent
  // refreshed it.
  const engine::Vec3 antes = a.dedo->Position();
  // Without a second argument the world place is kept, so mao's locals are what must change.
  a.mao->SetParent(a.outra);
  const engine::Vec3 depois = a.dedo->Position();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(depois[i], antes[i], 1e-3) << i;
}

}  // namespace
