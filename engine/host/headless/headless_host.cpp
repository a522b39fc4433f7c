/*
 * Runs the game without a window: the world is started, then script lines are read one at a time,
 * executed by the driver and answered on a stream of their own. Start has to succeed before a
 * script can run, because the driver exists only from then on. The static entry point picks the
 * script, sets the answer stream apart and turns the outcome into an exit code.
 */
#include "engine/host/headless/headless_host.h"

#include <unistd.h>

#include <fstream>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/headless/host_world.h"

namespace engine {

HeadlessHost::HeadlessHost(HostOptions options) : options_(std::move(options)) {}

// The driver was built on a reference to the world, so it goes first. The log closes last, so
// lines logged during teardown can still reach the file.
HeadlessHost::~HeadlessHost() {
  recorder_.Finish();
  driver_.reset();
  world_.reset();
  if (logFileOpen_) Log::CloseFile();
}

bool HeadlessHost::Start(std::string& error) {
  HostWorldSettings settings;
  settings.hostName = "headless";
  settings.screenWidth = kScreenWidth;
  settings.screenHeight = kScreenHeight;
  settings.backend = std::move(backend_);
  // A recorded run replays from the prefs it started from when this data dir has none.
  settings.beforeScene = [this](World& world) {
    // This hook runs before StartHostWorld seeds the random generator, so random numbers drawn
    // here do not shift the run. The recorder comes last and sees the world as both earlier calls
    // left it.
    if (beforeScene_) beforeScene_(world);
    RunRecorder::StartFromScriptPrefs(options_.script, world);
    if (!options_.record.empty()) recorder_.NotePrefs(world);
  };
  HostWorld started;
  const bool ok = StartHostWorld(options_, std::move(settings), started, error);
  // Taken over before `ok` is checked: a failed start may already have opened the log, and the
  // destructor has to know to close it.
  dataDir_ = std::move(started.dataDir);
  logFileOpen_ = started.logFileOpen;
  world_ = std::move(started.world);
  if (!ok) return false;
  driver_ = std::make_unique<AutomationDriver>(*world_, options_.frameTime);
  if (!options_.record.empty()) {
    if (!recorder_.Begin(options_, *world_, "headless", dataDir_, error)) {
      Log::Line(error);
      return false;
    }
    driver_->SetRecorder(&recorder_);
  }
  return true;
}

namespace {

// Reads one line into `line`, keeping at most `cap` bytes of it; the rest of a longer line is read
// and dropped, never held. False at the end of the input with nothing read.
bool ReadLine(std::istream& in, std::string& line, size_t cap, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return false;
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    // A last line without a newline still counts; the call after it reads nothing and returns
    // false. A blank line returns true, so it does not end the script.
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any;
    }
    any = true;
    if (c == '\n') return true;
    // With a cap of 4, "abcdef" leaves "abcd" and sets tooLong, while "abcd" itself fits.
    if (line.size() < cap) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
}

}  // namespace

void HeadlessHost::RunScript(std::istream& in, std::FILE* out) {
  std::string line;
  line.reserve(256);
  bool tooLong = false;
  // Quit is tested before reading, so a script on a pipe is not waited on for another line after
  // `quit`.
  while (!driver_->QuitRequested() && ReadLine(in, line, AutomationDriver::kMaxLineBytes, tooLong)) {
    const std::string answer = tooLong ? AutomationDriver::AnswerLineTooLong(line) : driver_->Execute(line);
    if (answer.empty()) continue;
    std::fwrite(answer.data(), 1, answer.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  }
}

int HeadlessHost::Main(const HostOptions& options, std::unique_ptr<RenderBackend> backend,
                       std::function<void(World&)> beforeScene) {
  std::ifstream file;
  std::istream* script = nullptr;
  if (options.script == "-") {
    script = &std::cin;
  } else if (!options.script.empty()) {
    file.open(options.script);
    if (!file) {
      Log::Line(Concat("headless: cannot read the script \"", options.script, "\""));
      return 1;
    }
    script = &file;
  }

  // The answers get the real stdout to themselves; fd 1 becomes a second stderr.
  std::cout.flush();
  // Text still buffered must leave before fd 1 is redirected, or it would come out on stderr.
  std::fflush(stdout);
  std::FILE* answers = stdout;
  const int answerFd = dup(STDOUT_FILENO);
  if (answerFd >= 0) {
    if (std::FILE* own = fdopen(answerFd, "w"); own && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) {
      answers = own;
    } else if (own) {
      // fclose also closes answerFd. If any step fails, the answers stay on plain stdout.
      std::fclose(own);
    } else {
      close(answerFd);
    }
  }

  int code = 0;
  {
    // The inner block destroys the host, and so finishes the recording, before the answer stream
    // is closed.
    HeadlessHost host(options);
    host.SetRenderBackend(std::move(backend));
    host.SetBeforeScene(std::move(beforeScene));
    std::string error;
    if (!host.Start(error)) {
      code = 1;
    } else if (!script) {
      Log::Line("headless: no script given; the scene loaded, so the run ends here");
    } else {
      host.RunScript(*script, answers);
    }
  }
  if (answers != stdout) std::fclose(answers);
  return code;
}

}  // namespace engine
