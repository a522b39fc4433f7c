// The executable's command line as a newcomer meets it: --help groups the flags by the run they
// belong to, --window sizes the --headless-gl picture, the no-display message gives commands that
// start a run, and machines without a display or a sound card get no stray library lines.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `env` sets or unsets variables first (as env(1) takes them); every path here is free of spaces.
Outcome Pawbolt(const testsupport::TempDir& dir, const std::string& args, const std::string& env = "") {
  const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
  const std::string command =
      "env " + env + " " + PAWBOLT_BINARY + " " + args + " </dev/null >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  Outcome run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testsupport::ReadFile(out);
  run.err = testsupport::ReadFile(err);
  return run;
}

// The text from the line that starts with `title` to the next blank line.
std::string Section(const std::string& text, const std::string& title) {
  const size_t start = text.find("\n" + title);
  if (start == std::string::npos) return "";
  const size_t end = text.find("\n\n", start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

bool WindowBuilt(const testsupport::TempDir& dir) {
  return Pawbolt(dir, "--help").out.find("--headless-gl") != std::string::npos;
}

// No display, no sound server: what a container or a build machine gives.
constexpr const char* kBareMachine =
    "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "
    "-u SDL_AUDIODRIVER -u PULSE_SERVER";

TEST(CommandLine, HelpGroupsEveryFlagUnderTheRunItBelongsTo) {
  testsupport::TempDir dir;
  const Outcome help = Pawbolt(dir, "--help");
  ASSERT_EQ(help.exitCode, 0);
  const std::string shared = Section(help.out, "Options:");
  EXPECT_NE(shared.find("--headless "), std::string::npos) << help.out;
  EXPECT_NE(shared.find("--lang"), std::string::npos);
  EXPECT_NE(Section(help.out, "Game options:").find("--play"), std::string::npos) << help.out;
  if (!WindowBuilt(dir)) GTEST_SKIP() << "built without the window";
  const std::string window = Section(help.out, "Window");
  EXPECT_NE(window.find("--fullscreen"), std::string::npos) << help.out;
  EXPECT_EQ(window.find("--headless-gl"), std::string::npos) << "not a flag of the window:\n" << window;
  const std::string drawn = Section(help.out, "Headless and drawn");
  EXPECT_NE(drawn.find("--headless-gl"), std::string::npos) << help.out;
  EXPECT_NE(drawn.find("--window WxH"), std::string::npos) << "it sizes the offscreen picture";
}

TEST(CommandLine, WindowSizesTheHeadlessGlPictureAndItsScreen) {
  testsupport::TempDir dir;
  if (!WindowBuilt(dir)) GTEST_SKIP() << "built without the window";
  testsupport::WriteFile(dir.File("script.txt"), "frames 2\nscreenshot shot.png\nquit\n");
  struct Case {
    const char* window;
    unsigned width, height;
  };
  for (const Case c : {Case{"", 1280, 720}, Case{"--window 640x360", 640, 360}}) {
    SCOPED_TRACE(c.window);
    std::remove(dir.File("shot.png").c_str());
    // Mesa keeps a few allocations to the end in libraries it has unloaded (see the Makefile's
    // sanitized run): a sanitized build's child leaves the leak check out, every other check on.
    const Outcome run = Pawbolt(dir,
                                std::string("--headless-gl ") + c.window + " --data-dir " + dir.Path() +
                                    " --script " + dir.File("script.txt"),
                                std::string(kBareMachine) + " \"ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.out.find("\"file\""), std::string::npos) << run.out << run.err;
    // The PNG's header holds its size, big-endian, at bytes 16 and 20.
    const std::string png = testsupport::ReadFile(dir.File("shot.png"));
    ASSERT_GT(png.size(), 24u);
    const auto word = [&png](size_t at) {
      unsigned v = 0;
      for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
      return v;
    };
    EXPECT_EQ(word(16), c.width);
    EXPECT_EQ(word(20), c.height);
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
  }
}

TEST(CommandLine, NoDisplayTellsHowToStartARunHeadlessAndNothingElse) {
  testsupport::TempDir dir;
  if (!WindowBuilt(dir)) GTEST_SKIP() << "built without the window";
  const Outcome run = Pawbolt(dir, "--data-dir " + dir.Path(), kBareMachine);
  if (run.err.find("no display") == std::string::npos)
    GTEST_SKIP() << "this machine has a display: " << run.err;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("--headless --play --script FILE"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless-gl --play --script FILE"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
