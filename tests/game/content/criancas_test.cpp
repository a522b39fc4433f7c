// The kid template under assets/Criancas, its models and their procedural poses, and the street
// content the kids meet: the segment templates that name them and the fences they jump.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shadow_caster.h"
#include "game/run/cenario.h"
#include "game/run/inimigo.h"
#include "game/run/pose_crianca.h"

namespace game {
namespace {

// One frame at 60 per second. It is also the factor that turns a speed into a distance per frame
// where a test moves a kid by hand, so stepping and moving stay in agreement.
constexpr float kDtCriancas = 1.0f / 60.0f;
constexpr const char* kTemplateCrianca = "Criancas/crianca";

// The union of the world bounds of every mesh under `n` that is drawn.
engine::Bounds Caixa(const engine::Node& n) {
  std::vector<engine::MeshRenderer*> malhas;
  n.GetComponentsInChildren(malhas);
  // Starts inside out, so the first mesh replaces both corners. With no mesh the box stays
  // inverted and its height comes out as a huge negative number, which fails the size checks.
  engine::Bounds b{engine::Vec3(1e9f), engine::Vec3(-1e9f)};
  for (const engine::MeshRenderer* m : malhas) {
    const engine::Bounds w = m->WorldBounds();
    b.min = glm::min(b.min, w.min);
    b.max = glm::max(b.max, w.max);
  }
  return b;
}

// Holds a world with the standard systems and the real assets but no scene, so no run controller
// or street acts on the kids: they move and change state when a test says so.
class CriancasTest : public ::testing::Test {
 protected:
  CriancasTest() {
    engine::InstallStandardSystems(world);
    templates = world.GetSystem<engine::TemplateLibrary>();
    templates->SetLoader(engine::TemplateLibrary::FileLoader(PAWBOLT_ASSETS_DIR));
  }

  engine::Node* Criar(const std::string& nome) {
    std::string error;
    engine::Node* n = templates->Instantiate(world, nome, nullptr, error);
    // Recorded without stopping, because a function that returns a value cannot use a fatal
    // ASSERT. Callers check for null themselves.
    EXPECT_NE(n, nullptr) << error;
    return n;
  }

  void Passos(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDtCriancas);
  }

  engine::World world;
  engine::TemplateLibrary* templates = nullptr;
};

TEST_F(CriancasTest, TheKidTemplateCarriesEverythingAKidNeeds) {
  engine::Node* raiz = Criar(kTemplateCrianca);
  ASSERT_NE(raiz, nullptr);
  auto* kid = raiz->GetComponent<Inimigo>();
  ASSERT_NE(kid, nullptr);
  ASSERT_GE(kid->variacoes.size(), 3u);

  // A kinematic body with a solid box that catches and a trigger that meets fences.
  auto* corpo = raiz->GetComponent<engine::Rigidbody>();
  ASSERT_NE(corpo, nullptr);
  EXPECT_TRUE(corpo->isKinematic);
  std::vector<engine::BoxCollider*> caixas;
  raiz->GetComponentsInChildren(caixas, true);
  int solidas = 0, gatilhos = 0;
  // The conditional yields one of the two counters itself, and the increment applies to the one
  // chosen.
  for (const engine::BoxCollider* c : caixas) (c->isTrigger ? gatilhos : solidas)++;
  EXPECT_EQ(solidas, 1);
  EXPECT_EQ(gatilhos, 1);
  EXPECT_EQ(kid->aSrc.Get(), raiz->GetComponent<engine::AudioSource>());

  // Voices: every named clip has a recipe.
  for (const auto* lista : {&kid->sonsDefault, &kid->sonsComemoracao, &kid->sonsMedo}) {
    EXPECT_FALSE(lista->empty());
    // A clip is named without folder or extension: the name "x" must have its recipe at
    // Sons/x.json. A misspelt name in the template shows up here as a missing file.
    for (const std::string& som : *lista) {
      const std::string caminho = std::string(PAWBOLT_ASSETS_DIR) + "/Sons/" + som + ".json";
      EXPECT_TRUE(std::filesystem::exists(caminho)) << caminho;
    }
  }

  // Counted before the loop below, which switches the models on one after another and would spoil
  // the count.
  int mostradas = 0;
  for (const auto& v : kid->variacoes)
    if (v && v->ActiveSelf()) ++mostradas;
  EXPECT_EQ(mostradas, 1) << "one model shown per kid";
  EXPECT_TRUE(kid->VariacaoEscolhida()->ActiveSelf());
  EXPECT_EQ(kid->GetAnimator(), kid->VariacaoEscolhida()->GetComponent<engine::Animator>());

  for (const auto& v : kid->variacoes) {
    ASSERT_TRUE(v);
    SCOPED_TRACE(v->Name());
    v->SetActive(true);  // a model wakes when it is first shown
    EXPECT_TRUE(v->IsDescendantOf(raiz));
    // The slot is looked up from the model and not from the kid's root, so each variation has to
    // bring its own at the same path.
    EXPECT_NE(v->Find(Inimigo::kCaminhoSlot), nullptr);
    EXPECT_NE(v->GetComponent<engine::ShadowCaster>(), nullptr);
    auto* pose = v->GetComponent<PoseCrianca>();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->JuntasEncontradas(), 8);
    auto* animador = v->GetComponent<engine::Animator>();
    ASSERT_NE(animador, nullptr);
    EXPECT_EQ(animador->controller, "crianca");
    using K = engine::AnimatorParameterKind;
    const std::pair<const char*, K> parametros[] = {
        {"variacaoCorrida", K::FLOAT}, {"variacaoFugir", K::FLOAT}, {"velAnimPulo", K::FLOAT},
        {"comemorando", K::BOOL},      {"fugir", K::BOOL},          {"apertando", K::BOOL},
        {"pular_cerca", K::TRIGGER}};
    for (const auto& [p, esperado] : parametros) {
      K kind{};
      EXPECT_TRUE(animador->ParameterKind(p, kind)) << p;
      EXPECT_EQ(kind, esperado) << p;
    }
  }
}

TEST_F(CriancasTest, TheModelsDifferInSizeAndLookLikeKidsBesideTheAnimal) {
  engine::Node* raiz = Criar(kTemplateCrianca);
  ASSERT_NE(raiz, nullptr);
  auto* kid = raiz->GetComponent<Inimigo>();
  // Heights in whole centimetres: 1.237 is stored as 123. Two models that fall in the same
  // centimetre collapse into one entry and make the count below come up short.
  std::set<int> alturas;
  for (const auto& v : kid->variacoes) {
    SCOPED_TRACE(v->Name());
    // Caixa measures what is drawn, so a hidden model has to be shown before its box is taken.
    v->SetActive(true);
    const engine::Bounds b = Caixa(*v);
    const float altura = b.max.y - b.min.y;
    // A child of six to ten, a head taller than a big dog (the animals stand about 0.8 high).
    EXPECT_GT(altura, 1.05f);
    EXPECT_LT(altura, 1.6f);
    EXPECT_NEAR(b.min.y, 0, 0.03f) << "feet on the ground";
    EXPECT_LT(b.max.x - b.min.x, 0.8f);
    alturas.insert(static_cast<int>(altura * 100));
  }
  EXPECT_EQ(alturas.size(), kid->variacoes.size()) << "every model has its own size";
}

TEST_F(CriancasTest, EveryModelIsShownByAtLeastOneKidOfAPool) {
  std::set<std::string> vistas;
  // One kid shows one model, so coverage has to come from numbers. If the picks were even and
  // independent, 30 kids would miss a given model about five times in a million.
  for (int i = 0; i < 30; ++i) {
    engine::Node* raiz = Criar(kTemplateCrianca);
    ASSERT_NE(raiz, nullptr);
    vistas.insert(raiz->GetComponent<Inimigo>()->VariacaoEscolhida()->Name());
  }
  EXPECT_EQ(vistas.size(), 3u);
}

// The poses, read from where the hands and the hips end up.
TEST_F(CriancasTest, EachPoseMovesTheBodyTheWayItSays) {
  struct Caso {
    const char* nome;
    const char* booleano;  // set to true, or null
    bool pulo;
    bool maosAcimaDaCabeca;
    bool quadrilSobe;
  };
  // The cases are told apart by two signs: cheering raises hands and hips, holding the animal
  // raises just the hands, the jump just the hips, and standing neither.
  const Caso casos[] = {
      {"standing", nullptr, false, false, false},
      {"cheering", "comemorando", false, true, true},
      {"holding the animal up", "apertando", false, true, false},
      {"fence jump", nullptr, true, false, true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A new kid for each case, so a state set in one does not blend into the next.
    engine::Node* raiz = Criar(kTemplateCrianca);
    ASSERT_NE(raiz, nullptr);
    auto* kid = raiz->GetComponent<Inimigo>();
    engine::Node& modelo = *kid->VariacaoEscolhida();
    engine::Node* cabeca = modelo.FindDeep("Rosto");
    engine::Node* maoE = modelo.FindDeep("MaoE");
    engine::Node* maoD = modelo.FindDeep("MaoD");
    engine::Node* quadril = modelo.FindDeep("Coluna");
    ASSERT_TRUE(cabeca && maoE && maoD && quadril);
    Passos(2);
    // The reference for "rises", read before any state is set and after the pose has settled for
    // two frames.
    const float quadrilParado = quadril->Position().y;
    engine::Animator& a = *kid->GetAnimator();
    if (caso.booleano) a.SetBool(caso.booleano, true);
    if (caso.pulo) a.SetTrigger("pular_cerca");
    float maiorQuadril = -1;
    // A third of a second. The hips are judged by their peak, since a jump or a bounce comes down
    // again, while the hands are judged by where they are at the end.
    for (int i = 0; i < 20; ++i) {
      Passos(1);
      maiorQuadril = std::max(maiorQuadril, quadril->Position().y);
    }
    const float cabecaY = cabeca->Position().y;
    // Compared with the expected flag, so a pose that wrongly lifts the hands fails too. One
    // raised hand does not count.
    EXPECT_EQ(maoE->Position().y > cabecaY && maoD->Position().y > cabecaY, caso.maosAcimaDaCabeca);
    EXPECT_EQ(maiorQuadril > quadrilParado + 0.05f, caso.quadrilSobe) << maiorQuadril - quadrilParado;
    if (caso.pulo) {
      EXPECT_FALSE(a.GetBool("pular_cerca")) << "the pose consumes the trigger";
    }
  }
}

TEST_F(CriancasTest, RunningAndFleeingSwingTheLegsOnlyWhileTheKidMoves) {
  engine::Node* raiz = Criar(kTemplateCrianca);
  ASSERT_NE(raiz, nullptr);
  auto* kid = raiz->GetComponent<Inimigo>();
  engine::Node* perna = kid->VariacaoEscolhida()->FindDeep("PernaE");
  ASSERT_NE(perna, nullptr);
  kid->GetAnimator()->SetFloat("velAnimPulo", 1.25f);
  // Moves the kid itself for 90 frames and returns how far the leg travels along z. At speed 5
  // that is about 0.083 per frame and 7.5 in all. No parameter carries the speed, so the swing has
  // to come from the movement.
  auto balanco = [&](float velocidade) {
    float menor = 1e9f, maior = -1e9f;
    for (int i = 0; i < 90; ++i) {
      raiz->Translate(engine::Vec3(0, 0, -velocidade * kDtCriancas));
      Passos(1);
      // Subtracting the root's z removes the distance travelled and leaves just the swing.
      const float z = perna->Position().z - raiz->Position().z;
      menor = std::min(menor, z);
      maior = std::max(maior, z);
    }
    return maior - menor;
  };
  EXPECT_LT(balanco(0), 0.01f) << "standing still";
  EXPECT_GT(balanco(5), 0.1f) << "chasing";
  kid->GetAnimator()->SetBool("fugir", true);
  EXPECT_GT(balanco(5), 0.1f) << "fleeing";
}

// Only the kids a camera may see are posed (those behind it are sent off anyway); a kid coming into view shows the pose it
// would have had, and the one holding the animal is always posed (the animal hangs from it).
TEST_F(CriancasTest, OnlyKidsACameraMaySeeArePosed) {
  engine::Node* olho = world.CreateNode("olho");
  // The camera stays at the origin looking along +z, so the first case is in front of it and one
  // at z 150 lies beyond the far plane at 100.
  olho->AddComponent<engine::Camera>()->farClip = 100;
  struct Caso {
    const char* nome;
    engine::Vec3 onde;
    bool apertando;
    bool posada;
  };
  // The side case is well within the far plane but about 80 degrees off the viewing axis (60
  // across, 10 ahead), so it tests the view's sides and not its depth.
  const Caso casos[] = {
      {"ahead of the camera", {0, 0, 10}, false, true},
      {"past the far clip", {0, 0, 150}, false, false},
      {"off to the side", {-60, 0, 10}, false, false},
      {"past the far clip, holding the animal", {0, 0, 150}, true, true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    engine::Node* raiz = Criar(kTemplateCrianca);
    ASSERT_NE(raiz, nullptr);
    raiz->SetPosition(caso.onde);
    auto* kid = raiz->GetComponent<Inimigo>();
    engine::Node* perna = kid->VariacaoEscolhida()->FindDeep("PernaE");
    ASSERT_NE(perna, nullptr);
    engine::Animator& a = *kid->GetAnimator();
    a.SetBool("apertando", caso.apertando);
    Passos(2);
    // The leg's rotation before the jump, against which both the unseen frames and the first frame
    // in view are compared.
    const engine::Quat antes = perna->LocalRotation();
    a.SetTrigger("pular_cerca");
    Passos(10);
    EXPECT_FALSE(a.GetBool("pular_cerca")) << "the jump is taken, seen or not";
    // The dot product of two rotations is the cosine of half the angle between them, so dropping
    // below 0.9999 means the leg turned by more than about 1.6 degrees.
    const bool mexeu = glm::dot(antes, perna->LocalRotation()) < 0.9999f;
    EXPECT_EQ(mexeu, caso.posada);
    if (!caso.posada) {
      // Into view in the middle of the jump: posed at once, as far into it as a seen kid.
      raiz->SetPosition({0, 0, 10});
      Passos(1);
      EXPECT_LT(glm::dot(antes, perna->LocalRotation()), 0.9999f);
      // Eleven frames after the trigger, about 0.18 s. A jump that began counting when the kid
      // came into view would still have almost no weight, so this shows its time ran on unseen.
      EXPECT_GT(kid->VariacaoEscolhida()->GetComponent<PoseCrianca>()->PesoPulo(), 0.3f);
    }
    // Put away so the next case starts with no other kid active.
    raiz->SetActive(false);
  }
}

TEST_F(CriancasTest, EveryLevelSegmentSendsKidsAndItsFencesCanBeJumped) {
  for (const char* nivel : {"Cenarios/bairro", "Cenarios/parque", "Cenarios/halloween", "Cenarios/natal"}) {
    SCOPED_TRACE(nivel);
    engine::Node* raiz = Criar(nivel);
    ASSERT_NE(raiz, nullptr);
    auto* segmento = raiz->GetComponent<Cenario>();
    ASSERT_NE(segmento, nullptr);
    // The segment names its kid by template path, which must be the very template the tests above
    // have checked.
    EXPECT_EQ(segmento->prefabInimigo, kTemplateCrianca);
    std::vector<engine::BoxCollider*> caixas;
    raiz->GetComponentsInChildren(caixas, true);
    int cercas = 0;
    for (const engine::BoxCollider* c : caixas) {
      // A segment holds other boxes too; the tag is what marks a fence, so the rest are passed
      // over.
      if (!c->GetNode().CompareTag("Cercado")) continue;
      ++cercas;
      EXPECT_TRUE(c->isTrigger) << c->GetNode().Path();
      EXPECT_TRUE(c->Enabled()) << c->GetNode().Path();
      EXPECT_GT(c->size.y, 0.5f) << c->GetNode().Path();
    }
    // Without this, a segment with no tagged fence would pass, since the loop would have checked
    // nothing.
    EXPECT_GT(cercas, 0);
  }
}

}  // namespace
}  // namespace game
