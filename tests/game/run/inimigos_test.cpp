// The chasing kids in the real game scene, headless: the pools, how many kids a segment gets, the
// catch, the repel effect with its coin drops, fence jumps, fleeing, the kerb, speech and parking.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/run/cenario.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

using testsupport::CenaHeadless;

// Runs the whole game scene without a window and checks the kids' rules by setting up one exact
// situation, stepping a few frames and reading the outcome from the kid, the animators, the animal
// or the log. A typical test starts the run, freezes it, parks the kids and then shows the few it
// needs at chosen distances from the animal. That order matters: the distances are taken from the
// place the freeze gives the animal, and parking after placing would hide the kid under test.
// Scene and GameManager are the shared state, and sounds and vibration are seen only as log lines,
// so the log is emptied before the frames that count.
int ContarLinhas(const std::vector<std::string>& linhas, const std::string& trecho) {
  int n = 0;
  for (const std::string& l : linhas)
    if (l.find(trecho) != std::string::npos) ++n;
  return n;
}

// Every kid component in the world, active or parked.
std::vector<Inimigo*> TodasAsCriancas(engine::World& world) {
  std::vector<Inimigo*> lista;
  // The type is compared for identity, so a component of a class derived from Inimigo would not be
  // counted. Null entries in the component list are skipped.
  for (engine::Component* c : world.AllComponents())
    if (c && &c->Type() == &Inimigo::StaticType()) lista.push_back(static_cast<Inimigo*>(c));
  return lista;
}

// Holds one scene per test. GoogleTest builds a new fixture object for each TEST_F, so distance,
// hitpoints and kid positions set by one test do not carry over through the scene members.
class Inimigos : public ::testing::Test {
 protected:
  // The first frames build the street, so the pools exist only after them. A failed ASSERT here
  // keeps the test body from running, which lets the tests use gm without checking it again.
  void SetUp() override {
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    gm = GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->CenarioConstruido());
  }

  // Starting the run takes some frames, so this steps until it is ready, with 600 frames as the
  // bound against an endless wait. A failed ASSERT in a helper leaves only the helper, not the
  // calling test.
  void AteCorrer() {
    gm->Iniciar();
    for (int i = 0; i < 600 && !gm->Inicializado(); ++i) cena.Frames(1);
    ASSERT_TRUE(gm->Inicializado());
  }

  // The run as it goes, but frozen in place: the animal and the kids move by the run's speed.
  // The animal stands at a whole z on the middle line, so distances to it come out exact.
  void Parar() {
    // The maximum and the increment clock are cleared together with the speed, so that the run has
    // no way to pick up speed again while a test is measuring distances.
    gm->velocidade = 0;
    gm->velocidadeMaxima = 0;
    gm->tmpDecorUltimoIncrmt = 0;
    const engine::Vec3 p = gm->jogador->Position();
    // Rounding z down keeps sums such as z + 3.0 exact in a float: from 37.6 the animal goes to 37
    // and a kid 3 ahead stands at exactly 40. Tests of strict limits depend on this. The height is
    // left as it was.
    gm->jogador->SetPosition(engine::Vec3(0, p.y, std::floor(p.z)));
    cena.Frames(1);
  }

  // Parks every kid, so a test places only the ones it looks at.
  void EstacionarTodas() {
    // Leaves each kid in the state the game itself uses for parking, inactive and at
    // kPosicaoEstacionado, so a kid shown afterwards starts like one fresh from the pool.
    for (Inimigo* k : TodasAsCriancas(cena.World())) {
      k->GetNode().SetActive(false);
      k->GetNode().SetPosition(Inimigo::kPosicaoEstacionado);
    }
  }

  // Kid i of the last segment's pool, shown at `posicao` (world).
  Inimigo* Colocar(size_t i, const engine::Vec3& posicao) {
    // The last segment is used because the first one has an empty pool. The index must be below
    // the pool's size, which the tests get from maxQtdInimigos.
    Cenario* c = gm->cenariosInstanciados.back().Get();
    EXPECT_GT(c->inimigos.size(), i);
    Inimigo* k = c->inimigos[i].Get();
    // The position is set before the kid is activated, so whatever runs on activation already
    // finds it in place. The coordinates are world ones although the kid is a child of its
    // segment.
    k->GetNode().SetPosition(posicao);
    k->GetNode().SetActive(true);
    return k;
  }

  engine::Node& Animal() { return *gm->jogador.Get(); }
  PlayerStatus& Status() { return *gm->jogador->GetComponent<PlayerStatus>(); }

  CenaHeadless cena;
  GameManager* gm = nullptr;
};

// ---- pools and placement ---------------------------------------------------------------------------

TEST_F(Inimigos, EveryPoolIsBuiltWithTheStreetAndNothingIsCreatedDuringARun) {
  ASSERT_GE(gm->cenariosInstanciados.size(), 2u);
  EXPECT_TRUE(gm->cenarioInicial->inimigos.empty()) << "the first segment never carries kids";
  for (size_t i = 1; i < gm->cenariosInstanciados.size(); ++i) {
    const Cenario& c = *gm->cenariosInstanciados[i];
    EXPECT_EQ(c.qtdInimigos, gm->maxQtdInimigos);
    ASSERT_EQ(static_cast<int>(c.inimigos.size()), gm->maxQtdInimigos);
    for (const auto& k : c.inimigos) {
      EXPECT_FALSE(k->GetNode().ActiveSelf());
      EXPECT_EQ(k->GetNode().Position(), Inimigo::kPosicaoEstacionado);
      EXPECT_EQ(k->GetNode().Parent(), &c.GetNode());
    }
  }
  const size_t antes = TodasAsCriancas(cena.World()).size();
  const size_t nos = cena.World().NodeCount();
  AteCorrer();
  // At 40 units a second, 12 seconds cover about 480 units, enough to force repeated recycling.
  gm->velocidade = 40;
  cena.Seconds(12);  // the street recycles several times
  EXPECT_EQ(TodasAsCriancas(cena.World()).size(), antes);
  EXPECT_LE(cena.World().NodeCount(), nos);  // the menu's block goes at the first shift; nothing comes
}

TEST_F(Inimigos, KidsPerSegmentGrowWithTheDistanceRun) {
  struct Caso {
    float distancia;
    int criancas;
  };
  // The expected counts fit a straight line from 3 at distance 0 to 10 at 3000, rounded down and
  // then held: 1500 gives 6.5, so 6, and 2999 gives just under 10, so 9. The pairs around 3000 pin
  // down both the rounding and the cap.
  const Caso casos[] = {{0, 3}, {999, 5}, {1500, 6}, {2999, 9}, {3000, 10}, {5000, 10}};
  AteCorrer();
  Cenario& c = *gm->cenariosInstanciados.back();
  const float zFinal = c.PosicaoFinal().z;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.distancia);
    // Without this, kids shown by the previous case would still be on the street and would be
    // counted again.
    EstacionarTodas();
    // No frame runs inside this loop, so the distance written by hand is still there when the
    // segment asks for its number of kids.
    gm->distanciaCorrida = caso.distancia;
    EXPECT_EQ(gm->ObterQtdInimigosPorBloco(), caso.criancas);
    c.ReposicionarInimigos();
    int ativas = 0;
    for (const auto& k : c.inimigos) {
      if (!k->GetNode().ActiveSelf()) continue;
      ++ativas;
      const engine::Vec3 p = k->GetNode().Position();
      EXPECT_LE(std::abs(p.x), c.variacaoSpawnInimigo.x);
      EXPECT_FLOAT_EQ(p.y, c.GetNode().Position().y);
      EXPECT_LE(std::abs(p.z - zFinal), c.variacaoSpawnInimigo.z + 1e-3f);
    }
    EXPECT_EQ(ativas, caso.criancas);
    // The first ones of the pool are the ones placed.
    for (int i = 0; i < caso.criancas; ++i)
      EXPECT_TRUE(c.inimigos[static_cast<size_t>(i)]->GetNode().ActiveSelf());
  }
}

// The kid is a child of its segment, so moving the segment by 200 carries it along.
// ReposicionarInimigos has to put it back at the world position noted in the last frame.
TEST_F(Inimigos, AKidStillOnTheStreetKeepsItsPlaceWhenItsSegmentMovesAhead) {
  AteCorrer();
  Parar();
  EstacionarTodas();
  Cenario& c = *gm->cenariosInstanciados.back();
  Inimigo* k = Colocar(0, engine::Vec3(1.5f, 0, Animal().Position().z + 20));
  // This frame makes the kid record ultimaPosGlobal. The segment is moved afterwards without
  // another frame, so the record still holds the place from before the move.
  cena.Frames(1);
  const engine::Vec3 antes = k->GetNode().Position();
  EXPECT_EQ(k->ultimaPosGlobal, antes);
  c.GetNode().SetPosition(c.GetNode().Position() + engine::Vec3(0, 0, 200));  // as the recycling does
  c.ReposicionarInimigos();
  EXPECT_EQ(k->GetNode().Position(), antes);
}

TEST_F(Inimigos, KidsBehindTheCameraAreParked) {
  AteCorrer();
  Parar();
  EstacionarTodas();
  // Read after the freeze, so the camera no longer advances with the run and an offset of 0.01 is
  // enough to tell behind from ahead.
  const float zCamera = gm->mCamera->GetNode().Position().z;
  Inimigo* atras = Colocar(0, engine::Vec3(0, 0, zCamera - 0.01f));
  Inimigo* frente = Colocar(1, engine::Vec3(3, 0, zCamera + 0.5f));
  cena.Frames(1);
  EXPECT_FALSE(atras->GetNode().ActiveSelf());
  EXPECT_EQ(atras->GetNode().Position(), Inimigo::kPosicaoEstacionado);
  EXPECT_EQ(atras->ultimaPosGlobal, Inimigo::kPosicaoEstacionado);
  EXPECT_TRUE(frente->GetNode().ActiveSelf());
}

// Uses a plain TEST because the fixture's SetUp already runs frames, and semCriancas must be set
// before the street is built.
TEST(InimigosSemCriancas, NoKidsGivesNoPoolAndEveryKidOperationFindsNothing) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  GameManager* gm = GameManager::GetInstance();
  ASSERT_NE(gm, nullptr);
  gm->semCriancas = true;  // before the first frame builds the street
  cena.Frames(2);
  ASSERT_TRUE(gm->CenarioConstruido());
  for (const auto& c : gm->cenariosInstanciados) EXPECT_TRUE(c->inimigos.empty());
  gm->Iniciar();
  cena.Seconds(8);
  // At this distance a segment would otherwise get the full 10 kids, so an empty result comes from
  // the switch and not from a short run.
  gm->distanciaCorrida = 3000;
  for (const auto& c : gm->cenariosInstanciados) c->ReposicionarInimigos();
  EXPECT_TRUE(TodasAsCriancas(cena.World()).empty());
}

// ---- the catch -------------------------------------------------------------------------------------

// A kid put right onto the animal touches it in the next physics step.
TEST(InimigosCaptura, ACatchTakesAHitpointUnlessTheAnimalFliesTheKidsFleeOrItIsAlreadyDown) {
  struct Caso {
    const char* nome;
    int hitpoints;
    bool noAr;
    bool afastando;
    bool vibrar;
    bool pega;
  };
  const Caso casos[] = {
      {"the last hitpoint: exactly 0 left, the run ends", 1, false, false, true, true},
      {"vibration switched off in the options", 1, false, false, false, true},
      {"in flight", 1, true, false, true, false},
      {"while the kids are driven away", 1, false, true, true, false},
      {"no hitpoint left to take", 0, false, false, true, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok()) << cena.Error();
    cena.Frames(2);
    GameManager* gm = GameManager::GetInstance();
    gm->Iniciar();
    for (int i = 0; i < 600 && !gm->Inicializado(); ++i) cena.Frames(1);
    gm->velocidade = 0;
    gm->velocidadeMaxima = 0;
    PlayerInfo::GetInstance()->GetOpcoes().vibrar = caso.vibrar ? 1 : 0;
    engine::Node& animal = *gm->jogador;
    auto* status = animal.GetComponent<PlayerStatus>();
    status->hitpoints = caso.hitpoints;
    gm->noAr = caso.noAr;
    // The flight is given 30 seconds so that it cannot run out during the two frames under test.
    if (caso.noAr) gm->tempoRestanteNoAr = gm->duracaoInicialNoAr = 30;
    if (caso.afastando) gm->AfastarInimigos(5, MotivoAfastar::PIMENTA);
    std::vector<Inimigo*> kids = TodasAsCriancas(cena.World());
    ASSERT_GE(kids.size(), 3u);
    for (Inimigo* k : kids) k->GetNode().SetActive(false);
    Inimigo* pegador = kids[0];
    Inimigo* outra = kids[1];
    // Far enough to the side and ahead not to touch the animal, yet active, so its cheering shows
    // that a catch reaches the other kids too.
    outra->GetNode().SetPosition(animal.Position() + engine::Vec3(3, 0, 6));
    outra->GetNode().SetActive(true);
    pegador->GetNode().SetPosition(animal.Position() + engine::Vec3(0, 0, 0.3f));
    pegador->GetNode().SetActive(true);
    const engine::Vec3 ondeEstava = animal.Position();
    engine::Node* topo = animal.Parent();
    // Drops the lines written during start-up, so the vibration count below covers just the frames
    // of the catch.
    engine::Log::TakeLines();
    cena.Frames(2);
    const std::vector<std::string> linhas = engine::Log::TakeLines();

    engine::Animator* animadorAnimal = animal.GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animadorAnimal, nullptr);
    EXPECT_EQ(pegador->capturou, caso.pega);
    EXPECT_EQ(status->GetHitpoints(), caso.pega ? 0 : caso.hitpoints);
    EXPECT_EQ(animadorAnimal->GetBool("capturado"), caso.pega);
    EXPECT_EQ(pegador->GetAnimator()->GetBool("apertando"), caso.pega);
    EXPECT_EQ(outra->GetAnimator()->GetBool("comemorando"), caso.pega);
    // A vibration needs both a catch and the option switched on: one line if both hold, none
    // otherwise.
    EXPECT_EQ(ContarLinhas(linhas, "device: vibrate"), caso.pega && caso.vibrar ? 1 : 0);
    if (caso.pega) {
      EXPECT_EQ(animal.Parent(), pegador->slotCriancaCapturada.Get());
      // Where it stood, give or take the push out of the kid put into it (sideways, by 0.6).
      EXPECT_NEAR(glm::distance(pegador->posAnimalNaCaptura, ondeEstava), 0, 0.65f);
      EXPECT_TRUE(gm->Fase() == FaseCorrida::FIM || gm->Fase() == FaseCorrida::OFERTA_REVIVER);
      // Held up in the kid's arms, where the template says.
      EXPECT_EQ(animal.LocalPosition(), pegador->offsetAnimalCapturado);
    } else {
      EXPECT_EQ(animal.Parent(), topo);
    }
  }
}

// With 3 hitpoints the first catch leaves 2 and the run goes on. A second loss would show as 1, so
// the count staying at 2 proves that an animal in a kid's arms cannot be caught again.
TEST_F(Inimigos, ASecondKidTouchingAnAnimalAlreadyHeldCatchesNothing) {
  AteCorrer();
  Parar();
  EstacionarTodas();
  Status().hitpoints = 3;  // the run goes on after the first catch
  Inimigo* primeira = Colocar(0, Animal().Position() + engine::Vec3(0, 0, 0.3f));
  cena.Frames(2);
  ASSERT_TRUE(primeira->capturou);
  ASSERT_EQ(Status().GetHitpoints(), 2);
  // The second one reaches the animal in the first one's arms.
  Inimigo* segunda = Colocar(1, Animal().Position() + engine::Vec3(0, -0.5f, 0.2f));
  cena.Frames(1);
  EXPECT_EQ(Status().GetHitpoints(), 2);
  EXPECT_TRUE(primeira->capturou);
  EXPECT_FALSE(segunda->capturou);
  EXPECT_EQ(Animal().Parent(), primeira->slotCriancaCapturada.Get());
  EXPECT_FALSE(segunda->GetAnimator()->GetBool("apertando"));
  EXPECT_FALSE(primeira->GetAnimator()->GetBool("comemorando"));
}

TEST_F(Inimigos, TheRepelEffectMakesTheHolderLetGoWhereItCaughtTheAnimal) {
  AteCorrer();
  Parar();
  EstacionarTodas();
  // One of the two is lost to the catch and one remains, which keeps the run going so that the
  // release can be seen.
  Status().hitpoints = 2;
  engine::Node* topo = Animal().Parent();
  Inimigo* k = Colocar(0, Animal().Position() + engine::Vec3(0, 0, 0.3f));
  cena.Frames(2);
  ASSERT_TRUE(k->capturou);
  // Copied before the release, as the animal must come back to this spot and not to where the arms
  // hold it.
  const engine::Vec3 pegoEm = k->posAnimalNaCaptura;
  ASSERT_NE(Animal().Parent(), nullptr);
  // With a hitpoint to spare the run goes on, and the holder stands with the animal up in its arms.
  gm->velocidade = 10;
  const engine::Vec3 ondeParou = k->GetNode().Position();
  cena.Frames(10);
  EXPECT_LT(glm::distance(k->GetNode().Position(), ondeParou), 1e-4f);
  EXPECT_TRUE(k->GetNode().ActiveSelf());
  // Confirms that the animal really was lifted; otherwise its return to the catch position would
  // prove nothing.
  ASSERT_GT(Animal().Position().y, 1.0f);
  gm->AfastarInimigos(2, MotivoAfastar::PIMENTA);
  cena.Frames(1);
  EXPECT_FALSE(k->capturou);
  EXPECT_EQ(Animal().Parent(), topo) << "back at the top of the scene";
  EXPECT_EQ(Animal().Position(), pegoEm);
  EXPECT_EQ(Animal().LocalScale(), engine::Vec3(1));
  EXPECT_FALSE(k->GetAnimator()->GetBool("apertando"));
  EXPECT_FALSE(Animal().GetComponentInChildren<engine::Animator>()->GetBool("capturado"));
  EXPECT_TRUE(k->GetAnimator()->GetBool("fugir"));
}

// ---- the repel effect ------------------------------------------------------------------------------

TEST_F(Inimigos, TheRepelTimerRunsOutAndHidesTheFlame) {
  AteCorrer();
  gm->AfastarInimigos(1, MotivoAfastar::PIMENTA);
  EXPECT_TRUE(gm->AfastandoInimigos());
  EXPECT_FLOAT_EQ(gm->ObterDuracaoInicialAfastarInimigo(), 1);
  ASSERT_TRUE(Status().labareda);
  EXPECT_TRUE(Status().labareda->ActiveSelf());
  gm->AfastarInimigos(2, MotivoAfastar::PIMENTA);  // a new effect replaces the running one
  EXPECT_FLOAT_EQ(gm->ObterTempoAfastadoInimigo(), 2);
  // 1.5 seconds is past the first effect's end but within the second's, so still being active
  // proves the replacement.
  cena.Seconds(1.5f);
  EXPECT_TRUE(gm->AfastandoInimigos());
  EXPECT_EQ(gm->ObterMotivoAfastandoInimigos(), MotivoAfastar::PIMENTA);
  // Brings the total to 2.1 seconds, just over the 2 of the running effect.
  cena.Seconds(0.6f);
  EXPECT_FALSE(gm->AfastandoInimigos());
  EXPECT_EQ(gm->ObterMotivoAfastandoInimigos(), MotivoAfastar::NENHUM);
  EXPECT_FALSE(Status().labareda->ActiveSelf());
}

// The limit is strict: 2.99 drops a coin and exactly 3 does not. The revive case at 1.5 and the
// one without an effect at 2 are well within reach, so there only the motive holds the coin back.
TEST_F(Inimigos, AFleeingKidDropsOneCoinWhenItPassesCloseUnderThePepperOnly) {
  struct Caso {
    const char* nome;
    float distancia;
    MotivoAfastar motivo;
    bool moeda;
  };
  const Caso casos[] = {
      {"pepper, 2.99 away", 2.99f, MotivoAfastar::PIMENTA, true},
      {"pepper, exactly 3 away", 3.0f, MotivoAfastar::PIMENTA, false},
      {"driven away for a revive", 1.5f, MotivoAfastar::REVIVER, false},
      {"not driven away", 2.0f, MotivoAfastar::NENHUM, false},
  };
  AteCorrer();
  Parar();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EstacionarTodas();
    // Ends the effect left by the previous case; without it the NENHUM case would still run under
    // an earlier motive.
    gm->duracaoEfeitoAfastar = 0;
    if (caso.motivo != MotivoAfastar::NENHUM) gm->AfastarInimigos(5, caso.motivo);
    const engine::Vec3 a = Animal().Position();
    Inimigo* k = Colocar(0, engine::Vec3(a.x, a.y, a.z + caso.distancia));
    // The same pool kid serves each case, and the first case left its flag true, so this also
    // checks that parking and showing it again clears the flag.
    EXPECT_FALSE(k->deuMoeda) << "a kid placed again may drop a coin again";
    cena.Frames(1);
    EXPECT_EQ(k->deuMoeda, caso.moeda);
  }
  // Once dropped, it stays dropped until the kid is placed again.
  EstacionarTodas();
  gm->AfastarInimigos(5, MotivoAfastar::PIMENTA);
  Inimigo* k = Colocar(0, Animal().Position() + engine::Vec3(0, 0, 1));
  cena.Frames(1);
  ASSERT_TRUE(k->deuMoeda);
  // Hidden first so that the segment treats it as free and places it anew. As kid 0 it is among
  // the first of the pool, which are the ones placed.
  k->GetNode().SetActive(false);
  gm->cenariosInstanciados.back()->ReposicionarInimigos();
  EXPECT_TRUE(k->GetNode().ActiveSelf());
  EXPECT_FALSE(k->deuMoeda);
}

// The side limit itself counts as outside: at L, -L and beyond, a kid runs straight along +z,
// while 0.01 inside it still turns directly away from the animal.
TEST_F(Inimigos, FleeingKidsTurnAwayInsideTheSideLimitsAndRunStraightFromThemOn) {
  struct Caso {
    float x;
    bool reto;
  };
  AteCorrer();
  Parar();
  const float L = gm->limitesLaterais;
  const Caso casos[] = {{L, true},    {-L, true}, {L + 1, true}, {L - 0.01f, false}, {-(L - 0.01f), false},
                        {0.5f, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.x);
    EstacionarTodas();
    gm->AfastarInimigos(5, MotivoAfastar::PIMENTA);
    const engine::Vec3 a = Animal().Position();
    Inimigo* k = Colocar(0, engine::Vec3(caso.x, 0, a.z + 15));
    cena.Frames(1);
    const engine::Vec3 frente = k->GetNode().Forward();
    // Unit vector from the kid to the animal, with z at -15 because the kid stands 15 ahead. A dot
    // product of -1 with the kid's forward direction means it faces exactly the opposite way.
    const engine::Vec3 paraAnimal = glm::normalize(engine::Vec3(a.x - caso.x, 0, -15));
    if (caso.reto) {
      EXPECT_NEAR(frente.x, 0, 1e-4f);
      EXPECT_NEAR(frente.z, 1, 1e-4f);
    } else {
      EXPECT_NEAR(glm::dot(frente, paraAnimal), -1, 1e-3f) << "runs straight away from the animal";
    }
    EXPECT_NEAR(frente.y, 0, 1e-5f);
    EXPECT_TRUE(k->GetAnimator()->GetBool("fugir"));
  }
}

TEST_F(Inimigos, OffThePavedStreetAKidEasesUpToTheGroundBeside) {
  struct Caso {
    float x;
    bool fora;
  };
  AteCorrer();
  gm->velocidade = 0;  // nothing moves along; the height still eases
  gm->velocidadeMaxima = 0;
  const float B = gm->xBordaRua;
  // If the ground beside the street were level with it, the cases on and off the street would
  // expect the same height and could not be told apart.
  ASSERT_GT(gm->yOffroad, 0);
  const Caso casos[] = {{B, true}, {-B, true}, {B - 0.01f, false}, {-(B - 0.01f), false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.x);
    EstacionarTodas();
    Inimigo* k = Colocar(0, engine::Vec3(caso.x, 0, Animal().Position().z + 30));
    // The height eases over several frames instead of jumping, so the kid gets 30 frames and the
    // kerb cases allow 0.01 of remaining difference.
    cena.Frames(30);
    EXPECT_FLOAT_EQ(k->yDestino, caso.fora ? gm->yOffroad : 0.0f);
    if (caso.fora)
      EXPECT_NEAR(k->GetNode().Position().y, gm->yOffroad, 0.01f);
    else
      EXPECT_FLOAT_EQ(k->GetNode().Position().y, 0);
  }
}

// ---- fences ----------------------------------------------------------------------------------------

TEST_F(Inimigos, FenceJumpsAreSpacedByTheJumpDelay) {
  struct Caso {
    const char* tag;
    float depois;  // seconds after the last jump that the kid meets the next fence
    bool pula;
  };
  const Caso casos[] = {
      {"Cercado", 0.2f, false}, {"Cercado", 0.4f, false},  {"Cercado", 0.7f, true},
      {"Cercado", 1.5f, true},  {"Untagged", 1.5f, false},
  };
  AteCorrer();
  Parar();
  EstacionarTodas();
  Inimigo* k = Colocar(0, engine::Vec3(3, 0, Animal().Position().z + 20));
  ASSERT_FLOAT_EQ(k->delayPulo, 0.5f);
  engine::Node* cerca = cena.World().CreateNode("cercaDeTeste");
  auto* caixa = cerca->AddComponent<engine::BoxCollider>();
  caixa->isTrigger = true;
  caixa->size = engine::Vec3(0.4f, 0.9f, 5);
  // The run is frozen and the kid does not advance, so the fence is brought to the kid.
  cerca->SetPosition(k->GetNode().Position());
  cerca->SetTag("Cercado");
  cena.Seconds(0.2f);
  const float primeiro = k->timeUltimoPulo;
  ASSERT_GT(primeiro, 0) << "the first fence is jumped";
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.depois);
    // Switching the box off for a frame ends the contact; a box that stayed on would give no new
    // enter for the next case.
    caixa->SetEnabled(false);
    cerca->SetTag(caso.tag);
    cena.Frames(1);
    // A case without a jump leaves this time unchanged, so the first three cases are all measured
    // from the same first jump.
    const float ultimo = k->timeUltimoPulo;
    while (cena.World().Time().Time() < ultimo + caso.depois - 0.05f) cena.Frames(1);
    caixa->SetEnabled(true);  // a fresh enter
    cena.Frames(4);
    EXPECT_EQ(k->timeUltimoPulo != ultimo, caso.pula);
    if (caso.pula) {
      EXPECT_GT(k->timeUltimoPulo, ultimo + k->delayPulo);
    }
  }
}

// ---- speech ----------------------------------------------------------------------------------------

TEST_F(Inimigos, OnlyKidsCloserThanTenSpeakOrCountTheirDelayDown) {
  struct Caso {
    float distancia;
    bool conta;
  };
  AteCorrer();
  Parar();
  const Caso casos[] = {{9.99f, true}, {10.0f, false}, {14, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.distancia);
    EstacionarTodas();
    const engine::Vec3 a = Animal().Position();
    Inimigo* k = Colocar(0, engine::Vec3(a.x, a.y, a.z + caso.distancia));
    k->tempoParaFalar = 3;
    cena.Frames(10);
    if (caso.conta)
      EXPECT_LT(k->tempoParaFalar, 3);
    else
      EXPECT_FLOAT_EQ(k->tempoParaFalar, 3);
  }
}

TEST_F(Inimigos, AfterTheGameOverEachNearKidCheersAtMostOnce) {
  AteCorrer();
  Parar();
  EstacionarTodas();
  const engine::Vec3 a = Animal().Position();
  std::vector<Inimigo*> perto;
  // Places the four at x = -3, -1, 1 and 3, 5 ahead. The outer ones are about 5.8 away, so all are
  // within the speaking distance of 10, while the fifth at 25 is not.
  for (size_t i = 0; i < 4; ++i) perto.push_back(Colocar(i, a + engine::Vec3(-3 + 2.0f * i, 0, 5)));
  Inimigo* longe = Colocar(4, a + engine::Vec3(0, 0, 25));
  // A kid with nothing to cheer with stays silent instead of reading past the end of its list.
  perto[3]->sonsComemoracao.clear();
  gm->GameOver();
  engine::Log::TakeLines();
  // Long enough for a kid's speech delay to run out repeatedly, so a second cheer from the same
  // kid would show up in the count.
  cena.Seconds(40);
  const std::vector<std::string> linhas = engine::Log::TakeLines();
  const int vivas = ContarLinhas(linhas, "audio play criancaComemoracao");
  // The kid with the emptied list is marked as having cheered too, although it plays nothing;
  // hence four flags but three sounds.
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(perto[i]->comemorado) << i;
  EXPECT_EQ(vivas, 3) << "one cheer each, from the three with cheers";
  EXPECT_FALSE(longe->comemorado);
  EXPECT_EQ(ContarLinhas(linhas, "audio play criancaGrito"), 0);
  EXPECT_EQ(ContarLinhas(linhas, "audio play criancaMedo"), 0);
}

// The kids stand about 5 away, within speaking distance, and the effect lasts 30 seconds against
// the 15 observed, so they are driven away throughout and the ordinary shout must not be heard.
TEST_F(Inimigos, DrivenAwayKidsCryOutInFear) {
  AteCorrer();
  Parar();
  EstacionarTodas();
  const engine::Vec3 a = Animal().Position();
  for (size_t i = 0; i < 3; ++i) Colocar(i, a + engine::Vec3(-2 + 2.0f * i, 0, 5));
  gm->AfastarInimigos(30, MotivoAfastar::PIMENTA);
  engine::Log::TakeLines();
  cena.Seconds(15);
  const std::vector<std::string> linhas = engine::Log::TakeLines();
  EXPECT_GT(ContarLinhas(linhas, "audio play criancaMedo"), 0);
  EXPECT_EQ(ContarLinhas(linhas, "audio play criancaGrito"), 0);
}

}  // namespace
}  // namespace game
