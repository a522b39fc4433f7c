// Commands a recorded run replays with (RunRecorder writes them): the frame time of the next steps,
// the screen's size, input events queued for the next frame without stepping one, and the window's
// focus and the app's pause as the window host raises them. Unlike `key` or `pointer`, a `queue`
// command steps nothing, so one frame can get every event a player's frame had, in its order.

#include <climits>

#include "engine/core/log.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/host/headless/host_options.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

// Accepts exactly the two lowercase words, so `1` or `True` is an error. `out` is written only on
// success.
bool ReplayBool(CommandArgs& args, bool& out, std::string& error) {
  std::string word;
  if (!args.Word("true|false", word, error)) return false;
  if (word != "true" && word != "false") {
    error = Concat("expected true or false, got ", AutomationReply::Quote(word));
    return false;
  }
  out = word == "true";
  return true;
}

// A JSON string (to keep spaces and escapes), else the rest of the line as written.
bool ReplayText(CommandArgs& args, std::string& out, std::string& error) {
  // Takes everything left on the line, trimmed at both ends, so callers have no need of Done
  // afterwards.
  const std::string_view rest = args.TakeRest();
  // Blank text counts as missing. An empty string has to be written as `""`, which passes here and
  // is parsed below to an empty result.
  if (rest.empty()) {
    error = "missing TEXT";
    return false;
  }
  // Without a leading quote nothing is decoded: `a\tb` stays four characters, while `"a\tb"`
  // becomes three with a real tab in the middle.
  if (rest.front() != '"') {
    out = std::string(rest);
    return true;
  }
  // Parsing with exceptions turned off gives a discarded value on bad input, and that is not a
  // string either, so one test covers both cases. Words after the closing quote, as in `"a" b`,
  // also make the parse fail.
  const Json text = Json::parse(rest, nullptr, false);
  if (!text.is_string()) {
    error = Concat("TEXT: bad JSON string ", AutomationReply::Quote(rest));
    return false;
  }
  out = text.get<std::string>();
  return true;
}

}  // namespace

// The handlers share one order: find the system they act on, read and check every argument, and
// only then make the single call that changes something. A command answered with an error has
// therefore queued or set nothing. Keep this order in new commands, or a replay could go on from a
// half-applied line.
void AutomationDriver::AddReplayCommands() {
  AddCommand("dt", "dt S: the unscaled seconds of every following frame, 0.0001 to 1/3 (0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               double s = 0;
               if (!args.Number("S", s, error) || !args.Done(error)) return AutomationReply::Error(error);
               // The small margin at the top lets through a third written out in decimals:
               // 0.3333333334 is a little above 1/3 but within 1e-9 of it. The lower bound has no
               // margin.
               if (s < HostOptions::kMinFrameTime || s > HostOptions::kMaxFrameTime + 1e-9)
                 return AutomationReply::Error(Concat("S must be from ", HostOptions::kMinFrameTime, " to ",
                                                      HostOptions::kMaxFrameTime, ", got ", s));
               // Narrowed to float only after the range check, which compares in double.
               d.SetFrameTime(static_cast<float>(s));
               return AutomationReply::Ok();
             });

  AddCommand("screen",
             "screen W H: the screen's size in pixels from the next frame, as a resized window (0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               // Int reads into 64 bits; the limits of 1 to 16384 are what make the casts to int
               // below exact.
               int64_t w = 0, h = 0;
               Screen* screen = d.Need<Screen>("Screen", error);
               // Need and the argument readers write to the same `error`, and the chain stops at
               // the first failure, so the reply tells of the leftmost problem.
               if (!screen || !args.Int("W", 1, 16384, w, error) || !args.Int("H", 1, 16384, h, error) ||
                   !args.Done(error))
                 return AutomationReply::Error(error);
               screen->SetSize(static_cast<int>(w), static_cast<int>(h));
               return AutomationReply::Ok();
             });

  AddCommand("screen minimized",
             "screen minimized true|false: the window is minimised (nothing of the game shows) or back, from "
             "the next frame (0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               bool value = false;
               Screen* screen = d.Need<Screen>("Screen", error);
               if (!screen || !ReplayBool(args, value, error) || !args.Done(error))
                 return AutomationReply::Error(error);
               // The handler sets only the screen's state. It raises no pause event itself; `app
               // pause` does that, so a replay that needs both sends both commands.
               screen->SetMinimized(value);
               return AutomationReply::Ok();
             });

  AddCommand(
      "queue key",
      "queue key NAME down|up [gamepad]: queues a key event for the next frame; gamepad for the D-pad's "
      "arrows (0 frames)",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string name, action, device, error;
        Input* input = d.Need<Input>("Input system", error);
        // The third word is read only if something is left on the line; otherwise `device` stays
        // empty, which later selects the keyboard.
        if (!input || !args.Word("NAME", name, error) || !args.Word("down|up", action, error) ||
            (!args.AtEnd() && !args.Word("gamepad", device, error)) || !args.Done(error))
          return AutomationReply::Error(error);
        // A misspelt device is refused here, as it would otherwise be queued as a gamepad event
        // merely for not being empty.
        if (!device.empty() && device != "gamepad")
          return AutomationReply::Error(Concat("expected gamepad, got ", AutomationReply::Quote(device)));
        Key key{};
        // The key is looked up before the action word is checked, so with both wrong the reply
        // names the key.
        if (!KeyFromName(name, key))
          return AutomationReply::Error(Concat("unknown key ", AutomationReply::Quote(name)));
        if (action != "down" && action != "up")
          return AutomationReply::Error(Concat("expected down or up, got ", AutomationReply::Quote(action)));
        // `action` is known to be one of two words by now, so anything other than "down" means
        // "up".
        input->QueueKey(key, action == "down", device.empty() ? InputDevice::KEYBOARD : InputDevice::GAMEPAD);
        return AutomationReply::Ok();
      });

  AddCommand(
      "queue pointer",
      "queue pointer X Y down|up|move [BUTTON]: queues a mouse event in pixels for the next frame (0 frames)",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string error;
        Vec2 at;
        PointerAction action{};
        int button = 0;
        Input* input = d.Need<Input>("Input system", error);
        // Pointer reads the position, the action word and the optional button, and rejects unknown
        // actions itself. With no button on the line `button` comes back as 0.
        if (!input || !args.Pointer(at, action, button, error) || !args.Done(error))
          return AutomationReply::Error(error);
        input->QueuePointer(at, action, button);
        return AutomationReply::Ok();
      });

  AddCommand("queue touch",
             "queue touch ID X Y began|moved|stationary|ended|canceled: queues a finger event for the next "
             "frame (0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               int64_t id = 0;
               Vec2 at;
               TouchPhase phase{};
               Input* input = d.Need<Input>("Input system", error);
               // INT_MAX as the upper limit makes the cast of the id to int exact, and the lower
               // limit of 0 refuses negative ids.
               if (!input || !args.Int("ID", 0, INT_MAX, id, error) || !args.Point(at, error) ||
                   !args.Phase(phase, error) || !args.Done(error))
                 return AutomationReply::Error(error);
               input->QueueTouch(static_cast<int>(id), at, phase);
               return AutomationReply::Ok();
             });

  AddCommand(
      "queue tilt", "queue tilt X Y Z: queues an accelerometer reading, in g (0 frames)",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string error;
        double x = 0, y = 0, z = 0;
        Input* input = d.Need<Input>("Input system", error);
        // All three axes are required. Number refuses infinities and NaN, so only finite readings
        // are queued.
        if (!input || !args.Number("X", x, error) || !args.Number("Y", y, error) ||
            !args.Number("Z", z, error) || !args.Done(error))
          return AutomationReply::Error(error);
        input->QueueAcceleration(Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
        return AutomationReply::Ok();
      });

  AddCommand("queue unplug",
             "queue unplug: the gamepad is unplugged, none other taking over; the keyboard is the last "
             "device used again from the next frame (0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               Input* input = d.Need<Input>("Input system", error);
               // The command has no arguments, so any extra word is an error and the gamepad stays
               // as it was.
               if (!input || !args.Done(error)) return AutomationReply::Error(error);
               input->QueueGamepadGone();
               return AutomationReply::Ok();
             });

  AddCommand("queue text",
             "queue text TEXT: queues typed text (the rest of the line, or one JSON string), as the keyboard "
             "sends it to the focused field (0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string text, error;
               Input* input = d.Need<Input>("Input system", error);
               // There is no Done check because ReplayText takes the rest of the line. Text with
               // spaces at its ends, or text that itself starts with a quote, has to be sent as a
               // JSON string: the plain form loses outer spaces and reads a leading quote as the
               // start of JSON.
               if (!input || !ReplayText(args, text, error)) return AutomationReply::Error(error);
               input->QueueText(text);
               return AutomationReply::Ok();
             });

  AddCommand("queue composition",
             "queue composition TEXT: queues the input method's composition so far (one JSON string; \"\" "
             "when it ends) (0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string text, error;
               Input* input = d.Need<Input>("Input system", error);
               // The end of a composition is sent as `""`: ReplayText succeeds with an empty
               // string and that is queued. The bare command with nothing after it is an error
               // instead.
               if (!input || !ReplayText(args, text, error)) return AutomationReply::Error(error);
               input->QueueComposition(text);
               return AutomationReply::Ok();
             });

  AddCommand(
      "queue axis",
      "queue axis Horizontal|Vertical V: sets a gamepad stick axis, -1 to 1, from the next frame (0 frames)",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string name, error;
        double value = 0;
        Input* input = d.Need<Input>("Input system", error);
        // The axis word is read here but compared only below, so in a line where both are wrong
        // the bad number is reported first.
        if (!input || !args.Word("Horizontal|Vertical", name, error) || !args.Number("V", value, error) ||
            !args.Done(error))
          return AutomationReply::Error(error);
        // The names are matched exactly, capitals included; `horizontal` is refused before it can
        // reach the input system.
        if (name != "Horizontal" && name != "Vertical")
          return AutomationReply::Error(
              Concat("expected Horizontal or Vertical, got ", AutomationReply::Quote(name)));
        input->SetAxis(name, static_cast<float>(value));
        return AutomationReply::Ok();
      });

  AddCommand(
      "app focus",
      "app focus true|false: the window gains or loses the focus now, as the window host tells the game "
      "(0 frames)",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string error;
        bool value = false;
        Platform* platform = d.Need<Platform>("Platform", error);
        if (!platform || !ReplayBool(args, value, error) || !args.Done(error))
          return AutomationReply::Error(error);
        // Raised at once, before the reply is returned, and not queued. Input queued by earlier
        // commands waits for the next frame, so the game hears of the focus change before it sees
        // that input. A recording has to keep its commands in their order for this to come out the
        // same.
        platform->onApplicationFocus.Raise(value);
        return AutomationReply::Ok();
      });

  AddCommand("app pause",
             "app pause true|false: the app goes to the background (a minimised window) or comes back, now "
             "(0 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               bool value = false;
               Platform* platform = d.Need<Platform>("Platform", error);
               if (!platform || !ReplayBool(args, value, error) || !args.Done(error))
                 return AutomationReply::Error(error);
               // True means going to the background and false coming back. As with focus,
               // listeners are called during the command, ahead of any input still waiting for the
               // next frame.
               platform->onApplicationPause.Raise(value);
               return AutomationReply::Ok();
             });
}

}  // namespace engine
