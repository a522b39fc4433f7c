// The headless host: the command line, what Start sets up before the scene is built, the start
// failures, and a script run through a stream.

#include "engine/host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/host/headless/host_world.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/sdk/sdk.h"
#include "support/test_support.h"

namespace {

using Json = nlohmann::json;

// The scene names its one node after the first random number, so a test can see the seed was set
// before the scene was built.
[[maybe_unused]] const bool registered =
    (engine::World::RegisterScene("HostTestScene",
                                  [](engine::World& world) {
                                    world.CreateNode("Root")->SetName(
                                        std::to_string(engine::Random::Range(0, 1'000'000)));
                                  }),
     true);

// The base every test here starts from. Parse hands it to the parser as the defaults, so a flag
// that isn't given leaves the scene and assets folder set here. The data folder is left unset: a
// test that starts a host fills in its own temporary one first.
engine::HostOptions Defaults() {
  engine::HostOptions o;
  o.scene = "HostTestScene";
  o.assetsDir = PAWBOLT_TEST_ASSETS_DIR;
  return o;
}

// Takes the list by value because it puts a program name in front, as argv[0]: an empty list
// arrives as argc 1. The array has no null after its last entry, unlike main's argv, so the parser
// has to go by argc.
engine::ParsedCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pawbolt");
  return engine::ParseCommandLine(static_cast<int>(args.size()), args.data(), Defaults());
}

TEST(HostCommandLine, ReadsEveryOptionInBothForms) {
  // Mixes the two forms: --dt and --script carry their value after an equals sign, the others in
  // the next argument. The lone "-" has to pass as a value though it begins like an option.
  const engine::ParsedCommandLine p =
      Parse({"--headless", "--seed", "42", "--dt=0.02", "--data-dir", "/tmp/d", "--script=-", "--scene",
             "Other", "--assets", "/a", "--lang", "pt_BR"});
  ASSERT_EQ(p.action, engine::HostAction::RUN) << p.error;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.seed, 42u);
  EXPECT_FLOAT_EQ(p.options.frameTime, 0.02f);
  EXPECT_EQ(p.options.dataDir, "/tmp/d");
  EXPECT_EQ(p.options.script, "-");
  EXPECT_EQ(p.options.scene, "Other");
  EXPECT_EQ(p.options.assetsDir, "/a");
  EXPECT_EQ(p.options.language, "pt_BR");

  // No arguments beyond the program name, so what comes back is the passed defaults, with seed 1
  // and a 1/60 s frame where Defaults sets nothing.
  const engine::ParsedCommandLine defaults = Parse({});
  EXPECT_EQ(defaults.action, engine::HostAction::RUN);
  EXPECT_FALSE(defaults.options.headless);
  EXPECT_EQ(defaults.options.seed, 1u);
  EXPECT_FLOAT_EQ(defaults.options.frameTime, 1.0f / 60);
  EXPECT_EQ(defaults.options.scene, "HostTestScene") << "the game's defaults are kept";
  EXPECT_TRUE(defaults.options.script.empty());
}

TEST(HostCommandLine, HelpVersionAndMistakes) {
  struct Case {
    std::vector<const char*> args;
    engine::HostAction action;
    const char* error;  // a part of it, for USAGE_ERROR
  };
  // The edges of the parser. Help wins even after an unknown option. "-3" is taken as --seed's
  // value and refused as a number, not as a missing value; "7x" fails for its trailing letter. For
  // --dt, 0 and 0.5 are both out of range, while 0.02 passes in the test above. An empty --script=
  // counts as no value, and --headless takes none, so the whole word is reported as unknown.
  const Case cases[] = {
      {{"--help"}, engine::HostAction::HELP, ""},
      {{"-h"}, engine::HostAction::HELP, ""},
      {{"--version"}, engine::HostAction::VERSION, ""},
      {{"--bogus", "--help"}, engine::HostAction::HELP, ""},
      {{"--headless", "--bogus"}, engine::HostAction::USAGE_ERROR, "unknown option --bogus"},
      {{"stray"}, engine::HostAction::USAGE_ERROR, "unexpected argument \"stray\""},
      {{"--seed"}, engine::HostAction::USAGE_ERROR, "--seed needs a value"},
      {{"--seed", "-3"}, engine::HostAction::USAGE_ERROR, "whole number"},
      {{"--seed", "7x"}, engine::HostAction::USAGE_ERROR, "whole number"},
      {{"--dt", "0"}, engine::HostAction::USAGE_ERROR, "--dt needs seconds per frame"},
      {{"--dt", "0.5"}, engine::HostAction::USAGE_ERROR, "--dt needs seconds per frame"},
      {{"--dt=abc"}, engine::HostAction::USAGE_ERROR, "--dt needs seconds per frame"},
      {{"--script="}, engine::HostAction::USAGE_ERROR, "--script needs a value"},
      {{"--headless=yes"}, engine::HostAction::USAGE_ERROR, "unknown option --headless=yes"},
      {{"--lang", "../pt"}, engine::HostAction::USAGE_ERROR, "--lang needs a language code"},
  };
  // Parse works on a copy, so front() still names the case's own first argument in a failure
  // message and not the program name.
  for (const Case& c : cases) {
    const engine::ParsedCommandLine p = Parse(c.args);
    EXPECT_EQ(p.action, c.action) << c.args.front();
    EXPECT_NE(p.error.find(c.error), std::string::npos) << c.args.front() << ": " << p.error;
  }
  // The list ends with the scene's name because the usage text is built from the game's defaults
  // and shows them.
  const std::string usage = engine::UsageText(Defaults());
  for (const char* flag : {"--headless", "--seed", "--dt", "--data-dir", "--script", "--scene", "--assets",
                           "--lang", "--help", "--version", "HostTestScene"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(HeadlessHost, StartFillsThePlatformSeedsAndLoadsTheScene) {
  testsupport::TempDir dir;
  // Has to be on disk before Start, which opens the prefs.
  testsupport::WriteFile(dir.File("prefs.json"), R"({"best": 5, "name": "Ana"})");
  engine::HostOptions options = Defaults();
  options.dataDir = dir.Path();
  options.seed = 99;

  std::string firstName;
  {
    // The inner block ends this host's life before its log is read and before a second host starts
    // on the same folder.
    engine::HeadlessHost host(options);
    std::string error;
    ASSERT_TRUE(host.Start(error)) << error;
    engine::World& world = host.GetWorld();
    const engine::Platform* platform = world.GetSystem<engine::Platform>();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->dataDir, dir.Path());
    EXPECT_EQ(platform->resources.Root(), PAWBOLT_TEST_ASSETS_DIR);
    EXPECT_EQ(platform->prefs.GetInt("best"), 5) << "prefs are opened from the data dir";
    EXPECT_TRUE(platform->clock.IsFixed());
    const engine::Screen* screen = world.GetSystem<engine::Screen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Size(), engine::Vec2(1280, 720));
    EXPECT_EQ(world.SceneName(), "HostTestScene");
    ASSERT_EQ(world.Roots().size(), 1u);
    firstName = world.Roots().front()->Name();
    // Asked through the driver rather than the prefs object, so this also shows that the driver is
    // joined to the same world and answers in JSON.
    EXPECT_EQ(Json::parse(host.Driver().Execute("get prefs name"))["value"], "Ana");
    engine::Sdk* sdk = world.GetSystem<engine::Sdk>();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->ServicesFolder(), dir.File("services")) << "the services keep their files in the data dir";
    engine::TemplateLibrary* templates = world.GetSystem<engine::TemplateLibrary>();
    ASSERT_NE(templates, nullptr);
    {
      std::string loadError;
      EXPECT_NE(templates->Load("templates/car", loadError), nullptr)
          << "templates load from --assets: " << loadError;
    }
  }
  EXPECT_NE(testsupport::ReadFile(dir.File("pawbolt.log")).find("headless: seed 99"), std::string::npos);

  // Random is reached through static calls, so its state isn't tied to one host: Start must seed
  // it again, or the second scene would draw the next number of the first run. With about a
  // million possible names, a match by chance is very unlikely.
  engine::HeadlessHost again(options);
  std::string error;
  ASSERT_TRUE(again.Start(error)) << error;
  EXPECT_EQ(again.GetWorld().Roots().front()->Name(), firstName) << "one seed, one run";
}

TEST(HeadlessHost, StartFailuresSayWhy) {
  testsupport::TempDir dir;
  // A folder can't be made beneath a plain file, whatever rights the test runs with, so the last
  // case fails everywhere.
  testsupport::WriteFile(dir.File("file"), "not a folder");
  struct Case {
    const char* name;
    std::string dataDir, scene, assets;
    const char* error;
  };
  // Each case breaks one setting and keeps the other two valid, so the message can only come from
  // that one.
  const Case cases[] = {
      {"unknown scene", dir.Path(), "NoSuchScene", PAWBOLT_TEST_ASSETS_DIR, "unknown scene \"NoSuchScene\""},
      {"no assets", dir.Path(), "HostTestScene", dir.File("missing"), "assets folder"},
      {"data dir is a file", dir.File("file") + "/sub", "HostTestScene", PAWBOLT_TEST_ASSETS_DIR,
       "no data dir"},
  };
  for (const Case& c : cases) {
    engine::HostOptions options = Defaults();
    options.dataDir = c.dataDir;
    options.scene = c.scene;
    options.assetsDir = c.assets;
    // Also destroyed in each round after a failed Start, so the destructor has to cope with a host
    // that never got its world running.
    engine::HeadlessHost host(options);
    std::string error;
    EXPECT_FALSE(host.Start(error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(HeadlessHost, ScriptAnswersOneLinePerCommandAndStopsAtQuit) {
  testsupport::TempDir dir;
  engine::HostOptions options = Defaults();
  options.dataDir = dir.Path();
  engine::HeadlessHost host(options);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;

  // Seven lines, four answers: the blank line and the comment get none, "nonsense" gets an error
  // without ending the script, "quit" is answered, and "frames 5" is never reached.
  std::istringstream script("frames 2\n\n# a comment\r\nget time\r\nnonsense\nquit\nframes 5\n");
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  host.RunScript(script, out);
  // The same stream was just written; C requires a reposition before it may be read.
  std::rewind(out);
  std::vector<Json> answers;
  // fgets returns at most 4095 characters at a time, so a longer answer would be split and counted
  // as two.
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) answers.push_back(Json::parse(buffer, nullptr, false));
  std::fclose(out);

  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["frames"], 2);
  EXPECT_EQ(answers[1]["value"]["frame"], 2) << "a CRLF line works";
  EXPECT_EQ(answers[2]["ok"], false);
  EXPECT_EQ(answers[3], (Json{{"ok", true}}));
  EXPECT_EQ(host.GetWorld().Time().FrameCount(), 2u) << "nothing runs after quit";
}

// A line past the cap gets one short error and is skipped without being held; the script goes on
// with the next line as if nothing had happened.
TEST(HeadlessHost, AnOverlongLineGetsOneShortErrorAndTheScriptGoesOn) {
  testsupport::TempDir dir;
  engine::HostOptions options = Defaults();
  options.dataDir = dir.Path();
  engine::HeadlessHost host(options);
  std::string error;
  ASSERT_TRUE(host.Start(error)) << error;

  const std::string huge(2 * engine::AutomationDriver::kMaxLineBytes, 'x');
  // "frames 1" is 8 characters, so the padding brings the line to exactly the cap, the longest
  // that is still run.
  const std::string atCap = "frames 1" + std::string(engine::AutomationDriver::kMaxLineBytes - 8, ' ');
  // In order: an overlong command, a normal one, an overlong comment, a line of exactly the cap, a
  // query, and an overlong last line with no newline.
  std::istringstream script("frames " + huge + "\nframes 3\n#" + huge + "\n" + atCap + "\nget time\nframes " +
                            huge);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  host.RunScript(script, out);
  std::rewind(out);
  std::vector<std::string> lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) lines.emplace_back(buffer);
  std::fclose(out);

  ASSERT_EQ(lines.size(), 5u) << "a long comment gets no answer";
  // The input lines run to over two million bytes, so an answer that quoted one whole would fail
  // here.
  for (const std::string& line : lines) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
  const Json first = Json::parse(lines[0], nullptr, false);
  EXPECT_EQ(first["ok"], false);
  // The quote holds the line's first 64 characters: the 7 of "frames " and 57 of the x's.
  EXPECT_EQ(first["error"], "line too long: more than 1048576 bytes, skipped; it starts \"frames " +
                                std::string(57, 'x') + "...\"");
  EXPECT_EQ(Json::parse(lines[1], nullptr, false), (Json{{"ok", true}, {"frames", 3}}));
  EXPECT_EQ(Json::parse(lines[2], nullptr, false), (Json{{"ok", true}, {"frames", 1}}))
      << "a line of the cap is read";
  // 3 frames and then 1: the skipped lines added nothing.
  EXPECT_EQ(Json::parse(lines[3], nullptr, false)["value"]["frame"], 4);
  EXPECT_EQ(host.GetWorld().Time().FrameCount(), 4u);
  EXPECT_EQ(Json::parse(lines[4], nullptr, false), first) << "the last line, unended, too";
}

}  // namespace

namespace {

// A host's own backends go in after the systems exist and before the scene's first component
// wakes, so nothing the scene starts has to be started again.
TEST(HeadlessHost, BeforeSceneRunsBetweenTheSystemsAndTheScene) {
  testsupport::TempDir dir;
  engine::HostOptions options = Defaults();
  options.dataDir = dir.Path();
  engine::HostWorldSettings settings;
  // Neither 0 nor 1, so a hook that never ran can't pass for one that saw an empty world.
  size_t rootsSeen = 99;
  bool hadSystems = false;
  // Captures locals by reference, which holds because the hook runs inside StartHostWorld, while
  // they are alive.
  settings.beforeScene = [&](engine::World& world) {
    rootsSeen = world.Roots().size();
    hadSystems = world.GetSystem<engine::AudioSystem>() && world.GetSystem<engine::Platform>();
  };
  engine::HostWorld started;
  std::string error;
  ASSERT_TRUE(engine::StartHostWorld(options, std::move(settings), started, error)) << error;
  EXPECT_EQ(rootsSeen, 0u);
  EXPECT_TRUE(hadSystems);
  EXPECT_EQ(started.world->Roots().size(), 1u);
  // There is no HeadlessHost here to own the started world, so the test closes the log itself; it
  // is reached statically and would otherwise stay open for the tests that follow.
  if (started.logFileOpen) engine::Log::CloseFile();
}

}  // namespace
