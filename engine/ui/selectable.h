#pragma once
// The part every pointer-driven widget shares (Button, Toggle, TextInput). UISystem finds the
// nearest Selectable at or above the graphic a pointer landed on and drives it through Press,
// Release and Click; the widget only supplies what each of those means. The system has already
// checked interactability before Press and Click, so widgets never see a locked press.

#include "engine/core/component.h"

namespace engine {

class Selectable : public Component {
 public:
  // fields (each widget lists "interactable" in its own table)
  bool interactable = true;

  // Called by UISystem. Press and Release always come in pairs; Click, when it comes, follows the
  // Release of a press that was released over the same widget.
  void Press();
  void Release();
  void Click() { OnPointerClick(); }

  // queries
  // Held down by at least one pointer, for the renderer's pressed look.
  bool IsPressed() const { return presses_ > 0; }

 protected:
  virtual void OnPointerPress() {}
  virtual void OnPointerRelease() {}
  virtual void OnPointerClick() {}

 private:
  int presses_ = 0;
};

}  // namespace engine
