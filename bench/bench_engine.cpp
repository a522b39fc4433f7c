// Engine frame costs: a scene of 2,000 nodes with 1,000 per-frame components, and the heap
// allocations of a steady frame (the goal is 0).

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/engine.h"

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

}  // namespace

BENCHMARK_MAIN();
