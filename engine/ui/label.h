#pragma once
// A line or block of text inside its rect. The renderer lays it out (font, wrapping, outline);
// this component is only its data. SetText leaves the string alone when the text is unchanged, so
// a HUD that sets its label every frame allocates nothing.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/text_align.h"

namespace engine {

class Label : public Component {
  ENGINE_COMPONENT(Label)
 public:
  // fields
  std::string text;
  int fontSize = 36;  // canvas units
  Color color;
  TextAlign alignment = TextAlign::MIDDLE_CENTER;
  bool wrap = true;
  bool outline = true;
  bool raycastTarget = false;

  // operations
  void SetText(std::string_view value);

  // queries
  const std::string& Text() const { return text; }
};

}  // namespace engine
