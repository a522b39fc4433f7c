#pragma once
// Building blocks for the screens the simulated services draw in code (the house advertisement,
// the share sheet): nodes placed at an anchor in the 1920x1080 reference canvas, plain pictures
// and wrapping labels. Pictures take no pointers; the screens' buttons add their own.

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/text_align.h"
#include "engine/ui/image.h"

namespace engine {

class Label;
class Node;
class World;

namespace overlay_ui {

constexpr Color Hex(uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

// A node at `anchor` of its parent, `position` from it, `size` in canvas units.
Node* Place(World& world, Node* parent, std::string_view name, Vec2 anchor, Vec2 position, Vec2 size);
Image* Picture(Node* node, Color color, ImageShape shape = ImageShape::RECT, float radius = 0,
               const char* sprite = "");
Label* Text(Node* node, std::string_view text, int size, Color color,
            TextAlign align = TextAlign::MIDDLE_CENTER, bool outline = false);

}  // namespace overlay_ui
}  // namespace engine
