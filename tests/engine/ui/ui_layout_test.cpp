// Canvas scaling and rect layout: where a node lands on screen, in pixels from the bottom left.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Checks layout arithmetic against pixel values worked out by hand. The tests build nodes from
// anchors, pivot, position and size, then ask UISystem for a node's screen rect or for the whole
// draw list. They step no frame: they change the screen size or the canvas match and ask again, so
// the answers have to follow the current values. Rects are compared corner by corner with a small
// tolerance, because scales such as 2/3 are not exact in floats.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  constexpr float kTolerance = 0.01f;
  EXPECT_NEAR(got.min.x, want.min.x, kTolerance) << what;
  EXPECT_NEAR(got.min.y, want.min.y, kTolerance) << what;
  EXPECT_NEAR(got.max.x, want.max.x, kTolerance) << what;
  EXPECT_NEAR(got.max.y, want.max.y, kTolerance) << what;
}

TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // The default reference is 1920x1080. A 3840x1080 screen has ratios 2 and 1, and halfway between
  // their logarithms is the square root of 2 x 1, about 1.414. Portrait gives 0.5625 and 1.778,
  // whose product is 1. At 1280x720 both ratios are 2/3, so the match makes no difference.
  const std::vector<Case> cases = {
      {{1920, 1080}, 0.5f, 1.0f},
      {{1280, 720}, 0.5f, 2.0f / 3.0f},
      {{3840, 1080}, 0.0f, 2.0f},             // width only
      {{3840, 1080}, 1.0f, 1.0f},             // height only
      {{3840, 1080}, 0.5f, std::sqrt(2.0f)},  // geometric mean, not 1.5
      {{1080, 1920}, 0.5f, 1.0f},             // portrait: the two ratios cancel
  };
  engine::World world;
  engine::Canvas* canvas = world.CreateNode("Canvas")->AddComponent<engine::Canvas>();
  for (const Case& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // A zero width would mean dividing by zero. The height alone would still give 2/3 here, so 1
  // shows that the whole factor falls back, not just the broken half.
  canvas->referenceResolution = {0, 1080};
  EXPECT_EQ(canvas->ScaleFactor({1280, 720}), 1.0f) << "a broken reference falls back to 1";
}

class UILayoutTest : public ::testing::Test {
 protected:
  // The comma expression adds Input before UISystem, the same order as in the shared test scene,
  // and binds ui to the second one.
  UILayoutTest()
      : screen(world.AddSystem<engine::Screen>()),
        ui((world.AddSystem<engine::Input>(), world.AddSystem<engine::UISystem>())) {
    canvasNode = world.CreateNode("Canvas");
    canvas = canvasNode->AddComponent<engine::Canvas>();
  }

  // Position and size are in canvas units, so they turn into pixels only after the canvas scale.
  engine::Node* Add(const char* name, engine::Node* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                    Vec2 position, Vec2 size) {
    engine::Node* n = world.CreateNode(name, parent);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return n;
  }

  // Declared before the references, which are bound to systems inside it: members are initialised
  // in declaration order.
  engine::World world;
  engine::Screen& screen;
  engine::UISystem& ui;
  engine::Node* canvasNode;
  engine::Canvas* canvas;
};

TEST_F(UILayoutTest, AnchorsPivotAndCanvasScale) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect at1080p;       // on the reference screen, scale 1
    Rect atWideHeight;  // 2560x1080 matched on height: still scale 1, but wider
  };
  // The size is added to the span of the anchors, and the pivot point is set at the anchor plus
  // the position. Stretched: 1920 - 40 = 1880 wide and centred, so x runs from 20 to 1900. Top
  // right: the pivot corner is at 1920 - 10 = 1910 and 1080 - 10 = 1070, and 50x60 reaches back to
  // 1860 and 1010. The top bar hangs 120 down from 1080, to 960.
  const std::vector<Case> cases = {
      {"defaults: centred 100x100",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {100, 100},
       {{910, 490}, {1010, 590}},
       {{1230, 490}, {1330, 590}}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -20},
       {{20, 10}, {1900, 1070}},
       {{20, 10}, {2540, 1070}}},
      {"pinned bottom left",
       {0, 0},
       {0, 0},
       {0, 0},
       {30, 40},
       {200, 100},
       {{30, 40}, {230, 140}},
       {{30, 40}, {230, 140}}},
      {"pinned top right, pivot in its corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {50, 60},
       {{1860, 1010}, {1910, 1070}},
       {{2500, 1010}, {2550, 1070}}},
      {"bar across the top",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {0, 0},
       {0, 120},
       {{0, 960}, {1920, 1080}},
       {{0, 960}, {2560, 1080}}},
      {"offset from the centre",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {-100, 50},
       {20, 20},
       {{850, 580}, {870, 600}},
       {{1170, 580}, {1190, 600}}},
  };
  for (const Case& c : cases) {
    engine::Node* n = Add(c.name, canvasNode, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    // Size and match are set again for each case, since the previous one leaves a 2560x1080 screen
    // matched on height.
    screen.SetSize(1920, 1080);
    canvas->matchWidthOrHeight = 0.5f;
    ExpectRect(ui.ScreenRect(*n), c.at1080p, c.name);
    // The same layout on a 720p screen is the same picture, two thirds the size.
    screen.SetSize(1280, 720);
    const float s = 2.0f / 3.0f;
    // For the first case the corner at 910, 490 moves to about 606.67, 326.67.
    ExpectRect(ui.ScreenRect(*n), Rect{c.at1080p.min * s, c.at1080p.max * s}, c.name);
    screen.SetSize(2560, 1080);
    // On height alone the scale is 1080 / 1080 = 1, and the canvas is 2560 units wide. The centre
    // moves from 960 to 1280, and anything anchored there moves 320 to the right; a match of 0.5
    // would scale by about 1.15 instead.
    canvas->matchWidthOrHeight = 1;
    ExpectRect(ui.ScreenRect(*n), c.atWideHeight, c.name);
  }
}

TEST_F(UILayoutTest, ScaleActsAboutThePivotAndCarriesDownTheTree) {
  screen.SetSize(1920, 1080);
  engine::Node* panel = Add("panel", canvasNode, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 200});
  // The pivot is the panel's centre at 960, 540, so halving 400x200 leaves 200x100 around that
  // same point.
  panel->SetLocalScale({0.5f, 0.5f, 1});
  engine::Node* plain = world.CreateNode("plain", panel);  // no RectTransform: shares the panel's rect
  engine::Node* child = Add("child", plain, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50});

  ExpectRect(ui.ScreenRect(*panel), {{860, 490}, {1060, 590}}, "panel");
  ExpectRect(ui.ScreenRect(*plain), {{860, 490}, {1060, 590}}, "plain");
  // The panel's scale passes through the plain node: the offset of 10 becomes 5 from the corner at
  // 860, 490, and 100x50 becomes 50x25.
  ExpectRect(ui.ScreenRect(*child), {{865, 495}, {915, 520}}, "child");

  engine::Node* outside = world.CreateNode("outside");
  outside->AddComponent<engine::RectTransform>();
  ExpectRect(ui.ScreenRect(*outside), {}, "a node under no canvas has no rect");
  ExpectRect(ui.ScreenRect(*canvasNode), {{0, 0}, {1920, 1080}}, "the canvas is the screen");
}

TEST_F(UILayoutTest, DrawListFollowsSortOrderAndHierarchyWithGroupAlpha) {
  screen.SetSize(1920, 1080);
  // Created first but sorted above the main canvas.
  engine::Node* overlay = world.CreateNode("Overlay");
  overlay->AddComponent<engine::Canvas>()->sortOrder = 5;
  overlay->AddComponent<engine::Image>();

  // Anchored to all four corners with no extra size, so it fills the canvas.
  engine::Node* panel = Add("panel", canvasNode, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.5f;
  auto* back = panel->AddComponent<engine::Image>();
  back->color = {1, 0, 0, 0.8f};
  engine::Node* title = Add("title", panel, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  title->AddComponent<engine::Image>();
  // An image and a label on one node make two draw items, the image first so that the text lands
  // on top of it.
  title->AddComponent<engine::Label>()->text = "Hi";
  engine::Node* hidden = Add("hidden", panel, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  hidden->AddComponent<engine::Image>();
  // Two ways to be left out of the list: an inactive node here, a disabled component on an active
  // node below.
  hidden->SetActive(false);
  engine::Node* off = Add("off", panel, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  off->AddComponent<engine::Image>()->SetEnabled(false);

  std::vector<engine::UIDrawItem> items;
  ui.BuildDrawList(items);
  // One item for the panel, two for the title and one for the overlay. The assert stops the test
  // before the indexing below could run past the end.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].node, panel);
  // 0.8 x 0.5 = 0.4.
  EXPECT_NEAR(items[0].color.a, 0.4f, 1e-6f) << "the group's alpha multiplies the colour's";
  EXPECT_EQ(items[0].image, back);
  EXPECT_EQ(items[1].node, title);
  EXPECT_EQ(items[1].kind, engine::UIWidgetKind::IMAGE);
  EXPECT_EQ(items[2].node, title);
  EXPECT_EQ(items[2].kind, engine::UIWidgetKind::LABEL);
  EXPECT_EQ(items[2].label->Text(), "Hi");
  // The label sets no colour of its own and sits a level below the group, so the group's 0.5 is
  // what remains of full alpha.
  EXPECT_NEAR(items[2].color.a, 0.5f, 1e-6f);
  EXPECT_EQ(items[3].node, overlay) << "the higher sortOrder draws last";

  screen.SetSize(1280, 720);
  // The same vector goes in again and still holds four items afterwards, so the list is rebuilt
  // and not appended to.
  ui.BuildDrawList(items);
  ASSERT_EQ(items.size(), 4u);
  // Each item carries its canvas's scale; here 1280 / 1920 and 720 / 1080 are both 2/3.
  EXPECT_NEAR(items[2].scale, 2.0f / 3.0f, 1e-6f);
}

}  // namespace
