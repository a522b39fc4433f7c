// Hooks are called in the frame order, once each, and destroyed things read as null.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/world.h"

namespace {

// Checks the order and timing of component hooks by having them append "label.Hook" to one shared
// list, which the tests compare whole. The fixture empties the list before a test starts, and
// tests clear it again midway to look at a single frame. Recorder writes the entries, and Spawner
// adds a Recorder in the middle of a frame. Because the label is read when a hook runs, it also
// shows whether a field was set before or after that hook.
std::vector<std::string> calls;

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)
 public:
  std::string label = "r";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

ENGINE_REGISTER_COMPONENT(Recorder,
                          [](engine::FieldTable<Recorder>& f) { f.Field("label", &Recorder::label); })

// Adds a component from its Update once, to see when the newcomer starts.
class Spawner : public engine::Component {
  ENGINE_COMPONENT(Spawner)
 public:
  // Keeps later frames from adding another Recorder.
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    auto* r = GetNode().AddComponent<Recorder>();
    // Awake and OnEnable have already run inside AddComponent, so they are recorded as "r"; later
    // hooks show "late".
    r->label = "late";
    calls.push_back("spawned");
  }
};
ENGINE_REGISTER_COMPONENT(Spawner)

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  engine::World world;
};

TEST_F(LifecycleTest, FirstFrameRunsHooksInOrder) {
  engine::Node* n = world.CreateNode("a");
  n->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  world.Step(0.02f);  // exactly one fixed step, before Start: fixed steps come first
  // No FixedUpdate appears although a fixed step was due, because the component had not started
  // when fixed steps ran.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
  calls.clear();
  world.Step(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, CreationBatchHoldsAwakeUntilItCloses) {
  world.BeginCreation();
  engine::Node* n = world.CreateNode("a");
  auto* r = n->AddComponent<Recorder>();
  r->label = "x";  // set before it wakes, as a template's fields are
  EXPECT_TRUE(calls.empty());
  world.EndCreation();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveNodeWakesWhenActivated) {
  engine::Node* parent = world.CreateNode("p");
  parent->SetActive(false);
  engine::Node* child = world.CreateNode("c", parent);
  child->AddComponent<Recorder>();
  EXPECT_FALSE(child->ActiveInHierarchy());
  world.Step(0.01f);
  EXPECT_TRUE(calls.empty());
  // Waking happens inside SetActive, with no Step needed, and reaches components on child nodes.
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  world.CreateNode("a")->AddComponent<Spawner>();
  world.Step(0.01f);
  // It wakes at once, inside AddComponent, before its spawner could set anything on it.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "spawned"}));
  calls.clear();
  world.Step(0.01f);
  // Start waits for the frame after the spawning one, and even LateUpdate of the spawning frame is
  // skipped.
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameHooksAndStartsWhenEnabled) {
  auto* r = world.CreateNode("a")->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops the hooks from creation and from disabling, leaving just what the frames below produce.
  calls.clear();
  world.Step(0.01f);
  EXPECT_TRUE(calls.empty());
  r->SetEnabled(true);
  world.Step(0.01f);
  // Awake is absent because it ran at creation; Start had been held back until the first frame
  // with the component enabled.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadNull) {
  engine::Node* parent = world.CreateNode("p");
  engine::Node* child = world.CreateNode("c", parent);
  auto* r = child->AddComponent<Recorder>();
  engine::Ref<engine::Node> parentRef = parent;
  engine::Ref<engine::Node> childRef = child;
  engine::Ref<Recorder> recorderRef = r;
  // Gets Start out of the way, so it does not show up in the list below. Both steps are far
  // shorter than a fixed step, so FixedUpdate stays out too.
  world.Step(0.001f);
  calls.clear();

  world.Destroy(parent);
  EXPECT_TRUE(childRef);  // still there until the frame ends
  EXPECT_EQ(world.FindPath("p"), nullptr) << "a node being destroyed is no longer found";
  world.Step(0.001f);
  // The doomed component still gets its Update and LateUpdate in the frame, and is torn down
  // afterwards, disabled first.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  // Destroying the parent took the child with it.
  EXPECT_EQ(world.NodeCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsNode) {
  engine::Node* n = world.CreateNode("a");
  auto* r = n->AddComponent<Recorder>();
  engine::Ref<Recorder> ref = r;
  world.Destroy(r);
  // Destruction of a single component is deferred as well, so a frame has to pass before the
  // handle reads null.
  world.Step(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.FindPath("a"), n);
}

}  // namespace
