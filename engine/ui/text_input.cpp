/*
 * Edits a one-line UTF-8 string at its end. UISystem sends typed text through Type and Backspace
 * through DeleteBackward, which raise onValueChanged after a change, and EndEdit closes the edit.
 * Refresh, run at the start and in LateUpdate, copies the text to textLabel and switches the
 * placeholder, so both follow a change from any source without being told of it.
 */
#include "engine/ui/text_input.h"

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

// Length of the UTF-8 sequence that starts with this byte; a stray or invalid byte counts as one
// character on its own, so broken text never swallows its neighbours.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

ENGINE_REGISTER_COMPONENT(TextInput, [](FieldTable<TextInput>& f) {
  f.Field<bool>("interactable", &TextInput::interactable);
  f.Field("text", &TextInput::text);
  f.Field("characterLimit", &TextInput::characterLimit);
  f.Field("placeholder", &TextInput::placeholder);
  f.Field("textLabel", &TextInput::textLabel);
})

size_t TextInput::CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++count) {
    size_t len = SequenceLength(static_cast<unsigned char>(utf8[i]));
    // A truncated sequence at the end is still one character.
    for (size_t k = 1; k < len; ++k)
      if (i + k >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[i + k]))) {
        // Stops at the first byte that does not continue the sequence: E2 82 41 counts as two
        // characters, the cut-off pair and then 'A'.
        len = k;
        break;
      }
    i += len;
  }
  return count;
}

void TextInput::Type(std::string_view utf8) {
  bool changed = false;
  size_t count = CharacterCount(text);
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t len = SequenceLength(lead);
    for (size_t k = 1; k < len; ++k)
      if (i + k >= utf8.size() || !IsContinuation(static_cast<unsigned char>(utf8[i + k]))) {
        len = k;
        break;
      }
    const std::string_view character = utf8.substr(i, len);
    i += len;

    if (lead < 0x20 || lead == 0x7F) {
      if (lead == '\b') {
        if (RemoveLastCharacter()) {
          changed = true;
          --count;
        }
      } else if (lead == '\n' || lead == '\r') {
        // Raised before the edit ends, so listeners get the final value through onValueChanged
        // ahead of onEndEdit.
        if (changed) onValueChanged.Raise(text);
        EndEdit();
        return;
      }
      continue;
    }
    // Skips this character alone, not the rest: a '\b' later in the same input can still make room
    // for what follows it.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) continue;
    text.append(character);
    ++count;
    changed = true;
  }
  if (changed) onValueChanged.Raise(text);
}

void TextInput::DeleteBackward() {
  if (RemoveLastCharacter()) onValueChanged.Raise(text);
}

bool TextInput::RemoveLastCharacter() {
  if (text.empty()) return false;
  size_t start = text.size() - 1;
  // Steps back over at most three continuation bytes to reach the lead: in 61 E2 82 AC start goes
  // from 3 to 1, and all three bytes of the last character go.
  while (start > 0 && text.size() - start < 4 && IsContinuation(static_cast<unsigned char>(text[start])))
    --start;
  // Broken text loses one byte at a time, as CharacterCount counted it.
  if (SequenceLength(static_cast<unsigned char>(text[start])) != text.size() - start) start = text.size() - 1;
  text.erase(start);
  return true;
}

void TextInput::Update() {
  if (!focused_) return;
  if (const Input* input = GetWorld().GetSystem<Input>()) SetComposition(input->CompositionText());
}

void TextInput::SetComposition(std::string_view utf8) {
  if (!focused_ || composition_ == utf8) return;
  composition_.assign(utf8.data(), utf8.size());
}

Label* TextInput::DisplayLabel() const {
  if (Label* label = textLabel.Get()) return label;
  return GetNode().GetComponent<Label>();
}

void TextInput::EndEdit() {
  composition_.clear();
  if (!focused_) return;
  // Cleared before the event, so a handler that ends the edit again or disables the field does not
  // raise onEndEdit twice.
  focused_ = false;
  onEndEdit.Raise(text);
}

void TextInput::SetText(std::string_view value) {
  if (text == value) return;
  text.assign(value.data(), value.size());
}

void TextInput::Refresh() {
  if (Label* label = textLabel.Get()) label->SetText(text);
  Node* node = placeholder.Get();
  if (!node) return;
  const bool show = text.empty() && composition_.empty();
  // Compared first, so that SetActive runs on a real change and not on every frame.
  if (node->ActiveSelf() != show) node->SetActive(show);
}

}  // namespace engine
