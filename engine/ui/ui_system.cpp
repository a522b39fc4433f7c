/*
 * Lays out, draws and drives the canvases registered with it. Walk goes through the root canvases
 * in sort order and down their nodes, working out each node's frame and group state on the way;
 * BuildDrawList and HitTest both run on it, so what is drawn on top is also what a pointer hits.
 * OnInput feeds the keyboard to the focused field, then turns touches and the mouse into Press and
 * Release, which find the Selectable to call. The screen size comes through world_, which
 * AddCanvas and OnInput set.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_input.h"

namespace engine {
namespace {

// Stands in while there is no world, or the world has no Screen system.
constexpr Vec2 kDefaultScreenSize{1280, 720};

// A node waiting to be destroyed counts as hidden at once, so it is neither drawn nor hit.
bool Visible(const Node& node) { return node.ActiveInHierarchy() && !node.IsDestroyPending(); }

}  // namespace

// Reserved so that adding and sorting up to 16 canvases does not allocate.
UISystem::UISystem() {
  canvases_.reserve(16);
  sorted_.reserve(16);
}

// ---- layout ------------------------------------------------------------------------------------

Vec2 UISystem::ScreenSize() const {
  if (world_)
    if (const Screen* screen = world_->GetSystem<Screen>()) return screen->Size();
  return kDefaultScreenSize;
}

Rect UISystem::Frame::ToScreen() const {
  // A negative scale swaps the two corners, so the minimum and maximum are taken again below.
  const Vec2 a = offset + scale * local.min;
  const Vec2 b = offset + scale * local.max;
  return Rect{glm::min(a, b), glm::max(a, b)};
}

UISystem::Frame UISystem::CanvasFrame(const Canvas& canvas) const {
  const Vec2 screen = ScreenSize();
  float s = canvas.ScaleFactor(screen);
  // Written as a negation so that NaN falls back to 1 along with zero and negatives; the division
  // below relies on it.
  if (!(s > 0)) s = 1;
  Frame f;
  f.local = Rect{{0, 0}, screen / s};
  f.scale = {s, s};
  return f;
}

UISystem::Frame UISystem::ChildFrame(const Frame& parent, const Node& child) {
  const RectTransform* rt = child.GetComponent<RectTransform>();
  // Without a RectTransform the node takes its parent's frame unchanged, so even its local scale
  // has no effect.
  if (!rt) return parent;
  const Rect& p = parent.local;
  // In a parent spanning 0 to 400, anchors 0 and 1 with a sizeDelta of -20 give a size of 380. A
  // pivot of 0.5 with no offset lands at 200, so the rect spans 10 to 390.
  const Vec2 anchorMin = p.min + p.Size() * rt->anchorMin;
  const Vec2 anchorMax = p.min + p.Size() * rt->anchorMax;
  const Vec2 size = (anchorMax - anchorMin) + rt->sizeDelta;
  const Vec2 pivot = anchorMin + (anchorMax - anchorMin) * rt->pivot + rt->anchoredPosition;

  Frame f;
  f.local.min = pivot - size * rt->pivot;
  f.local.max = f.local.min + size;
  // Scaling about the pivot, then the parent's mapping: screen = o + k * (pivot + s * (x - pivot)).
  const Vec2 s(child.LocalScale().x, child.LocalScale().y);
  // With parent offset 0 and scale 1, a pivot at 200 and s = 0.5 give an offset of 100: x = 200
  // stays at 200, while x = 10 moves to 105.
  f.offset = parent.offset + parent.scale * pivot * (Vec2(1, 1) - s);
  f.scale = parent.scale * s;
  return f;
}

// Climbs to the top and keeps overwriting, so the last canvas met is the outermost. An enabled
// canvas wins over disabled ones; a disabled one is returned when no other is found, so its nodes
// can still be laid out. depth receives the steps from the node up to the chosen canvas: 0 when it
// is on the node itself, -1 when there is none.
const Canvas* UISystem::RootCanvasOf(const Node& node, int* depth) {
  const Canvas* outermost = nullptr;
  const Canvas* outermostEnabled = nullptr;
  int d = 0, atAny = -1, atEnabled = -1;
  for (const Node* n = &node; n; n = n->Parent(), ++d)
    if (const Canvas* c = n->GetComponent<Canvas>()) {
      outermost = c;
      atAny = d;
      if (c->Enabled()) {
        outermostEnabled = c;
        atEnabled = d;
      }
    }
  if (depth) *depth = outermostEnabled ? atEnabled : atAny;
  return outermostEnabled ? outermostEnabled : outermost;
}

// A canvas below an enabled one is reached while walking that one; treating it as a root too would
// visit its nodes twice.
bool UISystem::IsRootCanvas(const Canvas& canvas) {
  for (const Node* n = canvas.GetNode().Parent(); n; n = n->Parent())
    if (const Canvas* c = n->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

// Visibility is not considered, so a hidden node still gets a rect.
Rect UISystem::ScreenRect(const Node& node) const {
  int depth = 0;
  const Canvas* canvas = RootCanvasOf(node, &depth);
  if (!canvas) return Rect{};
  // The chain from just below the canvas down to the node, without allocating.
  constexpr int kMaxDepth = 64;
  if (depth >= kMaxDepth) {
    Log::Line(Concat("ui: ", node.Path(), " is nested too deeply to lay out"));
    return Rect{};
  }
  std::array<const Node*, kMaxDepth> chain{};
  const Node* n = &node;
  // chain[0] is the node and chain[depth - 1] the canvas's direct child, hence the backward loop
  // below. At depth 0 both loops are skipped and the canvas's own rect comes out.
  for (int i = 0; i < depth; ++i, n = n->Parent()) chain[static_cast<size_t>(i)] = n;
  Frame f = CanvasFrame(*canvas);
  for (int i = depth - 1; i >= 0; --i) f = ChildFrame(f, *chain[static_cast<size_t>(i)]);
  return f.ToScreen();
}

const std::vector<Canvas*>& UISystem::SortedCanvases() const {
  // Sorts a copy, since canvases_ must stay in enable order to settle ties. The returned list is
  // shared, and the next call overwrites it.
  sorted_.assign(canvases_.begin(), canvases_.end());
  // Insertion sort: stable, so equal orders keep their enable order, and it never allocates.
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0 && sorted_[j - 1]->sortOrder > sorted_[j]->sortOrder; --j)
      std::swap(sorted_[j - 1], sorted_[j]);
  return sorted_;
}

// ---- groups ------------------------------------------------------------------------------------

UISystem::Groups UISystem::ApplyGroups(const Node& node, Groups groups) {
  for (const auto& component : node.Components()) {
    const auto* g = dynamic_cast<const CanvasGroup*>(component.get());
    if (!g || !g->Enabled()) continue;
    // Drops what came from above before this group's own values apply: alpha 0.5 under a group of
    // 0.2 gives 0.5 instead of 0.1.
    if (g->ignoreParentGroups) groups = Groups{};
    groups.alpha *= g->alpha;
    groups.interactable = groups.interactable && g->interactable;
    groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts;
  }
  return groups;
}

// Gathers the groups by climbing, for a node that was not reached through a walk. A null node
// gives the default state.
UISystem::Groups UISystem::GroupsFrom(const Node* node) {
  Groups groups;
  for (; node; node = node->Parent()) {
    bool stop = false;
    for (const auto& component : node->Components()) {
      const auto* g = dynamic_cast<const CanvasGroup*>(component.get());
      if (!g || !g->Enabled()) continue;
      groups.alpha *= g->alpha;
      groups.interactable = groups.interactable && g->interactable;
      groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts;
      // The stop is only noted here, so the node's remaining groups still count and just its
      // ancestors are left out.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return groups;
}

// ---- walking in drawing order ------------------------------------------------------------------

template <class Visit>
void UISystem::Walk(Visit&& visit) const {
  for (Canvas* canvas : SortedCanvases()) {
    Node& node = canvas->GetNode();
    if (!Visible(node) || !IsRootCanvas(*canvas)) continue;
    // A root canvas may itself hang below nodes with groups, so the walk starts from their state;
    // the canvas's own groups are added in WalkNode.
    WalkNode(node, CanvasFrame(*canvas), GroupsFrom(node.Parent()), visit);
  }
}

template <class Visit>
void UISystem::WalkNode(Node& node, const Frame& frame, Groups groups, Visit& visit) const {
  groups = ApplyGroups(node, groups);
  // The node is visited before its children, which puts children over their parent and later
  // siblings over earlier ones.
  visit(node, frame, groups);
  // By index: a handler may have added children, which are then drawn from the next walk.
  const size_t count = node.ChildCount();
  // The second bound keeps the index valid if children were removed during the walk.
  for (size_t i = 0; i < count && i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (Visible(*child)) WalkNode(*child, ChildFrame(frame, *child), groups, visit);
  }
}

// A node with both widgets gives two items, the image first, so that its label is drawn over it.
// Disabled widgets are left out, and a node without an enabled one adds nothing, though its
// children are still visited.
void UISystem::BuildDrawList(std::vector<UIDrawItem>& out) const {
  out.clear();
  Walk([&out](Node& node, const Frame& frame, const Groups& groups) {
    const Image* image = node.GetComponent<Image>();
    const Label* label = node.GetComponent<Label>();
    if (!(image && image->Enabled()) && !(label && label->Enabled())) return;
    UIDrawItem item;
    item.node = &node;
    item.rect = frame.ToScreen();
    item.scale = frame.scale.y;
    if (image && image->Enabled()) {
      item.kind = UIWidgetKind::IMAGE;
      item.color = image->color;
      item.color.a *= groups.alpha;
      item.image = image;
      out.push_back(item);
    }
    if (label && label->Enabled()) {
      item.kind = UIWidgetKind::LABEL;
      item.color = label->color;
      item.color.a *= groups.alpha;
      // The same item may have just served the image, so that pointer must be cleared.
      item.image = nullptr;
      item.label = label;
      out.push_back(item);
    }
  });
}

// ---- hit testing -------------------------------------------------------------------------------

bool UISystem::IsRaycastTarget(const Node& node) {
  for (const auto& component : node.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get()); image && image->raycastTarget)
      return true;
    if (const auto* label = dynamic_cast<const Label*>(component.get()); label && label->raycastTarget)
      return true;
  }
  return false;
}

Node* UISystem::HitTest(Vec2 point) const {
  // Whatever is drawn last is on top, so the last match wins.
  Node* top = nullptr;
  Walk([&top, point](Node& node, const Frame& frame, const Groups& groups) {
    // Alpha plays no part: a raycast target faded to 0 still catches pointers while its groups
    // block raycasts.
    if (groups.blocksRaycasts && IsRaycastTarget(node) && frame.ToScreen().Contains(point)) top = &node;
  });
  return top;
}

// Climbs from the hit graphic, so a press on a label inside a button reaches the button. A
// disabled Selectable is passed over, and one further up may answer; a locked one is still
// returned, which lets the caller swallow the press.
Selectable* UISystem::FindHandler(Node& hit) {
  for (Node* n = &hit; n; n = n->Parent())
    for (const auto& component : n->Components())
      if (auto* s = dynamic_cast<Selectable*>(component.get()); s && s->Enabled()) return s;
  return nullptr;
}

// Gives the node that would answer a press at this point: the widget's, or the hit graphic's own
// when no widget is above it. Null means that no raycast target lies there.
Node* UISystem::PointerTarget(Vec2 point) const {
  Node* hit = HitTest(point);
  if (!hit) return nullptr;
  Selectable* handler = FindHandler(*hit);
  return handler ? &handler->GetNode() : hit;
}

// A node without a Selectable is judged by its visibility and its groups alone.
bool UISystem::IsInteractable(const Node& node) const {
  if (!Visible(node)) return false;
  if (const Selectable* own = node.GetComponent<Selectable>())
    if (!own->interactable || !own->Enabled()) return false;
  return GroupsFrom(&node).interactable;
}

// ---- pointers ----------------------------------------------------------------------------------

void UISystem::OnInput(World& world) {
  world_ = &world;
  const Input* input = world.GetSystem<Input>();
  if (!input) return;
  // Keys first: what was typed before a press that ends the edit still belongs to the field.
  ProcessKeyboard(*input);
  ProcessPointers(world, *input);
}

void UISystem::ProcessPointers(World& world, const Input& input) {
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch touch = input.GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::BEGAN: Press(world, touch.fingerId, touch.position); break;
      case TouchPhase::ENDED: Release(touch.fingerId, touch.position, true); break;
      case TouchPhase::CANCELED: Release(touch.fingerId, touch.position, false); break;
      case TouchPhase::MOVED:
      case TouchPhase::STATIONARY: break;
    }
  }
  // A mouse that acts as a touch has come through the loop above, so reading it here as well would
  // press twice.
  if (!input.mouseAsTouch) {
    if (input.GetPointerDown(0)) Press(world, kMousePointerId, input.PointerPosition());
    if (input.GetPointerUp(0)) Release(kMousePointerId, input.PointerPosition(), true);
  }
  // A finger that vanished without ending (the mouse stopped acting as a touch, say) lets go.
  for (PointerState& p : pointers_) {
    if (!p.active) continue;
    const bool present = p.id == kMousePointerId ? !input.mouseAsTouch && input.GetPointer(0)
                                                 : input.FindTouch(p.id) != nullptr;
    // Not completed, so the widget gets its release but no click.
    if (!present) Release(p.id, input.PointerPosition(), false);
  }
}

UISystem::PointerState* UISystem::FindPointer(int pointerId) {
  for (PointerState& p : pointers_)
    if (p.active && p.id == pointerId) return &p;
  return nullptr;
}

void UISystem::Press(World& world, int pointerId, Vec2 point) {
  if (FindPointer(pointerId)) Release(pointerId, point, false);  // its end was never seen
  PointerState* state = nullptr;
  for (PointerState& p : pointers_)
    if (!p.active) {
      state = &p;
      break;
    }
  // With every slot taken the extra pointer is ignored altogether: it reaches neither a widget nor
  // the world.
  if (!state) return;
  state->id = pointerId;
  state->active = true;
  state->pressed.Reset();

  Node* hit = HitTest(point);
  Selectable* handler = hit ? FindHandler(*hit) : nullptr;
  // A press anywhere but on the field being edited ends its edit.
  if (TextInput* focused = FocusedInput(); focused && handler != focused) ClearFocus();

  // Fixed at the press, so IsPointerOnUI tells where the hold began even after the pointer has
  // moved off.
  state->onUI = hit != nullptr;
  // The slot stays active with nothing pressed, so the release of a tap on the world calls no
  // widget.
  if (!hit) {
    WorldTap(world, point, ScreenSize());
    return;
  }
  // A locked widget swallows the press: it is on the UI, and nothing happens.
  if (!handler || !IsInteractable(handler->GetNode())) return;
  state->pressed = handler;
  handler->Press();
}

void UISystem::Release(int pointerId, Vec2 point, bool completed) {
  PointerState* state = FindPointer(pointerId);
  if (!state) return;
  // The slot is freed before any handler runs, so a nested Release of the same pointer finds
  // nothing and cannot release the widget twice.
  state->active = false;
  Selectable* pressed = state->pressed.Get();
  state->pressed.Reset();
  // A widget on its way out hears nothing more; a hidden one still hears the release, so its
  // presses stay paired, but no click.
  if (!pressed || pressed->IsDestroyPending() || pressed->GetNode().IsDestroyPending()) return;

  pressed->Release();
  // Asked again because the widget may have been hidden or locked since the press, even by its own
  // release handler.
  if (!completed || !IsInteractable(pressed->GetNode())) return;
  Node* hit = HitTest(point);
  // Widgets are compared, not graphics: pressing a button's label and letting go over its picture
  // is still a click.
  if (!hit || FindHandler(*hit) != pressed) return;  // slid off before letting go
  pressed->Click();
  // The focus comes with a full click, not the press, so sliding off a field leaves it unfocused.
  if (auto* input = dynamic_cast<TextInput*>(pressed)) Focus(*input);
}

bool UISystem::IsPointerOnUI(int pointerId) const {
  for (const PointerState& p : pointers_)
    if (p.active && p.id == pointerId) return p.onUI;
  return false;
}

// ---- keyboard focus ----------------------------------------------------------------------------

TextInput* UISystem::FocusedInput() const {
  TextInput* input = focused_.Get();
  // A field can end its edit by itself, when disabled for instance, so the stored reference counts
  // only while the field agrees.
  return input && input->IsFocused() ? input : nullptr;
}

void UISystem::Focus(TextInput& input) {
  // The old field raises onEndEdit before the new one takes the focus; focusing the current field
  // again does not end its edit.
  if (TextInput* current = FocusedInput(); current && current != &input) current->EndEdit();
  focused_ = &input;
  input.BeginEdit();
}

void UISystem::ClearFocus() {
  if (TextInput* current = FocusedInput()) current->EndEdit();
  focused_.Reset();
}

void UISystem::ProcessKeyboard(const Input& input) {
  TextInput* field = FocusedInput();
  if (!field) {
    focused_.Reset();
    return;
  }
  // A field hidden or locked since the last frame ends its edit before this frame's text can reach
  // it.
  if (!IsInteractable(field->GetNode())) {
    ClearFocus();
    return;
  }
  if (!input.TypedText().empty()) field->Type(input.TypedText());
  // The focus is checked at each step because a typed newline or an event handler may have ended
  // the edit, and later keys must not change a finished field.
  if (field->IsFocused() && input.GetKeyDown(Key::BACKSPACE)) field->DeleteBackward();
  if (field->IsFocused() && input.GetKeyDown(Key::ENTER)) field->EndEdit();
  if (!field->IsFocused()) focused_.Reset();
}

void UISystem::TypeText(Node& node, std::string_view text) {
  TextInput* field = node.GetComponent<TextInput>();
  if (!field) {
    Log::Line(Concat("ui: cannot type into ", node.Path(), ": it has no TextInput"));
    return;
  }
  if (!IsInteractable(node)) {
    Log::Line(Concat("ui: cannot type into ", node.Path(), ": it is not interactable"));
    return;
  }
  // Does the whole edit in one call, so the field raises its events as it does for typed input.
  // Another focused field ends its edit first; if the text holds a newline the edit is already
  // over, and ClearFocus only drops the reference.
  Focus(*field);
  field->Type(text);
  ClearFocus();
}

// ---- canvases and scenes -----------------------------------------------------------------------

void UISystem::AddCanvas(Canvas& canvas) {
  // Taken from the canvas so that layout finds the screen size before the first OnInput.
  world_ = &canvas.GetWorld();
  // Adding a canvas twice keeps its first place, so it is walked once and its tie order stands.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UISystem::OnSceneUnloaded(World&) {
  // Held pointers and the focus are forgotten without calling their widgets. A pointer still down
  // has no slot afterwards, so its later release does nothing.
  for (PointerState& p : pointers_) p = PointerState{};
  focused_.Reset();
}

}  // namespace engine
