#pragma once
// The automation driver: runs script lines against a world between its frames and answers each
// with exactly one JSON line, {"ok":true,...} or {"ok":false,"error":"..."}. It is how the
// end-to-end tests, the bots and anyone testing by hand drive the real game; the headless host
// feeds it a script, and tests use it in-process on a world they built.
//
// Input commands go through the real input path: the driver queues events into the Input system
// and steps frames, so the UI and the game see exactly what a player's touches would cause. Reads
// and writes of values go through the field tables components register, with node references
// written as paths from the scene root.
//
// Every command is one entry of the command table (name, usage, handler). The standard ones are
// added by the constructor; a game adds its own with AddCommand, or with RegisterCommand from a
// static initialiser so that every driver has them. docs/automation.md lists them all, with what
// each answers and how many frames it steps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ref_contexts.h"
#include "engine/core/type_info.h"
#include "engine/host/headless/automation_reply.h"
#include "engine/host/headless/command_args.h"
#include "engine/host/headless/command_table.h"

namespace engine {

class Component;
class Node;
class RunRecorder;
class World;

class AutomationDriver {
 public:
  static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
  static constexpr double kDefaultUntilSeconds = 30;
  // One command never steps more than this: a typo in `frames` must not hang a test run for hours.
  static constexpr int64_t kMaxFramesPerCommand = 10'000'000;
  // A script line holds at most this many bytes; a longer one is answered by one error and its
  // rest is read and dropped by the host, so no line can make the game hold more than this.
  static constexpr size_t kMaxLineBytes = size_t{1} << 20;

  // The world must outlive the driver. `frameTime` is the fixed unscaled time of every step.
  explicit AutomationDriver(World& world, float frameTime = kDefaultFrameTime);

  // ---- running lines ----
  // One script line in, one JSON line out (without its newline); "" for a line that is skipped:
  // blank, or starting with '#'. A line longer than kMaxLineBytes answers AnswerLineTooLong.
  std::string Execute(std::string_view line);
  // The same answer before it is written out.
  AutomationReply Run(std::string_view line);
  static bool IsSkipped(std::string_view line);
  // The answer to a line longer than kMaxLineBytes, quoting the start it had; "" when that start
  // shows a comment, which gets no answer however long it is.
  static std::string AnswerLineTooLong(std::string_view start);
  // Set by `quit`: the host stops reading lines.
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // ---- the command table ----
  void AddCommand(std::string_view name, std::string usage, CommandHandler handler);
  // Added to every driver constructed from now on, after the standard commands.
  static void RegisterCommand(std::string_view name, std::string usage, CommandHandler handler);
  const CommandTable& Commands() const { return commands_; }

  // ---- for command handlers ----
  World& GetWorld() const { return world_; }
  float FrameTime() const { return frameTime_; }
  // The unscaled time of the following steps (`dt S`); a time that is not positive is ignored.
  void SetFrameTime(float seconds) {
    if (seconds > 0) frameTime_ = seconds;
  }
  // Hears every step, and the commands that change the game without input; null for none. Not owned.
  void SetRecorder(RunRecorder* recorder) { recorder_ = recorder; }
  void Step(int64_t frames);
  // ceil(seconds / frame time), forgiving the rounding of the division: 1 s at 1/60 s is 60.
  int64_t FramesFor(double seconds) const;

  // A path from the scene root ("Canvas/panelMenu/btJogar") or a name unique in the scene.
  Node* FindNode(std::string_view path, std::string& error) const;
  // The component of that registered type on the node at `path`; with an empty path, the one live
  // component of the type anywhere in the world (an error when there are none or several).
  Component* FindComponent(std::string_view path, std::string_view type, std::string& error) const;

  struct FieldRef {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
  };
  // "Type.field" of the component found as FindComponent does.
  bool FindField(std::string_view path, std::string_view typeDotField, FieldRef& out,
                 std::string& error) const;
  bool GetField(const FieldRef& ref, Json& out, std::string& error) const;
  bool SetField(const FieldRef& ref, const Json& value, std::string& error) const;
  // "Class.field" of a class-wide value; read and write it with Refs().
  const FieldInfo* FindStatic(std::string_view classDotField, std::string& error) const;
  // How field values write node references: paths from the scene root.
  SceneRefContext Refs() const { return SceneRefContext(world_); }

  // The world's system of that type, or null with an error naming it.
  template <class T>
  T* Need(const char* systemName, std::string& error) const;

 private:
  // The standard commands, one file per concern.
  void AddFrameCommands();   // automation_frame_commands.cpp
  void AddInputCommands();   // automation_input_commands.cpp
  void AddQueryCommands();   // automation_query_commands.cpp
  void AddHostCommands();    // automation_host_commands.cpp
  void AddSdkCommands();     // automation_sdk_commands.cpp
  void AddReplayCommands();  // automation_replay_commands.cpp

  World& world_;
  float frameTime_;
  CommandTable commands_;
  RunRecorder* recorder_ = nullptr;
  bool quit_ = false;
};

}  // namespace engine

#include "engine/core/world.h"

template <class T>
T* engine::AutomationDriver::Need(const char* systemName, std::string& error) const {
  T* system = world_.GetSystem<T>();
  if (!system) error = std::string("this world has no ") + systemName;
  return system;
}
