#include "engine/host/headless/run_recorder.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/headless/automation_reply.h"
#include "engine/host/headless/command_args.h"
#include "engine/host/headless/host_options.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

const char* RecordedAction(PointerAction action) {
  switch (action) {
    case PointerAction::DOWN: return "down";
    case PointerAction::UP: return "up";
    case PointerAction::MOVE: return "move";
  }
  return "move";
}

// Nine significant digits bring every float back exactly, so the replay steps the same times and
// puts the pointer on the same pixel fractions.
std::string RecordedFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

constexpr std::string_view kPrefsLine = "# prefs at the start:";

// The store as prefs.json holds it: texts and whole numbers by key.
Json PrefsJson(const PrefsStore& prefs) {
  // GetString answers its default for a key holding a number; no stored text starts with a NUL.
  const std::string notText("\0number", 7);
  Json out = Json::object();
  for (const std::string& key : prefs.Keys()) {
    const std::string text = prefs.GetString(key, notText);
    if (text == notText) {
      out[key] = prefs.GetInt(key);
    } else {
      out[key] = text;
    }
  }
  return out;
}

// The comment lines a script starts with, up to its first command.
std::vector<std::string> HeaderLines(const std::string& scriptPath) {
  std::vector<std::string> out;
  std::ifstream in(scriptPath);
  std::string line;
  while (in && std::getline(in, line)) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    if (line[start] != '#') break;
    out.push_back(line.substr(start));
  }
  return out;
}

}  // namespace

RunRecorder::~RunRecorder() { Finish(); }

bool RunRecorder::Open(const std::string& path, std::string& error) {
  Finish();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = Concat("record: cannot write \"", path, "\": ", std::strerror(errno));
    return false;
  }
  path_ = path;
  pending_.reserve(512);
  writeFailed_ = false;
  return true;
}

void RunRecorder::Attach(World& world, const Start& start) {
  if (!file_) return;
  world_ = &world;
  Write(Concat("# Paw Bolt run recorded by pawbolt ", Device::Version(), " (", start.hostName, " host)\n"));
  Write("# replay: build/pawbolt --headless --data-dir NEW_EMPTY_DIR --script THIS_FILE\n");
  Write(Concat("# args: ", start.args, "\n"));
  Write(Concat("# data dir: ", start.dataDir, "\n"));
  // A run depends on the profile it starts from (the animal, the level, the stock): a replay on a
  // new data dir starts from these (StartFromScriptPrefs).
  if (!notedPrefs_.empty()) {
    Write(Concat("# prefs at the start: ", notedPrefs_, "\n"));
  } else if (const Platform* platform = world.GetSystem<Platform>()) {
    Write(Concat("# prefs at the start: ", AutomationReply::Dump(PrefsJson(platform->prefs)), "\n"));
  }
  if (start.hostName != std::string("headless"))
    Write("# the window reads the real local clock; a headless replay's stands at 2025-01-01 12:00:00\n");
  if (Platform* platform = world.GetSystem<Platform>()) {
    platform->onApplicationFocus.Add<&RunRecorder::OnFocus>(this);
    platform->onApplicationPause.Add<&RunRecorder::OnPause>(this);
  }
  if (Input* input = world.GetSystem<Input>()) input->SetListener(this);
  WriteScreenIfChanged();
  Write(pending_);
  pending_.clear();
  Flush();
}

void RunRecorder::NotePrefs(World& world) {
  if (const Platform* platform = world.GetSystem<Platform>())
    notedPrefs_ = AutomationReply::Dump(PrefsJson(platform->prefs));
}

bool RunRecorder::Begin(const HostOptions& options, World& world, const char* hostName,
                        const std::string& dataDir, std::string& error) {
  if (!Open(options.record, error)) return false;
  Start start;
  start.hostName = hostName;
  start.args = StartArgs(options);
  start.dataDir = dataDir;
  Log::Line(Concat("record: the run is written to ", options.record));
  Attach(world, start);
  return true;
}

std::string RunRecorder::StartArgs(const HostOptions& options) {
  std::string out;
  const auto add = [&out](std::string_view word) {
    if (!out.empty()) out += ' ';
    if (word.find_first_of(" \t\"") == std::string_view::npos) {
      out += word;
    } else {
      out += AutomationReply::Dump(Json(std::string(word)));
    }
  };
  add("--seed");
  add(std::to_string(options.seed));
  if (!options.scene.empty()) {
    add("--scene");
    add(options.scene);
  }
  if (!options.language.empty()) {
    add("--lang");
    add(options.language);
  }
  if (!options.sdkSettings.empty()) {
    add("--sdk-settings");
    add(options.sdkSettings);
  }
  CommandArgs game(options.recordGameArgs);
  std::string word, error;
  while (!game.AtEnd() && game.Word("arg", word, error)) add(word);
  return out;
}

void RunRecorder::Finish() {
  if (world_) {
    if (Input* input = world_->GetSystem<Input>()) input->SetListener(nullptr);
    if (Platform* platform = world_->GetSystem<Platform>()) {
      platform->onApplicationFocus.Remove<&RunRecorder::OnFocus>(this);
      platform->onApplicationPause.Remove<&RunRecorder::OnPause>(this);
    }
    world_ = nullptr;
  }
  if (!file_) return;
  WriteRun();
  // Queued after the last frame: no frame saw it, and the replay queues it just the same.
  Write(pending_);
  pending_.clear();
  Write(Concat("# end of the recording: ", frames_, " frames\n"));
  if (std::fclose(file_) != 0 && !writeFailed_) Log::Line(Concat("record: writing \"", path_, "\" failed"));
  file_ = nullptr;
}

void RunRecorder::OnFrame(float dt) {
  if (!file_ || commandDepth_ > 0) return;
  ++frames_;
  WriteScreenIfChanged();
  if (pending_.empty() && runFrames_ > 0 && dt == runDt_ && runFrames_ < kMaxRun) {
    ++runFrames_;
    return;
  }
  WriteRun();
  if (dt != writtenDt_) {
    Write(Concat("dt ", RecordedFloat(dt), "\n"));
    writtenDt_ = dt;
  }
  // The frame's events go before it; the idle frames after it at its frame time join its run.
  Write(pending_);
  pending_.clear();
  runDt_ = dt;
  runFrames_ = 1;
  Flush();
}

void RunRecorder::BeginCommand(std::string_view line) {
  if (!file_) return;
  if (commandDepth_++ > 0) return;
  WriteRun();
  Write(pending_);
  pending_.clear();
  // Whatever the command steps runs at the driver's frame time, which the replay must have too.
  Write(line);
  Write("\n");
  Flush();
}

void RunRecorder::EndCommand() {
  if (commandDepth_ > 0) --commandDepth_;
}

void RunRecorder::OnQueuedKey(Key key, bool down, InputDevice from) {
  // The pad's own buttons say where they come from by their names; its D-pad's arrows do not.
  const bool padArrow = from == InputDevice::GAMEPAD && key < Key::GAMEPAD_A;
  Line(Concat("queue key ", KeyName(key), down ? " down" : " up", padArrow ? " gamepad" : ""));
}

void RunRecorder::OnQueuedTouch(int fingerId, Vec2 position, TouchPhase phase) {
  Line(Concat("queue touch ", fingerId, " ", RecordedFloat(position.x), " ", RecordedFloat(position.y), " ",
              TouchPhaseName(phase)));
}

void RunRecorder::OnQueuedPointer(Vec2 position, PointerAction action, int button) {
  Line(Concat("queue pointer ", RecordedFloat(position.x), " ", RecordedFloat(position.y), " ",
              RecordedAction(action), " ", button));
}

void RunRecorder::OnQueuedGamepadGone() { Line("queue unplug"); }

void RunRecorder::OnQueuedAcceleration(Vec3 a) {
  Line(Concat("queue tilt ", RecordedFloat(a.x), " ", RecordedFloat(a.y), " ", RecordedFloat(a.z)));
}

void RunRecorder::OnQueuedText(std::string_view utf8) {
  Line(Concat("queue text ", AutomationReply::Dump(Json(std::string(utf8)))));
}

void RunRecorder::OnQueuedComposition(std::string_view utf8) {
  Line(Concat("queue composition ", AutomationReply::Dump(Json(std::string(utf8)))));
}

void RunRecorder::OnAxisSet(std::string_view name, float value) {
  Line(Concat("queue axis ", name, " ", RecordedFloat(value)));
}

void RunRecorder::OnFocus(bool focused) { Line(focused ? "app focus true" : "app focus false"); }

void RunRecorder::OnPause(bool paused) { Line(paused ? "app pause true" : "app pause false"); }

std::vector<std::string> RunRecorder::ScriptArgs(const std::string& scriptPath) {
  std::vector<std::string> out;
  constexpr std::string_view kArgs = "# args:";
  for (const std::string& line : HeaderLines(scriptPath)) {
    if (line.compare(0, kArgs.size(), kArgs) != 0) continue;
    CommandArgs words(std::string_view(line).substr(kArgs.size()));
    std::string word, error;
    while (!words.AtEnd() && words.Word("arg", word, error)) out.push_back(word);
    break;
  }
  return out;
}

bool RunRecorder::ScriptPrefs(const std::string& scriptPath, Json& out) {
  for (const std::string& line : HeaderLines(scriptPath)) {
    if (line.compare(0, kPrefsLine.size(), kPrefsLine) != 0) continue;
    out = Json::parse(std::string_view(line).substr(kPrefsLine.size()), nullptr, false);
    return out.is_object();
  }
  return false;
}

void RunRecorder::StartFromScriptPrefs(const std::string& scriptPath, World& world) {
  Json recorded;
  Platform* platform = world.GetSystem<Platform>();
  if (!platform || scriptPath.empty() || scriptPath == "-" || !ScriptPrefs(scriptPath, recorded)) return;
  PrefsStore& prefs = platform->prefs;
  if (!prefs.Keys().empty()) {
    if (PrefsJson(prefs) != recorded)
      Log::Line(
          Concat("replay: this data dir has prefs of its own, not the ones the recording started "
                 "from; the run may go another way (replay on a new data dir)"));
    return;
  }
  for (auto it = recorded.begin(); it != recorded.end(); ++it) {
    if (it->is_string()) {
      prefs.SetString(it.key(), it->get<std::string>());
    } else if (it->is_number_integer()) {
      prefs.SetInt(it.key(), it->get<int64_t>());
    }
  }
  // In memory only: the game writes them when it saves, as it would its own.
  if (!recorded.empty())
    Log::Line(Concat("replay: the prefs start as the recording's (", recorded.size(), " keys)"));
}

// ---- writing -----------------------------------------------------------------------------------

// Also inside a command written as it ran: what the game queues during the frames it steps (the
// bot's presses) is the next frame's input, which the replay must queue too.
void RunRecorder::Line(std::string_view text) {
  if (!file_) return;
  pending_.append(text);
  pending_.push_back('\n');
}

void RunRecorder::WriteRun() {
  if (runFrames_ <= 0) return;
  Write(Concat("frames ", runFrames_, "\n"));
  runFrames_ = 0;
}

void RunRecorder::WriteScreenIfChanged() {
  const Screen* screen = world_ ? world_->GetSystem<Screen>() : nullptr;
  if (!screen) return;
  // A minimised window has no area, and what fits itself to the screen waits for it to come back.
  if (screen->Minimized() != minimized_) {
    minimized_ = screen->Minimized();
    pending_.insert(0, minimized_ ? "screen minimized true\n" : "screen minimized false\n");
  }
  if (screen->Width() == screenWidth_ && screen->Height() == screenHeight_) return;
  screenWidth_ = screen->Width();
  screenHeight_ = screen->Height();
  // The size belongs before the frame's own events, which are in its pixels.
  pending_.insert(0, Concat("screen ", screenWidth_, " ", screenHeight_, "\n"));
}

void RunRecorder::Write(std::string_view text) {
  if (file_ && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

void RunRecorder::Flush() {
  if (!file_ || writeFailed_) return;
  // A full disk must not stop the game; the player hears of it once.
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    writeFailed_ = true;
    Log::Line(Concat("record: writing \"", path_, "\" failed (", std::strerror(errno),
                     "); the recording stops being complete here"));
  }
}

}  // namespace engine
