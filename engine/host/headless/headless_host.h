#pragma once
// The headless host: the real game with no window. It assembles a world with every standard
// system, adds and fills what needs the run's folders (the platform: data dir, prefs, assets, log
// file; the outside services; the template loader), gives the screen a fixed 1280x720, seeds the
// random generator, fixes the local clock, loads the scene, and then lets an automation script
// drive it between frames, with a fixed frame time. The same options and the same script always
// give the same run.
//
// Standard output belongs to the script's answers: while a script runs, anything else the
// process writes to stdout is sent to stderr, so one stray print cannot break the protocol.

#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "engine/host/headless/automation_driver.h"
#include "engine/host/headless/host_options.h"
#include "engine/host/headless/run_recorder.h"
#include "engine/platform/local_clock.h"
#include "engine/render/render_backend.h"

namespace engine {

class World;

class HeadlessHost {
 public:
  // The local time of every headless run: 2025-01-01 12:00:00, still; a game's tests set their own.
  static constexpr DateTime kFixedNow{2025, 1, 1, 12, 0, 0, 0};
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 720;

  explicit HeadlessHost(HostOptions options);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // What draws instead of the null backend (the GL backend of --headless-gl); before Start.
  void SetRenderBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  // Runs once the systems exist, before the scene (HostWorldSettings::beforeScene): where the
  // --headless-gl run installs its sound device. Before Start.
  void SetBeforeScene(std::function<void(World&)> hook) { beforeScene_ = std::move(hook); }
  // Builds the world and loads the scene. False with a message (also logged) when the run
  // cannot start: no usable data dir, no assets folder, an unknown scene, a --record file that
  // cannot be written.
  bool Start(std::string& error);
  // Runs script lines from `in` until its end or `quit`, writing each answer as one line to `out`
  // and flushing it, so a script fed through a pipe can wait for each answer. A line longer than
  // AutomationDriver::kMaxLineBytes gets one error and is read to its end without being kept.
  void RunScript(std::istream& in, std::FILE* out);

  World& GetWorld() { return *world_; }
  AutomationDriver& Driver() { return *driver_; }
  const std::string& DataDirectory() const { return dataDir_; }
  // Ends a --record recording now (the destructor does too): the file is complete.
  void FinishRecording() { recorder_.Finish(); }

  // The whole headless run of the executable; returns its exit code (see docs/automation.md).
  // `backend`, when given, draws instead of the null backend; `beforeScene` as SetBeforeScene.
  static int Main(const HostOptions& options, std::unique_ptr<RenderBackend> backend = nullptr,
                  std::function<void(World&)> beforeScene = {});

 private:
  HostOptions options_;
  std::string dataDir_;
  std::unique_ptr<RenderBackend> backend_;
  std::function<void(World&)> beforeScene_;
  std::unique_ptr<World> world_;
  std::unique_ptr<AutomationDriver> driver_;
  RunRecorder recorder_;  // --record: hears the driver's steps and the world's input
  bool logFileOpen_ = false;
};

}  // namespace engine
