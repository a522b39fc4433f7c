// Components step in the declared order of their types, ties in creation order, in every walk.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_order.h"
#include "engine/core/component_type.h"
#include "engine/core/world.h"

namespace {

std::vector<std::string> ran;

// Each type records "<label>.<step>" from its own hooks: the order actually run.
template <char Kind>
class Stepper : public engine::Component {
 public:
  std::string label;
  void FixedUpdate() override { ran.push_back(label + ".F"); }
  void Update() override { ran.push_back(label + ".U"); }
  void LateUpdate() override { ran.push_back(label + ".L"); }
};

class StepA final : public Stepper<'a'> {
  ENGINE_COMPONENT(StepA)
};
class StepB final : public Stepper<'b'> {
  ENGINE_COMPONENT(StepB)
};
class StepC final : public Stepper<'c'> {
  ENGINE_COMPONENT(StepC)
};
ENGINE_REGISTER_COMPONENT(StepA)
ENGINE_REGISTER_COMPONENT(StepB)
ENGINE_REGISTER_COMPONENT(StepC)

class StepOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using engine::ComponentOrder;
    // Per frame A, B, C; late the other way round.
    ComponentOrder::SetUpdate(StepA::StaticType(), 1);
    ComponentOrder::SetUpdate(StepB::StaticType(), 2);
    ComponentOrder::SetUpdate(StepC::StaticType(), 3);
    ComponentOrder::SetLate(StepC::StaticType(), 1);
    ComponentOrder::SetLate(StepB::StaticType(), 2);
    ComponentOrder::SetLate(StepA::StaticType(), 3);
    ran.clear();
  }
  void TearDown() override {
    for (const engine::TypeInfo* t : {&StepA::StaticType(), &StepB::StaticType(), &StepC::StaticType()}) {
      engine::ComponentOrder::SetUpdate(*t, 0);
      engine::ComponentOrder::SetLate(*t, 0);
    }
  }
  template <class T>
  T* Add(const std::string& label) {
    auto* c = world.CreateNode(label)->AddComponent<T>();
    c->label = label;
    return c;
  }
  // One frame of exactly one fixed step; what ran, per walk.
  std::vector<std::string> Frame() {
    ran.clear();
    world.Step(engine::Clock::kFixedDeltaTime);
    return ran;
  }

  engine::World world;
};

TEST_F(StepOrderTest, EveryWalkFollowsTheDeclaredOrderNotTheCreationOrder) {
  Add<StepC>("c1");
  Add<StepA>("a1");
  Add<StepB>("b1");
  Add<StepA>("a2");
  Add<StepC>("c2");
  world.Step(engine::Clock::kFixedDeltaTime);  // first frame: Start, before any fixed step counts
  EXPECT_EQ(Frame(), (std::vector<std::string>{
                         "a1.F", "a2.F", "b1.F", "c1.F", "c2.F",  // fixed: as per frame
                         "a1.U", "a2.U", "b1.U", "c1.U", "c2.U",  // ties in creation order
                         "c1.L", "c2.L", "b1.L", "a1.L", "a2.L",  // late: its own order
                     }));
}

TEST_F(StepOrderTest, NewcomersTakeTheirTypesPlaceAndDestroyedOnesLeave) {
  Add<StepC>("c1");
  StepB* b1 = Add<StepB>("b1");
  Add<StepA>("a1");
  Frame();
  world.Destroy(&b1->GetNode());
  Add<StepB>("b2");  // starts next frame, then steps between the As and the Cs
  Add<StepA>("a2");
  Frame();
  const std::vector<std::string> frame = Frame();
  const std::vector<std::string> update(frame.begin() + 4, frame.begin() + 8);
  EXPECT_EQ(update, (std::vector<std::string>{"a1.U", "a2.U", "b2.U", "c1.U"}));
}

TEST_F(StepOrderTest, ADeclarationMadeAfterCreationReordersTheNextFrame) {
  Add<StepA>("a1");
  Add<StepB>("b1");
  Frame();
  engine::ComponentOrder::SetUpdate(StepA::StaticType(), 5);  // A now after B and C
  const std::vector<std::string> frame = Frame();
  EXPECT_EQ(std::vector<std::string>(frame.begin() + 2, frame.begin() + 4),
            (std::vector<std::string>{"b1.U", "a1.U"}));
}

TEST_F(StepOrderTest, TheObserverSeesEveryStepInTheOrderRun) {
  Add<StepB>("b1");
  Add<StepA>("a1");
  Frame();
  std::vector<std::string> seen;
  world.SetStepObserver(
      [](void* user, const engine::Component& c, engine::StepKind kind) {
        const char* k = kind == engine::StepKind::FIXED    ? ".F"
                        : kind == engine::StepKind::UPDATE ? ".U"
                                                           : ".L";
        static_cast<std::vector<std::string>*>(user)->push_back(c.Type().name + k);
      },
      &seen);
  Frame();
  world.SetStepObserver(nullptr);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"StepA.F", "StepB.F", "StepA.U", "StepB.U", "StepB.L", "StepA.L"}));
}

}  // namespace
