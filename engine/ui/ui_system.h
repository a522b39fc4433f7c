#pragma once
// The UI's frame: layout, hit testing, pointer events, keyboard focus and the draw list.
//
// Layout. Each enabled Canvas covers the screen (from the Screen system, else 1280x720) and
// scales canvas units to pixels by its ScaleFactor. Below it, every node with a RectTransform is
// placed inside its parent's rect; a node without one shares its parent's rect. Rects are in screen
// pixels, origin bottom left, and are computed when asked, never cached, so moving a node needs no
// invalidation.
//
// Drawing order is canvases by sortOrder, then the hierarchy in pre-order; what is drawn last is
// topmost. A pointer hits the topmost raycast target under it: an enabled Image or Label with
// raycastTarget, on an active node, with no CanvasGroup above it that stops blocking raycasts (an
// alpha of 0 still blocks). The press goes to the nearest Selectable at or above that graphic; if
// the widget or a group above it is not interactable, the press is swallowed. A press that hits
// nothing of the UI is a world tap: the main camera's ray through the point, and OnTap() on every
// enabled component of the node the physics ray cast finds.
//
// Every touch is a pointer; so is the left mouse button when the Input system does not already
// turn it into touch 0. Input must be added to the world before this system, so that its snapshot
// is fresh when OnInput runs here.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Image;
class Label;
class Node;
class Selectable;
class TextInput;

enum class UIWidgetKind { IMAGE, LABEL };

struct UIDrawItem {
  const Node* node = nullptr;
  Rect rect;  // screen pixels
  UIWidgetKind kind = UIWidgetKind::IMAGE;
  Color color;                   // the widget's colour, its alpha times the groups' alpha
  float scale = 1;               // screen pixels per canvas unit here, for font sizes and corner radii
  const Label* label = nullptr;  // set for LABEL
  const Image* image = nullptr;  // set for IMAGE
};

class UISystem : public System {
 public:
  static constexpr int kMousePointerId = -1;
  static constexpr int kMaxPointers = Input::kMaxTouches + 1;  // every finger and the mouse

  UISystem();

  // ---- queries ----
  Vec2 ScreenSize() const;
  // The node's rect in screen pixels; an empty rect when the node is under no Canvas.
  Rect ScreenRect(const Node& node) const;
  // The handler a press at this point would reach, or the topmost blocking raycast target when it
  // has none; null when nothing of the UI is there.
  Node* PointerTarget(Vec2 screenPoint) const;
  // True when a raycast target of the UI is under this point.
  bool IsOverUI(Vec2 screenPoint) const { return HitTest(screenPoint) != nullptr; }
  // The node is active, its own widget (if any) is interactable and enabled, and every group above
  // it is interactable.
  bool IsInteractable(const Node& node) const;
  // True while the touch (or kMousePointerId) that began on the UI is held: game code leaves
  // such a touch alone.
  bool IsPointerOnUI(int pointerId) const;
  // The text field being edited, or null.
  TextInput* FocusedInput() const;

  // ---- operations ----
  // Focuses the field, types the text through the keyboard path, then ends the edit.
  void TypeText(Node& textInput, std::string_view text);
  // Focus moves here; a field being edited ends its edit first.
  void Focus(TextInput& input);
  void ClearFocus();

  // ---- drawing ----
  // Every visible Image and Label, in drawing order (an Image before a Label on the same node).
  // The list is cleared first; its capacity is kept.
  void BuildDrawList(std::vector<UIDrawItem>& out) const;

  // ---- system ----
  void OnInput(World& world) override;
  void OnSceneUnloaded(World& world) override;

  // Called by Canvas from OnEnable and OnDisable.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  struct Groups {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // Canvas units of this node's space to screen pixels: screen = offset + scale * local.
  struct Frame {
    Rect local;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Rect ToScreen() const;
  };
  struct PointerState {
    int id = 0;
    bool active = false;
    bool onUI = false;
    Ref<Selectable> pressed;  // the handler that took the press, if any
  };

  // layout
  Frame CanvasFrame(const Canvas& canvas) const;
  // The outermost enabled Canvas at or above the node (else the outermost Canvas), or null.
  static const Canvas* RootCanvasOf(const Node& node, int* depth);
  static Frame ChildFrame(const Frame& parent, const Node& child);
  static bool IsRootCanvas(const Canvas& canvas);
  const std::vector<Canvas*>& SortedCanvases() const;
  // Calls visit(node, frame, groups) for every active node under the root canvases, in drawing
  // order.
  template <class Visit>
  void Walk(Visit&& visit) const;
  template <class Visit>
  void WalkNode(Node& node, const Frame& frame, Groups groups, Visit& visit) const;
  static Groups ApplyGroups(const Node& node, Groups groups);
  // The groups on this node and its ancestors, up to one that ignores its parents.
  static Groups GroupsFrom(const Node* node);

  // hit testing
  Node* HitTest(Vec2 screenPoint) const;
  static bool IsRaycastTarget(const Node& node);
  static Selectable* FindHandler(Node& hit);

  // pointers
  void ProcessPointers(World& world, const Input& input);
  void ProcessKeyboard(const Input& input);
  void Press(World& world, int pointerId, Vec2 point);
  void Release(int pointerId, Vec2 point, bool completed);
  PointerState* FindPointer(int pointerId);
  // The world tap, apart from the UI: camera ray and physics ray cast (ui_world_tap.cpp).
  static void WorldTap(World& world, Vec2 screenPoint, Vec2 screenSize);

  World* world_ = nullptr;
  std::vector<Canvas*> canvases_;  // in the order they were enabled
  mutable std::vector<Canvas*> sorted_;
  std::array<PointerState, kMaxPointers> pointers_{};
  Ref<TextInput> focused_;
};

}  // namespace engine
