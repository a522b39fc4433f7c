#pragma once
// Where a block of text sits in its rectangle. Text layout is the renderer's, so the renderer owns
// this; a Label only stores one.

namespace engine {

enum class TextAlign {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT
};

}  // namespace engine
