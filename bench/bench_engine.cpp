// Engine frame costs: a scene of 2,000 nodes with 1,000 per-frame components, a physics step with
// 200 colliders, and the heap allocations of each when steady (the goal is 0).

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

// A typical per-frame component: reads time, moves its node, now and then waits in a routine.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
 public:
  float speed = 1;
  void Start() override { StartRoutine(Pulse()); }
  void Update() override {
    engine::Vec3 p = GetNode().LocalPosition();
    p.x += speed * Time().DeltaTime();
    if (p.x > 10) p.x = -10;
    GetNode().SetLocalPosition(p);
  }
  engine::Routine Pulse() {
    for (;;) {
      co_await engine::WaitSeconds{0.25f};
      speed = -speed;
    }
  }
};
ENGINE_REGISTER_COMPONENT(Spinner, [](engine::FieldTable<Spinner>& f) { f.Field("speed", &Spinner::speed); })

void BuildScene(engine::World& world) {
  // 100 groups of 20 nodes; 10 per group have a per-frame component.
  for (int g = 0; g < 100; ++g) {
    engine::Node* group = world.CreateNode("group");
    for (int i = 0; i < 19; ++i) {
      engine::Node* n = world.CreateNode("item", group);
      n->SetLocalPosition({static_cast<float>(i), 0, static_cast<float>(g)});
      if (i % 2 == 0) n->AddComponent<Spinner>();
    }
  }
}

void BM_Frame2000Nodes(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::World world;
  engine::InstallStandardSystems(world);
  BuildScene(world);
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);  // warm: pools and lists at full size
  long long before = bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60);
    ++frames;
  }
  state.counters["nodes"] = static_cast<double>(world.NodeCount());
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame2000Nodes)->Unit(benchmark::kMicrosecond);

// A street's worth of colliders: ground slabs, kerbs, coins as triggers, obstacles, a few falling
// crates, and a kinematic player running through them.
void BuildPhysicsScene(engine::World& world, engine::Node*& player) {
  auto box = [&](const char* name, engine::Vec3 at, engine::Vec3 size, bool trigger) {
    engine::Node* n = world.CreateNode(name);
    n->SetPosition(at);
    auto* c = n->AddComponent<engine::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return n;
  };
  for (int i = 0; i < 30; ++i) box("chao", {0, -0.5f, i * 10.0f}, {10, 1, 10}, false);
  for (int i = 0; i < 60; ++i) box("meiofio", {i % 2 ? 5.5f : -5.5f, 0.1f, i * 5.0f}, {1, 0.2f, 5}, false);
  for (int i = 0; i < 80; ++i) box("moeda", {(i % 3 - 1) * 2.0f, 1, i * 3.7f}, {0.5f, 0.5f, 0.5f}, true);
  for (int i = 0; i < 19; ++i)
    box("obstaculo", {(i % 2) * 3.0f - 1.5f, 0.5f, i * 15.0f + 7}, {1, 1, 1}, false);
  for (int i = 0; i < 10; ++i) {
    engine::Node* crate = box("caixa", {3.0f, 2.0f + i, i * 25.0f}, {0.8f, 0.8f, 0.8f}, false);
    crate->AddComponent<engine::Rigidbody>();
  }
  player = box("jogador", {0, 0.6f, 0}, {0.6f, 1, 1.2f}, false);
  player->AddComponent<engine::Rigidbody>()->isKinematic = true;
}

void BM_PhysicsStep200Colliders(benchmark::State& state) {
  engine::Log::SetStderr(false);
  engine::World world;
  engine::InstallStandardSystems(world);
  engine::Node* player = nullptr;
  BuildPhysicsScene(world, player);
  auto* physics = world.GetSystem<engine::PhysicsSystem>();
  for (int i = 0; i < 100; ++i) world.Step(engine::Clock::kFixedDeltaTime);
  long long before = bench::allocations.load();
  long long steps = 0;
  float z = 0;
  for (auto _ : state) {
    z = z > 290 ? 0 : z + 0.2f;  // the player runs through the coins and obstacles
    player->SetPosition({0, 0.6f, z});
    physics->OnFixedStep(world, engine::Clock::kFixedDeltaTime);
    ++steps;
  }
  state.counters["colliders"] = static_cast<double>(physics->ColliderCount());
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStep200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
