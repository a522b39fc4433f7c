/*
 * Creates the nodes, pictures and labels that code-drawn service screens are made of. Place makes
 * the node, and Picture and Text each add a component to it and return that component for further
 * changes.
 */
#include "engine/sdk/overlay_ui.h"

#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine::overlay_ui {

Node* Place(World& world, Node* parent, std::string_view name, Vec2 anchor, Vec2 position, Vec2 size) {
  Node* node = world.CreateNode(name, parent);
  auto* rect = node->AddComponent<RectTransform>();
  // Both anchors are the same point, so the node keeps the given size instead of stretching with
  // its parent.
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return node;
}

Image* Picture(Node* node, Color color, ImageShape shape, float radius, const char* sprite) {
  auto* image = node->AddComponent<Image>();
  image->color = color;
  image->shape = shape;
  image->cornerRadius = radius;
  image->sprite = sprite;
  // Presses pass through by default; a caller that wants them turns this on in the returned image.
  image->raycastTarget = false;
  return image;
}

Label* Text(Node* node, std::string_view text, int size, Color color, TextAlign align, bool outline) {
  auto* label = node->AddComponent<Label>();
  label->SetText(text);
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
  label->outline = outline;
  label->wrap = true;
  return label;
}

}  // namespace engine::overlay_ui
