// The animal model templates under assets/Animais and the procedural poses they carry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/localization/textos.h"
#include "game/player/animal.h"
#include "game/player/player_status.h"
#include "game/player/pose_animal.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

// One frame at 60 per second. The step counts in these tests are times in disguise: Passos(12) is
// 0.2 s and Passos(60) is one second, so changing this value shifts the moment at which each pose
// is sampled.
constexpr float kDt = 1.0f / 60.0f;

// Every breed with a name, the species that name belongs to and the analytics tag it carries.
struct Raca {
  CodigoAnimais codigo;
  const char* nomeIngles;
  TipoAnimal tipo;
  const char* tag;
};

// Kept in ascending code order, because the price test walks it once and compares a breed with the
// previous one of its species. Codes without an entry, such as AN010, are simply not tested.
const Raca kRacas[] = {
    {CodigoAnimais::AN001, "Siberian Husky", TipoAnimal::CAO, "husky"},
    {CodigoAnimais::AN002, "Beagle", TipoAnimal::CAO, "beagle"},
    {CodigoAnimais::AN003, "Corgi", TipoAnimal::CAO, "corgi"},
    {CodigoAnimais::AN004, "Akita", TipoAnimal::CAO, "akita"},
    {CodigoAnimais::AN005, "German Shepherd", TipoAnimal::CAO, "shepherd"},
    {CodigoAnimais::AN006, "Brazilian Terrier", TipoAnimal::CAO, "terrier"},
    {CodigoAnimais::AN007, "Persian", TipoAnimal::GATO, "persian"},
    {CodigoAnimais::AN008, "Siamese", TipoAnimal::GATO, "siamese"},
    {CodigoAnimais::AN009, "Sphynx", TipoAnimal::GATO, "sphynx"},
    {CodigoAnimais::AN011, "Pixie-bob", TipoAnimal::GATO, "pixiebob"},
    {CodigoAnimais::AN012, "Savannah", TipoAnimal::GATO, "savannah"},
    {CodigoAnimais::AN013, "Russian Blue", TipoAnimal::GATO, "russianblue"},
    {CodigoAnimais::AN014, "Fennec", TipoAnimal::RAPOSA, "fennec"},
    {CodigoAnimais::AN015, "Red", TipoAnimal::RAPOSA, "redfox"},
    {CodigoAnimais::AN016, "Arctic", TipoAnimal::RAPOSA, "arcticfox"},
    {CodigoAnimais::AN024, "St. Bernard", TipoAnimal::CAO, "stbernard"},
    {CodigoAnimais::AN025, "Pug", TipoAnimal::CAO, "pug"},
    {CodigoAnimais::AN027, "Turkish Angora", TipoAnimal::GATO, "angora"},
    {CodigoAnimais::AN028, "Caramel Mutt Dog", TipoAnimal::CAO, "mutt"},
};

// Builds the template path from the enumerator's numeric value, padded to three digits: 7 gives
// "Animais/AN007". The longest int takes 11 characters, which with the 10 of the prefix and the
// terminator still fits in 32.
std::string NomeTemplate(CodigoAnimais codigo) {
  char nome[32];
  std::snprintf(nome, sizeof nome, "Animais/AN%03d", static_cast<int>(codigo));
  return nome;
}

// An angle in (-180, 180].
float Graus(float a) {
  // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
  // enough: 350 becomes -10 and -190 becomes 170. The lower test includes -180 so that it comes
  // out as 180, keeping one form for a half turn.
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// Pitch of a node's local rotation, degrees.
float Inclinacao(const engine::Node& n) { return Graus(engine::EulerFromQuat(n.LocalRotation()).x); }

// Gives a test its own world with the standard systems and the real asset folder, but no scene:
// what exists in it is what the test creates through Criar, and time moves when Passos is called.
class AnimaisTest : public ::testing::Test {
 protected:
  AnimaisTest() {
    engine::InstallStandardSystems(world);
    // The lookup has to follow InstallStandardSystems, which is what puts the library in the
    // world.
    templates = world.GetSystem<engine::TemplateLibrary>();
    templates->SetLoader(engine::TemplateLibrary::FileLoader(PAWBOLT_ASSETS_DIR));
  }

  engine::Node* Criar(const std::string& nome) {
    std::string error;
    engine::Node* n = templates->Instantiate(world, nome, nullptr, error);
    // A fatal ASSERT needs a void function, so a failed load is recorded here and null is
    // returned. Callers assert on the result before using it.
    EXPECT_NE(n, nullptr) << error;
    return n;
  }

  void Passos(int n) {
    // Many frame-sized steps rather than one long one, so triggers, blends and swings go through
    // the same intermediate frames as in play.
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }

  engine::World world;
  engine::TemplateLibrary* templates = nullptr;
};

TEST_F(AnimaisTest, EveryNamedBreedBuildsAWholeModelOfItsSpecies) {
  // The expected names in kRacas are the English ones, so the language is switched before the
  // first lookup.
  Textos::TrocarIdioma(Idiomas::INGLES);
  for (const Raca& raca : kRacas) {
    const std::string nome = NomeTemplate(raca.codigo);
    SCOPED_TRACE(nome);
    // The table follows the names the game shows, so a species can be checked against its breed.
    EXPECT_EQ(Textos::GetInstance().ObterNomesRacas(raca.codigo), raca.nomeIngles);

    engine::Node* raiz = Criar(nome);
    ASSERT_NE(raiz, nullptr);
    auto* animal = raiz->GetComponent<Animal>();
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->codigo, raca.codigo);
    EXPECT_EQ(animal->tipo, raca.tipo);
    EXPECT_EQ(animal->TagAnalytics, raca.tag);

    engine::Animator* animator = animal->animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller, "animal");
    using K = engine::AnimatorParameterKind;
    // Names and kinds form the contract between the code that sets these parameters and the pose
    // that reads them; a trigger declared as a bool would pass the name check and fail the kind
    // check.
    const std::pair<const char*, K> parametros[] = {{"velocidade", K::FLOAT}, {"voando", K::BOOL},
                                                    {"pimenta", K::BOOL},     {"pular", K::TRIGGER},
                                                    {"capturado", K::BOOL},   {"interagir", K::TRIGGER}};
    for (const auto& [p, esperado] : parametros) {
      K kind{};
      EXPECT_TRUE(animator->ParameterKind(p, kind)) << p;
      EXPECT_EQ(kind, esperado) << p;
    }

    ASSERT_TRUE(animal->slotCapa);
    ASSERT_TRUE(animal->slotLabareda);
    EXPECT_TRUE(animal->slotCapa->IsDescendantOf(raiz));
    EXPECT_TRUE(animal->slotLabareda->IsDescendantOf(raiz));
    // The cape sits on the back, the flame trails behind.
    const engine::Vec3 centro = raiz->FindDeep("Corpo")->Position();
    EXPECT_GT(animal->slotCapa->Position().y, centro.y);
    // The model faces +z, so "behind" means a smaller z: with the body centre at z 0 the flame has
    // to sit below -0.2.
    EXPECT_LT(animal->slotLabareda->Position().z, centro.z - 0.2f);

    auto* pose = raiz->GetComponent<PoseAnimal>();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->JuntasEncontradas(), 9);

    // Feet on the ground, nothing below it, a sensible length, and the head forward (+z).
    std::vector<engine::MeshRenderer*> malhas;
    raiz->GetComponentsInChildren(malhas, true);
    EXPECT_GT(malhas.size(), 15u);
    EXPECT_LT(malhas.size(), 40u);
    // Starts from a real mesh box. A box started at the origin would pull the union down to y 0
    // and hide a model that floats.
    engine::Bounds tudo = malhas[0]->WorldBounds();
    for (engine::MeshRenderer* m : malhas) {
      engine::Bounds b = m->WorldBounds();
      tudo.Encapsulate(b.min);
      tudo.Encapsulate(b.max);
    }
    EXPECT_NEAR(tudo.min.y, 0, 0.01f);
    // The union above proves just that the lowest mesh touches the ground, so a leg that is too
    // short would go unnoticed. Checking the four legs one by one catches it.
    for (const char* perna : {"PernaFE", "PernaFD", "PernaTE", "PernaTD"}) {
      auto* m = raiz->FindDeep(perna)->GetComponent<engine::MeshRenderer>();
      ASSERT_NE(m, nullptr) << perna;
      EXPECT_NEAR(m->WorldBounds().min.y, 0, 0.01f) << perna;
    }
    EXPECT_GT(tudo.Size().z, 0.6f);
    EXPECT_LT(tudo.Size().z, 1.4f);
    EXPECT_GT(raiz->FindDeep("Cabeca")->Position().z, raiz->FindDeep("Cauda")->Position().z);
    world.Destroy(raiz);
    Passos(1);
  }
  // The texts live in a static instance that outlasts the fixture, so it is dropped here to keep
  // English from carrying over into later tests.
  Textos::instance.reset();
}

TEST_F(AnimaisTest, HuskyIsTheFreeDefaultAndPricesRiseWithinEachSpecies) {
  // Last price seen per species, indexed by the TipoAnimal value, which must therefore stay within
  // 0 to 4. Starting at -1 lets the free husky pass the strict comparison: 0 > -1, and the next
  // dog must then cost more than 0.
  int anterior[5] = {-1, -1, -1, -1, -1};
  for (const Raca& raca : kRacas) {  // in code order
    engine::Node* raiz = Criar(NomeTemplate(raca.codigo));
    ASSERT_NE(raiz, nullptr);
    const Animal* animal = raiz->GetComponent<Animal>();
    const int custo = animal->custoDesbloqueio;
    if (raca.codigo == CodigoAnimais::AN001) {
      EXPECT_EQ(animal->tipo, TipoAnimal::CAO);
      EXPECT_EQ(custo, 0);
    } else {
      EXPECT_GT(custo, 0) << NomeTemplate(raca.codigo);
    }
    // A reference, so the assignment at the end of the loop updates the species' slot and not a
    // copy.
    int& ultimo = anterior[static_cast<int>(raca.tipo)];
    EXPECT_GT(custo, ultimo) << NomeTemplate(raca.codigo);
    ultimo = custo;
    world.Destroy(raiz);
  }
}

class PoseAnimalTest : public AnimaisTest {
 protected:
  void SetUp() override {
    raiz = Criar("Animais/AN001");
    ASSERT_NE(raiz, nullptr);
    animator = raiz->GetComponent<engine::Animator>();
    corpo = raiz->FindDeep("Corpo");
    cabeca = raiz->FindDeep("Cabeca");
    pernaFE = raiz->FindDeep("PernaFE");
    pernaTE = raiz->FindDeep("PernaTE");
    Passos(2);
    // Read after two steps, once the pose has had a chance to act, so later heights are compared
    // with the posed standing body and not with the raw template.
    alturaCorpo = corpo->LocalPosition().y;
  }

  engine::Node* raiz = nullptr;
  engine::Animator* animator = nullptr;
  engine::Node* corpo = nullptr;
  engine::Node* cabeca = nullptr;
  engine::Node* pernaFE = nullptr;
  engine::Node* pernaTE = nullptr;
  float alturaCorpo = 0;
};

TEST_F(PoseAnimalTest, StandingStillKeepsTheLegsAndRunningSwingsThemInTurn) {
  float maiorParado = 0;
  for (int i = 0; i < 60; ++i) {
    Passos(1);
    // The peak over a whole second is kept, because a single sample could fall on the moment a
    // swinging leg passes through upright.
    maiorParado = std::max(maiorParado, std::fabs(Inclinacao(*pernaFE)));
  }
  EXPECT_LT(maiorParado, 1.0f);
  // The leg hangs from its hip: turning it keeps the top of the leg where it was.
  const engine::Vec3 quadril = pernaFE->TransformPoint({0, 0.5f, 0});

  animator->SetFloat("velocidade", 12);
  float maior = 0, menor = 0;
  bool opostas = false;
  for (int i = 0; i < 60; ++i) {
    Passos(1);
    const float fe = Inclinacao(*pernaFE), te = Inclinacao(*pernaTE);
    // Both extremes start at 0, so the checks after the loop need a real swing to each side; a leg
    // that merely leaned one way would leave the other at 0 and fail.
    maior = std::max(maior, fe);
    menor = std::min(menor, fe);
    // Both legs must be more than 15 degrees out in the same frame with opposite signs. The floor
    // ignores frames near upright, where a tiny difference would flip the sign.
    if (std::fabs(fe) > 15 && std::fabs(te) > 15 && (fe > 0) != (te > 0)) opostas = true;
  }
  EXPECT_GT(maior, 20);
  EXPECT_LT(menor, -20);
  EXPECT_TRUE(opostas);  // front and hind legs reach out in turn
  const engine::Vec3 quadrilAgora = pernaFE->TransformPoint({0, 0.5f, 0});
  EXPECT_NEAR(quadrilAgora.z, quadril.z, 0.02f);

  // A slow trot swings less than a fast run.
  animator->SetFloat("velocidade", 1);
  // One second for the gallop to die down, otherwise its last wide swings would count towards the
  // trot's peak.
  Passos(60);
  float lento = 0;
  for (int i = 0; i < 60; ++i) {
    Passos(1);
    lento = std::max(lento, std::fabs(Inclinacao(*pernaFE)));
  }
  EXPECT_LT(lento, maior * 0.5f);
}

TEST_F(PoseAnimalTest, TriggersAreConsumedAndActedOn) {
  animator->SetTrigger("pular");
  Passos(1);
  // GetBool on a trigger tells whether it is still pending, so false after one step means the pose
  // has taken it.
  EXPECT_FALSE(animator->GetBool("pular"));
  Passos(11);  // 0.2 s: legs tucked under the belly
  // A positive pitch moves a hanging foot towards -z. Front legs above 30 and hind legs below -30
  // therefore both fold inwards, under the belly.
  EXPECT_GT(Inclinacao(*pernaFE), 30);
  EXPECT_LT(Inclinacao(*pernaTE), -30);
  Passos(30);  // past the tuck: standing again
  EXPECT_LT(std::fabs(Inclinacao(*pernaFE)), 2);

  animator->SetTrigger("interagir");
  Passos(1);
  EXPECT_FALSE(animator->GetBool("interagir"));
  float maisAlto = 0;
  for (int i = 0; i < 30; ++i) {
    Passos(1);
    // The rise is measured from the resting height and its peak kept over half a second, so the
    // test does not depend on which frame the top of the hop falls on.
    maisAlto = std::max(maisAlto, corpo->LocalPosition().y - alturaCorpo);
  }
  EXPECT_GT(maisAlto, 0.08f);  // the happy hop
  Passos(60);
  EXPECT_NEAR(corpo->LocalPosition().y, alturaCorpo, 0.01f);
}

TEST_F(PoseAnimalTest, CaughtSitsWithTheHeadDownAndFlyingStretchesTheLegs) {
  animator->SetBool("capturado", true);
  Passos(60);
  EXPECT_LT(corpo->LocalPosition().y, alturaCorpo - 0.1f);           // sunk onto its haunches
  EXPECT_LT(Inclinacao(*corpo), -20);                                // chest up
  // Rotation() is the world rotation, which includes the lean of the body. With the body at -20,
  // the head's own pitch has to add more than 25 to end above 5.
  EXPECT_GT(Graus(engine::EulerFromQuat(cabeca->Rotation()).x), 5);  // and yet the nose points down
  animator->SetBool("capturado", false);
  // Releasing the state must bring the body back to its resting height within a second, which also
  // means the flight below starts from a standing pose.
  Passos(60);
  EXPECT_NEAR(corpo->LocalPosition().y, alturaCorpo, 0.01f);

  animator->SetBool("voando", true);
  animator->SetFloat("velocidade", 15);
  Passos(60);
  EXPECT_LT(Inclinacao(*pernaFE), -60);  // front legs forward
  EXPECT_GT(Inclinacao(*pernaTE), 60);   // hind legs back
}

TEST_F(AnimaisTest, PosesLeaveAModelWithoutSomeJointsAlone) {
  // A model with two of the nine joints and two of the six parameters. The pose has to find what
  // is there, move it and do without the rest.
  engine::Json arvore = engine::Json::parse(R"({
    "animator": {"parameters": {"velocidade": 0.0, "pular": "trigger"}},
    "components": [{"type": "PoseAnimal"}],
    "children": [{"name": "Corpo", "position": [0, 0.4, 0],
                  "children": [{"name": "PernaFE", "position": [0, -0.2, 0.2], "scale": [0.2, 0.3, 0.2]}]}]
  })");
  std::string error;
  engine::Node* raiz = templates->InstantiateJson(world, arvore, "teste", nullptr, error);
  ASSERT_NE(raiz, nullptr) << error;
  EXPECT_EQ(raiz->GetComponent<PoseAnimal>()->JuntasEncontradas(), 2);
  auto* animator = raiz->GetComponent<engine::Animator>();
  animator->SetFloat("velocidade", 10);
  animator->SetTrigger("pular");
  Passos(20);
  // The magnitude is taken because the leg may be on either side of upright at the moment of the
  // sample.
  EXPECT_GT(std::fabs(Inclinacao(*raiz->FindDeep("PernaFE"))), 10);
  EXPECT_FALSE(animator->GetBool("pular"));
}

// The husky the real scene shows on the player: it hops when tapped in the menu and gallops once
// the run is under way.
TEST(AnimaisNaCena, TheMenuAnimalHopsWhenTappedAndGallopsInTheRun) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(5);
  PlayerStatus* ps = PlayerStatus::GetInstance();
  ASSERT_TRUE(ps && ps->TemAnimalSelecionado());
  Animal* animal = ps->GetAnimalSelecionado();
  EXPECT_EQ(animal->codigo, CodigoAnimais::AN001);
  engine::Node* corpo = animal->GetNode().FindDeep("Corpo");
  engine::Node* perna = animal->GetNode().FindDeep("PernaFE");
  ASSERT_TRUE(corpo && perna);
  // Taken before the tap, since the hop is measured as a rise above this height.
  const float repouso = corpo->LocalPosition().y;

  const std::string toque = cena.Run("tap Jogador");
  // Searching backwards from position 0 can match at the very start and nowhere else, so this asks
  // whether the reply begins with the success marker.
  ASSERT_EQ(toque.rfind("{\"ok\":true", 0), 0u) << toque;
  EXPECT_FALSE(animal->animator->GetBool("interagir"));  // taken by the pose
  float maisAlto = 0;
  for (int i = 0; i < 30; ++i) {
    cena.Frames(1);
    maisAlto = std::max(maisAlto, corpo->LocalPosition().y - repouso);
  }
  EXPECT_GT(maisAlto, 0.08f);

  GameManager* gm = GameManager::GetInstance();
  ASSERT_NE(gm, nullptr);
  gm->Iniciar();
  // A second of running before sampling, so the gallop has time to build up.
  cena.Seconds(1);
  float maior = 0, menor = 0;
  for (int i = 0; i < 60; ++i) {
    cena.Frames(1);
    maior = std::max(maior, Inclinacao(*perna));
    menor = std::min(menor, Inclinacao(*perna));
  }
  // The whole sweep is checked and not each side: 25 forward and 20 back gives 45 and passes.
  EXPECT_GT(maior - menor, 40);
}

}  // namespace
}  // namespace game
