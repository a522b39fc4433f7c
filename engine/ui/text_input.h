#pragma once
// A one-line text field. A click focuses it; while focused, UISystem feeds it the text typed each
// frame, Backspace deletes the last character (a whole UTF-8 sequence), and Enter, a press
// elsewhere, or losing interactability ends the edit. The limit counts characters (code points),
// never bytes, so a name in Chinese gets as many letters as one in English. The placeholder node is
// shown while the text (and the composition) is empty.
//
// The text shows in `textLabel` (kept equal to it each frame), else in a Label on the field's own
// node. While focused, the field also holds the input method's composition (Input's
// CompositionText, read in Update): the renderer draws it after the text, dimmed and underlined,
// until the IME commits it as typed text. Ending the edit drops it.

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class Label;

class TextInput : public Selectable {
  ENGINE_COMPONENT(TextInput)
 public:
  // fields
  std::string text;
  int characterLimit = 0;  // 0 = no limit
  Ref<Node> placeholder;
  Ref<Label> textLabel;

  // events
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  // hooks
  void Start() override { Refresh(); }
  void Update() override;
  void LateUpdate() override { Refresh(); }
  void OnDisable() override { EndEdit(); }

  // operations (UISystem calls these for the keyboard and for TypeText)
  void BeginEdit() { focused_ = true; }
  // The IME's text being composed; ignored unless focused. "" when it ends.
  void SetComposition(std::string_view utf8);
  // Appends typed UTF-8: '\b' deletes the last character, '\n' or '\r' ends the edit and drops the
  // rest, other control characters are ignored, and characters past the limit are dropped. Raises
  // onValueChanged once when the text changed.
  void Type(std::string_view utf8);
  void DeleteBackward();
  // Drops the composition; raises onEndEdit when the field was focused.
  void EndEdit();
  // Sets the text as game code does, without events.
  void SetText(std::string_view value);

  // queries
  bool IsFocused() const { return focused_; }
  const std::string& Text() const { return text; }
  const std::string& Composition() const { return composition_; }
  // The label the text shows in: textLabel, else the node's own Label; may be null.
  Label* DisplayLabel() const;
  static size_t CharacterCount(std::string_view utf8);

 private:
  bool RemoveLastCharacter();
  void Refresh();

  bool focused_ = false;
  std::string composition_;
};

}  // namespace engine
