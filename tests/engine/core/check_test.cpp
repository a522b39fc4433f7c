// Programmer errors stop debug and sanitized builds with a message; a release build logs one line
// per place and goes on with a safe value.

#include "engine/core/check.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vec3;

// Drives a table of deliberate mistakes through a small running world and checks how the engine
// reacts in either kind of build. The first test walks the table: where checks stop, a mistake
// must kill a child process; elsewhere it must log its message, leave the safe value and stay
// silent when repeated. A fresh Mundo is built per case, so no world state carries over, while the
// log and the record of places already reported belong to the whole process. The second test pins
// the wording and place of one message, and runs just where checks stop.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// The node has no parent, so its local and world positions are both (1, 2, 3). Gravity is off, so
// a velocity seen later comes from the force a case adds.
struct Mundo {
  Mundo() {
    world.AddSystem<engine::PhysicsSystem>();
    node = world.CreateNode("thing");
    node->SetPosition({1, 2, 3});
    body = node->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    world.Step(engine::Clock::kFixedDeltaTime);
  }
  engine::World world;
  engine::Node* node = nullptr;
  engine::Rigidbody* body = nullptr;
};

struct Case {
  const char* name;
  const char* message;                  // where checks do not stop: in the log
  std::function<void(Mundo&)> mistake;  // the call the code should never make
  std::function<void(Mundo&)> goesOn;   // where checks do not stop: the safe value held
};

// In a build that goes on, a case needs a check place of its own: a place logs once per process
// and the log memory is cleared per case, so a second case reaching the same place would find no
// message.
const Case kCases[] = {
    {"a NaN position", "position (nan, 2, 3) is not a number",
     [](Mundo& m) {
       m.node->SetPosition({kNan, 2, 3});
     },
     [](Mundo& m) { EXPECT_EQ(m.node->Position(), Vec3(1, 2, 3)); }},
    {"a NaN local position", "is not a number",
     [](Mundo& m) {
       // Infinity is refused with the same wording as NaN.
       m.node->SetLocalPosition({0, std::numeric_limits<float>::infinity(), 0});
     },
     [](Mundo& m) { EXPECT_EQ(m.node->LocalPosition(), Vec3(1, 2, 3)); }},
    {"a negative mass set on a running body", "mass -2 is not a positive number",
     [](Mundo& m) {
       m.body->mass = -2;
       // An impulse of 4 over the fallback mass 1 gives a velocity of 4; over -2 it would give -2.
       m.body->AddForce({4, 0, 0}, engine::ForceMode::IMPULSE);
       m.world.Step(engine::Clock::kFixedDeltaTime);
     },
     [](Mundo& m) { EXPECT_FLOAT_EQ(m.body->velocity.x, 4) << "taken as 1"; }},
    {"a force that is not a number", "is not a number; ignored",
     [](Mundo& m) {
       m.body->AddForce({0, kNan, 0});
       // The step gives the force its chance to act: a NaN that had been kept would spread to
       // velocity and position here.
       m.world.Step(engine::Clock::kFixedDeltaTime);
     },
     [](Mundo& m) {
       EXPECT_EQ(m.body->velocity, Vec3(0));
       EXPECT_EQ(m.node->Position(), Vec3(1, 2, 3));
     }},
    {"a node parented under its own child", "under itself or its own descendant",
     [](Mundo& m) { m.node->SetParent(m.world.CreateNode("child", m.node)); },
     [](Mundo& m) { EXPECT_EQ(m.node->Parent(), nullptr); }},
    {"a shorthand naming an unregistered type", "names no registered component type \"NoSuchType\"",
     [](Mundo& m) {
       auto* library = m.world.GetSystem<engine::TemplateLibrary>();
       // The mistake runs twice on one world where checks do not stop, so the second run must
       // reuse the library the first one added.
       if (!library) library = &m.world.AddSystem<engine::TemplateLibrary>();
       library->SetShorthand("ghost", "NoSuchType");
     },
     [](Mundo& m) {
       // The template that uses it still fails to load, named.
       auto* library = m.world.GetSystem<engine::TemplateLibrary>();
       // Serves an in-memory document whose one key is the shorthand; the file name set here is
       // what the expected error starts with.
       library->SetLoader([](const std::string&, engine::Json& out, std::string& file, std::string&) {
         file = "mem/ghost.json";
         out = engine::Json::parse(R"({"ghost": {}})");
         return true;
       });
       std::string error;
       EXPECT_EQ(library->Instantiate(m.world, "ghost", nullptr, error), nullptr);
       EXPECT_EQ(error, R"(mem/ghost.json: /ghost: component type "NoSuchType" is not registered)");
     }},
    {"a frame time that is not a time", "frame time -1 is not a time", [](Mundo& m) { m.world.Step(-1); },
     [](Mundo& m) { EXPECT_EQ(m.world.Time().UnscaledDeltaTime(), 0); }},
};

TEST(Checks, AProgrammerErrorStopsWhereChecksStopAndElseLogsOnceAndGoesOn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if constexpr (engine::kChecksStop) {
      // The world is built inside the statement because that runs in a child process. The pattern
      // is the shared prefix alone, so the message of a case is not compared in this branch.
      EXPECT_DEATH(
          {
            Mundo m;
            c.mistake(m);
          },
          "check failed: .*");
    } else {
      Mundo m;
      // Cleared after the world is built, so lines logged during setup cannot satisfy the checks
      // below.
      engine::Log::ClearMemory();
      c.mistake(m);
      EXPECT_TRUE(engine::Log::Contains(c.message));
      c.goesOn(m);
      c.mistake(m);  // the same place again: no second line
      // Counts over both calls of the mistake: the first must log one line and the second none.
      int lines = 0;
      for (const std::string& line : engine::Log::Lines())
        if (line.rfind("check failed: ", 0) == 0) {
          ++lines;
          EXPECT_NE(line.find(" at engine/"), std::string::npos) << line << ": the place is named";
        }
      EXPECT_EQ(lines, 1);
    }
  }
}

TEST(Checks, TheMessageNamesTheFaultAndThePlace) {
  // A release build reports each place once per process, which the test above has used.
  if constexpr (!engine::kChecksStop) GTEST_SKIP() << "checks do not stop in this build";
  // The parentheses of the vector are escaped because this is a pattern, and the line number is
  // matched loosely so that edits to node.cpp do not break the test.
  EXPECT_DEATH(
      {
        Mundo m;
        m.node->SetPosition({kNan, 2, 3});
      },
      "check failed: node \"thing\": position \\(nan, 2, 3\\) is not a number \\(.*\\) at "
      "engine/core/node.cpp:[0-9]+");
}

}  // namespace
