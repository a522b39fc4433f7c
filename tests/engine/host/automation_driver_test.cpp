// The automation driver in-process, on a small scene built here: a canvas with buttons (one free,
// one locked, one covered, one switched off), a caption, a text field, a world object the camera
// sees, and a probe component with fields and a class-wide value.

#include "engine/host/headless/automation_driver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"

namespace hosttest {

// Fields of every common kind, a class-wide value, and counters of what it heard.
class HostProbe : public engine::Component {
  ENGINE_COMPONENT(HostProbe)
 public:
  // 2.5 is exact in a float, so the tests can compare it with == after a refused write.
  float speed = 2.5f;
  int count = 0;  // Updates seen
  std::string title = "start";
  bool flag = false;
  engine::Vec3 offset{1, 2, 3};
  engine::Ref<engine::Node> target;
  // Shared by every probe and kept between tests in one process, so the fixture sets it again each
  // time.
  static int level;

  int taps = 0;
  void Update() override { ++count; }
  void OnTap() override { ++taps; }
};
int HostProbe::level = 3;

// These names are what the commands accept after "HostProbe.", and their order is the order in
// which an error lists the fields. The static value is reached through "get static" and "set
// static". taps is not registered, so the tests read it straight from the component.
ENGINE_REGISTER_COMPONENT(HostProbe, [](engine::FieldTable<HostProbe>& f) {
  f.Field("speed", &HostProbe::speed);
  f.Field("count", &HostProbe::count);
  f.Field("title", &HostProbe::title);
  f.Field("flag", &HostProbe::flag);
  f.Field("offset", &HostProbe::offset);
  f.Field("target", &HostProbe::target);
  f.Static("level", &HostProbe::level);
})

}  // namespace hosttest

namespace {

using engine::Vec2;
using engine::Vec3;
using Json = nlohmann::json;

// Receives the events of one button and appends them to a list shared by all the buttons, so a
// test can check the order across press, release and click.
struct ButtonLog {
  std::vector<std::string>* log;
  std::string name;
  void Press() { log->push_back(name + ".press"); }
  void Release() { log->push_back(name + ".release"); }
  void Click() { log->push_back(name + ".click"); }
};

// Builds the same scene for each test and gives helpers that run a command and check its answer.
// Tests drive the scene through text lines, then look at the C++ objects directly to see what
// really happened.
class AutomationDriverTest : public ::testing::Test {
 protected:
  AutomationDriverTest()
      : input(world.AddSystem<engine::Input>()),
        ui(world.AddSystem<engine::UISystem>()),
        render(world.AddSystem<engine::RenderSystem>()),
        platform(world.AddSystem<engine::Platform>()) {
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::Screen>().SetSize(1280, 720);
    // A test sets this to 9, and a static outlives the fixture, so it has to be put back here.
    hosttest::HostProbe::level = 3;

    canvas = world.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {1280, 720};  // one unit, one pixel
    engine::Node* menu = world.CreateNode("panelMenu", canvas);
    // Covers x 100 to 300 and y 100 to 200, which puts the centre, where a click lands, at (200,
    // 150).
    play = AddButton("btPlay", menu, {100, 100});
    engine::Node* caption = world.CreateNode("caption", play);
    caption->AddComponent<engine::Label>()->text = "Play";
    // Still active and on screen, so a refusal can come from the lock alone.
    AddButton("btLocked", menu, {400, 100})->GetComponent<engine::Button>()->interactable = false;
    AddButton("btHidden", menu, {700, 100});
    // Spans x 650 to 950 and y 50 to 250, around the whole of btHidden (700 to 900, 100 to 200).
    // It comes later among the siblings, and its Image catches the pointer.
    Place("cover", menu, {650, 50}, {300, 200})->AddComponent<engine::Image>();
    AddButton("btOff", menu, {100, 400})->SetActive(false);
    // Its centre is at x 1600, beyond the 1280 wide screen.
    AddButton("btAway", menu, {1500, 100});
    engine::Node* panelOff = world.CreateNode("panelOff", canvas);
    AddButton("btInside", panelOff, {400, 400});
    // Switches off the parent and leaves btInside's own flag on, so the two kinds of inactive can
    // be told apart.
    panelOff->SetActive(false);
    engine::Node* bare = Place("bare", menu, {1000, 400}, {100, 100});  // no graphic catches the pointer
    (void)bare;
    engine::Node* name = Place("name", canvas, {700, 400}, {200, 60});
    name->AddComponent<engine::Image>();
    field = name->AddComponent<engine::TextInput>();
    score = world.CreateNode("score", canvas);
    score->AddComponent<engine::Label>()->text = "1234";

    engine::Node* cam = world.CreateNode("Main Camera");
    // The tag marks this camera as the main one; it stays at the origin, with the player 10 units
    // along z.
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    player = world.CreateNode("Player");
    player->SetPosition({0, 0, 10});
    probe = player->AddComponent<hosttest::HostProbe>();
    player->AddComponent<engine::BoxCollider>();
    engine::Node* group = world.CreateNode("group");
    // The two children share a name on purpose, so looking up "twin" is ambiguous.
    world.CreateNode("twin", group);
    world.CreateNode("twin", group);
    // Drops what was logged while the scene was built, so "get log" starts from an empty list.
    engine::Log::TakeLines();
  }

  engine::Node* Place(const std::string& n, engine::Node* parent, Vec2 min, Vec2 size) {
    engine::Node* node = world.CreateNode(n, parent);
    auto* rt = node->AddComponent<engine::RectTransform>();
    // With anchors and pivot at zero, anchoredPosition is the lower left corner and sizeDelta the
    // full size, so the rectangles in these tests can be worked out by hand.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return node;
  }
  // A 200x100 button with its lower left corner at `min`.
  engine::Node* AddButton(const std::string& n, engine::Node* parent, Vec2 min) {
    engine::Node* node = Place(n, parent, min, {200, 100});
    node->AddComponent<engine::Image>();
    auto* button = node->AddComponent<engine::Button>();
    // The button events keep a raw pointer to this object. Each one is allocated on its own, so
    // its address stays the same when the vector grows.
    logs.push_back(std::make_unique<ButtonLog>(ButtonLog{&events, n}));
    button->onPress.Add<&ButtonLog::Press>(logs.back().get());
    button->onRelease.Add<&ButtonLog::Release>(logs.back().get());
    button->onClick.Add<&ButtonLog::Click>(logs.back().get());
    return node;
  }

  // Runs a line and returns its answer, checking it is one line of JSON with "ok" first.
  Json Run(const std::string& line) {
    // Execute does the whole command before it returns, with any frames it steps, so a test can
    // look at the world right after.
    const std::string answer = driver.Execute(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos) << line;
    EXPECT_TRUE(answer.starts_with("{\"ok\":")) << line << " -> " << answer;
    // With exceptions off, bad JSON gives a discarded value, and the check below reports the line
    // instead of a throw ending the test.
    Json j = Json::parse(answer, nullptr, false);
    EXPECT_TRUE(j.is_object() && j["ok"].is_boolean()) << line << " -> " << answer;
    return j;
  }
  Json Ok(const std::string& line) {
    Json j = Run(line);
    // A missing "ok" counts as false. The whole answer is printed, so the error text shows up in
    // the failure.
    EXPECT_EQ(j.value("ok", false), true) << line << " -> " << j.dump();
    return j;
  }
  // An answer that has no "value" also reads as null here.
  Json Value(const std::string& line) { return Ok(line)["value"]; }
  uint64_t Frame() const { return world.Time().FrameCount(); }

  // Must stay the first member: the references below are filled from world.AddSystem, and the
  // driver is bound to this world.
  engine::World world;
  engine::Input& input;
  engine::UISystem& ui;
  engine::RenderSystem& render;
  engine::Platform& platform;
  // Uses the default frame time, which the tests take to be 1/60 s.
  engine::AutomationDriver driver{world};
  engine::Node* canvas = nullptr;
  engine::Node* play = nullptr;
  engine::Node* score = nullptr;
  engine::Node* player = nullptr;
  engine::TextInput* field = nullptr;
  hosttest::HostProbe* probe = nullptr;
  // What the buttons reported, in order; tests clear it between steps.
  std::vector<std::string> events;
  std::vector<std::unique_ptr<ButtonLog>> logs;
};

// Every failing line answers {"ok":false} with an error that starts with the command and says why;
// none of them steps a frame.
TEST_F(AutomationDriverTest, ErrorsAnswerWithTheReasonAndStepNothing) {
  struct Case {
    const char* line;
    const char* error;  // a part of the expected error
  };
  // Covers a bad word, number, type, node, field and value for the commands. Only a part of each
  // message is compared, so the rest of the wording can change freely.
  const Case cases[] = {
      {"fly away", "unknown command \"fly\""},
      {"frames", "frames: missing N"},
      {"frames -1", "from 0 to"},
      {"frames 1.5", "whole number"},
      {"frames 3 4", "unexpected \"4\""},
      {"frames 99999999999", "from 0 to 10000000"},
      {"seconds x", "S must be a number"},
      {"seconds nan", "S must be a number"},
      {"seconds -1", "must not be negative"},
      {"seconds 1e9", "S is more than 10000000 frames"},
      {"until HostProbe.count > 5 1e9", "MAX_SECONDS is more than"},
      {"until HostProbe.title ~ x", "OP must be one of"},
      {"until HostProbe.title < 3", "compare numbers"},
      {"until Player Nothing.x == 1", "unknown component type \"Nothing\""},
      {"get Player HostProbe.nope", "has no field \"nope\" (its fields: speed, count, title"},
      {"get Player Label.text", "Player has no Label (it has: HostProbe, BoxCollider)"},
      {"get Nowhere HostProbe.speed", "no node at \"Nowhere\""},
      {"get twin HostProbe.speed", "2 nodes are named \"twin\""},
      {"get Button.interactable", "6 components Button in the scene"},
      {"get Camera.depth extra words", "expected [PATH] COMPONENT.FIELD"},
      {"get Player speed", "expected COMPONENT.FIELD"},
      {"get \"Player HostProbe.speed", "bad quoted text"},
      {"set HostProbe.speed fast", "HostProbe.speed (float): expected a number, got a string"},
      {"set HostProbe.count 99999999999", "integer out of range"},
      {"set HostProbe.offset [1, 2", "bad JSON"},
      {"set HostProbe.target Nowhere", "no node at \"Nowhere\""},
      {"set HostProbe.speed", "missing VALUE"},
      {"get static HostProbe.nope", "has no class-wide value \"nope\" (it has: level)"},
      {"get static Nothing.level", "unknown class \"Nothing\""},
      {"set static HostProbe.level \"high\"", "expected an integer, got a string"},
      {"get node", "missing PATH"},
      {"get label Canvas/panelMenu/btPlay", "has no Label (Canvas/panelMenu/btPlay/caption has one)"},
      {"get prefs", "missing KEY"},
      {"key Nope tap", "unknown key \"Nope\""},
      {"key Space twice", "expected down, up or tap"},
      {"touch -1 0 0 began", "ID must be a whole number"},
      {"touch 0 0 0 pinched", "PHASE must be began"},
      {"pointer 1 2 hover", "expected down, up or move"},
      {"pointer 1 2 down 3", "BUTTON must be a whole number from 0 to 2"},
      {"tilt 0 1", "missing Z"},
      {"type score hello", "score has no TextInput"},
      {"type name", "missing TEXT"},
      {"type name \"unclosed", "bad JSON string"},
      {"tap Canvas/panelOff", "inactive"},
      {"help me", "unexpected \"me\""},
  };
  // Taken once before the loop: a single check at the end covers the whole table, as any stepped
  // frame would leave the counter higher.
  const uint64_t frame = Frame();
  for (const Case& c : cases) {
    const Json j = Run(c.line);
    // The default is true, so an answer without "ok" fails as well.
    EXPECT_EQ(j.value("ok", true), false) << c.line;
    const std::string error = j.value("error", "");
    EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  got: " << error;
  }
  EXPECT_EQ(Frame(), frame);
  EXPECT_EQ(probe->speed, 2.5f) << "a refused value leaves the field alone";
  EXPECT_EQ(hosttest::HostProbe::level, 3);
}

// A script's word quoted back in an error keeps a short prefix, so a huge word (up to a line's
// cap) never gives a huge answer.
TEST_F(AutomationDriverTest, ErrorsQuoteOnlyTheStartOfAHugeWord) {
  // Long enough to swamp an answer, yet below the line cap of 1048576 bytes, so these words reach
  // the commands and are not refused for length.
  const std::string w(500'000, 'w');
  // The limit counts all quoted bytes, not just the w's. When the value starts with [" those two
  // bytes use up part of the 64 and 62 w's are left; after "[1, " it is 60.
  const std::string start = std::string(64, 'w') + "...\"";  // the first 64 bytes
  struct Case {
    std::string line;
    std::string error;  // a part of the expected error
  };
  const Case cases[] = {
      {w, "unknown command \"" + start + " (try: help)"},
      {"frames 1" + std::string(500'000, '0'), "got \"1" + std::string(63, '0') + "...\""},
      {"seconds " + w, "S must be a number, got \"" + start},
      {"frames 3 " + w, "unexpected \"" + start},
      {"get Player HostProbe." + w, "has no field \"" + start},
      {"get " + w, "expected COMPONENT.FIELD, got \"" + start},
      {"get " + w + " HostProbe.speed", "no node at \"" + start},
      {"get static " + w + ".x", "unknown class \"" + start},
      {"until Player HostProbe.speed " + w + " 1", "got \"" + start},
      {"until HostProbe.title < [\"" + w + "\"]", "the value [\"" + std::string(62, 'w') + "..."},
      {"until HostProbe.count == [\"" + w + "\"] 0", "== [\"" + std::string(62, 'w') + "... still false"},
      {"key " + w + " tap", "unknown key \"" + start},
      {"set HostProbe.offset [1, " + w, "bad JSON \"[1, " + std::string(60, 'w') + "...\""},
      {"get \"" + w, "bad quoted text \"\"" + std::string(63, 'w') + "...\""},
      {"set HostProbe.target " + w,
       "no node at \"" + std::string(500, 'w')},  // the engine's own text: cut whole
  };
  for (const Case& c : cases) {
    // Calls the driver directly, because Run would print the whole huge line if a check failed.
    const std::string answer = driver.Execute(c.line);
    // The extra 40 bytes are for the JSON around the message: {"ok":false,"error":""} alone takes
    // 23, and quotes inside the text need escaping.
    EXPECT_LE(answer.size(), engine::AutomationReply::kMaxErrorBytes + 40) << c.error;
    const Json j = Json::parse(answer, nullptr, false);
    // Stops here if the answer is not an object, since the lookups below need one; the printed
    // text is cut to 200 bytes.
    ASSERT_TRUE(j.is_object()) << answer.substr(0, 200);
    EXPECT_EQ(j["ok"], false) << c.error;
    EXPECT_NE(j.value("error", "").find(c.error), std::string::npos) << j.value("error", "");
  }
  // The digits alone fill the cap, so the 7 bytes of "frames " push the line over it. The same 7
  // bytes count in the quoted start, which leaves 57 of the 64 for the digits.
  const std::string tooLong = "frames " + std::string(engine::AutomationDriver::kMaxLineBytes, '1');
  EXPECT_EQ(Json::parse(driver.Execute(tooLong))["error"],
            "line too long: more than 1048576 bytes, skipped; it starts \"frames " + std::string(57, '1') +
                "...\"");
}

TEST_F(AutomationDriverTest, SkipsBlankAndCommentLinesAndAnswersHelpWithEveryCommand) {
  // A skipped line answers with an empty string and not with JSON, so these go to Execute and not
  // through Run.
  EXPECT_EQ(driver.Execute(""), "");
  EXPECT_EQ(driver.Execute("   \t\r"), "");
  EXPECT_EQ(driver.Execute("# frames 5"), "");
  EXPECT_EQ(driver.Execute("  # indented comment"), "");
  // The commented "frames 5" was not run.
  EXPECT_EQ(Frame(), 0u);

  // Shares its first word with the built-in "get". The two-word name has to be tried first, or
  // "profile" would be read as part of a field request.
  driver.AddCommand("get profile", "get profile: the player's profile",
                    [](engine::AutomationDriver&, engine::CommandArgs&) {
                      return engine::AutomationReply::Value(Json{{"coins", 7}});
                    });
  EXPECT_EQ(Value("get profile"), (Json{{"coins", 7}})) << "a two-word command added later";
  EXPECT_EQ(Value("get Player HostProbe.title"), "start") << "\"get\" still takes the other lines";

  const Json help = Value("help");
  ASSERT_TRUE(help.is_array());
  std::vector<std::string> names;
  // The names come from the command table itself, so the check below also sees the command added
  // above.
  for (const auto& entry : driver.Commands().Entries()) names.push_back(entry.name);
  for (const char* name :
       {"frames",     "seconds",    "until",    "click",      "press",     "release", "key",
        "touch",      "pointer",    "tilt",     "type",       "tap",       "get",     "set",
        "get static", "set static", "get node", "get label",  "get prefs", "get log", "get time",
        "screenshot", "quit",       "help",     "get profile"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // One usage text for each registered command, the added one included.
  EXPECT_EQ(help.size(), names.size());
  for (const auto& usage : help) EXPECT_FALSE(usage.get<std::string>().empty());
}

TEST_F(AutomationDriverTest, FramesSecondsAndTime) {
  EXPECT_EQ(Ok("frames 10")["frames"], 10);
  EXPECT_EQ(Ok("frames 0")["frames"], 0);
  // Rounding up 1 / (1/60) without a margin could give one frame too many, as the float frame time
  // is not exact.
  EXPECT_EQ(Ok("seconds 1")["frames"], 60) << "one second at 1/60 s is 60 frames, not 61";
  EXPECT_EQ(Ok("seconds 0.001")["frames"], 1) << "any time at all is at least a frame";
  EXPECT_EQ(Ok("seconds 0")["frames"], 0);
  const Json t = Value("get time");
  // The sum of the lines above: 10 + 0 + 60 + 1 + 0.
  EXPECT_EQ(t["frame"], 71);
  EXPECT_NEAR(t["unscaledTime"].get<double>(), 71.0 / 60, 1e-4);
  EXPECT_NEAR(t["time"].get<double>(), 71.0 / 60, 1e-4);
  EXPECT_EQ(t["timeScale"], 1.0);
  // Update ran once for each stepped frame and not at all for the commands that stepped none.
  EXPECT_EQ(probe->count, 71);

  // Seconds are unscaled: a paused game still steps as many frames.
  world.Time().SetTimeScale(0.0001f);
  // Half a second of real time at 1/60 s is 30 frames, whatever the time scale.
  EXPECT_EQ(Ok("seconds 0.5")["frames"], 30);
  // Those 30 frames add just 0.5 * 0.0001 = 0.00005 s of scaled time, well inside the margin.
  EXPECT_NEAR(Value("get time")["time"].get<double>(), 71.0 / 60, 1e-3);
}

TEST_F(AutomationDriverTest, UntilStepsToTheConditionOrGivesUp) {
  // count starts at 0 and grows by one a frame, so the condition first holds after frame 30.
  EXPECT_EQ(Ok("until Player HostProbe.count >= 30")["frames"], 30);
  EXPECT_EQ(Ok("until HostProbe.count >= 10")["frames"], 0) << "already true: no frame";
  EXPECT_EQ(Ok("until HostProbe.title == start")["frames"], 0) << "a bare word is a string";
  EXPECT_EQ(Ok("until HostProbe.offset == [1, 2, 3.0000001]")["frames"], 0)
      << "lists compare within tolerance";
  probe->speed = 0.1f;  // read back as 0.10000000149
  EXPECT_EQ(Ok("until HostProbe.speed == 0.1")["frames"], 0);
  EXPECT_EQ(Ok("until HostProbe.flag != true")["frames"], 0);

  const uint64_t before = Frame();
  // The last word is the limit in seconds: 0.5 s allows 30 frames. Nothing changes the title, so
  // all of them are used.
  const Json j = Run("until HostProbe.title == done 0.5");
  EXPECT_EQ(j["ok"], false);
  EXPECT_NE(j["error"].get<std::string>().find("still false after 0.5 s (30 frames): it is \"start\""),
            std::string::npos)
      << j.dump();
  EXPECT_EQ(Frame(), before + 30) << "gives up after half a second of frames";

  // A condition that becomes true in a later frame, from a field another command set.
  probe->title = "start";
  // A set answers without "frames", and a missing key reads as null.
  EXPECT_EQ(Ok("set HostProbe.count -100")["frames"], nullptr);
  // Counting up from -100, the first value above -95 is -94, six updates later and well inside the
  // limit of one second, 60 frames.
  EXPECT_EQ(Ok("until HostProbe.count > -95 1")["frames"], 6);
}

// == and != forgive float rounding; an ordering holds only for the value itself, so a script that
// waits for `>= 50` never stops short of it.
TEST_F(AutomationDriverTest, UntilOrderingsAreExactAndOnlyEqualityHasAMargin) {
  struct Case {
    float speed;
    const char* condition;
    bool holds;
  };
  // 49.9998 is 0.0002 away from 50: close enough for ==, yet still below it for >= and >. The
  // float 0.1 is slightly above the decimal 0.1, so >= holds there without a margin.
  const Case cases[] = {
      {49.9998f, ">= 50", false}, {49.9998f, "> 50", false},  {49.9998f, "<= 50", true},
      {49.9998f, "< 50", true},   {49.9998f, "== 50", true},  {49.9998f, "!= 50", false},
      {50.0002f, "<= 50", false}, {50.0002f, ">= 50", true},  {50.0002f, "== 50", true},
      {50, ">= 50", true},        {50, "<= 50", true},        {50, "< 50", false},
      {50, "> 50", false},        {-0.00001f, ">= 0", false}, {-0.00001f, "<= 0", true},
      {0.1f, "== 0.1", true},     {0.1f, ">= 0.1", true},     {50, "!= 50.0001", false},
  };
  for (const Case& c : cases) {
    probe->speed = c.speed;
    // A limit of 0 seconds leaves no frames to wait, so "ok" tells whether the condition holds
    // right now.
    const std::string line = std::string("until HostProbe.speed ") + c.condition + " 0";
    const Json j = Run(line);
    // The default is the opposite of what is expected, so a missing "ok" fails in both directions.
    EXPECT_EQ(j.value("ok", !c.holds), c.holds) << c.speed << " " << c.condition << " -> " << j.dump();
  }
}

TEST_F(AutomationDriverTest, GetAndSetFieldsNodesLabelsAndStatics) {
  EXPECT_EQ(Value("get Player HostProbe.speed"), 2.5);
  EXPECT_EQ(Value("get HostProbe.speed"), 2.5) << "the one live HostProbe";
  EXPECT_EQ(Value("get \"Player\" HostProbe.offset"), Json::array({1.0, 2.0, 3.0}));

  Ok("set HostProbe.speed 4.25");
  // The value is the rest of the line, so plain text with a space in it needs no quotes.
  Ok("set Player HostProbe.title two words");
  Ok("set HostProbe.flag true");
  Ok("set HostProbe.offset [4, 5, 6]");
  // A node reference is given as a path, resolved to the node itself.
  Ok("set HostProbe.target Canvas/score");
  Ok("set HostProbe.count 12");
  EXPECT_EQ(probe->speed, 4.25f);
  EXPECT_EQ(probe->title, "two words");
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->offset, Vec3(4, 5, 6));
  EXPECT_EQ(probe->target.Get(), score);
  EXPECT_EQ(Value("get HostProbe.target"), "Canvas/score") << "references read as paths from the root";
  // null clears the reference; it is not taken as the name of a node.
  Ok("set HostProbe.target null");
  EXPECT_EQ(probe->target.Get(), nullptr);
  // Quotes are needed to keep spaces at the ends.
  Ok("set HostProbe.title \"  padded \"");
  EXPECT_EQ(probe->title, "  padded ");

  EXPECT_EQ(Value("get static HostProbe.level"), 3);
  Ok("set static HostProbe.level 9");
  // Read through the class, to show that the command changed the shared value and not a copy.
  EXPECT_EQ(hosttest::HostProbe::level, 9);

  // The whole object is compared, so an added, missing or renamed key fails the test too.
  EXPECT_EQ(Value("get node Player"), (Json{{"name", "Player"},
                                            {"path", "Player"},
                                            {"tag", "Untagged"},
                                            {"active", true},
                                            {"activeSelf", true},
                                            {"position", {0.0, 0.0, 10.0}}}));
  const Json inside = Value("get node Canvas/panelOff/btInside");
  // "active" takes the ancestors into account, "activeSelf" is the node's own flag: the panel is
  // off and the button's flag is still on.
  EXPECT_EQ(inside["active"], false);
  EXPECT_EQ(inside["activeSelf"], true);
  EXPECT_EQ(Value("get label score"), "1234");
  EXPECT_EQ(Value("get label Canvas/panelMenu/btPlay/caption"), "Play");

  // Without a path, the type must be unique among live components.
  engine::Node* other = world.CreateNode("Other");
  // The new probe keeps the default speed of 2.5, so the 4.25 read at the end can come only from
  // the player's.
  other->AddComponent<hosttest::HostProbe>();
  EXPECT_NE(Run("get HostProbe.speed")["error"].get<std::string>().find(
                "2 components HostProbe in the scene (Player, Other)"),
            std::string::npos);
  world.Destroy(other);
  Ok("frames 1");
  EXPECT_EQ(Value("get HostProbe.speed"), 4.25) << "a destroyed one no longer counts";
}

TEST_F(AutomationDriverTest, PrefsLogAndScreenshot) {
  platform.prefs.SetString("name", "Ana");
  platform.prefs.SetInt("best", 1200);
  // An empty text that was stored must read as "", apart from a key that was never stored, which
  // reads as null.
  platform.prefs.SetString("empty", "");
  EXPECT_EQ(Value("get prefs name"), "Ana");
  EXPECT_EQ(Value("get prefs best"), 1200);
  EXPECT_EQ(Value("get prefs empty"), "");
  EXPECT_EQ(Value("get prefs missing"), nullptr);

  engine::Log::Line("first");
  engine::Log::Line("second");
  // The call takes the lines away as it reads them, which is why the second call gives an empty
  // list.
  EXPECT_EQ(Value("get log"), Json::array({"first", "second"}));
  EXPECT_EQ(Value("get log"), Json::array()) << "only lines since the last call";

  // No backend was set by the fixture, so this is the plain refusal; the next try has a backend
  // that cannot capture.
  Json shot = Run("screenshot shot.png");
  EXPECT_EQ(shot["ok"], false);
  EXPECT_NE(shot["error"].get<std::string>().find(engine::NullRenderBackend::kScreenshotError),
            std::string::npos);
  render.SetBackend(std::make_unique<engine::NullRenderBackend>());
  shot = Run("screenshot shot.png");
  EXPECT_EQ(shot["ok"], false) << "the headless backend cannot capture either";

  EXPECT_FALSE(driver.QuitRequested());
  // Quitting just raises a flag for the host to read; the command is still answered like any
  // other.
  Ok("quit");
  EXPECT_TRUE(driver.QuitRequested());
}

TEST_F(AutomationDriverTest, ClickPressAndReleaseGoThroughTheUI) {
  // The press takes one frame and the release the next, so the UI sees two separate changes of the
  // pointer.
  const Json click = Ok("click Canvas/panelMenu/btPlay");
  EXPECT_EQ(click["frames"], 2);
  EXPECT_EQ(click["at"], Json::array({200.0, 150.0}));
  EXPECT_EQ(events, (std::vector<std::string>{"btPlay.press", "btPlay.release", "btPlay.click"}));
  EXPECT_EQ(Frame(), 2u);

  events.clear();
  // The pointer stays down after this command, so the release in a later one completes the same
  // click.
  EXPECT_EQ(Ok("press btPlay")["frames"], 1) << "a unique name is enough";
  EXPECT_EQ(events, (std::vector<std::string>{"btPlay.press"}));
  EXPECT_EQ(Ok("release btPlay")["frames"], 1);
  // The click arrives with the release, in the same frame and after it.
  EXPECT_EQ(events, (std::vector<std::string>{"btPlay.press", "btPlay.release", "btPlay.click"}));

  events.clear();
  // The caption has no button of its own; the pointer event goes up to its parent, btPlay.
  Ok("click caption");
  EXPECT_EQ(events.back(), "btPlay.click") << "a caption reaches the button it sits on";

  // A release still lifts the finger after the game locked the button under it.
  events.clear();
  Ok("press btPlay");
  // Locked between the two commands, as game code might do in answer to the press.
  play->GetComponent<engine::Button>()->interactable = false;
  Ok("release btPlay");
  // The release is still heard, but it no longer counts as a click.
  EXPECT_EQ(events, (std::vector<std::string>{"btPlay.press", "btPlay.release"}));
}

TEST_F(AutomationDriverTest, ClickRefusesWhatAPlayerCouldNotClick) {
  struct Case {
    const char* path;
    const char* error;
  };
  // One node for each reason to refuse, with the switched-off ancestor or the covering element
  // named so a script's writer knows what is in the way.
  const Case cases[] = {
      {"btLocked", "Canvas/panelMenu/btLocked is not interactable"},
      {"btHidden", "Canvas/panelMenu/btHidden is covered by Canvas/panelMenu/cover"},
      {"btOff", "Canvas/panelMenu/btOff is inactive"},
      {"btInside", "Canvas/panelOff/btInside is inactive (Canvas/panelOff is switched off)"},
      {"btAway", "is off-screen (its centre is at 1600, 150)"},
      {"bare", "nothing catches the pointer at the centre of Canvas/panelMenu/bare"},
      {"Player", "Player has no screen rect"},
      {"twin", "2 nodes are named \"twin\""},
  };
  // Both commands must apply the same checks, so the whole table is run through each.
  for (const char* command : {"click", "press"})
    for (const Case& c : cases) {
      const std::string line = std::string(command) + " " + c.path;
      const Json j = Run(line);
      EXPECT_EQ(j["ok"], false) << line;
      EXPECT_NE(j.value("error", "").find(c.error), std::string::npos) << line << "\n  got: " << j.dump();
    }
  // A refusal comes before any input is sent: no button heard a thing and, as no earlier command
  // ran, the frame counter is still 0.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Frame(), 0u);
}

TEST_F(AutomationDriverTest, KeysTouchesPointerAndTiltReachTheInputSnapshot) {
  // Key names ignore case: "space" here and "Space" below reach the same key. The command steps
  // its own frame, so the key's edge can be read as soon as it returns.
  EXPECT_EQ(Ok("key space down")["frames"], 1);
  EXPECT_TRUE(input.GetKeyDown(engine::Key::SPACE));
  EXPECT_EQ(Ok("key Space up")["frames"], 1);
  EXPECT_TRUE(input.GetKeyUp(engine::Key::SPACE));
  EXPECT_EQ(Ok("key Escape tap")["frames"], 2);
  EXPECT_TRUE(input.GetKeyUp(engine::Key::ESCAPE)) << "the second frame of a tap sees the release";
  // Up and no longer held: a tap leaves no key down for the next command.
  EXPECT_FALSE(input.GetKey(engine::Key::ESCAPE));

  EXPECT_EQ(Ok("touch 3 10.5 20 began")["frames"], 1);
  const engine::Touch* touch = input.FindTouch(3);
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->position, Vec2(10.5f, 20));
  EXPECT_EQ(touch->phase, engine::TouchPhase::BEGAN);
  Ok("touch 3 30 20 moved");
  // The same id carries the finger from one command to the next, so it must still be found after
  // the move.
  ASSERT_NE(input.FindTouch(3), nullptr);
  EXPECT_EQ(input.FindTouch(3)->phase, engine::TouchPhase::MOVED);
  Ok("touch 3 30 20 ended");
  // The ended phase is seen for a frame; after one more the touch must be gone from the list.
  Ok("frames 1");
  EXPECT_EQ(input.FindTouch(3), nullptr);

  EXPECT_EQ(Ok("pointer 640 360 move")["frames"], 1);
  EXPECT_EQ(input.PointerPosition(), Vec2(640, 360));
  // The last number picks the pointer button, here 1.
  Ok("pointer 5 6 down 1");
  EXPECT_TRUE(input.GetPointerDown(1));

  EXPECT_EQ(Ok("tilt 0.5 -1 0")["frames"], 1);
  EXPECT_EQ(input.Acceleration(), Vec3(0.5f, -1, 0));
}

TEST_F(AutomationDriverTest, TypeFillsTheTextField) {
  // The text after the node is taken as it stands, with its inner space.
  EXPECT_EQ(Ok("type name Ana Maria")["frames"], 1);
  EXPECT_EQ(field->Text(), "Ana Maria");
  EXPECT_FALSE(field->IsFocused()) << "the edit is over";
  // Cleared so the next check sees just the second text, whether typing replaces or adds.
  field->SetText("");
  Ok("type name \" Zé\"");
  EXPECT_EQ(field->Text(), " Zé") << "a JSON string keeps its spaces";

  field->interactable = false;
  // A locked field refuses the text, as a locked button refuses a click, and keeps what it had.
  const Json j = Run("type name more");
  EXPECT_NE(j.value("error", "").find("Canvas/name is not interactable"), std::string::npos);
  EXPECT_EQ(field->Text(), " Zé");
}

TEST_F(AutomationDriverTest, TapHitsTheWorldObjectThroughTheCamera) {
  Ok("frames 1");  // the physics step registers the collider
  const Json j = Ok("tap Player");
  // A press frame and a release frame, as for a click on the UI.
  EXPECT_EQ(j["frames"], 2);
  EXPECT_NEAR(j["at"][0].get<double>(), 640, 0.01) << "straight ahead of the camera is the centre";
  EXPECT_NEAR(j["at"][1].get<double>(), 360, 0.01);
  // Exactly one OnTap from the two frames.
  EXPECT_EQ(probe->taps, 1);

  // Behind the camera, hidden behind another collider, or under the UI: refused, nothing tapped.
  engine::Node* wall = world.CreateNode("wall");
  // Halfway between the camera and the player at z 10, right on the line between them.
  wall->SetPosition({0, 0, 5});
  wall->AddComponent<engine::BoxCollider>();
  // A new collider has to go through a physics step before the tap can find it.
  Ok("frames 1");
  EXPECT_NE(Run("tap Player").value("error", "").find("Player is hidden behind wall"), std::string::npos);
  // Removed first, so the next refusal comes from the player's place and not from the wall.
  world.Destroy(wall);
  player->SetPosition({0, 0, -10});
  Ok("frames 1");
  EXPECT_NE(Run("tap Player").value("error", "").find("behind the camera"), std::string::npos);
  player->SetPosition({-0.5f, -0.9f, 2});  // lower left, where the panel's cover image is not
  // Covers the lower left quarter of the 1280 by 720 screen, where the player now appears.
  Place("blocker", canvas, {0, 0}, {640, 360})->AddComponent<engine::Image>();
  Ok("frames 1");
  EXPECT_NE(Run("tap Player").value("error", "").find("covered by the UI element Canvas/blocker"),
            std::string::npos);
  // Still the one tap from the start: none of the refused ones was delivered.
  EXPECT_EQ(probe->taps, 1);
}

// Frame times are floats (0.02 is 0.0199999996): a whole number of frames must stay whole.
TEST(AutomationDriverBareWorld, SecondsBecomeWholeFramesForEveryFrameTime) {
  engine::World world;
  struct Case {
    float frameTime;
    double seconds;
    int64_t frames;
  };
  // 0.02f is a little below 0.02, so 1 s divides to just over 50 frames and a bare round up would
  // give 51. Only a real remainder adds a frame: 0.31 s at 0.1 is 3.1 frames, so 4.
  const Case cases[] = {
      {1.0f / 60, 1, 60}, {1.0f / 60, 30, 1800}, {0.02f, 1, 50},       {0.02f, 0.5, 25},
      {0.1f, 0.3, 3},     {0.1f, 0.31, 4},       {1.0f / 30, 10, 300}, {0.02f, 0.0001, 1},
  };
  // FramesFor is just arithmetic, so a short-lived driver per frame time is enough and no frame is
  // stepped.
  for (const Case& c : cases)
    EXPECT_EQ(engine::AutomationDriver(world, c.frameTime).FramesFor(c.seconds), c.frames)
        << c.seconds << " s at " << c.frameTime;
}

// A world with no systems at all: a command that needs one must say which is missing, and not
// crash or blame something else.
TEST(AutomationDriverBareWorld, MissingSystemsAreNamed) {
  engine::World world;
  engine::AutomationDriver driver(world);
  struct Case {
    const char* line;
    const char* error;
  };
  // No Nobody node exists either, so the tap case shows that the system is checked before the node
  // is looked up.
  const Case cases[] = {
      {"click Canvas", "this world has no UISystem"},
      {"key Space tap", "this world has no Input system"},
      {"get prefs name", "this world has no Platform"},
      {"screenshot a.png", "this world has no RenderSystem"},
      {"tap Nobody", "this world has no Input system"},
  };
  for (const Case& c : cases) {
    const Json j = Json::parse(driver.Execute(c.line));
    EXPECT_EQ(j["ok"], false);
    EXPECT_NE(j["error"].get<std::string>().find(c.error), std::string::npos) << c.line << ": " << j.dump();
  }
  EXPECT_EQ(Json::parse(driver.Execute("frames 3"))["frames"], 3) << "stepping needs no system";
}

}  // namespace
