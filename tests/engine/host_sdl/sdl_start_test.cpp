// The window's own start (OpenAndStart: the world built and its first frame stepped on a worker
// while the window opens) against the plain one (Open, Start, then a first Frame): the same frames
// with the same random draws and times, and the same picture.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/render/render_system.h"
#include "support/test_support.h"
#include "tests/engine/host_sdl/offscreen_host.h"

namespace {

// What each of a component's first calls saw: the frame, the time and a draw of the seeded stream.
std::vector<std::string> startTrace;

class StartTracer : public engine::Component {
  ENGINE_COMPONENT(StartTracer)
 public:
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }

 private:
  void Note(const char* what) {
    const engine::Clock& time = GetWorld().Time();
    startTrace.push_back(engine::Concat(what, " frame ", time.FrameCount(), " t ", time.Time(), " real ",
                                        time.RealTime(), " dt ", time.DeltaTime(), " draw ",
                                        engine::Random::Range(0, 1000000)));
  }
};
ENGINE_REGISTER_COMPONENT(StartTracer)

void BuildTracedScene(engine::World& world) {
  offscreen::BuildLitScene(world);
  world.CreateNode("Tracer")->AddComponent<StartTracer>();
}
[[maybe_unused]] const bool registeredTraced =
    (engine::World::RegisterScene("SdlTracedStartScene", BuildTracedScene), true);

struct Started {
  std::vector<std::string> trace;
  std::string picture;  // the PNG file's bytes
  int framesShown = 0;
};

// A small window with no vsync over a scene of this file, its files in dir.
struct StartSetup {
  engine::HostOptions options;
  engine::WindowOptions window;
  StartSetup(const std::string& dir, const char* scene) {
    options.dataDir = dir;
    options.assetsDir = dir;
    options.scene = scene;
    window.width = 96;
    window.height = 64;
    window.vsync = false;
  }
};

// Four frames shown, the start's own first one counted; the picture is the last frame's.
Started RunStart(bool together, const std::string& dir, std::string& error) {
  StartSetup setup(dir, "SdlTracedStartScene");
  setup.options.seed = 7;
  startTrace.clear();
  Started out;
  engine::SdlHost host(setup.options, setup.window);
  bool noDisplay = false;
  if (together) {
    if (!host.OpenAndStart(error, noDisplay)) return out;
  } else if (!host.Open(error, noDisplay) || !host.Start(error)) {
    return out;
  }
  while (host.FramesShown() < 3) host.Frame(engine::SdlHost::kFirstFrameTime);
  // A window's screenshot is taken as its next frame is presented.
  const std::string shot = dir + "/shot.png";
  if (!host.GetWorld().GetSystem<engine::RenderSystem>()->Screenshot(shot, error)) return out;
  host.Frame(engine::SdlHost::kFirstFrameTime);
  out.framesShown = host.FramesShown();
  out.trace = startTrace;
  out.picture = testsupport::ReadFile(shot);
  return out;
}

TEST(SdlStartTest, TheWindowsOwnStartStepsAndDrawsAsThePlainOne) {
  testsupport::TempDir plainDir, togetherDir;
  std::string error;
  const Started plain = RunStart(false, plainDir.Path(), error);
  ASSERT_EQ(plain.framesShown, 4) << error;
  const Started together = RunStart(true, togetherDir.Path(), error);
  ASSERT_EQ(together.framesShown, 4) << error;
  EXPECT_EQ(together.trace, plain.trace);
  ASSERT_GE(plain.trace.size(), 5u);  // awake, start and one update a frame
  EXPECT_FALSE(plain.picture.empty());
  EXPECT_EQ(together.picture, plain.picture);
}

TEST(SdlStartTest, AWorldThatCannotStartIsOneErrorAndNoWindowRun) {
  testsupport::TempDir dir;
  const StartSetup setup(dir.Path(), "NoSuchSceneAnywhere");
  engine::Log::ClearMemory();
  engine::SdlHost host(setup.options, setup.window);
  std::string error;
  bool noDisplay = false;
  EXPECT_FALSE(host.OpenAndStart(error, noDisplay));
  EXPECT_FALSE(noDisplay);
  EXPECT_NE(error.find("unknown scene \"NoSuchSceneAnywhere\""), std::string::npos) << error;
  EXPECT_TRUE(engine::Log::Contains("unknown scene \"NoSuchSceneAnywhere\""));
}

// A scene whose first frame asks for one clip made on a worker and one made at once: the worker's
// waits until the window's first frame is up, the other is made where it is asked for.
std::atomic<int> backgroundClipsMade{0};

class ClipAsker : public engine::Component {
  ENGINE_COMPONENT(ClipAsker)
 public:
  void Start() override {
    auto* library = GetWorld().GetSystem<engine::AudioLibrary>();
    library->Prepare("later", true);
    library->Prepare("now", false);
  }
};
ENGINE_REGISTER_COMPONENT(ClipAsker)

void BuildClipScene(engine::World& world) {
  offscreen::BuildLitScene(world);
  world.GetSystem<engine::AudioLibrary>()->SetPreparer([](std::string_view name) {
    const bool background = name == "later";
    return engine::AudioLibrary::Job([background](engine::AudioClip& out) {
      out = engine::AudioClip::Silent("", 0.1);
      if (background) ++backgroundClipsMade;
      return true;
    });
  });
  world.CreateNode("Asker")->AddComponent<ClipAsker>();
}
[[maybe_unused]] const bool registeredClips =
    (engine::World::RegisterScene("SdlClipStartScene", BuildClipScene), true);

TEST(SdlStartTest, SoundWorkersWaitForTheFirstFrameAndNeverHoldTheWorld) {
  testsupport::TempDir dir;
  const StartSetup setup(dir.Path(), "SdlClipStartScene");
  // Closed with no frame after the start: the held job is let go, or the world's end would wait for it.
  for (const bool framed : {true, false}) {
    SCOPED_TRACE(framed ? "a frame after the start" : "closed at once");
    backgroundClipsMade = 0;
    engine::SdlHost host(setup.options, setup.window);
    std::string error;
    bool noDisplay = false;
    ASSERT_TRUE(host.OpenAndStart(error, noDisplay)) << error;
    auto* library = host.GetWorld().GetSystem<engine::AudioLibrary>();
    EXPECT_NE(library->Find("now"), nullptr);
    EXPECT_TRUE(library->IsPending("later"));
    EXPECT_EQ(backgroundClipsMade, 0);
    if (!framed) continue;
    host.Frame(engine::SdlHost::kFirstFrameTime);
    library->FinishPending();
    EXPECT_NE(library->Find("later"), nullptr);
    EXPECT_EQ(backgroundClipsMade, 1);
  }
}

}  // namespace
