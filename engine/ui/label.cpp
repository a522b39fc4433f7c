/*
 * Lists the label's data fields and replaces its text, copying the characters so that the caller's
 * view need not outlive the call.
 */
#include "engine/ui/label.h"

#include "engine/core/component_type.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Label, [](FieldTable<Label>& f) {
  f.Field("text", &Label::text);
  f.Field("fontSize", &Label::fontSize);
  f.Field("color", &Label::color);
  f.Field("alignment", &Label::alignment);
  f.Field("wrap", &Label::wrap);
  f.Field("outline", &Label::outline);
  f.Field("raycastTarget", &Label::raycastTarget);
})

void Label::SetText(std::string_view value) {
  if (text == value) return;
  text.assign(value.data(), value.size());
}

}  // namespace engine
