// Commands that read and write the game's state without stepping: component fields and class-wide
// values by name, nodes, labels, prefs, the log and the clock.

#include "engine/core/log.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/platform/platform.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

// A "Type.field" whose type is a registered component: then the command's path was left out.
bool NamesComponentField(std::string_view word) {
  // Splits at the first dot, so a word without one, such as a plain node name, is never taken for
  // a field.
  const size_t dot = word.find('.');
  if (dot == std::string_view::npos) return false;
  const TypeInfo* type = TypeRegistry::Find(word.substr(0, dot));
  // A type can be registered without being a component; one whose `add` is null does not count,
  // and the caller then reads the word as a path.
  return type && type->add;
}

// The number of words decides the form before anything is read: one word is the field alone, two
// are a path and a field. A quoted path with spaces counts as one word, so `"Main Menu"
// Label.text` is two. Because the count is exact, no Done check is needed after the reads.
AutomationReply GetFieldCommand(AutomationDriver& d, CommandArgs& args) {
  std::string path, field, error;
  const size_t words = args.CountWords();
  if (words != 1 && words != 2)
    return AutomationReply::Error(
        "expected [PATH] COMPONENT.FIELD, or node, label, prefs, static, log or time");
  // With one word `path` stays empty, and that empty path is how FindField is asked for the one
  // live component of the type.
  if (words == 2 && !args.Word("PATH", path, error)) return AutomationReply::Error(error);
  if (!args.Word("COMPONENT.FIELD", field, error)) return AutomationReply::Error(error);
  AutomationDriver::FieldRef ref;
  Json value;
  // FindField must fill `ref` before GetField reads through it; whichever fails first has left its
  // reason in `error`.
  if (!d.FindField(path, field, ref, error) || !d.GetField(ref, value, error))
    return AutomationReply::Error(error);
  return AutomationReply::Value(std::move(value));
}

// Words can't be counted here as GetFieldCommand does, because VALUE may be plain text with
// spaces. The look of the first word decides instead: in `set Label.text Hello there` it names a
// component's field and the path stays empty, while in `set Title Label.text Hello there` it does
// not, so it becomes the path and the next word is the field.
AutomationReply SetFieldCommand(AutomationDriver& d, CommandArgs& args) {
  std::string path, field, error;
  if (!args.Word("PATH or COMPONENT.FIELD", field, error)) return AutomationReply::Error(error);
  if (!NamesComponentField(field)) {
    // `field` is moved from here and holds nothing reliable until the next Word call assigns it.
    path = std::move(field);
    if (!args.Word("COMPONENT.FIELD", field, error)) return AutomationReply::Error(error);
  }
  AutomationDriver::FieldRef ref;
  Json value;
  // The field is looked up before the value is read, so a wrong name is reported ahead of a
  // missing value. RestValue takes the whole remainder of the line, which leaves nothing for Done
  // to check.
  if (!d.FindField(path, field, ref, error) || !args.RestValue("VALUE", value, error) ||
      !d.SetField(ref, value, error))
    return AutomationReply::Error(error);
  return AutomationReply::Ok();
}

AutomationReply GetStaticCommand(AutomationDriver& d, CommandArgs& args) {
  std::string name, error;
  if (!args.Word("CLASS.FIELD", name, error) || !args.Done(error)) return AutomationReply::Error(error);
  const FieldInfo* field = d.FindStatic(name, error);
  if (!field) return AutomationReply::Error(error);
  // A class-wide value belongs to no object, so the getter is given null for the instance.
  return AutomationReply::Value(field->get(nullptr, d.Refs()));
}

AutomationReply SetStaticCommand(AutomationDriver& d, CommandArgs& args) {
  std::string name, error;
  Json value;
  if (!args.Word("CLASS.FIELD", name, error)) return AutomationReply::Error(error);
  const FieldInfo* field = d.FindStatic(name, error);
  // When the lookup fails, the short circuit skips RestValue and so keeps FindStatic's message in
  // `error`.
  if (!field || !args.RestValue("VALUE", value, error)) return AutomationReply::Error(error);
  // The setter's own reason goes into a separate string, because the answer puts the field's name
  // and type in front of it, in the form `CLASS.FIELD (type): reason`.
  std::string why;
  if (!field->set(nullptr, value, d.Refs(), why))
    return AutomationReply::Error(Concat(name, " (", field->typeName, "): ", why));
  return AutomationReply::Ok();
}

AutomationReply GetNodeCommand(AutomationDriver& d, CommandArgs& args) {
  std::string path, error;
  if (!args.Word("PATH", path, error) || !args.Done(error)) return AutomationReply::Error(error);
  const Node* node = d.FindNode(path, error);
  if (!node) return AutomationReply::Error(error);
  const Vec3 p = node->Position();
  Json value = Json::object();
  value["name"] = node->Name();
  value["path"] = node->Path();
  value["tag"] = node->Tag();
  value["active"] = node->ActiveInHierarchy();
  value["activeSelf"] = node->ActiveSelf();
  value["position"] = Json::array({p.x, p.y, p.z});
  return AutomationReply::Value(std::move(value));
}

// Only a Label on the node itself is read. One found below is named in the error but its text is
// not returned, so a script has to ask again with that path.
AutomationReply GetLabelCommand(AutomationDriver& d, CommandArgs& args) {
  std::string path, error;
  if (!args.Word("PATH", path, error) || !args.Done(error)) return AutomationReply::Error(error);
  const Node* node = d.FindNode(path, error);
  if (!node) return AutomationReply::Error(error);
  if (const Label* label = node->GetComponent<Label>()) return AutomationReply::Value(label->Text());
  // Naming a label further down is a help when a button's caption is asked for by the button.
  if (const Label* below = node->GetComponentInChildren<Label>(true))
    return AutomationReply::Error(
        Concat(node->Path(), " has no Label (", below->GetNode().Path(), " has one)"));
  return AutomationReply::Error(Concat(node->Path(), " has no Label"));
}

AutomationReply GetPrefsCommand(AutomationDriver& d, CommandArgs& args) {
  std::string key, error;
  const Platform* platform = d.Need<Platform>("Platform", error);
  if (!platform || !args.Word("KEY", key, error) || !args.Done(error)) return AutomationReply::Error(error);
  const PrefsStore& prefs = platform->prefs;
  // An absent key is a successful answer of JSON null, so a script can tell it from a failed
  // command. The check has to come first: the reads below tell kinds apart by the defaults they
  // get back, and a missing key would look like an integer.
  if (!prefs.HasKey(key)) return AutomationReply::Value(nullptr);
  // The store answers a default for a value of the other kind: two different defaults tell the
  // kinds apart without guessing.
  constexpr std::string_view kOne = "\x01one", kTwo = "\x01two";
  // A stored "abc" differs from kOne and is answered at once. A stored 5 gives back kOne and then
  // kTwo, both defaults, so it is read as an integer. Even a stored string equal to kOne is
  // recognised, since the second read returns it again instead of kTwo.
  const std::string text = prefs.GetString(key, kOne);
  if (text != kOne || prefs.GetString(key, kTwo) != kTwo) return AutomationReply::Value(text);
  return AutomationReply::Value(prefs.GetInt(key));
}

}  // namespace

// Each entry is a name, a help text and a handler that gets the driver and the unread arguments.
void AutomationDriver::AddQueryCommands() {
  AddCommand(
      "get",
      "get [PATH] COMPONENT.FIELD: the field's value; without PATH, of the one live component of that type",
      GetFieldCommand);
  AddCommand("set",
             "set [PATH] COMPONENT.FIELD VALUE: sets the field; VALUE is JSON, or plain text for a string",
             SetFieldCommand);
  AddCommand("get static", "get static CLASS.FIELD: a class-wide value", GetStaticCommand);
  AddCommand("set static", "set static CLASS.FIELD VALUE: sets a class-wide value", SetStaticCommand);
  AddCommand("get node", "get node PATH: {name, path, tag, active, activeSelf, position}", GetNodeCommand);
  AddCommand("get label", "get label PATH: the text of the node's Label", GetLabelCommand);
  AddCommand("get prefs", "get prefs KEY: the stored string or integer, null when absent", GetPrefsCommand);
  AddCommand("get log", "get log: the log lines since the last get log, oldest first",
             [](AutomationDriver&, CommandArgs& args) {
               std::string error;
               // Checked before the lines are taken, so a mistyped `get log 5` fails without using
               // up lines that the next correct call should return.
               if (!args.Done(error)) return AutomationReply::Error(error);
               return AutomationReply::Value(Log::TakeLines());
             });
  AddCommand("get time", "get time: {frame, time, unscaledTime, timeScale}",
             [](AutomationDriver& d, CommandArgs& args) {
               std::string error;
               if (!args.Done(error)) return AutomationReply::Error(error);
               const Clock& clock = d.GetWorld().Time();
               Json value = Json::object();
               value["frame"] = clock.FrameCount();
               value["time"] = clock.Time();
               value["unscaledTime"] = clock.UnscaledTime();
               value["timeScale"] = clock.TimeScale();
               return AutomationReply::Value(std::move(value));
             });
}

}  // namespace engine
