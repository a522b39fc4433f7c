#pragma once
// Records a run as an automation script that replays it frame for frame: the start (the flags that
// rebuild it, the screen), then per frame the input events queued before it (as `queue ...`
// commands), the frame time whenever it changes (`dt S`), the screen's size and minimised flag
// when they change, and `frames N`: a frame and the frames
// after it that had no input and the same frame time. Commands that change the game without
// input (a script's `set`, `type`, ...) are written as they ran. The file is flushed as the run goes,
// so a crash keeps what was played up to the last frame or so.
//
// Both hosts record: the window host around each step of the real frame time, the headless host
// through its driver. `build/pawbolt --headless --script FILE` replays a recording: its `# args:`
// line gives the seed and the start (docs/automation.md, "Recording a run").

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/input/input_listener.h"

namespace engine {

class World;
struct HostOptions;

class RunRecorder : public InputListener {
 public:
  // What the header says about the start.
  struct Start {
    std::string hostName;  // "window", "headless"
    std::string args;      // the flags that rebuild this start, "--seed 7 --play --level 2"
    std::string dataDir;
  };

  RunRecorder() = default;
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Creates (or empties) the file. False with a reason.
  bool Open(const std::string& path, std::string& error);
  // Writes the header and starts hearing the world's input and focus. The world must outlive the
  // recording, or Finish must come first.
  void Attach(World& world, const Start& start);
  // Keeps the prefs as they are now for the header: a host calls it before the scene is built, which
  // may already change them. Without it the header has them as Attach finds them.
  void NotePrefs(World& world);
  // Open and Attach for a host's run: the header's flags rebuild `options`' start (its seed, scene,
  // language, outside services' settings and the game's own flags).
  bool Begin(const HostOptions& options, World& world, const char* hostName, const std::string& dataDir,
             std::string& error);
  // The flags of that start, each word a JSON string when it holds a space.
  static std::string StartArgs(const HostOptions& options);
  // Writes what is left and closes the file; the destructor does it too.
  void Finish();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

  // Before every step, with its unscaled frame time.
  void OnFrame(float dt);
  // Around a script command that changes the game without queuing input: the line is written as
  // it ran, and the frames it steps are its own, not recorded again.
  void BeginCommand(std::string_view line);
  void EndCommand();

  // InputListener
  void OnQueuedKey(Key key, bool down, InputDevice from) override;
  void OnQueuedTouch(int fingerId, Vec2 position, TouchPhase phase) override;
  void OnQueuedPointer(Vec2 position, PointerAction action, int button) override;
  void OnQueuedAcceleration(Vec3 acceleration) override;
  void OnQueuedText(std::string_view utf8) override;
  void OnQueuedComposition(std::string_view utf8) override;
  void OnQueuedGamepadGone() override;
  void OnAxisSet(std::string_view name, float value) override;

  // The window's focus and the app's pause, raised between frames by the host.
  void OnFocus(bool focused);
  void OnPause(bool paused);

  // The flags of a script's `# args:` line, read from its leading comment lines; empty when it
  // has none (or cannot be read).
  static std::vector<std::string> ScriptArgs(const std::string& scriptPath);
  // The prefs of a script's `# prefs at the start:` line (a JSON object of texts and whole
  // numbers); false when it has none.
  static bool ScriptPrefs(const std::string& scriptPath, Json& out);
  // A replay starts from the recording's prefs when its data dir has none of its own (a new one);
  // prefs of its own are kept, with one log line when they differ. Before the scene is built.
  static void StartFromScriptPrefs(const std::string& scriptPath, World& world);

 private:
  // A frame with no input extends the run of frames before it; a run this long is written out at
  // once, so a crash loses little idle time.
  static constexpr int64_t kMaxRun = 600;

  void Line(std::string_view text);
  void WriteRun();
  void WriteScreenIfChanged();
  void Write(std::string_view text);
  void Flush();

  std::FILE* file_ = nullptr;
  std::string path_;
  World* world_ = nullptr;
  std::string pending_;     // the lines queued for the next frame
  std::string notedPrefs_;  // NotePrefs: the header's prefs, as JSON text
  float writtenDt_ = -1;
  float runDt_ = 0;
  int64_t runFrames_ = 0;
  int64_t frames_ = 0;
  int screenWidth_ = -1, screenHeight_ = -1;
  bool minimized_ = false;  // as a new screen starts
  int commandDepth_ = 0;
  bool writeFailed_ = false;
};

}  // namespace engine
