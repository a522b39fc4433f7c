/*
 * Turns lines of script text into calls on a running world and gives a text answer for each. A
 * line goes through Execute, which drops blanks and comments, to Run, which picks an entry from
 * the command table and hands its handler the driver and the remaining words. Handlers work
 * through the driver's own helpers: Step advances the world, and the Find, Get and Set methods
 * reach nodes, components and fields by name through the type registry. Those lookups report
 * failure through an error string rather than by throwing. When a recorder is set, Step and Run
 * tell it about frames and about certain commands.
 */
#include "engine/host/headless/automation_driver.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/ref_contexts.h"
#include "engine/core/world.h"
#include "engine/host/headless/run_recorder.h"

namespace engine {
namespace {

// The list is a function-local static, so it is built on first use and a registration made during
// static initialisation finds it ready.
std::vector<CommandEntry>& RegisteredCommands() {
  static std::vector<CommandEntry> commands;
  return commands;
}

// Commands that change the game without queuing input: a recording keeps them as written.
bool RecordedAsWritten(std::string_view name) {
  // These are names from the command table, so a two-word command is matched with its space. The
  // trailing space in "social " accepts that whole family of two-word commands but not a bare
  // "social".
  return name == "set" || name == "set static" || name == "set sdk" || name == "type" || name == "ads load" ||
         name == "ads show" || name == "save" || name.starts_with("social ");
}

// A destroyed component stays in the world's lists until the collection at the end of the frame,
// so lookups must pass over it here. Inactive or disabled components still count as live.
bool Live(const Component* c) { return c && !c->IsDestroyPending() && !c->GetNode().IsDestroyPending(); }

// "a, b, c" of at most `limit` names, then "...".
template <class List, class Name>
std::string JoinNames(const List& list, Name name, size_t limit = 12) {
  std::string out;
  size_t n = 0;
  for (const auto& item : list) {
    // The limit is tested before a name is added: with a limit of 12, twelve names print in full,
    // and a thirteenth becomes "...".
    if (n == limit) return out + ", ...";
    if (n++) out += ", ";
    out += name(item);
  }
  return out.empty() ? "none" : out;
}

}  // namespace

// A zero, negative, infinite or NaN frame time falls back to the default, so FramesFor can divide
// by it.
AutomationDriver::AutomationDriver(World& world, float frameTime)
    : world_(world), frameTime_(frameTime > 0 && std::isfinite(frameTime) ? frameTime : kDefaultFrameTime) {
  AddFrameCommands();
  AddInputCommands();
  AddQueryCommands();
  AddHostCommands();
  AddSdkCommands();
  AddReplayCommands();
  // The shared list is read once, here: a command registered later reaches only drivers
  // constructed after it.
  for (const CommandEntry& entry : RegisteredCommands())
    commands_.Add(entry.name, entry.usage, entry.handler);
}

// ---- running lines -----------------------------------------------------------------------------

bool AutomationDriver::IsSkipped(std::string_view line) {
  // The first character that is not blank decides; an empty or all-blank line falls through and is
  // skipped too.
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '#';
  }
  return true;
}

// A long comment gets the same empty answer as a short one. Unlike in IsSkipped, a start holding
// only blanks is answered with an error.
std::string AutomationDriver::AnswerLineTooLong(std::string_view start) {
  for (char c : start) {
    if (c == ' ' || c == '\t') continue;
    if (c == '#') return {};
    break;
  }
  return AutomationReply::Error(Concat("line too long: more than ", kMaxLineBytes,
                                       " bytes, skipped; it starts ", AutomationReply::Quote(start)))
      .ToLine();
}

std::string AutomationDriver::Execute(std::string_view line) {
  if (IsSkipped(line)) return {};
  if (line.size() > kMaxLineBytes) return AnswerLineTooLong(line);
  // The boundary between scripts and the game: a line that cannot be read or answered (out of
  // memory under a limit) answers an error and the script goes on.
  try {
    return Run(line).ToLine();
  } catch (const std::exception& e) {
    return AutomationReply::Error(Concat("internal error: ", e.what())).ToLine();
  }
}

AutomationReply AutomationDriver::Run(std::string_view line) {
  CommandArgs args(line);
  std::string first, second, error;
  if (!args.Word("command", first, error)) return AutomationReply::Error(error);
  {
    // Peeks at the second word on a copy, so args still stands just after the first. If a one-word
    // command matches, its handler reads that word as its first argument; a failed peek is ignored
    // here.
    CommandArgs lookahead = args;
    if (!lookahead.AtEnd()) lookahead.Word("word", second, error);
  }
  const CommandEntry* entry = commands_.Find(first, second);
  if (!entry)
    return AutomationReply::Error(Concat("unknown command ", AutomationReply::Quote(first), " (try: help)"));
  // Only a two-word command uses up the second word, leaving the handler at its real arguments.
  if (entry->words == 2) args.Word("word", second, error);

  AutomationReply reply = AutomationReply::Ok();
  // The one boundary between scripts and the engine: whatever slips through answers, never aborts.
  const bool recorded = recorder_ && RecordedAsWritten(entry->name);
  if (recorded) recorder_->BeginCommand(line);
  try {
    reply = entry->handler(*this, args);
  } catch (const std::exception& e) {
    reply = AutomationReply::Error(Concat("internal error: ", e.what()));
  }
  // Reached after a caught exception too, so a command that failed that way still closes what
  // BeginCommand opened.
  if (recorded) recorder_->EndCommand();
  if (!reply.IsOk()) reply.PrefixError(entry->name + ": ");
  return reply;
}

// ---- the command table -------------------------------------------------------------------------

void AutomationDriver::AddCommand(std::string_view name, std::string usage, CommandHandler handler) {
  commands_.Add(name, std::move(usage), std::move(handler));
}

void AutomationDriver::RegisterCommand(std::string_view name, std::string usage, CommandHandler handler) {
  RegisteredCommands().push_back(CommandEntry{std::string(name), std::move(usage), std::move(handler)});
}

// ---- for command handlers ----------------------------------------------------------------------

void AutomationDriver::Step(int64_t frames) {
  // The recorder hears of each frame before the world runs it. A count of zero or less does
  // nothing.
  for (int64_t i = 0; i < frames; ++i) {
    if (recorder_) recorder_->OnFrame(frameTime_);
    world_.Step(frameTime_);
  }
}

int64_t AutomationDriver::FramesFor(double seconds) const {
  // Written as a negation so that NaN also gives 0 frames, along with zero and negative times.
  if (!(seconds > 0)) return 0;
  // The frame time is a float (0.02 is 0.0199999996), so the quotient is forgiven a relative
  // millionth, far more than float rounding and far less than a frame.
  const double exact = seconds / frameTime_;
  // For 1 second at 0.02 the quotient is about 50.000001, which a plain ceil would make 51; taking
  // off 0.00005 first gives 50. A real part of a frame still rounds up: 0.03 seconds gives 2.
  const double frames = std::ceil(exact - 1e-6 * std::max(1.0, exact));
  // The cap comes before the cast, because converting an infinite or huge double to int64_t is
  // undefined.
  if (frames >= static_cast<double>(kMaxFramesPerCommand)) return kMaxFramesPerCommand;
  // A tiny positive time can fall to zero or below once the tolerance is taken off, yet it still
  // runs one frame.
  return frames < 1 ? 1 : static_cast<int64_t>(frames);
}

Node* AutomationDriver::FindNode(std::string_view path, std::string& error) const {
  Node* node = SceneRefContext(world_).Resolve(std::string(path), error);
  // The resolver quotes the path whole; a script's path can be as long as its line.
  if (!node && path.size() > AutomationReply::kMaxQuotedBytes) {
    // Only the exact quoted path is swapped for its shortened form; an error worded otherwise is
    // left as it is.
    const std::string whole = Concat("\"", path, "\"");
    if (const size_t at = error.find(whole); at != std::string::npos)
      error.replace(at, whole.size(), AutomationReply::Quote(path));
  }
  return node;
}

Component* AutomationDriver::FindComponent(std::string_view path, std::string_view type,
                                           std::string& error) const {
  const TypeInfo* info = TypeRegistry::Find(type);
  // A type without an add function can never sit on a node, so the search ends here with a hint
  // instead of "not found".
  if (!info || !info->add) {
    error = info ? Concat(AutomationReply::Quote(type), " has only class-wide values: use get static")
                 : Concat("unknown component type ", AutomationReply::Quote(type));
    return nullptr;
  }
  if (!path.empty()) {
    Node* node = FindNode(path, error);
    if (!node) return nullptr;
    // With a path, the first live component of that exact type wins, even if the node has several.
    // Names are compared, so a base class name does not match a derived type.
    for (const auto& c : node->Components())
      if (Live(c.get()) && c->Type().name == type) return c.get();
    error = Concat(node->Path(), " has no ", type,
                   " (it has: ", JoinNames(node->Components(), [](const auto& c) { return c->Type().name; }),
                   ")");
    return nullptr;
  }
  std::vector<Component*> found;
  for (Component* c : world_.AllComponents())
    if (Live(c) && c->Type().name == type) found.push_back(c);
  // Without a path the type must be unique in the world. Two or more matches are an error listing
  // up to four node paths, so a script never acts on an arbitrary one.
  if (found.size() == 1) return found.front();
  error = found.empty() ? Concat("no ", type, " in the scene")
                        : Concat(found.size(), " components ", type, " in the scene (",
                                 JoinNames(
                                     found, [](Component* c) { return c->GetNode().Path(); }, 4),
                                 "): give a node path");
  return nullptr;
}

bool AutomationDriver::FindField(std::string_view path, std::string_view typeDotField, FieldRef& out,
                                 std::string& error) const {
  const size_t dot = typeDotField.find('.');
  // Rejects "Name", ".field" and "Name.". The split is at the first dot, so "A.b.c" asks type A
  // for a field called "b.c".
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == typeDotField.size()) {
    error = Concat("expected COMPONENT.FIELD, got ", AutomationReply::Quote(typeDotField));
    return false;
  }
  const std::string_view type = typeDotField.substr(0, dot);
  const std::string_view field = typeDotField.substr(dot + 1);
  Component* component = FindComponent(path, type, error);
  if (!component) return false;
  const FieldInfo* info = component->Type().FindField(field);
  if (!info) {
    error = Concat(type, " has no field ", AutomationReply::Quote(field), " (its fields: ",
                   JoinNames(
                       component->Type().fields, [](const FieldInfo& f) { return f.name; }, 40),
                   ")");
    return false;
  }
  // Filled only on success. The component is a plain pointer that the world frees after a destroy,
  // so do not keep the result across a Step.
  out.component = component;
  out.field = info;
  return true;
}

bool AutomationDriver::GetField(const FieldRef& ref, Json& out, std::string& error) const {
  // Calling an empty std::function throws, so a field without a getter is answered as an error
  // instead.
  if (!ref.component || !ref.field || !ref.field->get) {
    error = "no such field";
    return false;
  }
  out = ref.field->get(ref.component, SceneRefContext(world_));
  return true;
}

bool AutomationDriver::SetField(const FieldRef& ref, const Json& value, std::string& error) const {
  if (!ref.component || !ref.field || !ref.field->set) {
    error = "no such field";
    return false;
  }
  std::string why;
  if (!ref.field->set(ref.component, value, SceneRefContext(world_), why)) {
    // The setter gives only the reason; the type, field and expected kind are put in front, as in
    // "Type.field (float): reason".
    error = Concat(ref.component->Type().name, ".", ref.field->name, " (", ref.field->typeName, "): ", why);
    return false;
  }
  return true;
}

const FieldInfo* AutomationDriver::FindStatic(std::string_view classDotField, std::string& error) const {
  const size_t dot = classDotField.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == classDotField.size()) {
    error = Concat("expected CLASS.FIELD, got ", AutomationReply::Quote(classDotField));
    return nullptr;
  }
  const std::string_view type = classDotField.substr(0, dot);
  const std::string_view field = classDotField.substr(dot + 1);
  // No add function is required here, unlike in FindComponent, so classes that exist only for
  // their static values are found.
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info) {
    error = Concat("unknown class ", AutomationReply::Quote(type));
    return nullptr;
  }
  const FieldInfo* found = info->FindStatic(field);
  // Only the statics are searched, so a per-component field of the same type is reported as
  // missing, with up to 40 valid names or "none".
  if (!found)
    error = Concat(type, " has no class-wide value ", AutomationReply::Quote(field), " (it has: ",
                   JoinNames(
                       info->statics, [](const FieldInfo& f) { return f.name; }, 40),
                   ")");
  return found;
}

}  // namespace engine
