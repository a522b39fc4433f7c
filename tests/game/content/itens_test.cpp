// The pickup templates under assets/Itens and how the scene wires them to the run controller.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_library.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/player/coletavel_especie.h"
#include "game/player/item_capa_de_heroi.h"
#include "game/player/item_estamina.h"
#include "game/player/item_pimenta.h"
#include "game/player/moeda.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace itens_test {

// One expected row per pickup template: the exact component class at its root, the sound it names,
// and whether it carries a particle burst.
struct Modelo {
  const char* nome;
  const engine::TypeInfo* tipo;
  const char* som;
  bool explosao;
  int especie;  // TipoAnimal of a species collectible, -1 for the others
};

// The three species rows share one class, so sound and species are what tell them apart. A row's
// type is matched by its TypeInfo address, so it must name the concrete class and not a base.
const Modelo kModelos[] = {
    {"Itens/moeda", &Moeda::StaticType(), "somMoeda", true, -1},
    {"Itens/osso", &ColetavelEspecie::StaticType(), "somColetavelOsso", true,
     static_cast<int>(TipoAnimal::CAO)},
    {"Itens/novelo", &ColetavelEspecie::StaticType(), "somColetavelNovelo", true,
     static_cast<int>(TipoAnimal::GATO)},
    {"Itens/uva", &ColetavelEspecie::StaticType(), "somColetavelUva", true,
     static_cast<int>(TipoAnimal::RAPOSA)},
    {"Itens/capa_de_heroi", &ItemCapaDeHeroi::StaticType(), "somCapaDeHeroi", false, -1},
    {"Itens/pote_de_agua", &ItemEstamina::StaticType(), "somPoteDeAgua", true, -1},
    {"Itens/pimenta", &ItemPimenta::StaticType(), "somPimenta", true, -1},
};

class ModelosDeItens : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use the world without
  // checking the scene again.
  void SetUp() override { ASSERT_TRUE(cena.Ok()) << cena.Error(); }
  // Returns null when the template can't be built. GoogleTest allows ASSERT only in functions
  // returning void, so this one records the error and the caller must check the pointer before
  // using it.
  engine::Node* Instanciar(const std::string& nome) {
    std::string erro;
    engine::Node* n =
        cena.World().GetSystem<engine::TemplateLibrary>()->Instantiate(cena.World(), nome, nullptr, erro);
    EXPECT_NE(n, nullptr) << erro;
    return n;
  }
  testsupport::CenaHeadless cena;
};

// Builds the templates one after another in the same world and checks each against its row. A
// fatal ASSERT ends the whole test, so the rows after it go unchecked.
TEST_F(ModelosDeItens, EachPickupHasItsModelTriggerSoundBurstAndWeight) {
  auto* sons = cena.World().GetSystem<engine::AudioLibrary>();
  for (const Modelo& m : kModelos) {
    SCOPED_TRACE(m.nome);
    engine::Node* raiz = Instanciar(m.nome);
    ASSERT_NE(raiz, nullptr);
    ItemColetavel* item = nullptr;
    // Looks at the root's own components only, and the match is exact. The cast holds because the
    // classes in the table are pickups deriving from ItemColetavel.
    for (const auto& c : raiz->Components())
      if (&c->Type() == m.tipo) item = static_cast<ItemColetavel*>(c.get());
    ASSERT_NE(item, nullptr) << "its pickup component at the root";

    // A trigger the running animal (a box from the street up to 1 unit) passes through.
    const auto* gatilho = raiz->GetComponent<engine::BoxCollider>();
    ASSERT_NE(gatilho, nullptr);
    EXPECT_TRUE(gatilho->isTrigger);
    const engine::Bounds b = gatilho->Bounds();
    // The box must start low and end high enough to overlap the animal: one from 0.2 to 1.0
    // passes, while one from 0.5 to 1.5 fails the lower bound even though it is taller.
    EXPECT_LE(b.min.y, 0.3f);
    EXPECT_GE(b.max.y, 0.9f);
    EXPECT_GE(b.max.x - b.min.x, 0.8f);

    EXPECT_EQ(item->som, m.som);
    // The name matching the table does not prove that a sound exists under it, so the library is
    // asked as well.
    EXPECT_NE(sons->Resolve(item->som), nullptr) << "a recipe under assets/Sons";

    std::vector<engine::MeshRenderer*> malhas;
    raiz->GetComponentsInChildren(malhas, true);
    EXPECT_GE(malhas.size(), 3u) << "a model of a few shapes";

    // Only the cape has no burst. For the others the node must sit inside the template and start
    // inactive, because with playOnAwake it is the act of showing it that fires the particles.
    engine::Node* burst = item->particulas.Get();
    if (!m.explosao) {
      EXPECT_EQ(burst, nullptr);
    } else {
      ASSERT_NE(burst, nullptr);
      EXPECT_FALSE(burst->ActiveSelf()) << "hidden until a pickup";
      EXPECT_TRUE(burst->IsDescendantOf(raiz));
      const auto* emissor = burst->GetComponent<engine::ParticleEmitter>();
      ASSERT_NE(emissor, nullptr);
      EXPECT_GT(emissor->burstCount, 0);
      EXPECT_FLOAT_EQ(emissor->rate, 0) << "one burst, not a stream";
      EXPECT_FALSE(emissor->loop);
      EXPECT_TRUE(emissor->playOnAwake) << "it plays when shown";
    }

    // The coin is held to its animations and the other pickups to a positive drop weight.
    if (m.tipo == &Moeda::StaticType()) {
      engine::ClipPlayer* clips = item->anim.Get();
      ASSERT_NE(clips, nullptr);
      EXPECT_GT(clips->ClipLength(Moeda::kClipSubindo), 0);
      EXPECT_TRUE(clips->HasClip(Moeda::kClipParada));
      EXPECT_TRUE(clips->playAutomatically.empty()) << "a rise started at a drop is not overridden";
      std::vector<engine::ClipPlayer*> todos;
      raiz->GetComponentsInChildren(todos, true);
      bool gira = false;
      // The spin has to come from a clip player other than the one the item drives. That one must
      // start nothing by itself, so the self-starting spin is looked for among the rest.
      for (const engine::ClipPlayer* c : todos) gira = gira || (c != clips && !c->playAutomatically.empty());
      EXPECT_TRUE(gira) << "the coin spins by itself";
    } else {
      EXPECT_GT(item->chanceDeCair, 0);
    }
    // The species value guards the cast: only ColetavelEspecie rows have one of 0 or more, and
    // reading tipo through any other class would be invalid.
    if (m.especie >= 0) {
      EXPECT_EQ(static_cast<int>(static_cast<ColetavelEspecie*>(item)->tipo), m.especie);
    }
  }
}

// Checks the run controller's lists as the scene leaves them after two frames, before anything is
// picked up.
TEST_F(ModelosDeItens, TheSceneGivesTheRunOneObjectPerItemAndOneCollectiblePerSpecies) {
  cena.Frames(2);
  GameManager* gm = GameManager::GetInstance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->prefabMoeda, "Itens/moeda");
  EXPECT_EQ(gm->poolMoedas.size(), static_cast<size_t>(gm->qtdMoedasNaPool));
  // Pooled coins wait inactive, as do the item objects further down.
  for (const auto& m : gm->poolMoedas) EXPECT_FALSE(m->GetNode().ActiveSelf());

  std::set<TipoAnimal> especies;
  for (const auto& c : gm->coletaveisEspecie) {
    ASSERT_NE(c.Get(), nullptr);
    // insert reports false for a species already in the set, so a list of dog, dog and fox fails
    // here, and again below because the cat is absent.
    EXPECT_TRUE(especies.insert(c->tipo).second) << "one collectible per species";
  }
  EXPECT_EQ(especies, (std::set<TipoAnimal>{TipoAnimal::CAO, TipoAnimal::GATO, TipoAnimal::RAPOSA}));

  // Slot 0 the species collectible, then each power-up once; every slot drawn by its weight.
  ASSERT_EQ(gm->itensColetaveis.size(), 4u);
  EXPECT_EQ(&gm->itensColetaveis[0]->Type(), &ColetavelEspecie::StaticType());
  // Four slots giving four distinct types means no power-up takes two slots.
  std::set<const engine::TypeInfo*> tipos;
  for (size_t j = 0; j < gm->itensColetaveis.size(); ++j) {
    const ItemColetavel* item = gm->itensColetaveis[j].Get();
    ASSERT_NE(item, nullptr);
    tipos.insert(&item->Type());
    EXPECT_FALSE(item->GetNode().ActiveSelf());
    int vezes = 0;
    // The draw list holds slot numbers, each repeated as often as its weight. If slot 2 had a
    // weight of 3, the number 2 would have to appear three times, and a weight of 0 would mean
    // that slot can't be drawn.
    for (int id : gm->listaIdsItens) vezes += id == static_cast<int>(j) ? 1 : 0;
    EXPECT_EQ(vezes, item->chanceDeCair) << "slot " << j;
  }
  EXPECT_EQ(tipos.size(), 4u);
}

}  // namespace itens_test
}  // namespace game
