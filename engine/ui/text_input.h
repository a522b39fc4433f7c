#pragma once
// A one-line text field. A click focuses it; while focused, UISystem feeds it the text typed each
// frame, Backspace deletes the last character (a whole UTF-8 sequence), and Enter, a press
// elsewhere, or losing interactability ends the edit. The limit counts characters (code points),
// never bytes, so a name in Chinese gets as many letters as one in English. The placeholder node is
// shown while the text is empty.

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class TextInput : public Selectable {
  ENGINE_COMPONENT(TextInput)
 public:
  // fields
  std::string text;
  int characterLimit = 0;  // 0 = no limit
  Ref<Node> placeholder;

  // events
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  // hooks
  void Start() override { RefreshPlaceholder(); }
  void LateUpdate() override { RefreshPlaceholder(); }
  void OnDisable() override { EndEdit(); }

  // operations (UISystem calls these for the keyboard and for TypeText)
  void BeginEdit() { focused_ = true; }
  // Appends typed UTF-8: '\b' deletes the last character, '\n' or '\r' ends the edit and drops the
  // rest, other control characters are ignored, and characters past the limit are dropped. Raises
  // onValueChanged once when the text changed.
  void Type(std::string_view utf8);
  void DeleteBackward();
  // Raises onEndEdit when the field was focused.
  void EndEdit();
  // Sets the text as game code does, without events.
  void SetText(std::string_view value);

  // queries
  bool IsFocused() const { return focused_; }
  const std::string& Text() const { return text; }
  static size_t CharacterCount(std::string_view utf8);

 private:
  bool RemoveLastCharacter();
  void RefreshPlaceholder();

  bool focused_ = false;
};

}  // namespace engine
