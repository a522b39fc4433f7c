#pragma once
// The words of one automation script line after its command name, read left to right. A word is a
// run of non-space characters, a JSON string in double quotes for text with spaces or escapes
// (`click "Canvas/Main Menu/Play"`), or a JSON list or object up to its closing bracket
// (`until Player Player.offset == [0, 1, 2]`). Every reader checks what it reads and says what was wrong, so
// a typo in a script gets an answer, never a crash.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class CommandArgs {
 public:
  explicit CommandArgs(std::string_view text) : rest_(text) {}

  // How many words are left, without reading them (an unclosed quote counts as one word).
  size_t CountWords() const;
  bool AtEnd() const { return CountWords() == 0; }

  // Each reader takes the next word; `what` names it in the error ("missing N").
  bool Word(std::string_view what, std::string& out, std::string& error);
  bool Int(std::string_view what, int64_t min, int64_t max, int64_t& out, std::string& error);
  // Finite numbers only.
  bool Number(std::string_view what, double& out, std::string& error);
  // Two numbers X Y: a screen position in pixels.
  bool Point(Vec2& out, std::string& error);
  // A touch phase by its name: began, moved, stationary, ended or canceled.
  bool Phase(TouchPhase& out, std::string& error);
  // A mouse event's words: X Y down|up|move [BUTTON], the button 0 when left out.
  bool Pointer(Vec2& at, PointerAction& action, int& button, std::string& error);
  // A quoted word is a string; a bare word is JSON when it parses as JSON, else a string.
  bool Value(std::string_view what, nlohmann::json& out, std::string& error);
  // Everything left, as written, trimmed; the arguments are then used up.
  std::string_view TakeRest();
  // The same as a value: JSON when the whole rest parses, else plain text; text that opens like
  // JSON ('[', '{', '"') and does not parse is an error rather than a surprising string.
  bool RestValue(std::string_view what, nlohmann::json& out, std::string& error);
  // False, with an error naming the first extra word, when words are left over.
  bool Done(std::string& error) const;

  // Strict parsing of a whole word, shared with the command line.
  static bool ParseInt(std::string_view text, int64_t& out);
  static bool ParseNumber(std::string_view text, double& out);

 private:
  // The next word and how far it reaches; `quoted` when it is a JSON string.
  static size_t WordEnd(std::string_view text, bool& quoted);
  void SkipSpace();

  std::string_view rest_;
};

}  // namespace engine
