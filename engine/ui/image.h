#pragma once
// A coloured picture inside its rect: a named sprite tinted by the colour, or a plain shape when the
// sprite is empty. Renderers find sprites by name (the GL one: Sprites/<name>.png in the assets
// folder, else a generated HUD shape such as "circulo", "anel", "seta" or "brilho"); a name found
// nowhere is logged once and drawn as the plain shape. The shape also cuts the sprite. A fill
// method shows only part of it (progress bars, round timers); grey draws it with the locked
// picture material. Images catch pointers by default, so a panel background blocks what is behind.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class FillMethod { NONE, HORIZONTAL, VERTICAL, RADIAL };
enum class ImageShape { RECT, ROUNDED, CIRCLE };

class Image : public Component {
  ENGINE_COMPONENT(Image)
 public:
  // fields
  Color color;
  std::string sprite;
  FillMethod fillMethod = FillMethod::NONE;
  float fillAmount = 1;  // read through FillAmount(): data may hold any number
  int fillOrigin = 0;    // which edge (or, for RADIAL, which quarter) the fill starts from
  bool grey = false;
  bool raycastTarget = true;
  ImageShape shape = ImageShape::RECT;
  float cornerRadius = 0;  // canvas units, for ROUNDED

  // operations
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

  // queries
  float FillAmount() const { return Clamp01(fillAmount); }
};

}  // namespace engine
