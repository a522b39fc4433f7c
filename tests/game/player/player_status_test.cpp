/*
 * Checks the values and the looks the player carries through a run: stamina, hitpoints, coins, the
 * shown animal and the cape, dust and flame effects. StatusTest registers animal templates by
 * path; SetAnimalSelecionado copies one under the mesh root and gives its animator to the
 * controller, and the effects then attach to that copy's slots. Tests that use effects must call
 * Efeitos first, since it builds the nodes and links them to the status. Coins also depend on the
 * shared PlayerInfo, whose balance the status caches.
 */
#include "game/player/player_status.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "game/progress/player_info.h"
#include "tests/game/player/mundo_jogador.h"

namespace game::jogador_test {
namespace {

// Two breeds, each a root with its Animal record, an animator and the two slots.
const char* const kGato = R"({"name": "Gato", "position": [5, 5, 5], "rotation": [0, 180, 0],
  "components": [{"type": "Animal", "fields": {"codigo": 2, "tipo": 1, "animator": "",
                                               "slotCapa": "costas", "slotLabareda": "boca"}},
                 {"type": "Animator"}],
  "children": [{"name": "costas", "position": [0, 0.8, -0.2]}, {"name": "boca", "position": [0, 0.6, 0.4]}]})";
const char* const kCao = R"({"name": "Cao",
  "components": [{"type": "Animal", "fields": {"codigo": 1, "tipo": 0, "animator": "",
                                               "slotCapa": "costas", "slotLabareda": "boca"}},
                 {"type": "Animator"}],
  "children": [{"name": "costas"}, {"name": "boca"}]})";
// A template that loads but carries no Animal record, for the path where the selection has to be
// refused.
const char* const kSemAnimal = R"({"name": "Pedra"})";

class StatusTest : public MundoJogador {
 protected:
  void SetUp() override {
    MundoJogador::SetUp();
    templates["Animais/Gato"] = kGato;
    templates["Animais/Cao"] = kCao;
    templates["Animais/Pedra"] = kSemAnimal;
  }
  // The cape, the dust cloud and the flame as the scene has them: inactive, with their clips.
  void Efeitos(PlayerStatus& status) {
    // May run inside a creation block that is already open, as the cape clip test does, so that a
    // new status has its effects before it starts.
    world.BeginCreation();
    capa = world.CreateNode("capaHeroi", &status.GetNode());
    // Neither the offset nor the scale is neutral, so the cape test can see that attaching resets
    // them to 0 and 1.
    capa->SetLocalPosition({0, 3, 0});
    capa->SetLocalScale({2, 2, 2});
    auto* clipsCapa = capa->AddComponent<engine::ClipPlayer>();
    clipsCapa->clips =
        engine::Json::parse(R"([{"name": "animationCapa", "length": 0.6, "loop": true, "tracks": []}])");
    capa->SetActive(false);
    nuvem = world.CreateNode("nuvemPoeira", &status.GetNode());
    // The dust test counts its frames against the 0.5 s shrink clip and the 3 s revive clip; a
    // change of length here needs new counts there.
    nuvem->AddComponent<engine::ClipPlayer>()->clips = engine::Json::parse(
        R"([{"name": "poeiraReviver", "length": 3, "tracks": []}, {"name": "poeiraReduzir", "length": 0.5, "tracks": []}])");
    nuvem->SetActive(false);
    chama = world.CreateNode("labareda", &status.GetNode());
    chama->SetLocalPosition({1, 1, 1});
    chama->SetActive(false);
    status.capaHeroi = capa;
    status.nuvemPoeira = nuvem;
    status.labareda = chama;
    world.EndCreation();
  }

  engine::Node* capa = nullptr;
  engine::Node* nuvem = nullptr;
  engine::Node* chama = nullptr;
};

TEST_F(StatusTest, StaminaStaysBetweenZeroAndTheCeiling) {
  struct Caso {
    const char* nome;
    float antes;
    bool consumir;
    float vl;
    float depois;
  } casos[] = {
      {"regain", 50, false, 10, 60},
      {"regain to the ceiling", 95, false, 10, 100},
      {"at the ceiling nothing changes", 100, false, 10, 100},
      {"above the ceiling is brought down", 130, false, 10, 100},
      {"a frame of regeneration", 99.99f, false, 5.0f / 60, 100},
      {"spend", 100, true, 20, 80},
      {"spend more than there is", 15, true, 20, 0},
      {"spend all", 20, true, 20, 0},
  };
  for (const Caso& c : casos) {
    // Written directly, because a value such as 130 above the ceiling could not be reached through
    // AddEstamina.
    ps->estamina = c.antes;
    // Spending takes whole numbers and regaining takes fractions. The frame of regeneration adds
    // 5/60 = 0.083 to 99.99, and the sum of 100.07 is cut to 100.
    if (c.consumir)
      ps->ConsumirEstamina(static_cast<int>(c.vl));
    else
      ps->AddEstamina(c.vl);
    EXPECT_FLOAT_EQ(ps->ObterEstamina(), c.depois) << c.nome;
  }
}

TEST_F(StatusTest, StartsFullWithOneHitpointThatNeverGoesBelowZero) {
  EXPECT_FLOAT_EQ(ps->ObterEstamina(), 100);
  EXPECT_EQ(ps->GetHitpoints(), 1);
  ps->TomarDano();
  EXPECT_EQ(ps->GetHitpoints(), 0);
  // A second hit at 0 leaves no debt: adding one hitpoint afterwards gives 1, not 0.
  ps->TomarDano();
  EXPECT_EQ(ps->GetHitpoints(), 0);
  ps->AddHitpoints(1);
  EXPECT_EQ(ps->GetHitpoints(), 1);
}

TEST_F(StatusTest, CoinsShownAreTheProfileBalancePlusThoseOfTheRun) {
  PlayerInfo::GetInstance()->AddMoedas(120, false);
  EXPECT_EQ(ps->ObterMoedas(), 0) << "cached on the first frame, before the gift";
  // The status works from a cached balance, so a change in the profile shows only after Atualizar.
  // Coins of the run are added on top: 120 + 7 + 3 = 130. Collectables are counted apart and do
  // not enter the sum.
  ps->Atualizar();
  EXPECT_EQ(ps->ObterMoedas(), 120);
  ps->AddMoedasColetadas(7);
  ps->AddMoedasColetadas(3);
  ps->AddColetavel(2);
  EXPECT_EQ(ps->ObterMoedasColetads(), 10);
  EXPECT_EQ(ps->ObterMoedas(), 130);
  EXPECT_EQ(ps->GetQtdColetavel(), 2);
  EXPECT_EQ(PlayerInfo::GetInstance()->ObterMoedas(), 120) << "the profile is credited only at game over";
}

TEST_F(StatusTest, ShownAnimalIsACopyUnderTheMeshRootDrivingTheController) {
  EXPECT_FALSE(ps->TemAnimalSelecionado());
  EXPECT_EQ(ps->GetTipoAnimalSelecionado(), TipoAnimal::INDEFINIDO);
  ps->ToggleAnimalSelecionado(true);  // nothing shown: nothing to do

  jogador->SetPosition({1, 0, 3});
  // The offset and the turn of the mesh root separate the two rules. The copy sits exactly on the
  // root, at (1, 0.25, 3), and drops the template's own (5, 5, 5). Its rotation stays at 180 in
  // the world instead of adding the root's 90.
  mesh->SetLocalPosition({0, 0.25f, 0});
  mesh->SetLocalEuler({0, 90, 0});
  ps->SetAnimalSelecionado("Animais/Gato");
  Animal* gato = ps->GetAnimalSelecionado();
  ASSERT_NE(gato, nullptr);
  EXPECT_EQ(ps->GetTipoAnimalSelecionado(), TipoAnimal::GATO);
  EXPECT_EQ(gato->GetNode().Parent(), mesh);
  EXPECT_NEAR(glm::distance(gato->GetNode().Position(), engine::Vec3(1, 0.25f, 3)), 0, 1e-5f);
  EXPECT_NEAR(gato->GetNode().Euler().y, 180, 1e-3f) << "the template's own rotation, in the world";
  EXPECT_EQ(pc->GetAnimator(), gato->animator.Get());
  ASSERT_NE(pc->GetAnimator(), nullptr);

  ps->ToggleAnimalSelecionado(false);
  EXPECT_FALSE(gato->GetNode().ActiveSelf());
  ps->ToggleAnimalSelecionado(true);
  EXPECT_TRUE(gato->GetNode().ActiveSelf());

  // A Ref turns empty when its node is destroyed. The check follows a Passo, because the old copy
  // need not be gone as soon as the new one is chosen.
  engine::Ref<engine::Node> antigo = &gato->GetNode();
  ps->SetAnimalSelecionado("Animais/Cao");
  EXPECT_EQ(ps->GetTipoAnimalSelecionado(), TipoAnimal::CAO);
  Passo();
  EXPECT_FALSE(antigo) << "the previous copy is gone";
  EXPECT_EQ(mesh->ChildCount(), 1u);
  EXPECT_EQ(pc->GetAnimator(), ps->GetAnimalSelecionado()->animator.Get());

  // A failed selection does not fall back to the dog shown before: it leaves no animal selected.
  // The same holds for a path without a template.
  ps->SetAnimalSelecionado("Animais/Pedra");
  EXPECT_FALSE(ps->TemAnimalSelecionado());
  EXPECT_TRUE(engine::Log::Contains("Animais/Pedra has no Animal"));
  ps->SetAnimalSelecionado("Animais/Nenhum");
  EXPECT_FALSE(ps->TemAnimalSelecionado());
}

TEST_F(StatusTest, FirstFrameShowsTheDefaultAnimalAndCachesTheProfileCoins) {
  PlayerInfo::GetInstance()->AddMoedas(45, false);
  world.BeginCreation();
  engine::Node* outro = world.CreateNode("outroJogador");
  engine::Node* raiz = world.CreateNode("meshPersonagem", outro);
  auto* status = outro->AddComponent<PlayerStatus>();
  status->animalDefault = "Animais/Gato";
  status->meshPersonagem = raiz;
  world.EndCreation();
  // The new status is the instance as soon as it is created, while its default animal and the
  // cached coins are checked after the first frame.
  EXPECT_EQ(PlayerStatus::GetInstance(), status);
  Passo();
  ASSERT_TRUE(status->TemAnimalSelecionado());
  EXPECT_TRUE(status->GetAnimalSelecionado()->GetNode().ActiveInHierarchy());
  EXPECT_EQ(status->ObterMoedas(), 45);
}

TEST_F(StatusTest, CapeAndFlameAttachToTheAnimalsSlots) {
  Efeitos(*ps);
  ps->SetAnimalSelecionado("Animais/Gato");
  const Animal* gato = ps->GetAnimalSelecionado();
  ps->AtivarCapa();
  EXPECT_EQ(capa->Parent(), gato->slotCapa.Get());
  EXPECT_EQ(capa->LocalPosition(), engine::Vec3(0));
  EXPECT_EQ(capa->LocalScale(), engine::Vec3(1));
  EXPECT_EQ(capa->LocalRotation(), engine::Quat(1, 0, 0, 0));
  EXPECT_TRUE(capa->ActiveSelf());
  ps->AtivarLabareda();
  EXPECT_EQ(chama->Parent(), gato->slotLabareda.Get());
  EXPECT_EQ(chama->LocalPosition(), engine::Vec3(0));
  EXPECT_TRUE(chama->ActiveSelf());

  // Changing the animal must not take the effects down with the old copy.
  engine::Ref<engine::Node> refCapa = capa, refChama = chama;
  // Both effects are children of the cat's slots by now and would be destroyed with the cat unless
  // they are moved out first.
  ps->SetAnimalSelecionado("Animais/Cao");
  Passo();
  EXPECT_TRUE(refCapa);
  EXPECT_TRUE(refChama);
}

TEST_F(StatusTest, CapeClipPlaysAtTwiceItsSpeed) {
  world.BeginCreation();
  engine::Node* outro = world.CreateNode("outroJogador");
  auto* status = outro->AddComponent<PlayerStatus>();
  // The cape is linked before creation ends, so the status finds it on starting and the doubled
  // speed is there without a frame.
  Efeitos(*status);
  world.EndCreation();
  EXPECT_FLOAT_EQ(capa->GetComponent<engine::ClipPlayer>()->speed, 2);
  status->AtivarCapa();
  Passo();
  EXPECT_TRUE(capa->GetComponent<engine::ClipPlayer>()->IsPlaying("animationCapa"));
}

TEST_F(StatusTest, DustCloudHidesOnlyAfterItsShrinkClipAndHoldsWhilePaused) {
  Efeitos(*ps);
  auto* clips = nuvem->GetComponent<engine::ClipPlayer>();
  ps->ToggleNuvemPoeira(true);
  EXPECT_TRUE(nuvem->ActiveSelf());
  EXPECT_FALSE(mesh->ActiveSelf()) << "the animal vanishes inside the cloud";
  EXPECT_TRUE(clips->IsPlaying("poeiraReviver"));

  ps->ToggleNuvemPoeira(false);
  EXPECT_TRUE(mesh->ActiveSelf());
  EXPECT_TRUE(clips->IsPlaying("poeiraReduzir"));
  Passo(24);  // 0.4 s of the 0.5 s clip
  EXPECT_TRUE(nuvem->ActiveSelf());
  world.Time().SetTimeScale(GameManager::kEscalaTempoPausa);
  // Ten seconds of real frames must not use up the 0.1 s left on the clip. After the pause, nine
  // frames add 0.15 s and bring the wait past 0.5 s.
  Passo(600);
  EXPECT_TRUE(nuvem->ActiveSelf()) << "the wait is in game time";
  world.Time().SetTimeScale(1);
  Passo(9);
  EXPECT_FALSE(nuvem->ActiveSelf());

  // Raised again while shrinking: the old fade must not hide the new cloud.
  ps->ToggleNuvemPoeira(true);
  ps->ToggleNuvemPoeira(false);
  ps->ToggleNuvemPoeira(true);
  // One second is longer than the abandoned fade of 0.5 s but shorter than the 3 s revive clip, so
  // only a leftover fade could hide the cloud here.
  Passo(60);
  EXPECT_TRUE(nuvem->ActiveSelf());
}

TEST_F(StatusTest, TappingTheAnimalInTheMenuMakesItReact) {
  ps->SetAnimalSelecionado("Animais/Gato");
  engine::Animator* a = pc->GetAnimator();
  ASSERT_NE(a, nullptr);
  ps->OnTap();
  // Consuming also clears the trigger, so the check after the second tap cannot pick up this one.
  // The log is cleared for the same reason.
  EXPECT_TRUE(a->ConsumeTrigger("interagir"));
  EXPECT_TRUE(engine::Log::Contains("clicou no personagem"));

  engine::Log::ClearMemory();
  // Once the run has started a tap on the animal is ignored, with neither trigger nor log line.
  gm->inicializado = true;
  ps->OnTap();
  EXPECT_FALSE(a->ConsumeTrigger("interagir"));
  EXPECT_FALSE(engine::Log::Contains("clicou no personagem"));
}

}  // namespace
}  // namespace game::jogador_test
