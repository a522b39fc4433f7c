// Cloning a live node copies its subtree and fields, moves references inside the copy to the
// copies, and keeps references to the outside as they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clone.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::Node;

// Holds a reference of each kind the clone must handle: to a node, to a component and in a list.
class TplCloneProbe : public engine::Component {
  ENGINE_COMPONENT(TplCloneProbe)
 public:
  std::string title;
  std::vector<int> values;
  engine::Ref<Node> target;
  engine::Ref<Node> manager;
  engine::Ref<TplCloneProbe> partner;
  std::vector<engine::Ref<Node>> route;

  // Neither awake member is registered as a field, so in a copy they can only come from its own
  // Awake. They show what was already set at that moment.
  Node* awakeTarget = nullptr;
  std::string awakeTitle;
  void Awake() override {
    awakeTarget = target.Get();
    awakeTitle = title;
  }
};
// Only members listed here are known to the registry by name; the clone's checks on values and
// references rest on this list.
ENGINE_REGISTER_COMPONENT(TplCloneProbe, [](engine::FieldTable<TplCloneProbe>& f) {
  f.Field("title", &TplCloneProbe::title)
      .Field("values", &TplCloneProbe::values)
      .Field("target", &TplCloneProbe::target)
      .Field("manager", &TplCloneProbe::manager)
      .Field("partner", &TplCloneProbe::partner)
      .Field("route", &TplCloneProbe::route);
})

// A component whose type the registry cannot add by name.
class TplNoAdd : public engine::Component {
 public:
  // Written by hand in place of ENGINE_COMPONENT. The static local gives the returned reference an
  // object that outlives the call.
  const engine::TypeInfo& Type() const override {
    static const engine::TypeInfo type{"TplNoAdd", nullptr, {}, {}};
    return type;
  }
};

TEST(TemplateClone, RemapsInsideReferencesAndKeepsOutsideOnes) {
  engine::World world;
  Node* manager = world.CreateNode("Manager");
  Node* pool = world.CreateNode("Pool");
  Node* coin = world.CreateNode("Coin");
  coin->SetTag("Coin");
  coin->SetLocalPosition({1, 2, 3});
  coin->SetLocalEuler({0, 45, 0});
  coin->SetLocalScale({2, 2, 2});
  Node* mesh = world.CreateNode("Mesh", coin);
  Node* sparkle = world.CreateNode("Sparkle", coin);
  sparkle->SetActive(false);

  auto* meshProbe = mesh->AddComponent<TplCloneProbe>();
  meshProbe->title = "mesh";
  meshProbe->SetEnabled(false);
  auto* p = coin->AddComponent<TplCloneProbe>();
  p->title = "coin";
  p->values = {1, 2};
  // target, partner and two route entries point into the coin's subtree, while manager points
  // outside it. route mixes both, so remapping has to decide item by item.
  p->target = mesh;
  p->manager = manager;
  p->partner = meshProbe;
  p->route = {coin, manager, sparkle};
  coin->AddComponent<TplNoAdd>();

  // Empties the log first, so the message found below can only come from this clone.
  engine::Log::ClearMemory();
  Node* copy = engine::CloneNode(world, *coin, pool);
  ASSERT_TRUE(copy && copy != coin);
  EXPECT_TRUE(engine::Log::Contains("skipped component TplNoAdd")) << "skipped, and said so";
  EXPECT_EQ(copy->Parent(), pool);
  EXPECT_EQ(copy->Name(), "Coin");
  EXPECT_EQ(copy->Tag(), "Coin");
  EXPECT_EQ(copy->LocalPosition(), coin->LocalPosition());
  EXPECT_EQ(copy->LocalRotation(), coin->LocalRotation());
  EXPECT_EQ(copy->LocalScale(), coin->LocalScale());
  ASSERT_EQ(copy->ChildCount(), 2u);
  // Children keep their order, so index 0 is the copy of Mesh and index 1 that of Sparkle.
  Node* copyMesh = copy->Child(0);
  Node* copySparkle = copy->Child(1);
  EXPECT_EQ(copyMesh->Name(), "Mesh");
  EXPECT_FALSE(copySparkle->ActiveSelf());
  EXPECT_EQ(copy->GetComponent<TplNoAdd>(), nullptr);

  auto* c = copy->GetComponent<TplCloneProbe>();
  auto* copyMeshProbe = copyMesh->GetComponent<TplCloneProbe>();
  ASSERT_TRUE(c && copyMeshProbe);
  EXPECT_EQ(c->target.Get(), copyMesh);
  EXPECT_EQ(c->partner.Get(), copyMeshProbe);
  EXPECT_EQ(c->manager.Get(), manager) << "outside references stay";
  ASSERT_EQ(c->route.size(), 3u);
  // The root counts as inside the copy: a reference to coin becomes one to copy.
  EXPECT_EQ(c->route[0].Get(), copy);
  EXPECT_EQ(c->route[1].Get(), manager);
  EXPECT_EQ(c->route[2].Get(), copySparkle);
  EXPECT_FALSE(copyMeshProbe->Enabled());
  EXPECT_EQ(copyMeshProbe->title, "mesh");

  // It woke complete, and its values are its own.
  EXPECT_EQ(c->awakeTarget, copyMesh);
  EXPECT_EQ(c->awakeTitle, "coin");
  // Changes the copy and then reads the source, which would show 3 in its list if the two shared
  // storage.
  c->values.push_back(3);
  c->title = "copy";
  EXPECT_EQ(p->values, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->title, "coin");
  EXPECT_EQ(p->target.Get(), mesh);

  // Cloning a node under itself copies the subtree as it was, once.
  Node* inner = engine::CloneNode(world, *coin, coin);
  // Mesh and Sparkle plus the new copy make 3. inner has 2, so the copy did not pick up itself
  // while being attached to its own source.
  EXPECT_EQ(coin->ChildCount(), 3u);
  EXPECT_EQ(inner->ChildCount(), 2u);
  EXPECT_EQ(inner->GetComponent<TplCloneProbe>()->target.Get(), inner->Child(0));

  // A copy is an ordinary node: destroying the source leaves it whole.
  world.Destroy(coin);
  // Destruction takes effect during the Step. copy hangs under Pool, outside coin's subtree, so c
  // and copyMesh can still be used afterwards.
  world.Step(0.02f);
  EXPECT_EQ(c->target.Get(), copyMesh);
  EXPECT_EQ(c->manager.Get(), manager);
}

}  // namespace
