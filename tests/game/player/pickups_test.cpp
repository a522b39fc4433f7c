// The pickups in the real scene, headless: the animal runs into each of them through the physics
// triggers, as in a run, and the run's gains, the profile's counters, the sounds and the bursts say
// what happened.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_emitter.h"
#include "game/player/coletavel_especie.h"
#include "game/player/item_capa_de_heroi.h"
#include "game/player/item_estamina.h"
#include "game/player/item_pimenta.h"
#include "game/progress/player_info.h"
#include "tests/game/run/corrida_com_itens.h"

namespace game {
namespace pickups_test {

using testsupport::CorridaComItens;

// Puts each kind of pickup in front of the running animal, lets the physics trigger collect it,
// and checks what changed. The parameterised tests share one path: Objeto finds or places the
// item, Ler takes the counters, the item is moved onto the animal's line, and EsperarGanho
// compares the counters with the case's expected gain. Counters are compared as differences, so
// the snapshot and the emptying of the log must come before the collision. The last tests cover
// coins credited by a kid, coins reused by the ring, and a pepper taken while another still acts.
enum class Tipo { MOEDA, COLETAVEL, CAPA, POTE, PIMENTA };

// Used both as a snapshot of totals and as an expected gain, so the default of all zeros means
// that nothing was gained.
struct Contas {
  int moedas = 0;
  int coletavel = 0;
  int capas = 0;
  int potes = 0;
  int pimentas = 0;
};

// One row of the table at the end. The sound name is matched against the log, and ganho holds the
// change in each counter, not its total.
struct CasoPickup {
  const char* nome;
  Tipo tipo;
  const char* som;
  bool explosao;  // leaves a particle burst
  Contas ganho;
};

class Pickups : public CorridaComItens, public ::testing::WithParamInterface<CasoPickup> {
 protected:
  // The coin comes from the manager's ring, 50 units ahead and out of reach until the test moves
  // it; the other kinds are looked up by their component type. The result can be null, so callers
  // assert on it.
  ItemColetavel* Objeto(Tipo tipo) {
    switch (tipo) {
      case Tipo::MOEDA: return gm->ColocarMoeda(engine::Vec3(0, 0, ZAnimal() + 50));
      case Tipo::COLETAVEL: return Item<ColetavelEspecie>();
      case Tipo::CAPA: return Item<ItemCapaDeHeroi>();
      case Tipo::POTE: return Item<ItemEstamina>();
      case Tipo::PIMENTA: return Item<ItemPimenta>();
    }
    return nullptr;
  }

  // Coins and collectibles belong to the run and come from the status; capes, pots and peppers are
  // read from the profile.
  Contas Ler() const {
    const PlayerInfo* perfil = PlayerInfo::GetInstance();
    return {ps->ObterMoedasColetads(), ps->GetQtdColetavel(), perfil->GetCapasColetadas(),
            perfil->GetPotesDeAguaColetados(), perfil->GetPimentasColetadas()};
  }

  // All five counters are compared, so a pickup that also credits another kind fails too. A coin's
  // {1, 0, 0, 0, 0} demands no change in the other four.
  static void EsperarGanho(const Contas& antes, const Contas& depois, const Contas& ganho) {
    EXPECT_EQ(depois.moedas - antes.moedas, ganho.moedas) << "coins";
    EXPECT_EQ(depois.coletavel - antes.coletavel, ganho.coletavel) << "collectibles";
    EXPECT_EQ(depois.capas - antes.capas, ganho.capas) << "capes";
    EXPECT_EQ(depois.potes - antes.potes, ganho.potes) << "water pots";
    EXPECT_EQ(depois.pimentas - antes.pimentas, ganho.pimentas) << "peppers";
  }

  // The running animal meets the item on its line; with `doisCorpos` it carries a second collider
  // tagged "Player" exactly where its own is, so both enter in the same physics step.
  void Coletar(const CasoPickup& c, bool doisCorpos) {
    Iniciar();
    if (doisCorpos) {
      // Being a child of the animal, the second body moves with it, and the copied centre and size
      // make both boxes reach the item together.
      engine::Node* segundo = cena.World().CreateNode("segundoCorpo", &Animal());
      segundo->SetTag("Player");
      auto* caixa = segundo->AddComponent<engine::BoxCollider>();
      const auto* proprio = Animal().GetComponent<engine::BoxCollider>();
      caixa->center = proprio->center;
      caixa->size = proprio->size;
    }
    ItemColetavel* item = Objeto(c.tipo);
    ASSERT_NE(item, nullptr);
    // With stamina already at the maximum, a pot can add nothing, yet it must still count, sound
    // and burst.
    ps->estamina = static_cast<float>(ps->maxEstamina);  // the pot at full stamina
    const Contas antes = Ler();
    // Drops the lines logged so far, so only sounds from the pickup itself are counted below.
    engine::Log::TakeLines();
    PorNaFrente(*item, 3);
    ASSERT_TRUE(Ate([&] { return !item->GetNode().ActiveSelf(); }, 60)) << "never picked up";
    const std::vector<std::string> linhas = engine::Log::TakeLines();
    EsperarGanho(antes, Ler(), c.ganho);
    EXPECT_TRUE(Tocou(linhas, c.som)) << c.som;
    int vezes = 0;
    // Each line starting with this text adds one. The space after the name keeps a longer sound
    // name with the same beginning from counting.
    for (const std::string& l : linhas) vezes += l.rfind(std::string("audio play ") + c.som + " ", 0) == 0;
    EXPECT_EQ(vezes, 1) << "one sound per pickup";
    EXPECT_FLOAT_EQ(ps->ObterEstamina(), static_cast<float>(ps->maxEstamina))
        << "stamina stays at the ceiling";
    EXPECT_EQ(gm->EstaNoAr(), c.tipo == Tipo::CAPA);
    if (c.tipo == Tipo::CAPA) {
      // The trail spans five seconds of running, less five coins. At speed 10 with 2 units between
      // coins that is floor(50 / 2) - 5 = 20; a second trail would give more.
      const int n = static_cast<int>(std::floor(gm->velocidade * 5 / gm->intervaloEntreMoedas)) - 5;
      EXPECT_EQ(static_cast<int>(gm->moedasVisiveis.size()), n) << "one coin trail";
      EXPECT_TRUE(ps->capaHeroi->ActiveSelf());
    }

    engine::Node* burst = item->particulas.Get();
    // The cape has no burst of its own, so its case ends here.
    if (!c.explosao) {
      EXPECT_EQ(burst, nullptr);
      return;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->ActiveInHierarchy()) << "the burst outlives the hidden item";
    // A node under a hidden parent is hidden as well, so the burst must have left the item to stay
    // visible.
    EXPECT_FALSE(burst->IsDescendantOf(&item->GetNode()));
    const engine::Vec3 onde = item->GetNode().Position();
    EXPECT_NEAR(burst->Position().x, onde.x, 1e-3f);
    EXPECT_NEAR(burst->Position().z, onde.z, 1e-3f);
    EXPECT_GT(burst->Position().y, onde.y);
    // The emitter needs some frames to produce particles before they can be counted.
    cena.Frames(2);
    const auto* emissor = burst->GetComponent<engine::ParticleEmitter>();
    ASSERT_NE(emissor, nullptr);
    EXPECT_GT(emissor->ParticleCount(), 0) << "the burst plays when shown";
  }
};

TEST_P(Pickups, TheAnimalRunningIntoAPickupGetsItsEffectOnce) { Coletar(GetParam(), false); }

// Both colliders enter before the item can be out of the way, so the item itself has to ignore the
// second entry.
TEST_P(Pickups, TwoCollidersOfTheAnimalInOneStepStillCreditOnce) { Coletar(GetParam(), true); }

TEST_P(Pickups, AColliderNotTaggedPlayerHasNoEffect) {
  const CasoPickup c = GetParam();
  Iniciar();
  ItemColetavel* item = Objeto(c.tipo);
  ASSERT_NE(item, nullptr);
  // At 40 units the animal cannot arrive during the few frames below, leaving the other body as
  // the only one to touch the item.
  PorNaFrente(*item, 40);
  const Contas antes = Ler();
  engine::Log::TakeLines();
  // A kid-like body walks into it.
  engine::Node* crianca = cena.World().CreateNode("crianca");
  crianca->SetTag("Inimigo");
  // Kinematic, so gravity and contacts do not move it off the item.
  crianca->AddComponent<engine::Rigidbody>()->isKinematic = true;
  crianca->AddComponent<engine::BoxCollider>()->center = engine::Vec3(0, 0.5f, 0);
  crianca->SetPosition(item->GetNode().Position());
  cena.Frames(4);
  EXPECT_TRUE(item->GetNode().ActiveSelf());
  EsperarGanho(antes, Ler(), Contas{});
  EXPECT_FALSE(Tocou(engine::Log::TakeLines(), c.som));
  EXPECT_FALSE(gm->EstaNoAr());
  // An item that was not collected keeps its burst as a child; the cape has none to check.
  if (engine::Node* burst = item->particulas.Get()) {
    EXPECT_TRUE(burst->IsDescendantOf(&item->GetNode()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Pickups,
    ::testing::Values(CasoPickup{"Coin", Tipo::MOEDA, "somMoeda", true, {1, 0, 0, 0, 0}},
                      CasoPickup{"Bone", Tipo::COLETAVEL, "somColetavelOsso", true, {0, 1, 0, 0, 0}},
                      CasoPickup{"HeroCape", Tipo::CAPA, "somCapaDeHeroi", false, {0, 0, 1, 0, 0}},
                      CasoPickup{"WaterPotAtFullStamina", Tipo::POTE, "somPoteDeAgua", true, {0, 0, 0, 1, 0}},
                      CasoPickup{"Pepper", Tipo::PIMENTA, "somPimenta", true, {0, 0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- coins a kid drops ----

TEST_F(CorridaComItens, ACoinAKidCreditedIsNotCreditedAgainWhenTheAnimalRunsThroughIt) {
  Iniciar();
  Moeda* moeda = gm->ColocarMoeda(engine::Vec3(0, 0, ZAnimal() + 2));
  ASSERT_NE(moeda, nullptr);
  engine::Log::TakeLines();
  // The credit, the flag and the sound come at once, while the coin stays shown and plays its
  // rise.
  moeda->ColetadaDaCrianca();
  EXPECT_EQ(ps->ObterMoedasColetads(), 1);
  EXPECT_TRUE(moeda->coletada);
  // Taking the lines here also removes the kid's sound, so the check after the animal passes sees
  // only newer ones.
  EXPECT_TRUE(Tocou(engine::Log::TakeLines(), "somMoeda"));
  ASSERT_NE(moeda->anim.Get(), nullptr);
  EXPECT_TRUE(moeda->anim->IsPlaying(Moeda::kClipSubindo));

  // The animal reaches the rising coin while it still shows.
  const float zMoeda = moeda->GetNode().Position().z;
  // One unit past the coin means the animal has gone through its place, with time for a second
  // credit to show.
  ASSERT_TRUE(Ate([&] { return ZAnimal() > zMoeda + 1; }, 60));
  EXPECT_EQ(ps->ObterMoedasColetads(), 1);
  EXPECT_FALSE(Tocou(engine::Log::TakeLines(), "somMoeda"));
  // The rise ends with the coin hidden.
  cena.Seconds(0.6f);
  EXPECT_FALSE(moeda->GetNode().ActiveSelf());
}

TEST_F(CorridaComItens, ACoinTheRingTakesBackWhileStillShownCanBePickedUpAtItsNewPlace) {
  Iniciar();
  Moeda* moeda = gm->ColocarMoeda(engine::Vec3(0, 0, ZAnimal() + 40));
  ASSERT_NE(moeda, nullptr);
  moeda->ColetadaDaCrianca();
  ASSERT_EQ(ps->ObterMoedasColetads(), 1);
  // The rest of the ring goes off the animal's line; the next placement is this coin again.
  for (size_t i = 1; i < gm->poolMoedas.size(); ++i)
    gm->ColocarMoeda(engine::Vec3(1.9f, 0, ZAnimal() + 40 + static_cast<float>(i)));
  ASSERT_TRUE(moeda->GetNode().ActiveSelf()) << "still shown";
  // The same pointer must come back, with its collected flag cleared, or the animal's pickup would
  // be ignored.
  ASSERT_EQ(gm->ColocarMoeda(engine::Vec3(0, 0, ZAnimal() + 3)), moeda);
  EXPECT_FALSE(moeda->coletada);
  // Its rise stops too, or its end would hide the coin at its new place.
  EXPECT_FALSE(moeda->anim->IsPlaying(Moeda::kClipSubindo));

  ASSERT_TRUE(Ate([&] { return !moeda->GetNode().ActiveSelf(); }, 60)) << "never picked up";
  // One credit from the kid and one from the animal, since the new placement counts as a new coin.
  EXPECT_EQ(ps->ObterMoedasColetads(), 2);
}

// ---- the pepper ----

TEST_F(CorridaComItens, APepperWhileTheFlameBurnsRestartsItWithItsFullDuration) {
  Iniciar();
  auto* pimenta = Item<ItemPimenta>();
  ASSERT_NE(pimenta, nullptr);
  PorNaFrente(*pimenta, 3);
  ASSERT_TRUE(Ate([&] { return !pimenta->GetNode().ActiveSelf(); }, 60));
  if (gm->ObterTempoAfastadoInimigo() <= 0) GTEST_SKIP() << "the kids' repel effect is not in this build";
  EXPECT_EQ(gm->ObterMotivoAfastandoInimigos(), MotivoAfastar::PIMENTA);
  cena.Seconds(2);
  // The timer must have dropped first, or a restart could not be told from no effect.
  ASSERT_LT(gm->ObterTempoAfastadoInimigo(), static_cast<float>(pimenta->duracao));
  PorNaFrente(*pimenta, 3);
  ASSERT_TRUE(Ate([&] { return !pimenta->GetNode().ActiveSelf(); }, 60));
  // The time is set back to the full duration, not added to what was left. Two frames of tolerance
  // cover the countdown since the pickup.
  EXPECT_NEAR(gm->ObterTempoAfastadoInimigo(), static_cast<float>(pimenta->duracao), 2 * cena.Dt());
  EXPECT_EQ(PlayerInfo::GetInstance()->GetPimentasColetadas(), 2);
}

}  // namespace pickups_test
}  // namespace game
