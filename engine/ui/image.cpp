/*
 * Lists the image's data fields by name; the table binds straight to the members, so nothing here
 * clamps fillAmount as SetFillAmount does.
 */
#include "engine/ui/image.h"

#include "engine/core/component_type.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image, [](FieldTable<Image>& f) {
  f.Field("color", &Image::color);
  f.Field("sprite", &Image::sprite);
  f.Field("fillMethod", &Image::fillMethod);
  f.Field("fillAmount", &Image::fillAmount);
  f.Field("fillOrigin", &Image::fillOrigin);
  f.Field("grey", &Image::grey);
  f.Field("raycastTarget", &Image::raycastTarget);
  f.Field("shape", &Image::shape);
  f.Field("cornerRadius", &Image::cornerRadius);
})

}  // namespace engine
