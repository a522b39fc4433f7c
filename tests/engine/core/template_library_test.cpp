// Templates build whole trees with every field and reference set before anything wakes, nest with
// overrides, and refuse broken data with the file and JSON pointer, leaving nothing behind.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/ref_contexts.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"

namespace {

using engine::Json;
using engine::Node;

// The macro must expand to a string literal and is set by the build. The literal holds the
// directory that contains the templates folder.
const std::string kAssets = std::string(PAWBOLT_TEST_ASSETS_DIR) + "/templates";

enum class Mode { WALK = 0, RUN = 1, FLY = 2 };

// Every field kind, and what Awake saw of them.
class TplProbe : public engine::Component {
  ENGINE_COMPONENT(TplProbe)
 public:
  // The defaults differ from what the car test expects, for example lives 3 against 7 and speed 1
  // against 12.5, so a field that was skipped fails its check.
  bool on = true;
  int lives = 3;
  int64_t score = 0;
  float speed = 1;
  double ratio = 0;
  std::string title;
  Mode mode = Mode::WALK;
  engine::Vec2 size{0, 0};
  engine::Vec3 offset{0, 0, 0};
  engine::Color tint;
  engine::Ref<Node> target;
  engine::Ref<TplProbe> partner;
  std::vector<int> costs;
  std::vector<engine::Ref<Node>> route;
  // Takes any JSON value as it stands, so the test compares it with a parsed document rather than
  // with separate members.
  Json extra;

  // Counts over all instances and worlds, so SetUp has to reset it before each test.
  static int awakes;
  // -1 marks a component that has not woken; speed starts at 1, so even a default value copied by
  // Awake looks different.
  float awakeSpeed = -1;
  std::string awakeTitle;
  Node* awakeTarget = nullptr;
  TplProbe* awakePartner = nullptr;
  size_t awakeRoute = 0;
  void Awake() override {
    ++awakes;
    awakeSpeed = speed;
    awakeTitle = title;
    // The references are read here, not later, so a target resolved after waking would be recorded
    // as null.
    awakeTarget = target.Get();
    awakePartner = partner.Get();
    awakeRoute = route.size();
  }
};
int TplProbe::awakes = 0;

// These names are the keys allowed under "fields" in a template. A member missing from the list is
// refused as an unknown field, as "sped" is in the broken cases below.
ENGINE_REGISTER_COMPONENT(TplProbe, [](engine::FieldTable<TplProbe>& f) {
  f.Field("on", &TplProbe::on)
      .Field("lives", &TplProbe::lives)
      .Field("score", &TplProbe::score)
      .Field("speed", &TplProbe::speed)
      .Field("ratio", &TplProbe::ratio)
      .Field("title", &TplProbe::title)
      .Field("mode", &TplProbe::mode)
      .Field("size", &TplProbe::size)
      .Field("offset", &TplProbe::offset)
      .Field("tint", &TplProbe::tint)
      .Field("target", &TplProbe::target)
      .Field("partner", &TplProbe::partner)
      .Field("costs", &TplProbe::costs)
      .Field("route", &TplProbe::route)
      .Field("extra", &TplProbe::extra);
})

// Stands in for a module's component behind a shorthand key.
class TplMesh : public engine::Component {
  // SetUp binds this type to the key "mesh", so a node can hold its fields directly under that
  // key, without an entry in "components".
  ENGINE_COMPONENT(TplMesh)
 public:
  engine::Color color;
  std::string model;
};
ENGINE_REGISTER_COMPONENT(TplMesh, [](engine::FieldTable<TplMesh>& f) {
  f.Field("color", &TplMesh::color).Field("model", &TplMesh::model);
})

// A type with no way to be added to a node, as class-wide values are. Registered by hand from a
// static object, so nothing of it is left on the heap at exit.
const engine::TypeInfo kSettingsType{"TplSettings", nullptr, {}, {}};
// The registry is handed the address, so the object must have static storage. It is defined above
// this line because objects in one file are initialized in order of definition.
[[maybe_unused]] const bool settingsRegistered = (engine::TypeRegistry::Add(&kSettingsType), true);

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TplProbe::awakes = 0;
    library.SetShorthand("mesh", "TplMesh");
    // Wraps the file loader only to count calls, which lets a test tell a cached template from one
    // read again. The lambda captures the fixture, which owns the library holding it.
    library.SetLoader([this](const std::string& name, Json& out, std::string& file, std::string& error) {
      ++loads;
      return engine::TemplateLibrary::FileLoader(kAssets)(name, out, file, error);
    });
  }

  // A failure is reported with the library's error text but does not stop the test, so callers
  // assert the result before using it.
  Node* Instantiate(std::string_view name, Node* parent = nullptr) {
    std::string error;
    Node* n = library.Instantiate(world, name, parent, error);
    EXPECT_TRUE(n) << error;
    return n;
  }

  engine::World world;
  engine::TemplateLibrary library;
  int loads = 0;
};

// The tolerance absorbs the rounding that rotations and parent transforms bring in.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TemplateTest, BuildsTreeWithEveryFieldKindAndWakesItComplete) {
  Node* holder = world.CreateNode("Holder");
  Node* car = Instantiate("car", holder);
  ASSERT_TRUE(car);
  Node* body = car->Find("Body");
  Node* head = car->Find("Body/Head");
  Node* shadow = car->Find("Shadow");
  ASSERT_TRUE(body && head && shadow);

  EXPECT_EQ(car->Parent(), holder);
  EXPECT_EQ(car->Name(), "Car");
  EXPECT_EQ(car->Tag(), "Obstacle");
  ExpectNear(car->LocalPosition(), {1, 2, 3});
  ExpectNear(car->Forward(), {1, 0, 0});  // 90 degrees of yaw turns +z to +x
  ExpectNear(car->LocalScale(), {2, 2, 2});
  ExpectNear(head->LocalScale(), {1, 2, 3});
  // A world position: the head ends 2 above the car's (1, 2, 3), and the car's yaw leaves x and z
  // as they are.
  ExpectNear(head->Position(), {1, 4, 3});
  EXPECT_TRUE(body->ActiveSelf());
  EXPECT_FALSE(shadow->ActiveSelf());

  auto* p = car->GetComponent<TplProbe>();
  auto* headProbe = head->GetComponent<TplProbe>();
  ASSERT_TRUE(p && headProbe);
  EXPECT_FALSE(p->on);
  EXPECT_EQ(p->lives, 7);
  // Five thousand million does not fit in 32 bits, so this fails if the value passes through an
  // int on the way.
  EXPECT_EQ(p->score, 5000000000);
  EXPECT_FLOAT_EQ(p->speed, 12.5f);
  EXPECT_DOUBLE_EQ(p->ratio, 0.25);
  EXPECT_EQ(p->title, "car");
  EXPECT_EQ(p->mode, Mode::FLY);
  EXPECT_EQ(p->size, engine::Vec2(3, 4));
  EXPECT_EQ(p->offset, engine::Vec3(1, 0, -1));
  // Compared exactly: the alpha must be the float nearest 128 / 255, about 0.502, and not a
  // rounded half.
  EXPECT_EQ(p->tint, (engine::Color{1, 0, 0, 128.0f / 255.0f}));
  EXPECT_EQ(p->target.Get(), head);
  EXPECT_EQ(p->partner.Get(), headProbe);
  EXPECT_EQ(p->costs, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->route.size(), 3u);
  EXPECT_EQ(p->route[0].Get(), car);
  EXPECT_EQ(p->route[1].Get(), body);
  EXPECT_EQ(p->route[2].Get(), head);
  EXPECT_EQ(p->extra, Json::parse(R"({"clips": ["run", "jump"]})"));

  // Awake ran once per active component, each seeing its fields and references already set.
  EXPECT_EQ(TplProbe::awakes, 2);
  EXPECT_FLOAT_EQ(p->awakeSpeed, 12.5f);
  // The car refers to the head and the head refers back to the car. No order of waking could
  // satisfy both unless the references of the whole tree were set before the first Awake.
  EXPECT_EQ(p->awakeTarget, head);
  EXPECT_EQ(p->awakePartner, headProbe);
  EXPECT_EQ(p->awakeRoute, 3u);
  EXPECT_EQ(headProbe->awakeTitle, "head");
  EXPECT_EQ(headProbe->awakeTarget, car);

  // The inactive child's component waits, disabled, for its node to be activated.
  auto* shadowProbe = shadow->GetComponent<TplProbe>();
  ASSERT_TRUE(shadowProbe);
  EXPECT_FALSE(shadowProbe->Enabled());
  EXPECT_EQ(shadowProbe->awakeSpeed, -1);
  // Activation wakes the waiting component at once, with no Step in between. Its fields were set
  // when the tree was built, so Awake sees the title and target.
  shadow->SetActive(true);
  EXPECT_EQ(TplProbe::awakes, 3);
  EXPECT_EQ(shadowProbe->awakeTitle, "shadow");
  EXPECT_EQ(shadowProbe->awakeTarget, car);

  // A second copy comes from the cache, and its references stay inside it.
  Node* second = Instantiate("car");
  ASSERT_TRUE(second);
  // Two instances, one call to the loader.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(second->GetComponent<TplProbe>()->target.Get(), second->Find("Body/Head"));
  // Building the second copy must not redirect the references of the first.
  EXPECT_EQ(p->target.Get(), head);
}

TEST_F(TemplateTest, NestedTemplatesTakeOverrides) {
  Node* street = Instantiate("street");
  ASSERT_TRUE(street);
  Node* house = street->Find("House1");
  Node* corner = street->Find("Corner");
  ASSERT_TRUE(house && corner);
  ASSERT_EQ(house->ChildCount(), 2u);
  EXPECT_EQ(house->Child(0)->Name(), "Door");
  EXPECT_EQ(house->Child(1)->Name(), "Garage") << "override children come after the base's";
  ExpectNear(house->LocalPosition(), {5, 0, 0});

  // The first TplProbe entry overrides the base's probe; the second adds one.
  std::vector<TplProbe*> probes;
  // The order matters below: the base's probe comes first, then the one the override added.
  house->GetComponents(probes);
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->title, "house");
  EXPECT_FLOAT_EQ(probes[0]->speed, 9);
  EXPECT_FLOAT_EQ(probes[0]->awakeSpeed, 9) << "overrides land before Awake";
  EXPECT_EQ(probes[0]->target.Get(), house->Find("Door")) << "the base's paths start at the base's root";
  EXPECT_EQ(probes[1]->title, "second");
  EXPECT_EQ(probes[1]->target.Get(), house->Find("Garage")) << "the override's paths start at its own root";

  std::vector<TplMesh*> meshes;
  house->GetComponents(meshes);
  // The base already has a mesh component, so the override changes that one instead of adding
  // another.
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->model, "big");
  EXPECT_EQ(meshes[0]->color, (engine::Color{0, 1, 0, 1}));

  // Two levels deep: corner is house renamed; its own copy of the door, untouched values.
  EXPECT_EQ(corner->Tag(), "Corner");
  auto* cornerProbe = corner->GetComponent<TplProbe>();
  ASSERT_TRUE(cornerProbe);
  // Corner uses the same base as House1 yet keeps speed 5, where House1 has 9. An override belongs
  // to one use and must not write into the shared template.
  EXPECT_FLOAT_EQ(cornerProbe->speed, 5);
  EXPECT_EQ(cornerProbe->target.Get(), corner->Find("Door"));
  EXPECT_EQ(corner->GetComponent<TplMesh>()->model, "small");

  auto* streetProbe = street->GetComponent<TplProbe>();
  ASSERT_EQ(streetProbe->route.size(), 2u);
  // The street's paths reach into both nested copies, and each one leads to a different door.
  EXPECT_EQ(streetProbe->route[0].Get(), house->Find("Door"));
  EXPECT_EQ(streetProbe->route[1].Get(), corner->Find("Door"));
  // Two probes on House1, one on Corner and one on the street itself.
  EXPECT_EQ(TplProbe::awakes, 4);
}

// A tree written back as a template builds the same tree again.
TEST_F(TemplateTest, TemplateFromNodeRebuildsTheSameTree) {
  Node* car = Instantiate("car");
  ASSERT_TRUE(car);
  Json written = engine::TemplateFromNode(*car);
  std::string error;
  // Takes the JSON directly, so the tree is rebuilt from the written document without asking the
  // loader for it.
  Node* copy = library.InstantiateJson(world, written, "dump", nullptr, error);
  ASSERT_TRUE(copy) << error;
  EXPECT_EQ(copy->GetComponent<TplProbe>()->target.Get(), copy->Find("Body/Head"));
  EXPECT_FALSE(copy->Find("Shadow")->GetComponent<TplProbe>()->Enabled());
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
  // absolute value accepts both.
  EXPECT_NEAR(std::fabs(glm::dot(copy->LocalRotation(), car->LocalRotation())), 1.0f, 1e-5f);

  // Equal but for the euler angles, which may come back as other angles for the same turn.
  Json again = engine::TemplateFromNode(*copy);
  // Removes the key from the root only. Rotations written for child nodes are still compared.
  written.erase("rotation");
  again.erase("rotation");
  EXPECT_EQ(again, written);
}

// Serves templates from memory, as "mem/<name>.json".
engine::TemplateLibrary::Loader MemoryLoader(const std::map<std::string, std::string>& docs) {
  // The map is captured by value: the library keeps the loader and calls it later, when the
  // caller's map may have changed or gone.
  return [docs](const std::string& name, Json& out, std::string& file, std::string& error) {
    auto it = docs.find(name);
    if (it == docs.end()) {
      // Gives the reason alone. For a nested template the library puts the including file and
      // pointer in front, as the missing_template case expects.
      error = "no template named \"" + name + "\"";
      return false;
    }
    // This name opens the error messages, so the expected texts below depend on its form.
    file = "mem/" + name + ".json";
    // There is no error path for bad syntax here, so the texts must be well-formed JSON even where
    // the template in them is broken.
    out = Json::parse(it->second);
    return true;
  };
}

TEST_F(TemplateTest, BrokenTemplatesNameFileAndPointerAndLeaveNothing) {
  // name is both the template's name and the label of a failure. An empty error stands for the
  // long message built after the table.
  struct Case {
    const char* name;
    const char* text;
    std::string error;
  };
  // Each text holds one fault. The pointer counts from 0, so /children/2/components/0/fields/speed
  // is the speed of the first component on the third child. A fault in a nested template names the
  // inner file first, then each including file in brackets.
  const Case cases[] = {
      {"root_list", "[1]", "mem/root_list.json: expected a node object, got a list"},
      {"unknown_key", R"({"children": [{"nmae": "x"}]})",
       R"(mem/unknown_key.json: /children/0/nmae: unknown key "nmae")"},
      {"unknown_type", R"({"components": [{"type": "Nope"}]})",
       R"(mem/unknown_type.json: /components/0/type: unknown component type "Nope")"},
      {"missing_type", R"({"components": [{"fields": {}}]})",
       R"(mem/missing_type.json: /components/0: missing "type")"},
      {"statics_only", R"({"components": [{"type": "TplSettings"}]})",
       "mem/statics_only.json: /components/0/type: TplSettings is not a component that can be added to a "
       "node"},
      {"unknown_field", R"({"components": [{"type": "TplProbe", "fields": {"sped": 1}}]})",
       R"(mem/unknown_field.json: /components/0/fields/sped: TplProbe has no field "sped")"},
      {"wrong_type",
       R"({"children": [{}, {}, {"components": [{"type": "TplProbe", "fields": {"speed": "fast"}}]}]})",
       "mem/wrong_type.json: /children/2/components/0/fields/speed: expected a number, got a string"},
      {"out_of_range", R"({"components": [{"type": "TplProbe", "fields": {"lives": 3000000000}}]})",
       "mem/out_of_range.json: /components/0/fields/lives: integer out of range"},
      {"list_item", R"({"components": [{"type": "TplProbe", "fields": {"costs": [1, "x"]}}]})",
       "mem/list_item.json: /components/0/fields/costs/1: expected an integer, got a string"},
      {"broken_ref",
       R"({"children": [{"name": "Body"}], "components": [{"type": "TplProbe", "fields": {"target": "Body/Nowhere"}}]})",
       R"(mem/broken_ref.json: /components/0/fields/target: no node "Body/Nowhere" in the template)"},
      {"ref_without_component",
       R"({"children": [{"name": "Body"}], "components": [{"type": "TplProbe", "fields": {"partner": "Body"}}]})",
       "mem/ref_without_component.json: /components/0/fields/partner: node Body has no component of the "
       "referenced type"},
      {"broken_ref_in_list", R"({"components": [{"type": "TplProbe", "fields": {"route": [".", "Gone"]}}]})",
       R"(mem/broken_ref_in_list.json: /components/0/fields/route/1: no node "Gone" in the template)"},
      {"bad_position", R"({"position": "high"})",
       "mem/bad_position.json: /position: expected a list of 3 numbers, got a string"},
      {"bad_scale", R"({"scale": [1, 2]})",
       "mem/bad_scale.json: /scale: expected a number or a list of 3 numbers, got a list"},
      {"bad_active", R"({"children": [{"active": 1}]})",
       "mem/bad_active.json: /children/0/active: expected a boolean, got an integer"},
      {"slash_name", R"({"name": "a/b"})",
       "mem/slash_name.json: /name: a node name cannot hold '/', which separates paths"},
      {"children_object", R"({"children": {}})",
       "mem/children_object.json: /children: expected a list of nodes, got an object"},
      {"shorthand_field", R"({"mesh": {"colour": "#FFFFFF"}})",
       R"(mem/shorthand_field.json: /mesh/colour: TplMesh has no field "colour")"},
      {"template_number", R"({"template": 3})",
       "mem/template_number.json: /template: expected a template name, got an integer"},
      {"missing_template", R"({"children": [{"template": "nowhere"}]})",
       R"(mem/missing_template.json: /children/0/template: no template named "nowhere")"},
      {"cycle_a", R"({"template": "cycle_b"})",
       "mem/cycle_b.json: /children/0/template: template cycle cycle_a -> cycle_b -> cycle_a (included from "
       "mem/cycle_a.json: /template)"},
      {"includes_bad", R"({"children": [{"name": "Gate"}, {"template": "bad_base"}]})",
       "mem/bad_base.json: /children/0/components/0/fields/speed: expected a number, got a string (included "
       "from mem/includes_bad.json: /children/1/template)"},
      {"override_ref",
       R"({"template": "good_base", "components": [{"type": "TplProbe", "fields": {"target": "Window"}}]})",
       R"(mem/override_ref.json: /components/0/fields/target: no node "Window" in the template)"},
      {"deep_0", R"({"template": "deep_1"})", ""},  // expectation built below
  };
  // Templates that the cases include. cycle_a includes cycle_b, which includes cycle_a again, so
  // the fault is found in cycle_b, the file that closes the loop.
  std::map<std::string, std::string> docs = {
      {"cycle_b", R"({"children": [{"template": "cycle_a"}]})"},
      {"bad_base", R"({"components": [{"type": "TplProbe"}],
                       "children": [{"components": [{"type": "TplProbe", "fields": {"speed": "fast"}}]}]})"},
      {"good_base", R"({"children": [{"name": "Door"}], "components": [{"type": "TplProbe"}]})"},
  };
  // 16 templates inside each other are fine; the 17th is refused, said with the whole chain.
  std::string deepError =
      "mem/deep_15.json: /template: templates nested deeper than 16 levels (included from ";
  // Makes deep_1 to deep_16; deep_0 is in the table. deep_0 to deep_15 are the 16 allowed levels,
  // so deep_15 is refused when it asks for deep_16, and the absent deep_17 is never requested.
  for (int i = 1; i < 17; ++i)
    docs["deep_" + std::to_string(i)] = "{\"template\": \"deep_" + std::to_string(i + 1) + "\"}";
  // Lists the including files from the innermost, deep_14, out to deep_0, where the bracket
  // closes.
  for (int i = 14; i >= 0; --i)
    deepError += "mem/deep_" + std::to_string(i) + ".json: /template" + (i ? ", " : ")");
  // Must come before SetLoader, because MemoryLoader copies the map and would miss entries added
  // later.
  for (const Case& c : cases) docs[c.name] = c.text;
  library.SetLoader(MemoryLoader(docs));

  Node* holder = world.CreateNode("Holder");
  // Lets the world settle before the counts are taken. They serve as the baseline for each case,
  // so a leak in one case would show in the following ones too.
  world.Step(0.02f);
  const size_t nodes = world.NodeCount();
  const size_t objects = engine::Object::LiveCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected = c.error.empty() ? deepError : c.error;
    std::string error;
    // Otherwise a message from an earlier case could satisfy the log check.
    engine::Log::ClearMemory();
    EXPECT_EQ(library.Instantiate(world, c.name, holder, error), nullptr);
    EXPECT_EQ(error, expected);
    EXPECT_TRUE(engine::Log::Contains(expected)) << "the fault is logged too";
    // Destroyed nodes are gone only after a frame, so the counts are read after this Step.
    world.Step(0.02f);
    EXPECT_EQ(holder->ChildCount(), 0u);
    EXPECT_EQ(world.NodeCount(), nodes);
    EXPECT_EQ(engine::Object::LiveCount(), objects) << "no node or component of the failed copy lives on";
    // Cases such as broken_ref have a valid probe and fail only when its reference is resolved, so
    // waking must wait until the whole tree has passed.
    EXPECT_EQ(TplProbe::awakes, 0) << "nothing of a failed copy wakes";
  }

  // The same loader serves a good template after all those faults.
  std::string error;
  // good_base also served as the base of the failed override_ref case, so that failure must not
  // have spoiled it.
  EXPECT_TRUE(library.Instantiate(world, "good_base", holder, error)) << error;
}

TEST_F(TemplateTest, FileLoaderRefusesBadFiles) {
  // Only the start of the message is compared, which leaves room for further detail after a syntax
  // error.
  struct Case {
    const char* what;
    engine::TemplateLibrary::Loader loader;
    const char* name;
    std::string errorStart;
  };
  using Lib = engine::TemplateLibrary;
  // "../templates/car" would lead back to an existing file under kAssets and is refused all the
  // same: the name decides, not where it ends up. The last two cases lower the limits to 64 bytes
  // and 3 levels, so the ordinary car file exceeds them.
  const Case cases[] = {
      {"missing", Lib::FileLoader(kAssets), "missing", kAssets + "/missing.json: no such file"},
      {"syntax", Lib::FileLoader(kAssets), "broken_syntax",
       kAssets + "/broken_syntax.json: parse error at line 1, column 16: syntax error"},
      {"outside the root", Lib::FileLoader(kAssets), "../templates/car",
       R"(template name "../templates/car" refused: "." and ".." are not allowed)"},
      {"absolute", Lib::FileLoader(kAssets), "/etc/passwd",
       R"(template name "/etc/passwd" refused: absolute paths are not template names)"},
      {"too large", Lib::FileLoader(kAssets, 64), "car", kAssets + "/car.json: larger than 64 bytes"},
      {"too deep", Lib::FileLoader(kAssets, Lib::kMaxFileBytes, 3), "car",
       kAssets + "/car.json: nesting deeper than 3 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case loads successfully, so a later request for car cannot be answered by a copy cached
    // earlier.
    library.SetLoader(c.loader);
    std::string error;
    EXPECT_EQ(library.Instantiate(world, c.name, nullptr, error), nullptr);
    EXPECT_EQ(error.substr(0, c.errorStart.size()), c.errorStart) << error;
  }
  // The instances had no parent, so anything left over would be a root node in the world and show
  // in this count.
  world.Step(0.02f);
  EXPECT_EQ(world.NodeCount(), 0u);
}

}  // namespace
