/*
 * Reads a command's arguments from left to right. `rest_` is a view of the part not yet read; each
 * reader skips spaces, takes its piece off the front and, on failure, returns false with the
 * reason in `error`, so calls can be chained with ||. Handlers finish with Done to refuse extra
 * words, unless they took the whole remainder. The text behind the view has to outlive the object,
 * since nothing here copies it.
 */
#include "engine/host/headless/command_args.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/host/headless/automation_reply.h"

namespace engine {
namespace {

// A carriage return counts as space, so a line ending in CR LF leaves no stray character in its
// last word.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// A quoted string runs to its closing quote; a list or object to its matching bracket, so that
// `[1, 2, 3]` is one word; anything else to the next space.
size_t CommandArgs::WordEnd(std::string_view text, bool& quoted) {
  // `quoted` tells Word to decode the text as JSON. The returned length includes the closing quote
  // or bracket.
  quoted = !text.empty() && text.front() == '"';
  const bool bracketed = !text.empty() && (text.front() == '[' || text.front() == '{');
  if (!quoted && !bracketed) {
    size_t i = 0;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    return i;
  }
  // Both kinds of bracket share one counter, so a mismatch such as `[1}` still ends the word and
  // is left for the JSON parse to refuse. Brackets inside strings are not counted: in `[1, "]"] x`
  // the word is the first 8 characters.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
        if (quoted) return i + 1;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if ((c == ']' || c == '}') && --depth == 0) {
      return i + 1;
    }
  }
  return text.size();  // unclosed: the parse will say so
}

void CommandArgs::SkipSpace() {
  while (!rest_.empty() && IsSpace(rest_.front())) rest_.remove_prefix(1);
}

size_t CommandArgs::CountWords() const {
  // Works on a copy of the view, so counting consumes nothing. Each pass removes at least one
  // character, because the text is neither empty nor starting with a space when WordEnd is called.
  std::string_view text = rest_;
  size_t count = 0;
  for (;;) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    if (text.empty()) return count;
    bool quoted = false;
    text.remove_prefix(WordEnd(text, quoted));
    ++count;
  }
}

bool CommandArgs::Word(std::string_view what, std::string& out, std::string& error) {
  SkipSpace();
  if (rest_.empty()) {
    error = Concat("missing ", what);
    return false;
  }
  bool quoted = false;
  const size_t end = WordEnd(rest_, quoted);
  const std::string_view word = rest_.substr(0, end);
  // The word is consumed before it is checked, so a bad quoted word is not read again after an
  // error.
  rest_.remove_prefix(end);
  if (!quoted) {
    out.assign(word);
    return true;
  }
  const nlohmann::json parsed = nlohmann::json::parse(word, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_string()) {
    error = Concat(what, ": bad quoted text ", AutomationReply::Quote(word));
    return false;
  }
  out = parsed.get<std::string>();
  return true;
}

bool CommandArgs::ParseInt(std::string_view text, int64_t& out) {
  // from_chars does not accept a leading plus, so `+5` is read as 5 by dropping it.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used: `12x` stops after two characters and is refused. By then `out`
  // may already hold 12, so callers must not use it after a false return. Numbers too large for 64
  // bits are refused through `ec`.
  return ec == std::errc() && end == text.data() + text.size();
}

bool CommandArgs::ParseNumber(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan"; the last test keeps them out.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool CommandArgs::Int(std::string_view what, int64_t min, int64_t max, int64_t& out, std::string& error) {
  std::string word;
  if (!Word(what, word, error)) return false;
  // Both limits are inclusive. Parsing comes first, so `out` is compared only when it holds a
  // parsed number.
  if (!ParseInt(word, out) || out < min || out > max) {
    error = Concat(what, " must be a whole number from ", min, " to ", max, ", got ",
                   AutomationReply::Quote(word));
    return false;
  }
  return true;
}

bool CommandArgs::Number(std::string_view what, double& out, std::string& error) {
  std::string word;
  if (!Word(what, word, error)) return false;
  if (!ParseNumber(word, out)) {
    error = Concat(what, " must be a number, got ", AutomationReply::Quote(word));
    return false;
  }
  return true;
}

bool CommandArgs::Value(std::string_view what, nlohmann::json& out, std::string& error) {
  SkipSpace();
  // Noted before Word removes the quotes, so that `"5"` stays a string while `5` becomes a number.
  const bool quoted = !rest_.empty() && rest_.front() == '"';
  std::string word;
  if (!Word(what, word, error)) return false;
  if (quoted) {
    out = word;
    return true;
  }
  nlohmann::json parsed = nlohmann::json::parse(word, nullptr, false);
  if (parsed.is_discarded()) {
    // A bare word that is not JSON is taken as text, but one that opens a list or object was
    // clearly meant as JSON, so it is an error and not a string.
    if (word.front() == '[' || word.front() == '{') {
      error = Concat(what, ": bad JSON ", AutomationReply::Quote(word));
      return false;
    }
    out = word;
  } else {
    out = std::move(parsed);
  }
  return true;
}

std::string_view CommandArgs::TakeRest() {
  const std::string_view rest = Trim(rest_);
  // Emptied, so a later Done finds nothing left over.
  rest_ = {};
  return rest;
}

bool CommandArgs::RestValue(std::string_view what, nlohmann::json& out, std::string& error) {
  const std::string_view text = TakeRest();
  if (text.empty()) {
    error = Concat("missing ", what);
    return false;
  }
  // The remainder is parsed as a whole: `12` gives a number and `true` a boolean, while `12
  // apples` is not valid JSON and falls through to become a string.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_discarded()) {
    out = std::move(parsed);
    return true;
  }
  if (text.front() == '[' || text.front() == '{' || text.front() == '"') {
    error = Concat(what, ": bad JSON ", AutomationReply::Quote(text));
    return false;
  }
  out = std::string(text);
  return true;
}

bool CommandArgs::Done(std::string& error) const {
  std::string_view text = Trim(rest_);
  if (text.empty()) return true;
  bool quoted = false;
  // Names only the first extra word, and leaves `rest_` as it was.
  error = Concat("unexpected ", AutomationReply::Quote(text.substr(0, WordEnd(text, quoted))));
  return false;
}

}  // namespace engine

namespace engine {

bool CommandArgs::Point(Vec2& out, std::string& error) {
  double x = 0, y = 0;
  // `out` is set only when both coordinates were read.
  if (!Number("X", x, error) || !Number("Y", y, error)) return false;
  out = Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

bool CommandArgs::Phase(TouchPhase& out, std::string& error) {
  std::string text;
  if (!Word("PHASE", text, error)) return false;
  if (TouchPhaseFromName(text, out)) return true;
  error =
      Concat("PHASE must be began, moved, stationary, ended or canceled, got ", AutomationReply::Quote(text));
  return false;
}

// On a false return `at` and `button` may already have been changed, so a caller may use the
// results only after success.
bool CommandArgs::Pointer(Vec2& at, PointerAction& action, int& button, std::string& error) {
  std::string text;
  int64_t index = 0;
  // The button is optional, and `index` stays 0 without it. It is read before the action word is
  // compared, so a bad button is reported ahead of an unknown action.
  if (!Point(at, error) || !Word("down|up|move", text, error) ||
      (!AtEnd() && !Int("BUTTON", 0, Input::kPointerButtons - 1, index, error)))
    return false;
  button = static_cast<int>(index);
  if (text == "down") {
    action = PointerAction::DOWN;
  } else if (text == "up") {
    action = PointerAction::UP;
  } else if (text == "move") {
    action = PointerAction::MOVE;
  } else {
    error = Concat("expected down, up or move, got ", AutomationReply::Quote(text));
    return false;
  }
  return true;
}

}  // namespace engine
