// Contact hooks: who hears what, once per contact, and what happens when hooks pull colliders away.

#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.h"

namespace physicstest {
namespace {

using engine::Vec3;
using Lines = std::vector<std::string>;

// Takes its node out of the world from its own contact hook.
class Vanisher : public engine::Component {
  ENGINE_COMPONENT(Vanisher)
 public:
  bool destroy = true;  // else deactivate
  // The argument is ignored: the first trigger enter this node hears removes it, while the step is
  // still handing out hooks.
  void OnTriggerEnter(engine::Collider&) override {
    if (destroy)
      GetWorld().Destroy(&GetNode());
    else
      GetNode().SetActive(false);
  }
};
ENGINE_REGISTER_COMPONENT(Vanisher)

class ContactsTest : public PhysicsTest {
 protected:
  // A kinematic player root (tagged "Player") with its collider on a child "feet" (tagged "Pe").
  engine::Node* Player(Vec3 position) {
    engine::Node* player = world.CreateNode("player");
    player->SetTag("Player");
    player->SetPosition(position);
    // The body sits on the root and the collider on the child, so contacts of feet belong to this
    // body and are heard on both nodes. That is why one contact gives two lines on the player's
    // side.
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Box adds a recorder to the nodes it makes, but this root comes from CreateNode and needs its
    // own.
    player->AddComponent<ContactRecorder>();
    engine::Node* feet = Box("feet", position, {1, 1, 1}, BodyKind::NONE, false, player);
    feet->SetTag("Pe");
    return player;
  }
};

TEST_F(ContactsTest, KinematicPlayerThroughStaticTriggerHearsEnterAndExitOnce) {
  engine::Node* player = Player({0, 0, 0});
  engine::Node* coin = Box("coin", {0, 0, 5}, {1, 1, 1}, BodyKind::NONE, true);
  coin->SetTag("Moeda");
  // Box has already given the coin a working recorder. This second one is switched off, so if
  // disabled components were called, the coin's lines would appear twice.
  coin->AddComponent<ContactRecorder>()->SetEnabled(false);  // a disabled component hears nothing

  // Moves 0.1 per step from z = 0.1 to z = 10. Both boxes are 1 deep and the coin is centred at 5,
  // so they overlap from about z = 4 to z = 6. That is some twenty steps of contact, which must
  // still give one enter and one exit.
  for (int i = 1; i <= 100; ++i) {
    player->SetPosition({0, 0, i * 0.1f});
    world.Step(0.02f);
  }
  // The collider's node and its body's node both hear, then the other party.
  EXPECT_EQ(Heard(), (Lines{"feet: TriggerEnter coin[Moeda]", "player: TriggerEnter coin[Moeda]",
                            "coin: TriggerEnter feet[Pe]", "feet: TriggerExit coin[Moeda]",
                            "player: TriggerExit coin[Moeda]", "coin: TriggerExit feet[Pe]"}));
}

TEST_F(ContactsTest, CollisionHooksNameTheOtherPartyAndPointOutOfIt) {
  engine::Node* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  engine::Node* crate = Box("crate", {2, 3, 1}, {1, 1, 1}, BodyKind::DYNAMIC);
  // The crate's bottom starts at 2.5 and the ground's top is at 0. Free fall takes about 0.7
  // seconds and 60 steps are 1.2 seconds, so it has landed and rested for a while.
  Steps(60);
  ASSERT_EQ(Heard(),
            (Lines{"ground: CollisionEnter crate[Untagged]", "crate: CollisionEnter ground[Untagged]"}));

  // This is a reference to the recorder's field, which the next collision hook overwrites, so the
  // values are checked before the crate is moved away.
  const engine::Collision& seenByCrate = crate->GetComponent<ContactRecorder>()->last;
  EXPECT_EQ(seenByCrate.collider, &BoxOf(ground));
  EXPECT_EQ(seenByCrate.node, ground);
  // The ground has no Rigidbody, and the collision reports that as null.
  EXPECT_EQ(seenByCrate.rigidbody, nullptr);
  // The normal points out of the other party towards the hearer, so the crate gets up and the
  // ground, below, gets down for the same contact.
  EXPECT_EQ(seenByCrate.normal, Vec3(0, 1, 0));
  EXPECT_NEAR(seenByCrate.point.y, 0, 1e-3f);
  EXPECT_NEAR(seenByCrate.point.x, 2, 1e-4f);
  const engine::Collision& seenByGround = ground->GetComponent<ContactRecorder>()->last;
  EXPECT_EQ(seenByGround.node, crate);
  EXPECT_EQ(seenByGround.rigidbody, &BodyOf(crate));
  EXPECT_EQ(seenByGround.normal, Vec3(0, -1, 0));

  Heard().clear();
  // Lifts the crate clear, its bottom now at 4.5, so the next step finds the pair apart and
  // reports the exit.
  crate->SetPosition({2, 5, 1});
  Steps(1);
  EXPECT_EQ(Heard(),
            (Lines{"ground: CollisionExit crate[Untagged]", "crate: CollisionExit ground[Untagged]"}));
  // Eleven steps after the lift the crate has fallen only about 0.26, so it is still in the air
  // and the two exit lines must stay the only ones.
  Steps(10);
  EXPECT_EQ(Heard().size(), 2u);
}

// Pins down which combinations pair up. Two colliders without bodies stay silent even if one is a
// trigger. With a trigger on either side, one body of either kind is enough. Two solid boxes need
// at least one dynamic body, so kinematic against static or kinematic gives nothing.
TEST_F(ContactsTest, PairRules) {
  using B = BodyKind;
  struct Case {
    const char* name;
    B bodyA;
    bool triggerA;
    B bodyB;
    bool triggerB;
    const char* heard;  // by A, or "" for nothing
  } cases[] = {
      {"static and static", B::NONE, false, B::NONE, false, ""},
      {"static trigger and static", B::NONE, true, B::NONE, false, ""},
      {"kinematic and static", B::KINEMATIC, false, B::NONE, false, ""},
      {"kinematic and kinematic", B::KINEMATIC, false, B::KINEMATIC, false, ""},
      {"kinematic and static trigger", B::KINEMATIC, false, B::NONE, true, "TriggerEnter"},
      {"static trigger and kinematic", B::NONE, true, B::KINEMATIC, false, "TriggerEnter"},
      {"kinematic trigger and kinematic trigger", B::KINEMATIC, true, B::KINEMATIC, true, "TriggerEnter"},
      {"dynamic and static", B::DYNAMIC, false, B::NONE, false, "CollisionEnter"},
      {"static and dynamic", B::NONE, false, B::DYNAMIC, false, "CollisionEnter"},
      {"dynamic and kinematic", B::DYNAMIC, false, B::KINEMATIC, false, "CollisionEnter"},
      {"dynamic and dynamic", B::DYNAMIC, false, B::DYNAMIC, false, "CollisionEnter"},
      {"dynamic trigger and static", B::DYNAMIC, true, B::NONE, false, "TriggerEnter"},
  };
  // Without gravity, a dynamic box moves only if the contact pushes it.
  physics.SetGravity({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard().clear();
    engine::Node* group = world.CreateNode(c.name);
    group->SetPosition({0, 0, 0});
    Box("a", {0, 0, 0}, {1, 1, 1}, c.bodyA, c.triggerA, group);
    // The centres are 0.5 apart and the boxes 1 wide, so they overlap by half from the first step.
    Box("b", {0.5f, 0, 0}, {1, 1, 1}, c.bodyB, c.triggerB, group);
    // One step is enough for the enter. The further two would show an enter that repeats or an
    // exit that comes too early.
    Steps(3);
    // Tests the first character, so an empty string means silence is expected. Otherwise the line
    // reads, for example, "a: TriggerEnter b[Untagged]".
    const std::string expected = *c.heard ? std::string("a: ") + c.heard + " b[Untagged]" : "";
    // The box made first is expected to hear first, so a's line must be at the front.
    const std::string first = Heard().empty() ? "" : Heard().front();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(Heard().size(), *c.heard ? 2u : 0u) << "each side once";
    // The next case puts its boxes in the same place, so this group must be gone before then or
    // its colliders would join in.
    world.Destroy(group);
    Steps(1);
  }
}

// Layers drop a pair when either side ignores the other's layer, for triggers and solid contacts
// alike: no event and no push.
TEST_F(ContactsTest, LayersThatIgnoreEachOtherMakeNoPair) {
  struct Case {
    const char* name;
    bool trigger;  // a's kind; b is dynamic and solid
    // The ignores values are bit masks in which bit n stands for layer n. A layer of 1 with a mask
    // of 2, which is 1 << 1, therefore ignores its own layer.
    int layerA, ignoresA, layerB, ignoresB;
    bool pairs;
  } cases[] = {
      {"defaults meet", true, 0, 0, 0, 0, true},
      {"two of a layer that ignores itself", true, 1, 2, 1, 2, false},
      {"one of them on the default layer", true, 1, 2, 0, 0, true},
      {"only a ignores b's layer", true, 0, 1 << 3, 3, 0, false},
      {"only b ignores a's layer", true, 4, 0, 0, 1 << 4, false},
      {"ignoring a layer neither is on", true, 0, 1 << 5, 0, 1 << 6, true},
      {"solid, defaults meet", false, 0, 0, 0, 0, true},
      {"solid, ignored", false, 2, 0, 0, 1 << 2, false},
  };
  physics.SetGravity({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard().clear();
    engine::Node* group = world.CreateNode(c.name);
    engine::Node* a = Box("a", {0, 0, 0}, {1, 1, 1}, BodyKind::KINEMATIC, c.trigger, group);
    engine::Node* b = Box("b", {0.5f, 0, 0}, {1, 1, 1}, BodyKind::DYNAMIC, false, group);
    auto* ca = a->GetComponent<engine::BoxCollider>();
    auto* cb = b->GetComponent<engine::BoxCollider>();
    // Set before the first step, so no pair is made under the default layers.
    ca->layer = c.layerA;
    ca->ignoresLayers = c.ignoresA;
    cb->layer = c.layerB;
    cb->ignoresLayers = c.ignoresB;
    Steps(3);
    EXPECT_EQ(Heard().size(), c.pairs ? 2u : 0u) << "each side hears once, or neither";
    if (!c.trigger) {
      // The kinematic box a holds its place, so b must move from x = 0.5 to about 1 to get clear.
      // If the pair is dropped it stays at 0.5, and 0.9 tells the two apart. Triggers do not push,
      // so they skip this check.
      EXPECT_EQ(b->Position().x > 0.9f, c.pairs) << "pushed out only when they meet";
    }
    world.Destroy(group);
    Steps(1);
  }
}

// A bunched crowd on a layer that ignores itself still meets what is off its layer (a fence), and
// colliders of that layer that do not ignore it still pair with each other.
TEST_F(ContactsTest, ACrowdOnALayerThatIgnoresItselfMeetsWhatItShould) {
  struct Case {
    const char* name;
    int ignoringKids;  // of four kids on layer 1, how many ignore it (the rest ignore nothing)
    // Four kids each meet the fence, which gives 4 * 2 = 8 lines. When two kids do not ignore the
    // layer, they also meet each other and add 2 more.
    size_t lines;      // each pair heard by both sides
  } cases[] = {
      {"every kid ignores the layer", 4, 4 * 2},
      {"two kids meet the layer", 2, 4 * 2 + 2},
  };
  physics.SetGravity({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard().clear();
    engine::Node* group = world.CreateNode(c.name);
    Box("fence", {0, 0, 0}, {4, 1, 4}, BodyKind::NONE, true, group);
    // Kids stand 0.1 apart on x and z, so all four overlap one another as well as the fence.
    // Without the layer rule their six pairs would add 12 lines.
    for (int i = 0; i < 4; ++i) {
      engine::Node* kid =
          Box("kid" + std::to_string(i), {0.1f * i, 0, 0.1f * i}, {1, 1, 1}, BodyKind::KINEMATIC, true, group);
      BoxOf(kid).layer = 1;
      // With ignoringKids at 2, kids 0 and 1 ignore layer 1 while kids 2 and 3 ignore nothing. A
      // pair between the two groups is still dropped, because one side's mask is enough.
      BoxOf(kid).ignoresLayers = i < c.ignoringKids ? 1 << 1 : 0;
    }
    Steps(2);
    EXPECT_EQ(Heard().size(), c.lines);
    const auto heard = [](const std::string& line) {
      return std::find(Heard().begin(), Heard().end(), line) != Heard().end();
    };
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(heard("kid" + std::to_string(i) + ": TriggerEnter fence[Untagged]")) << "kid " << i << " meets the fence";
    if (c.ignoringKids == 2) {
      EXPECT_TRUE(heard("kid2: TriggerEnter kid3[Untagged]"));
      EXPECT_TRUE(heard("kid3: TriggerEnter kid2[Untagged]"));
    }
    world.Destroy(group);
    Steps(1);
  }
}

TEST_F(ContactsTest, TwoCollidersOfOneBodyNeverPair) {
  engine::Node* body = Box("body", {0, 0, 0}, {1, 1, 1}, BodyKind::DYNAMIC);
  // Gravity would move the body and spoil the exact position check below.
  BodyOf(body).useGravity = false;
  // Neither child has a Rigidbody of its own, so both colliders belong to the parent's body,
  // although all three boxes overlap fully.
  Box("part", {0, 0, 0}, {1, 1, 1}, BodyKind::NONE, false, body);
  Box("sensor", {0, 0, 0}, {2, 2, 2}, BodyKind::NONE, true, body);
  Steps(5);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(body->Position(), Vec3(0, 0, 0)) << "not pushed by its own parts";
}

TEST_F(ContactsTest, ColliderTakenAwayMidContactLeavesSilentlyAndReturnsWithAFreshEnter) {
  struct Way {
    const char* name;
    // Called with back false to take the collider out and with back true to restore it.
    void (*leave)(engine::Node& feet, engine::Node& zone, bool back);
  } ways[] = {
      {"feet collider disabled",
       [](engine::Node& feet, engine::Node&, bool back) { BoxOf(&feet).SetEnabled(back); }},
      {"feet node deactivated", [](engine::Node& feet, engine::Node&, bool back) { feet.SetActive(back); }},
      {"player root deactivated",
       [](engine::Node& feet, engine::Node&, bool back) { feet.Parent()->SetActive(back); }},
      {"zone collider disabled",
       [](engine::Node&, engine::Node& zone, bool back) { BoxOf(&zone).SetEnabled(back); }},
      {"zone node deactivated", [](engine::Node&, engine::Node& zone, bool back) { zone.SetActive(back); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    engine::Node* player = Player({0, 0, 0});
    engine::Node* feet = player->Find("feet");
    engine::Node* zone = Box("zone", {0, 0, 0}, {3, 3, 3}, BodyKind::NONE, true);
    Steps(2);
    // One contact gives three lines: feet, the player root that holds the body, and the zone.
    EXPECT_EQ(Heard().size(), 3u);
    EXPECT_EQ(physics.PairCount(), 1u);

    Heard().clear();
    way.leave(*feet, *zone, false);
    Steps(3);
    EXPECT_TRUE(Heard().empty()) << "no exit";
    EXPECT_EQ(physics.PairCount(), 0u);

    way.leave(*feet, *zone, true);
    Steps(3);
    // Coming back is a new registration, so the order of the two sides may change.
    Lines heard = Heard();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Lines{"feet: TriggerEnter zone[Untagged]", "player: TriggerEnter zone[Untagged]",
                            "zone: TriggerEnter feet[Pe]"}));
    world.Destroy(player);
    world.Destroy(zone);
    Steps(1);
    // Drops this round's lines, since the next way counts from an empty list.
    Heard().clear();
    EXPECT_EQ(physics.ColliderCount(), 0u);
  }
}

TEST_F(ContactsTest, HooksThatTakeNodesAwayMidStepAreSafe) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    Heard().clear();
    engine::Node* player = Player({0, 0, 0});
    engine::Node* coins[3];
    for (int i = 0; i < 3; ++i) {
      coins[i] = Box("coin" + std::to_string(i), {0, 0, 0.2f * i}, {1, 1, 1}, BodyKind::NONE, true);
      // Box put the recorder on the coin first, so the coin's own line is expected even though
      // Vanisher removes it in answer to the same contact.
      coins[i]->AddComponent<Vanisher>()->destroy = destroy;
    }
    Steps(1);
    EXPECT_EQ(Heard(), (Lines{"feet: TriggerEnter coin0[Untagged]", "player: TriggerEnter coin0[Untagged]",
                              "coin0: TriggerEnter feet[Pe]", "feet: TriggerEnter coin1[Untagged]",
                              "player: TriggerEnter coin1[Untagged]", "coin1: TriggerEnter feet[Pe]",
                              "feet: TriggerEnter coin2[Untagged]", "player: TriggerEnter coin2[Untagged]",
                              "coin2: TriggerEnter feet[Pe]"}));
    Steps(5);
    EXPECT_EQ(Heard().size(), 9u) << "no exits";
    EXPECT_EQ(physics.PairCount(), 0u);
    world.Destroy(player);
    // Destroyed coins leave dangling pointers in the array, so only the deactivated ones may be
    // destroyed here.
    if (!destroy)
      for (engine::Node* coin : coins) world.Destroy(coin);
    Steps(1);
    EXPECT_EQ(physics.ColliderCount(), 0u);
  }

  // The player's own hook takes the player away at its first coin: it hears nothing more, while
  // the coins, still there, hear their own enters.
  Heard().clear();
  engine::Node* player = Player({0, 0, 0});
  // Feet goes with its parent. The coins' later lines still print its name and tag, so a node
  // destroyed by a hook must stay readable until the step's hooks are done.
  player->AddComponent<Vanisher>();
  for (int i = 0; i < 3; ++i)
    Box("coin" + std::to_string(i), {0, 0, 0.2f * i}, {1, 1, 1}, BodyKind::NONE, true);
  Steps(1);
  EXPECT_EQ(Heard(), (Lines{"feet: TriggerEnter coin0[Untagged]", "player: TriggerEnter coin0[Untagged]",
                            "coin0: TriggerEnter feet[Pe]", "coin1: TriggerEnter feet[Pe]",
                            "coin2: TriggerEnter feet[Pe]"}));
  Steps(3);
  // Three lines for coin0, then one each from coin1 and coin2.
  EXPECT_EQ(Heard().size(), 5u);
  EXPECT_EQ(physics.PairCount(), 0u);
}

}  // namespace
}  // namespace physicstest
