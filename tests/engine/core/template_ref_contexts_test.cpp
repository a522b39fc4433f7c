// Node references as text: scene paths and unique names for the driver, paths from a template's
// root for templates. What one context describes, it resolves back to the same node.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ref_contexts.h"
#include "engine/core/world.h"

namespace {

using engine::Node;

// Two trees, under Canvas and under Run, show that a node resolves by its full path, or by its
// bare name while no other live node shares it. A refusal returns nullptr and an exact message.
TEST(TemplateRefContexts, ScenePathsAndUniqueNames) {
  engine::World world;
  Node* canvas = world.CreateNode("Canvas");
  Node* button = world.CreateNode("Button", world.CreateNode("Panel", canvas));
  Node* player = world.CreateNode("Player", world.CreateNode("Run"));
  world.CreateNode("Item", canvas);
  world.CreateNode("Item", player);
  Node* doomed = world.CreateNode("Doomed");
  // No frame is stepped after this, so the Doomed case shows that a destroyed node stops resolving
  // at once.
  world.Destroy(doomed);
  const engine::SceneRefContext refs(world);

  struct Case {
    const char* path;
    Node* node;
    const char* error;
  };
  const Case cases[] = {
      {"Canvas/Panel/Button", button, ""},
      {"Player", player, ""},
      {"Run/Player", player, ""},
      {"Canvas", canvas, ""},
      {"Item", nullptr, R"(2 nodes are named "Item"; give a path from the root)"},
      {"Canvas/Nope", nullptr, R"(no node at "Canvas/Nope")"},
      {"Doomed", nullptr, R"(no node at "Doomed")"},
      {"", nullptr, "empty node path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(refs.Resolve(c.path, error), c.node);
    // error starts empty in each pass, so the "" cases also prove that a successful lookup writes
    // no message.
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(refs.Describe(button), "Canvas/Panel/Button");
  EXPECT_TRUE(refs.Describe(nullptr).is_null());
}

TEST(TemplateRefContexts, PathsFromTheTemplateRoot) {
  engine::World world;
  Node* outside = world.CreateNode("Outside");
  Node* car = world.CreateNode("Car", outside);
  Node* body = world.CreateNode("Body", car);
  Node* head = world.CreateNode("Head", body);
  // The root sits under Outside, so paths must be cut at Car and not run on up to the world's
  // root.
  const engine::TemplateRefContext refs(*car);

  for (const char* path : {"", ".", "./"}) {
    std::string error;
    EXPECT_EQ(refs.Resolve(path, error), car) << path;
  }
  std::string error;
  EXPECT_EQ(refs.Resolve("./Body/Head", error), head);
  EXPECT_EQ(refs.Resolve("Car/Body", error), nullptr) << "the root is not named in its own paths";
  // The message repeats the path as it was asked for, and "Car" is not skipped as a prefix.
  EXPECT_EQ(error, R"(no node "Car/Body" in the template)");

  for (Node* n : {car, body, head}) {
    error.clear();
    // For the root itself this round trip needs Describe to give a string that Resolve reads as
    // the root, not null.
    EXPECT_EQ(refs.Resolve(refs.Describe(n).get<std::string>(), error), n) << n->Name();
  }
  EXPECT_EQ(refs.Describe(head), "Body/Head");
  EXPECT_TRUE(refs.Describe(outside).is_null()) << "a template cannot say where outside nodes are";
}

}  // namespace
