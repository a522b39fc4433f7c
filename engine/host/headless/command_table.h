#pragma once
// The automation driver's commands, in one table: name, one line of usage, handler. A name is one
// word ("frames") or two ("get prefs"); a line whose first two words name an entry goes to it, any
// other line to the entry of its first word, so "get prefs best" and "get Player Player.speed" each
// find their own handler. Games add their own commands here ("get profile", "save").

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/headless/automation_reply.h"
#include "engine/host/headless/command_args.h"

namespace engine {

class AutomationDriver;

// Reads its arguments from `args` (after the name's words) and answers.
using CommandHandler = std::function<AutomationReply(AutomationDriver& driver, CommandArgs& args)>;

struct CommandEntry {
  std::string name;
  std::string usage;  // "frames N: steps N frames"
  CommandHandler handler;
  int words = 1;  // how many words the name has
};

class CommandTable {
 public:
  // An entry with the same name is replaced, so a game may refine a standard command.
  void Add(std::string_view name, std::string usage, CommandHandler handler);
  // The entry for a line starting with these words (`second` empty when the line has one).
  const CommandEntry* Find(std::string_view first, std::string_view second) const;
  // In the order first added.
  const std::vector<CommandEntry>& Entries() const { return entries_; }

 private:
  const CommandEntry* FindName(std::string_view name) const;

  std::vector<CommandEntry> entries_;
};

}  // namespace engine
