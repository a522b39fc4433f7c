// Pointer events: which widget a press reaches, what locks and passes it, and in what order
// widgets hear about it.

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace {

using engine::Vec2;
using Log = std::vector<std::string>;

// Feeds mouse and touch events to Input, steps frames, and compares the lines that the widgets'
// recorders write. The recorders of a scene share one log, so an exact match proves the order and
// also that no other recorded widget heard anything; tests clear it between steps. PointerTarget
// and IsInteractable are asked directly as well, since a widget can catch a press without acting
// on it. The screen is 1920x1080 at canvas scale 1, so widget sizes and pointer positions are both
// in pixels.
class UIEventsTest : public ::testing::Test, public uitest::UIScene {};

TEST_F(UIEventsTest, ClickReachesTheTopmostWidgetOnly) {
  AddButton("under", nullptr, {100, 100}, {200, 100});
  engine::Button* over = AddButton("over", nullptr, {150, 100}, {200, 100});  // later sibling: on top
  // The buttons span x 100 to 300 and 150 to 350, so x = 200 lies in both and x = 120 in the lower
  // one alone.
  Click({200, 150});
  EXPECT_EQ(log, (Log{"over.press", "over.release", "over.click"}));
  EXPECT_EQ(ui.PointerTarget({200, 150}), &over->GetNode());

  log.clear();
  Click({120, 150});  // only the lower one is there
  EXPECT_EQ(log, (Log{"under.press", "under.release", "under.click"}));

  // A plain image drawn later covers both: it blocks, and nothing clicks.
  engine::Node* cover = AddImage("cover", nullptr, {0, 0}, {400, 400});
  log.clear();
  Click({200, 150});
  Click({120, 150});
  // The message is evaluated only when the check fails, and then the log has a first line to show.
  EXPECT_TRUE(log.empty()) << log.front();
  // With no button on it or above it, the image itself is the target; the search does not go on to
  // the buttons below.
  EXPECT_EQ(ui.PointerTarget({200, 150}), cover);
  EXPECT_EQ(ui.PointerTarget({1000, 1000}), nullptr);

  // A graphic inside a button hands the press to the button; a label is no target by default.
  cover->SetActive(false);
  AddImage("icon", &over->GetNode(), {300, 100}, {20, 20});
  engine::Node* caption = Place("caption", &over->GetNode(), {150, 100}, {50, 50});
  caption->AddComponent<engine::Label>();
  EXPECT_EQ(ui.PointerTarget({305, 105}), &over->GetNode());
  EXPECT_EQ(ui.PointerTarget({160, 110}), &over->GetNode());
  log.clear();
  Click({305, 105});
  EXPECT_EQ(log, (Log{"over.press", "over.release", "over.click"}));
}

TEST_F(UIEventsTest, CanvasSortOrderBeatsCreationOrder) {
  engine::Node* top = world.CreateNode("Top");
  top->AddComponent<engine::Canvas>()->sortOrder = 1;
  AddButton("behind", nullptr, {0, 0}, {100, 100});
  // AddButton puts parentless widgets under canvasNode, so from here they land on the new canvas.
  canvasNode = top;
  AddButton("front", nullptr, {0, 0}, {100, 100});
  Click({50, 50});
  EXPECT_EQ(log, (Log{"front.press", "front.release", "front.click"}));
  log.clear();
  // The new canvas is still the later one, so creation order alone would keep "front" on top. The
  // changed order takes effect on the next click.
  top->GetComponent<engine::Canvas>()->sortOrder = -1;
  Click({50, 50});
  EXPECT_EQ(log, (Log{"behind.press", "behind.release", "behind.click"}));
}

TEST_F(UIEventsTest, LockedWidgetsSwallowThePress) {
  struct Case {
    const char* name;
    void (*lock)(engine::Button& button, engine::CanvasGroup& group);
  };
  // Both locks get the button and the group, and each case changes one of them, so either flag is
  // shown to be enough by itself.
  const Case cases[] = {
      {"button not interactable", [](engine::Button& b, engine::CanvasGroup&) { b.interactable = false; }},
      {"group above not interactable",
       [](engine::Button&, engine::CanvasGroup& g) { g.interactable = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case keeps one lock from leaking into the next. Its log and ui are
    // the ones checked here, not the fixture's.
    uitest::UIScene s;
    engine::Button* behind = s.AddButton("behind", nullptr, {0, 0}, {100, 100});
    engine::Node* panel = s.Place("panel", nullptr, {0, 0}, {100, 100});
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    engine::Button* locked = s.AddButton("locked", panel, {0, 0}, {100, 100});
    c.lock(*locked, *group);
    s.Click({50, 50});
    EXPECT_TRUE(s.log.empty()) << "neither the locked button nor the one behind it acts";
    // The locked button is still what the pointer hits, which is why the press does not fall
    // through to the one behind.
    EXPECT_EQ(s.ui.PointerTarget({50, 50}), &locked->GetNode());
    EXPECT_FALSE(s.ui.IsInteractable(locked->GetNode()));
    // It sits outside the panel, so the group's lock does not extend to it.
    EXPECT_TRUE(s.ui.IsInteractable(behind->GetNode()));
  }
}

TEST_F(UIEventsTest, GroupThatDoesNotBlockLetsThePressThrough) {
  AddButton("behind", nullptr, {0, 0}, {100, 100});
  engine::Node* panel = Place("panel", nullptr, {0, 0}, {100, 100});
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  AddButton("ghost", panel, {0, 0}, {100, 100});
  // A plain image blocks a press by default, so this shows that the group's flag lifts blocking
  // from images as well as buttons.
  AddImage("ghostCover", panel, {0, 0}, {100, 100});
  Click({50, 50});
  EXPECT_EQ(log, (Log{"behind.press", "behind.release", "behind.click"}));

  // Fading a group out is not the same: an invisible cover still blocks.
  group->blocksRaycasts = true;
  // The cover is the last child and lies over "ghost", so neither that button nor the one behind
  // gets the press.
  group->alpha = 0;
  log.clear();
  Click({50, 50});
  EXPECT_TRUE(log.empty());
  // Let presses through again, so that the inner group alone decides what follows.
  group->blocksRaycasts = false;

  // A group below that ignores its parents blocks again.
  engine::Node* inner = Place("inner", panel, {0, 0}, {100, 100});
  // The panel's flag would otherwise reach down to "solid" and send the press on to "behind".
  inner->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
  AddButton("solid", inner, {0, 0}, {100, 100});
  log.clear();
  Click({50, 50});
  EXPECT_EQ(log, (Log{"solid.press", "solid.release", "solid.click"}));
}

TEST_F(UIEventsTest, PressReleaseClickOrderAndTiming) {
  engine::Button* button = AddButton("b", nullptr, {0, 0}, {100, 100});
  input.QueuePointer({50, 50}, engine::PointerAction::DOWN);
  Frame();
  EXPECT_EQ(log, (Log{"b.press"}));
  EXPECT_TRUE(button->IsPressed());
  EXPECT_TRUE(ui.IsPointerOnUI(0)) << "the mouse is touch 0, and it is on the UI";
  // Still inside the button, so moving while pressed does not cost the click.
  input.QueuePointer({60, 60}, engine::PointerAction::MOVE);
  Frame();
  input.QueuePointer({60, 60}, engine::PointerAction::UP);
  Frame();
  EXPECT_EQ(log, (Log{"b.press", "b.release", "b.click"}));
  EXPECT_FALSE(button->IsPressed());

  // Sliding off before letting go releases without a click.
  log.clear();
  // The three events are queued at once, so the loop below steps three frames, as Click() steps
  // two for its pair. The release goes to the button that was pressed, though the pointer has left
  // it.
  input.QueuePointer({50, 50}, engine::PointerAction::DOWN);
  input.QueuePointer({500, 500}, engine::PointerAction::MOVE);
  input.QueuePointer({500, 500}, engine::PointerAction::UP);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(log, (Log{"b.press", "b.release"}));

  // A canceled touch releases without a click; another finger works alongside.
  log.clear();
  input.QueueTouch(4, {50, 50}, engine::TouchPhase::BEGAN);
  Frame();
  // Canceled at the same point inside the button, so it is the phase and not the position that
  // withholds the click.
  input.QueueTouch(4, {50, 50}, engine::TouchPhase::CANCELED);
  Frame();
  EXPECT_EQ(log, (Log{"b.press", "b.release"}));

  // Without mouseAsTouch, the left button is a pointer of its own.
  log.clear();
  // Widgets hear the same three events in the same order whichever way the mouse is delivered.
  input.mouseAsTouch = false;
  Click({50, 50});
  EXPECT_EQ(log, (Log{"b.press", "b.release", "b.click"}));
}

TEST_F(UIEventsTest, ToggleFlipsOnClick) {
  engine::Node* n = AddImage("t", nullptr, {0, 0}, {100, 100});
  auto* toggle = n->AddComponent<engine::Toggle>();
  toggle->onValueChanged.Add<&uitest::Recorder::Changed>(NewRecorder("t"));
  Click({50, 50});
  EXPECT_TRUE(toggle->IsOn());
  Click({50, 50});
  EXPECT_FALSE(toggle->IsOn());
  // The false turns the toggle on without an event. The next call finds it on already, so the log
  // keeps just the lines of the two clicks.
  toggle->SetIsOn(true, false);
  toggle->SetIsOn(true);  // no change, no event
  EXPECT_EQ(log, (Log{"t.on", "t.off"}));
  toggle->interactable = false;
  // The toggle was left on, so a click that got through would show as off.
  Click({50, 50});
  EXPECT_TRUE(toggle->IsOn());
}

TEST_F(UIEventsTest, DestroyedOrHiddenWidgetsStopCatching) {
  engine::Button* button = AddButton("b", nullptr, {0, 0}, {100, 100});
  input.QueuePointer({50, 50}, engine::PointerAction::DOWN);
  Frame();
  // Destroyed between press and release, while the pointer still holds it: the release must find
  // the widget gone and neither log nor crash.
  world.Destroy(&button->GetNode());
  input.QueuePointer({50, 50}, engine::PointerAction::UP);
  Frame();
  Frame();
  EXPECT_EQ(log, (Log{"b.press"})) << "a destroyed button hears nothing more";
  EXPECT_EQ(ui.PointerTarget({50, 50}), nullptr);

  engine::Button* other = AddButton("o", nullptr, {0, 0}, {100, 100});
  // Hiding the canvas takes its widgets out of reach without touching their own state, so showing
  // it again brings the button back. No frame runs between these checks: the queries follow the
  // tree as it stands.
  canvasNode->SetActive(false);
  EXPECT_EQ(ui.PointerTarget({50, 50}), nullptr);
  EXPECT_FALSE(ui.IsInteractable(other->GetNode()));
  canvasNode->SetActive(true);
  EXPECT_EQ(ui.PointerTarget({50, 50}), &other->GetNode());
}

}  // namespace
