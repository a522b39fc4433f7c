/*
 * Keeps the script commands in a flat list and looks them up by exact name. Adding rewrites a name
 * to single-spaced words and lookup joins a line's first two words the same way, so both agree on
 * spelling.
 */
#include "engine/host/headless/command_table.h"

#include "engine/core/log.h"

namespace engine {

void CommandTable::Add(std::string_view name, std::string usage, CommandHandler handler) {
  // Names are stored with single spaces, the way Find builds them from a line.
  std::string normalized;
  int words = 0;
  CommandArgs parts(name);
  std::string word, error;
  while (!parts.AtEnd() && parts.Word("name", word, error)) {
    if (!normalized.empty()) normalized += ' ';
    normalized += word;
    ++words;
  }
  if (words < 1 || words > 2 || !handler) {
    Log::Line(
        Concat("automation: command \"", name, "\" not added: it needs one or two words and a handler"));
    return;
  }
  // A replaced entry keeps its place in the list.
  for (CommandEntry& entry : entries_)
    if (entry.name == normalized) {
      entry.usage = std::move(usage);
      entry.handler = std::move(handler);
      return;
    }
  entries_.push_back(CommandEntry{normalized, std::move(usage), std::move(handler), words});
}

const CommandEntry* CommandTable::FindName(std::string_view name) const {
  for (const CommandEntry& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

// The longer name is tried first: "frames 10" matches no entry, so "frames" is looked up next. The
// result points into entries_, and a later Add that grows the vector invalidates it.
const CommandEntry* CommandTable::Find(std::string_view first, std::string_view second) const {
  if (!second.empty()) {
    std::string both;
    both.reserve(first.size() + 1 + second.size());
    both.append(first).append(" ").append(second);
    if (const CommandEntry* entry = FindName(both)) return entry;
  }
  return FindName(first);
}

}  // namespace engine
