// Commands that let time pass: frames, seconds, until.

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/host/headless/automation_driver.h"

namespace engine {
namespace {

// Adds the commands that let time pass to the driver's table. Two of them step a number of frames
// fixed by their argument; the third reads a field through the driver, compares it with a JSON
// value and steps one frame at a time until the comparison holds or its time budget is spent.
// Arguments are checked before the first step, so a malformed line leaves the world as it was. The
// helpers decide what a comparison means for numbers, lists, objects and orderings.
enum class CompareOp { EQ, NE, LT, LE, GT, GE };

// The whole word must match, so the order of the table does not matter and "<" is not mistaken for
// the start of "<=". On failure `out` is left alone and nothing is reported, which lets `until`
// try a word as an operator and then use it as something else.
bool ParseOp(std::string_view text, CompareOp& out) {
  static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
      {"==", CompareOp::EQ}, {"!=", CompareOp::NE}, {"<", CompareOp::LT},
      {"<=", CompareOp::LE}, {">", CompareOp::GT},  {">=", CompareOp::GE}};
  for (const auto& [name, op] : kOps)
    if (text == name) {
      out = op;
      return true;
    }
  return false;
}

// Field values pass through float, so 0.1 read back is 0.100000001: equal within a small margin,
// relative once values are beyond 1.
bool NearlyEqual(double a, double b) {
  constexpr double kTolerance = 1e-5;
  // The margin is fixed up to magnitude 1 and grows with the larger value beyond it: at 1000 it is
  // 0.01, so 1000.005 equals 1000 but 1000.02 does not.
  return std::fabs(a - b) <= kTolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// JSON equality with numbers compared as above, also inside lists and objects ([x, y, z]).
bool Equal(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return NearlyEqual(a.get<double>(), b.get<double>());
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Equal(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object() && b.is_object()) {
    // Keys are unique within an object, so with equal sizes it is enough to find each key of `a`
    // in `b`; an extra key in `b` would have changed the size.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !Equal(it.value(), *other)) return false;
    }
    return true;
  }
  // Strings, booleans, null and values of different kinds end here. The number 5 against the
  // string "5" is simply unequal, not an error.
  return a == b;
}

// Only == and != get the margin: an ordering waits for the value itself, so `>= 50` never stops at
// 49.9998.
bool Compare(const Json& actual, CompareOp op, const Json& expected, bool& result, std::string& error) {
  if (op == CompareOp::EQ || op == CompareOp::NE) {
    // Comparing the two booleans turns the result round for !=: values that match give true ==
    // false, hence false.
    result = Equal(actual, expected) == (op == CompareOp::EQ);
    return true;
  }
  if (!actual.is_number() || !expected.is_number()) {
    error = Concat("<, <=, > and >= compare numbers; the field is ", AutomationReply::QuoteJson(actual),
                   " and the value ", AutomationReply::QuoteJson(expected));
    return false;
  }
  const double a = actual.get<double>();
  const double b = expected.get<double>();
  switch (op) {
    case CompareOp::LT: result = a < b; break;
    case CompareOp::LE: result = a <= b; break;
    case CompareOp::GT: result = a > b; break;
    case CompareOp::GE: result = a >= b; break;
    default: result = false; break;
  }
  return true;
}

}  // namespace

void AutomationDriver::AddFrameCommands() {
  AddCommand("frames", "frames N: steps N frames; answers {\"frames\":N}",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               int64_t n = 0;
               if (!args.Int("N", 0, kMaxFramesPerCommand, n, error) || !args.Done(error))
                 return AutomationReply::Error(error);
               d.Step(n);
               return AutomationReply::Frames(n);
             });

  AddCommand("seconds",
             "seconds S: steps ceil(S / frame time) frames of unscaled time; answers {\"frames\":n}",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               double s = 0;
               if (!args.Number("S", s, error) || !args.Done(error)) return AutomationReply::Error(error);
               if (s < 0) return AutomationReply::Error("S must not be negative");
               // Tested on the quotient as a double, before FramesFor makes an integer of it,
               // because a huge S would not fit one. At 1/60 s per frame the limit is about
               // 166,667 s.
               if (s / d.FrameTime() > static_cast<double>(kMaxFramesPerCommand))
                 return AutomationReply::Error(Concat("S is more than ", kMaxFramesPerCommand, " frames"));
               const int64_t n = d.FramesFor(s);
               d.Step(n);
               return AutomationReply::Frames(n);
             });

  AddCommand(
      "until",
      "until [PATH] COMPONENT.FIELD OP VALUE [MAX_SECONDS]: steps frames until the field compares "
      "true (OP: == != < <= > >=), at most MAX_SECONDS (default 30) of unscaled time; answers "
      "{\"frames\":n}, n = 0 when it already holds",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string error, path, field, opText;
        if (!args.Word("COMPONENT.FIELD", field, error) || !args.Word("OP", opText, error))
          return AutomationReply::Error(error);
        CompareOp op{};
        // PATH is optional and the second word tells the two forms apart. In `Bar.value >= 50` it
        // is an operator; in `Canvas/bar Bar.value >= 50` it is not, so the first word becomes the
        // path, the second the field, and a third is read as the operator.
        if (!ParseOp(opText, op)) {
          path = field;
          field = opText;
          if (!args.Word("OP", opText, error)) return AutomationReply::Error(error);
          if (!ParseOp(opText, op))
            return AutomationReply::Error(
                Concat("OP must be one of == != < <= > >=, got ", AutomationReply::Quote(opText)));
        }
        Json expected;
        if (!args.Value("VALUE", expected, error)) return AutomationReply::Error(error);
        double maxSeconds = kDefaultUntilSeconds;
        if (!args.AtEnd() && !args.Number("MAX_SECONDS", maxSeconds, error))
          return AutomationReply::Error(error);
        if (!args.Done(error)) return AutomationReply::Error(error);
        if (maxSeconds < 0) return AutomationReply::Error("MAX_SECONDS must not be negative");
        if (maxSeconds / d.FrameTime() > static_cast<double>(kMaxFramesPerCommand))
          return AutomationReply::Error(Concat("MAX_SECONDS is more than ", kMaxFramesPerCommand, " frames"));

        const int64_t maxFrames = d.FramesFor(maxSeconds);
        Json actual;
        // The field is tested before each step, so N allowed frames give N + 1 tests: the default
        // 30 s at 1/60 s is 1800 steps and 1801 tests, and a limit of 0 tests once without
        // stepping.
        for (int64_t frames = 0;; ++frames) {
          // Looked up afresh each frame: the game may have replaced the node meanwhile.
          FieldRef ref;
          bool holds = false;
          // A failed lookup ends the command instead of being retried, so the node and field must
          // exist from the first test on.
          if (!d.FindField(path, field, ref, error) || !d.GetField(ref, actual, error) ||
              !Compare(actual, op, expected, holds, error))
            return AutomationReply::Error(frames ? Concat(error, " (after ", frames, " frames)") : error);
          if (holds) return AutomationReply::Frames(frames);
          // Reached only after the current value was tested, so a condition that comes true on the
          // last allowed frame still succeeds.
          if (frames >= maxFrames)
            return AutomationReply::Error(
                Concat(field, " ", opText, " ", AutomationReply::QuoteJson(expected), " still false after ",
                       maxSeconds, " s (", frames, " frames): it is ", AutomationReply::Dump(actual)));
          d.Step(1);
        }
      });
}

}  // namespace engine
