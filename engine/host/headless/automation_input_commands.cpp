// Commands that act like a player: UI clicks, keys, touches, the pointer, tilt, typing and world
// taps. Each queues real input events and steps frames so that the game sees them through the
// same path as a player's touches. Nodes are never held across a step: a frame may reload the scene.

#include <climits>

#include "engine/core/log.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Adds the commands that stand in for a player: presses on UI elements, key, touch, mouse and tilt
// events, typed text and taps on things in the world. Those that press or tap a node first turn it
// into a screen point, or into an error saying why a player could not act there, and from then on
// use only the point. Each event is queued and followed by one frame, so a press and its release
// fall in different frames. Typing instead hands its text to the UI system before its frame. A
// successful answer gives the number of frames stepped.
Json Point(Vec2 p) { return Json::array({p.x, p.y}); }

// The edges count as inside. All four comparisons must hold, so a NaN coordinate is off-screen.
bool InScreen(Vec2 p, Vec2 screen) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; }

// "is inactive", naming the switched-off ancestor furthest up when it is not the node itself.
std::string InactiveReason(const Node& node) {
  // The walk goes on to the root and overwrites `off` at each switched-off node, so it ends with
  // the topmost one: for A/B/C with both A and B off, the message for C names A, without which
  // switching on B would not help.
  const Node* off = nullptr;
  for (const Node* n = &node; n; n = n->Parent())
    if (!n->ActiveSelf()) off = n;
  if (!off || off == &node) return Concat(node.Path(), " is inactive");
  return Concat(node.Path(), " is inactive (", off->Path(), " is switched off)");
}

// A disabled Selectable does not count, so a node whose only widget component is switched off is
// treated as a plain graphic.
bool HasSelectable(const Node& node) {
  for (const auto& c : node.Components())
    if (const auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->Enabled()) return true;
  return false;
}

// Whether a press at the node's centre reaches it: the press lands on the node, on a plain graphic
// inside it, or, for a node that is no widget itself (a button's caption), on the widget holding it.
bool Reaches(const Node* target, const Node& node) {
  if (!target) return false;
  if (target == &node) return true;
  // Asking for a button passes when the press lands on its caption, but not when it lands on
  // another enabled widget nested in the button, which would take the press for itself.
  if (target->IsDescendantOf(&node)) return !HasSelectable(*target);
  // The reverse case: asking for the caption passes when the press lands on the button around it.
  // A node that is an enabled widget itself must get the press, not its parent.
  if (node.IsDescendantOf(target)) return !HasSelectable(node);
  return false;
}

// The screen point to act on for a UI element, after checking a player could act on it there.
// `checkReach` adds the interactable and covered checks; a release skips them, so that a finger
// held on a button the game has meanwhile locked or hidden can still be lifted.
bool UIPoint(AutomationDriver& d, const std::string& path, bool checkReach, Vec2& out, std::string& error) {
  UISystem* ui = d.Need<UISystem>("UISystem", error);
  // Input is not used here, but PointerFrame relies on it being there, so its absence has to
  // become an error before any event is queued.
  if (!ui || !d.Need<Input>("Input system", error)) return false;
  Node* node = d.FindNode(path, error);
  if (!node) return false;
  // Tested before interactability, so a node that fails both gets the message that can name the
  // switched-off ancestor.
  if (checkReach && !node->ActiveInHierarchy()) {
    error = InactiveReason(*node);
    return false;
  }
  if (checkReach && !ui->IsInteractable(*node)) {
    error = Concat(node->Path(), " is not interactable");
    return false;
  }
  const Rect rect = ui->ScreenRect(*node);
  // This test and the screen test below hold for a release too, since even lifting the pointer
  // needs a real point. Without it the centre of an empty rect would be taken for one.
  if (rect.min == rect.max) {
    error = Concat(node->Path(), " has no screen rect (is it under a Canvas?)");
    return false;
  }
  out = rect.Center();
  // Only the centre matters: an element spanning x from -100 to 40 has its centre at -30 and is
  // refused, though part of it shows.
  if (!InScreen(out, ui->ScreenSize())) {
    error = Concat(node->Path(), " is off-screen (its centre is at ", out.x, ", ", out.y, ")");
    return false;
  }
  if (!checkReach) return true;
  const Node* target = ui->PointerTarget(out);
  if (Reaches(target, *node)) return true;
  error = target ? Concat(node->Path(), " is covered by ", target->Path())
                 : Concat("nothing catches the pointer at the centre of ", node->Path(),
                          " (it has no raycast target)");
  return false;
}

// One pointer event, then a frame.
void PointerFrame(AutomationDriver& d, Vec2 at, PointerAction action, int button = 0) {
  // The caller must have checked that the world has an Input system, as the pointer is not tested
  // here. UIPoint does so for click, press and release; `pointer` and `tap` do it themselves.
  d.GetWorld().GetSystem<Input>()->QueuePointer(at, action, button);
  d.Step(1);
}

AutomationReply Click(AutomationDriver& d, CommandArgs& args, bool down, bool up) {
  std::string path, error;
  Vec2 at;
  // `down` doubles as checkReach, so only a lone release skips the reach checks. A click is
  // checked once, before its press: the release goes to the same point even if the element moved
  // or vanished in the frame between.
  if (!args.Word("PATH", path, error) || !args.Done(error) || !UIPoint(d, path, down, at, error))
    return AutomationReply::Error(error);
  int64_t frames = 0;
  if (down) {
    PointerFrame(d, at, PointerAction::DOWN);
    ++frames;
  }
  if (up) {
    PointerFrame(d, at, PointerAction::UP);
    ++frames;
  }
  return AutomationReply::Frames(frames).With("at", Point(at));
}

// Where a world tap on the node lands: the centre of its collider's bounds (else its position),
// seen by the main camera.
bool WorldTapPoint(AutomationDriver& d, const std::string& path, Vec2& out, std::string& error) {
  Node* node = d.FindNode(path, error);
  if (!node) return false;
  if (!node->ActiveInHierarchy()) {
    error = InactiveReason(*node);
    return false;
  }
  const Camera* camera = Camera::Main(d.GetWorld());
  if (!camera) {
    error = "no camera is drawing the scene";
    return false;
  }
  Vec3 target = node->Position();
  const Collider* collider = node->GetComponent<Collider>();
  // Dropping a disabled collider has two effects: the aim falls back to the node's position, and
  // the ray check at the end is skipped.
  if (collider && !collider->Enabled()) collider = nullptr;
  if (collider) target = collider->Bounds().Center();
  const Screen* screen = d.GetWorld().GetSystem<Screen>();
  // The same size goes into the projection, the bounds test and the ray, so all three agree even
  // when there is no Screen and the fallback is used.
  const Vec2 size = screen ? screen->Size() : Vec2(1280, 720);
  const Vec3 p = camera->WorldToScreenPoint(target, size);
  out = Vec2(p.x, p.y);
  // Written as a negation so that a NaN depth is refused along with zero and negative ones. It
  // comes before the bounds test because a point behind the camera can still project to
  // coordinates inside the screen.
  if (!(p.z > 0)) {
    error = Concat(node->Path(), " is behind the camera");
    return false;
  }
  if (!InScreen(out, size)) {
    error = Concat(node->Path(), " is off-screen (at ", p.x, ", ", p.y, ")");
    return false;
  }
  // Unlike for a UI press, no relation between the two nodes is accepted: whatever UI element
  // takes the pointer at this point blocks the world tap.
  if (const UISystem* ui = d.GetWorld().GetSystem<UISystem>())
    if (const Node* over = ui->PointerTarget(out)) {
      error = Concat(node->Path(), " is covered by the UI element ", over->Path());
      return false;
    }
  // The tap reaches the collider the ray meets first, as the UI's world tap will cast it.
  const PhysicsSystem* physics = d.GetWorld().GetSystem<PhysicsSystem>();
  Vec3 origin, direction;
  // Without an enabled collider, a physics system or a ray, the point is accepted on the
  // projection and the UI test alone.
  if (collider && physics && camera->ScreenPointToRay(out, size, origin, direction)) {
    constexpr float kTapDistance = 10000.0f;
    RaycastHit hit{};
    // A miss is possible even though the ray aims at the centre of the bounds, because a collider
    // need not fill its bounds. A target beyond kTapDistance is missed as well.
    if (!physics->Raycast(origin, direction, kTapDistance, hit) || !hit.node) {
      error = Concat("the tap ray misses ", node->Path());
      return false;
    }
    // The hit must be on this very node; a collider on its parent or child counts as hiding it.
    if (hit.node != node) {
      error = Concat(node->Path(), " is hidden behind ", hit.node->Path());
      return false;
    }
  }
  return true;
}

}  // namespace

void AutomationDriver::AddInputCommands() {
  AddCommand("click", "click PATH: presses and releases the UI element at its centre (2 frames)",
             [](AutomationDriver& d, CommandArgs& args) { return Click(d, args, true, true); });
  AddCommand("press", "press PATH: puts the pointer down on the UI element's centre (1 frame)",
             [](AutomationDriver& d, CommandArgs& args) { return Click(d, args, true, false); });
  AddCommand("release", "release PATH: lifts the pointer at the UI element's centre (1 frame)",
             [](AutomationDriver& d, CommandArgs& args) { return Click(d, args, false, true); });

  AddCommand("key", "key NAME down|up|tap: a key event (down, up: 1 frame; tap: down, then up, 2 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string name, action, error;
               Input* input = d.Need<Input>("Input system", error);
               if (!input || !args.Word("NAME", name, error) || !args.Word("down|up|tap", action, error) ||
                   !args.Done(error))
                 return AutomationReply::Error(error);
               Key key{};
               if (!KeyFromName(name, key))
                 return AutomationReply::Error(Concat("unknown key ", AutomationReply::Quote(name)));
               // Checked before anything is queued, so a mistyped action cannot leave the key held
               // down.
               if (action != "down" && action != "up" && action != "tap")
                 return AutomationReply::Error(
                     Concat("expected down, up or tap, got ", AutomationReply::Quote(action)));
               int64_t frames = 0;
               // The two conditions overlap for `tap`: it is neither "up" nor "down", so it runs
               // both blocks and answers 2 frames, while `down` and `up` run one each.
               if (action != "up") {
                 input->QueueKey(key, true);
                 d.Step(1);
                 ++frames;
               }
               if (action != "down") {
                 input->QueueKey(key, false);
                 d.Step(1);
                 ++frames;
               }
               return AutomationReply::Frames(frames);
             });

  AddCommand("touch",
             "touch ID X Y began|moved|stationary|ended|canceled: a finger event in pixels (1 frame)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               int64_t id = 0;
               Vec2 at;
               TouchPhase phase{};
               Input* input = d.Need<Input>("Input system", error);
               if (!input || !args.Int("ID", 0, INT_MAX, id, error) || !args.Point(at, error) ||
                   !args.Phase(phase, error) || !args.Done(error))
                 return AutomationReply::Error(error);
               // The cast loses nothing, because the ID was read with the range 0 to INT_MAX.
               input->QueueTouch(static_cast<int>(id), at, phase);
               d.Step(1);
               return AutomationReply::Frames(1);
             });

  AddCommand("pointer", "pointer X Y down|up|move [BUTTON]: a mouse event in pixels, button 0-2 (1 frame)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               Vec2 at;
               PointerAction action{};
               int button = 0;
               if (!d.Need<Input>("Input system", error) || !args.Pointer(at, action, button, error) ||
                   !args.Done(error))
                 return AutomationReply::Error(error);
               PointerFrame(d, at, action, button);
               return AutomationReply::Frames(1);
             });

  AddCommand(
      "tilt", "tilt X Y Z: sets the accelerometer reading, in g (1 frame)",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string error;
        double x = 0, y = 0, z = 0;
        Input* input = d.Need<Input>("Input system", error);
        if (!input || !args.Number("X", x, error) || !args.Number("Y", y, error) ||
            !args.Number("Z", z, error) || !args.Done(error))
          return AutomationReply::Error(error);
        input->QueueAcceleration(Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
        d.Step(1);
        return AutomationReply::Frames(1);
      });

  AddCommand(
      "type",
      "type PATH TEXT: types TEXT (the rest of the line, or one JSON string) into the text field, "
      "then ends the edit (1 frame)",
      [](AutomationDriver& d, CommandArgs& args) {
        std::string path, error;
        UISystem* ui = d.Need<UISystem>("UISystem", error);
        if (!ui || !args.Word("PATH", path, error)) return AutomationReply::Error(error);
        Json text;
        // The text is taken as the remainder of the line rather than word by word, so the spaces
        // inside it belong to it and no check for extra arguments follows.
        const std::string_view rest = args.TakeRest();
        if (rest.empty()) return AutomationReply::Error("missing TEXT");
        // A leading quote always means JSON, which allows escapes such as \n. Text that is itself
        // to begin with a quote must therefore be written as a JSON string.
        if (rest.front() == '"') {
          // With exceptions turned off, bad JSON gives a discarded value, which is not a string
          // and so fails the next test. Anything after the closing quote makes the parse fail too.
          text = Json::parse(rest, nullptr, false);
          if (!text.is_string())
            return AutomationReply::Error(Concat("TEXT: bad JSON string ", AutomationReply::Quote(rest)));
        } else {
          text = std::string(rest);
        }
        Node* node = d.FindNode(path, error);
        if (!node) return AutomationReply::Error(error);
        if (!node->GetComponent<TextInput>())
          return AutomationReply::Error(Concat(node->Path(), " has no TextInput"));
        // Typing asks for an active, interactable field but not for a reachable point, so a field
        // that is off-screen or covered can still be typed into.
        if (!node->ActiveInHierarchy()) return AutomationReply::Error(InactiveReason(*node));
        if (!ui->IsInteractable(*node))
          return AutomationReply::Error(Concat(node->Path(), " is not interactable"));
        // Both branches above leave a string in `text`, so get cannot throw. The node is used here
        // for the last time, before the step that may destroy it.
        ui->TypeText(*node, text.get<std::string>());
        d.Step(1);
        return AutomationReply::Frames(1);
      });

  AddCommand("tap",
             "tap PATH: a world tap on the node (its collider's centre, else its position, through the "
             "main camera): pointer down, then up (2 frames)",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string path, error;
               Vec2 at;
               // The conditions run from left to right: the node is looked up only once the line
               // is known to be well formed, and the first failure supplies the error.
               if (!d.Need<Input>("Input system", error) || !args.Word("PATH", path, error) ||
                   !args.Done(error) || !WorldTapPoint(d, path, at, error))
                 return AutomationReply::Error(error);
               // The point is worked out once, so a node that moves during the first frame is not
               // followed; `at` in the answer tells where both events went.
               PointerFrame(d, at, PointerAction::DOWN);
               PointerFrame(d, at, PointerAction::UP);
               return AutomationReply::Frames(2).With("at", Point(at));
             });
}

}  // namespace engine
