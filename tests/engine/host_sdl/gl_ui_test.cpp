// The UI pass of the windowed host's renderer, drawn offscreen over a plain sky: images show their
// colour, shape and fill; labels show light text with a dark outline. Checked by counting pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/host/sdl/gl_program.h"
#include "engine/host/sdl/gl_render_backend.h"
#include "engine/host/sdl/gl_ui_renderer.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/host/sdl/sprite_atlas.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"
#include "support/test_support.h"
#include "tests/engine/host_sdl/offscreen_host.h"

#include <stb/stb_image.h>        // implemented in the host library (sprite_atlas.cpp)
#include <stb/stb_image_write.h>  // and this in gl_render_backend.cpp

namespace {

constexpr int kWidth = 320, kHeight = 240;
const engine::Color kSky{0.2f, 0.5f, 0.9f, 1};
const engine::Color kSolid{0.1f, 0.8f, 0.2f, 1};
const engine::Color kOnTop{0.1f, 0.1f, 0.9f, 1};
const engine::Color kBar{0.9f, 0.1f, 0.8f, 1};
const engine::Color kTimer{0.9f, 0.9f, 0.1f, 1};

// A widget's rect in screen pixels from its bottom-left corner and size.
struct Box {
  int x, y, width, height;
};
const Box kSolidBox{20, 20, 60, 60};
const Box kOnTopBox{50, 50, 30, 30};  // the solid image's child, its top-right quarter
const Box kBarBox{100, 20, 60, 60};
const Box kTimerBox{180, 20, 60, 60};
const Box kCircleBox{250, 20, 60, 60};
const Box kGreyBox{20, 100, 40, 40};
const Box kLabelBox{60, 150, 240, 70};

engine::Node* Widget(engine::World& world, const char* name, engine::Node* parent, const Box& box,
                     const Box* parentBox = nullptr) {
  engine::Node* node = world.CreateNode(name, parent);
  auto* rt = node->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {static_cast<float>(box.x - (parentBox ? parentBox->x : 0)),
                          static_cast<float>(box.y - (parentBox ? parentBox->y : 0))};
  rt->sizeDelta = {static_cast<float>(box.width), static_cast<float>(box.height)};
  return node;
}

engine::Image* AddImage(engine::Node* node, const engine::Color& color) {
  auto* image = node->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

// A plain sky, a camera, and a canvas of one unit a pixel to put widgets on.
engine::Node* UiCanvas(engine::World& world) {
  if (auto* look = world.GetSystem<engine::RenderSettings>()) {
    look->skyTop = look->skyHorizon = look->skyBottom = kSky;
    look->fogEnabled = false;
  }
  engine::Node* cam = world.CreateNode("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  engine::Node* canvasNode = world.CreateNode("Canvas");
  canvasNode->AddComponent<engine::Canvas>()->referenceResolution = {kWidth, kHeight};
  return canvasNode;
}

void BuildUiScene(engine::World& world) {
  engine::Node* canvasNode = UiCanvas(world);
  engine::Node* solid = Widget(world, "Solid", canvasNode, kSolidBox);
  AddImage(solid, kSolid);
  AddImage(Widget(world, "OnTop", solid, kOnTopBox, &kSolidBox), kOnTop);
  engine::Image* bar = AddImage(Widget(world, "Bar", canvasNode, kBarBox), kBar);
  bar->fillMethod = engine::FillMethod::HORIZONTAL;
  bar->fillAmount = 0.5f;
  engine::Image* timer = AddImage(Widget(world, "Timer", canvasNode, kTimerBox), kTimer);
  timer->fillMethod = engine::FillMethod::RADIAL;
  timer->fillOrigin = 2;  // from the top, clockwise: the right half
  timer->fillAmount = 0.5f;
  AddImage(Widget(world, "Circle", canvasNode, kCircleBox), kSolid)->shape = engine::ImageShape::CIRCLE;
  AddImage(Widget(world, "Locked", canvasNode, kGreyBox), kBar)->grey = true;
  auto* label = Widget(world, "Title", canvasNode, kLabelBox)->AddComponent<engine::Label>();
  label->text = "Olá 北极";
  label->fontSize = 44;
  label->color = {1, 1, 1, 1};
}

// Sprites: a picture file of the assets' Sprites folder (written by the test), the generated HUD
// shapes tinted by their image's colour, and a name that is nowhere.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
const engine::Color kYellow{1, 1, 0, 1};
const Box kQuadrantsBox{20, 20, 64, 64};
const Box kHalfQuadrantsBox{100, 20, 64, 64};
const Box kDiscBox{180, 20, 60, 60};
const Box kRingBox{20, 110, 100, 100};
const Box kArrowBox{140, 110, 60, 60};
const Box kMissingBox{220, 110, 40, 40};

void BuildSpriteScene(engine::World& world) {
  engine::Node* canvasNode = UiCanvas(world);
  AddImage(Widget(world, "Quadrants", canvasNode, kQuadrantsBox), kWhite)->sprite = "quadrantes";
  engine::Image* half = AddImage(Widget(world, "HalfQuadrants", canvasNode, kHalfQuadrantsBox), kWhite);
  half->sprite = "quadrantes";
  half->fillMethod = engine::FillMethod::HORIZONTAL;
  half->fillAmount = 0.5f;
  AddImage(Widget(world, "Disc", canvasNode, kDiscBox), kYellow)->sprite = "circulo";
  AddImage(Widget(world, "Ring", canvasNode, kRingBox), kGreen)->sprite = "anel";
  AddImage(Widget(world, "Arrow", canvasNode, kArrowBox), kRed)->sprite = "seta";
  AddImage(Widget(world, "Missing", canvasNode, kMissingBox), kBlue)->sprite = "nao_existe";
}

// A text field whose label shows "ab", left aligned, without an outline.
const Box kFieldBox{20, 100, 280, 60};
void BuildFieldScene(engine::World& world) {
  engine::Node* canvasNode = UiCanvas(world);
  engine::Node* fieldNode = Widget(world, "Field", canvasNode, kFieldBox);
  auto* field = fieldNode->AddComponent<engine::TextInput>();
  auto* label = Widget(world, "Text", fieldNode, kFieldBox, &kFieldBox)->AddComponent<engine::Label>();
  label->fontSize = 40;
  label->alignment = engine::TextAlign::MIDDLE_LEFT;
  label->outline = false;
  label->color = kWhite;
  field->textLabel = label;
  field->text = "ab";
}

// A full-screen black cover, as the intro's fade holds it, with a widget over it.
const engine::Color kBlack{0, 0, 0, 1};
void BuildCoverScene(engine::World& world) {
  engine::Node* canvasNode = UiCanvas(world);
  AddImage(Widget(world, "Cover", canvasNode, {0, 0, kWidth, kHeight}), kBlack);
  AddImage(Widget(world, "OverCover", canvasNode, kSolidBox), kSolid);
}

// Translucent rounded plates over black, at fractional places: a wide one and a pill, and both
// again with a second plate inset over them (a rim and its fill, drawn as one where both are flat).
struct PlateCase {
  float x, y, width, height, radius;
  float inset = 0;  // of the plate over it, none when 0; its radius is the radius less the inset
};
const PlateCase kPlates[] = {{20.3f, 20.6f, 110, 50, 12},
                             {160.5f, 30.25f, 90, 30, 15},
                             {20.7f, 100.4f, 120, 60, 16, 4.5f},
                             {160.2f, 110.6f, 100, 36, 18, 3}};
constexpr float kPlateAlpha = 0.6f;
const engine::Color kFill{0.2f, 0.4f, 0.9f, 0.75f};
void BuildPlateScene(engine::World& world) {
  engine::Node* canvasNode = UiCanvas(world);
  AddImage(Widget(world, "Cover", canvasNode, {0, 0, kWidth, kHeight}), kBlack);
  for (const PlateCase& p : kPlates) {
    engine::Node* node = Widget(world, "Plate", canvasNode, {0, 0, 1, 1});
    auto* rt = node->GetComponent<engine::RectTransform>();
    rt->anchoredPosition = {p.x, p.y};
    rt->sizeDelta = {p.width, p.height};
    engine::Image* plate = AddImage(node, {1, 1, 1, kPlateAlpha});
    plate->shape = engine::ImageShape::ROUNDED;
    plate->cornerRadius = p.radius;
    if (p.inset <= 0) continue;
    engine::Node* over = Widget(world, "Fill", node, {0, 0, 1, 1});
    auto* overRt = over->GetComponent<engine::RectTransform>();
    overRt->anchoredPosition = {p.inset, p.inset};
    overRt->sizeDelta = {p.width - 2 * p.inset, p.height - 2 * p.inset};
    engine::Image* fill = AddImage(over, kFill);
    fill->shape = engine::ImageShape::ROUNDED;
    fill->cornerRadius = p.radius - p.inset;
  }
}

// Every kind of quad but the sprites': the UI scene and a label without an outline.
const Box kPlainLabelBox{180, 100, 130, 40};
void BuildAllKindsScene(engine::World& world) {
  BuildUiScene(world);
  engine::Node* canvasNode = world.FindPathOrName("Canvas");
  auto* label = Widget(world, "Plain", canvasNode, kPlainLabelBox)->AddComponent<engine::Label>();
  label->text = "abc";
  label->fontSize = 30;
  label->outline = false;
  label->color = kTimer;
}

[[maybe_unused]] const bool registered =
    (engine::World::RegisterScene("SdlUiScene", BuildUiScene),
     engine::World::RegisterScene("SdlAllKindsScene", BuildAllKindsScene),
     engine::World::RegisterScene("SdlPlateScene", BuildPlateScene),
     engine::World::RegisterScene("SdlCoverScene", BuildCoverScene),
     engine::World::RegisterScene("SdlSpriteScene", BuildSpriteScene),
     engine::World::RegisterScene("SdlFieldScene", BuildFieldScene), true);

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Screen pixel (origin bottom left) to the picture's rows (top first).
  engine::Color At(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  int Count(const Box& b, const std::function<bool(const engine::Color&)>& test) const {
    int n = 0;
    for (int y = b.y; y < b.y + b.height; ++y)
      for (int x = b.x; x < b.x + b.width; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
};

std::function<bool(const engine::Color&)> Is(const engine::Color& want) {
  return [want](const engine::Color& c) {
    return std::abs(c.r - want.r) < 0.06f && std::abs(c.g - want.g) < 0.06f && std::abs(c.b - want.b) < 0.06f;
  };
}

int Area(const Box& b) { return b.width * b.height; }
Box LeftHalf(const Box& b) { return {b.x, b.y, b.width / 2, b.height}; }
Box RightHalf(const Box& b) { return {b.x + b.width / 2, b.y, b.width / 2, b.height}; }

class SdlUiTest : public ::testing::Test {
 protected:
  bool StartHost(std::string& error, const char* scene = "SdlUiScene") {
    host_ = offscreen::OpenHost(scene, dir_.Path(), kWidth, kHeight, error);
    return host_ != nullptr;
  }
  Shot Take() {
    const std::string path = dir_.File("ui.png");
    std::string error;
    EXPECT_TRUE(host_->GetWorld().GetSystem<engine::RenderSystem>()->Screenshot(path, error)) << error;
    Shot shot;
    int channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 4)) {
      shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
      stbi_image_free(data);
    }
    return shot;
  }

  testsupport::TempDir dir_;
  std::unique_ptr<engine::SdlHost> host_;
};

TEST_F(SdlUiTest, ImagesShowColourShapeFillAndGrey) {
  std::string error;
  ASSERT_TRUE(StartHost(error)) << error;
  host_->Frame(1.0f / 60);
  const Shot shot = Take();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  // The solid image is its colour except where its child, drawn after it, covers it.
  EXPECT_EQ(shot.Count(kSolidBox, Is(kSolid)), Area(kSolidBox) - Area(kOnTopBox));
  EXPECT_EQ(shot.Count(kOnTopBox, Is(kOnTop)), Area(kOnTopBox));
  // Half a horizontal bar fills from the left.
  EXPECT_EQ(shot.Count(LeftHalf(kBarBox), Is(kBar)), Area(kBarBox) / 2);
  EXPECT_EQ(shot.Count(RightHalf(kBarBox), Is(kSky)), Area(kBarBox) / 2);
  // Half a turn clockwise from the top covers the right half.
  EXPECT_GT(shot.Count(RightHalf(kTimerBox), Is(kTimer)), Area(kTimerBox) / 2 - kTimerBox.height * 2);
  EXPECT_EQ(shot.Count(LeftHalf(kTimerBox), Is(kTimer)), 0);
  // A circle: about pi/4 of its square, the corners stay sky.
  const int circle = shot.Count(kCircleBox, Is(kSolid));
  EXPECT_NEAR(circle, Area(kCircleBox) * 0.785, Area(kCircleBox) * 0.03);
  EXPECT_TRUE(Is(kSky)(shot.At(kCircleBox.x + 1, kCircleBox.y + 1)));
  // The locked look has no colour left.
  const int grey = shot.Count(kGreyBox, [](const engine::Color& c) {
    return std::abs(c.r - c.g) < 0.03f && std::abs(c.g - c.b) < 0.03f && c.r > 0.1f;
  });
  EXPECT_EQ(grey, Area(kGreyBox));
  // The sky, then a call per run of one kind: plain, filled (the bar and the timer), rounded (the
  // circle), plain again, the title's text.
  EXPECT_EQ(host_->Backend()->DrawCalls(), 1 + 5);
}

// A rounded plate is drawn in parts (its rim apart from its opaque middle), and a plate over
// another shares its middle with it: every pixel is still each plate's edge-distance coverage
// blended once, the upper over the lower, with no seam counted twice or left out.
TEST_F(SdlUiTest, RoundedPlatesAreTheirEdgeDistanceEverywhere) {
  std::string error;
  ASSERT_TRUE(StartHost(error, "SdlPlateScene")) << error;
  host_->Frame(1.0f / 60);
  const Shot shot = Take();
  // A plate's coverage of pixel (x, y); only pixels whose centre the rect covers are drawn at all
  // (a centre on the left edge is).
  const auto coverage = [](int x, int y, float px, float py, float width, float height, float radius) {
    const float hx = width / 2, hy = height / 2, r = std::min(radius, std::min(hx, hy));
    const float qx = std::abs(x + 0.5f - px - hx) - (hx - r), qy = std::abs(y + 0.5f - py - hy) - (hy - r);
    const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    const bool covered = x + 0.5f >= px && x + 0.5f < px + width && y + 0.5f > py && y + 0.5f < py + height;
    return covered ? std::clamp(0.5f - d, 0.0f, 1.0f) : 0.0f;
  };
  for (const PlateCase& p : kPlates) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    int wrong = 0, inside = 0;
    for (int y = static_cast<int>(p.y) - 2; y < static_cast<int>(p.y + p.height) + 2; ++y) {
      for (int x = static_cast<int>(p.x) - 2; x < static_cast<int>(p.x + p.width) + 2; ++x) {
        const float lower = coverage(x, y, p.x, p.y, p.width, p.height, p.radius);
        inside += lower >= 1;
        const float white = kPlateAlpha * lower;
        const float upper =
            p.inset > 0 ? kFill.a * coverage(x, y, p.x + p.inset, p.y + p.inset, p.width - 2 * p.inset,
                                             p.height - 2 * p.inset, p.radius - p.inset)
                        : 0;
        const engine::Color expected{upper * kFill.r + (1 - upper) * white,
                                     upper * kFill.g + (1 - upper) * white,
                                     upper * kFill.b + (1 - upper) * white, 1};
        const engine::Color got = shot.At(x, y);
        if (std::abs(got.r - expected.r) > 2.5f / 255 || std::abs(got.g - expected.g) > 2.5f / 255 ||
            std::abs(got.b - expected.b) > 2.5f / 255)
          ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inside, p.width * p.height / 2);
  }
}

// Under an opaque full-screen rectangle the scene is left out; one the scene shows through is not.
TEST_F(SdlUiTest, AnOpaqueFullScreenCoverLeavesTheSceneOut) {
  std::string error;
  ASSERT_TRUE(StartHost(error, "SdlCoverScene")) << error;
  engine::Image* cover = host_->GetWorld().FindPathOrName("Canvas/Cover")->GetComponent<engine::Image>();
  const Box screen{0, 0, kWidth, kHeight};
  struct Case {
    engine::Color color;
    engine::ImageShape shape;
    int drawCalls;  // the sky, if drawn, then the runs: a rounded cover's rim, the plain images
    bool skyShows;
  };
  const engine::Color halfBlack{0, 0, 0, 0.5f};
  for (const Case& c : {Case{kBlack, engine::ImageShape::RECT, 1, false},
                        Case{kBar, engine::ImageShape::RECT, 1, false},  // the frame is cleared to it
                        Case{halfBlack, engine::ImageShape::RECT, 2, true},
                        Case{kBlack, engine::ImageShape::ROUNDED, 3, true}}) {
    SCOPED_TRACE(testing::Message() << c.color.r << " " << c.color.a << " " << static_cast<int>(c.shape));
    cover->color = c.color;
    cover->shape = c.shape;
    cover->cornerRadius = 40;
    host_->Frame(1.0f / 60);
    const Shot shot = Take();
    EXPECT_EQ(host_->Backend()->DrawCalls(), c.drawCalls);
    EXPECT_EQ(shot.Count(kSolidBox, Is(kSolid)), Area(kSolidBox));
    EXPECT_EQ(Is(c.color)(shot.At(1, 1)), !c.skyShows);  // the corner: sky through the cover or not
    if (!c.skyShows) {
      EXPECT_EQ(shot.Count(screen, Is(c.color)), Area(screen) - Area(kSolidBox));
    }
  }
}

TEST_F(SdlUiTest, LabelDrawsLightTextWithDarkOutline) {
  std::string fontPath;
  if (!engine::Font::FindSystemFont(fontPath)) GTEST_SKIP() << "no system font installed";
  std::string error;
  ASSERT_TRUE(StartHost(error)) << error;
  host_->Frame(1.0f / 60);
  const Shot shot = Take();
  ASSERT_EQ(shot.width, kWidth);
  const int light =
      shot.Count(kLabelBox, [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; });
  const int dark =
      shot.Count(kLabelBox, [](const engine::Color& c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; });
  // Six glyphs at 44 px: each has a few dozen ink pixels and a rim around them.
  EXPECT_GT(light, 300);
  EXPECT_GT(dark, 300);
  // The text stays inside its rect: outside it the sky is untouched.
  const Box above{0, kLabelBox.y + kLabelBox.height + 2, kWidth,
                  kHeight - kLabelBox.y - kLabelBox.height - 2};
  EXPECT_EQ(shot.Count(above, Is(kSky)), Area(above));

  // A second frame reuses the laid-out text and draws the same.
  host_->Frame(1.0f / 60);
  const Shot again = Take();
  EXPECT_EQ(again.Count(kLabelBox,
                        [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }),
            light);
}

// A 16 x 16 picture of four 8 x 8 quarters: red, green over blue, transparent.
void WriteQuadrants(const std::string& path) {
  stbi_flip_vertically_on_write(0);
  std::vector<unsigned char> rgba(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      unsigned char* p = &rgba[static_cast<size_t>(y * 16 + x) * 4];  // row 0 is the top
      const bool top = y < 8, left = x < 8;
      const unsigned char r = top && left ? 255 : 0, g = top && !left ? 255 : 0, b = !top && left ? 255 : 0;
      const unsigned char a = !top && !left ? 0 : 255;
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
  ASSERT_TRUE(stbi_write_png(path.c_str(), 16, 16, 4, rgba.data(), 16 * 4));
}

// The inner part of one quarter of a box, clear of the filtered seams; `top` counts from the top.
Box Quarter(const Box& b, bool top, bool left) {
  const int half = b.width / 2, margin = 6;
  return {b.x + (left ? 2 : half + margin), b.y + (top ? half + margin : 2), half - margin - 2,
          half - margin - 2};
}

TEST_F(SdlUiTest, SpritesFromFilesAndGeneratedShapesInTheSameCall) {
  std::filesystem::create_directories(dir_.File("Sprites"));
  WriteQuadrants(dir_.File("Sprites/quadrantes.png"));
  engine::Log::ClearMemory();
  std::string error;
  ASSERT_TRUE(StartHost(error, "SdlSpriteScene")) << error;
  host_->Frame(1.0f / 60);
  host_->Frame(1.0f / 60);
  const Shot shot = Take();
  ASSERT_EQ(shot.width, kWidth);

  // The picture the right way up, its transparent quarter showing the sky.
  struct QuarterCase {
    bool top, left;
    engine::Color want;
  };
  for (const QuarterCase& q : {QuarterCase{true, true, kRed}, QuarterCase{true, false, kGreen},
                               QuarterCase{false, true, kBlue}, QuarterCase{false, false, kSky}}) {
    SCOPED_TRACE(testing::Message() << (q.top ? "top " : "bottom ") << (q.left ? "left" : "right"));
    const Box inner = Quarter(kQuadrantsBox, q.top, q.left);
    EXPECT_EQ(shot.Count(inner, Is(q.want)), Area(inner));
  }
  // The fill still cuts a sprite: half a bar keeps its left quarters only.
  EXPECT_EQ(shot.Count(Quarter(kHalfQuadrantsBox, true, true), Is(kRed)),
            Area(Quarter(kHalfQuadrantsBox, true, true)));
  EXPECT_EQ(shot.Count(RightHalf(kHalfQuadrantsBox), Is(kSky)), Area(kHalfQuadrantsBox) / 2);

  // Generated shapes, white tinted by the image: a disc of about pi/4 of its square...
  // (a pixel counts when it is more than halfway from the sky to the colour: soft edges even out)
  const auto yellowish = [](const engine::Color& c) { return c.r > (kSky.r + kYellow.r) / 2; };
  const auto greenish = [](const engine::Color& c) { return c.b < (kSky.b + kGreen.b) / 2; };
  EXPECT_NEAR(shot.Count(kDiscBox, yellowish), Area(kDiscBox) * 0.785, Area(kDiscBox) * 0.03);
  EXPECT_TRUE(Is(kSky)(shot.At(kDiscBox.x + 1, kDiscBox.y + 1)));
  // ...a ring a tenth of its diameter thick, open in the middle...
  EXPECT_NEAR(shot.Count(kRingBox, greenish), Area(kRingBox) * 0.283, Area(kRingBox) * 0.03);
  EXPECT_TRUE(Is(kSky)(shot.At(kRingBox.x + 50, kRingBox.y + 50)));
  EXPECT_TRUE(Is(kGreen)(shot.At(kRingBox.x + 50, kRingBox.y + 95)));
  // ...and an arrow pointing up: its tip and shaft in the middle column, the bottom corners bare.
  const int ax = kArrowBox.x + kArrowBox.width / 2;
  EXPECT_TRUE(Is(kRed)(shot.At(ax, kArrowBox.y + kArrowBox.height - 4)));
  EXPECT_TRUE(Is(kRed)(shot.At(ax, kArrowBox.y + 4)));
  EXPECT_TRUE(Is(kSky)(shot.At(kArrowBox.x + 3, kArrowBox.y + 3)));
  EXPECT_TRUE(Is(kSky)(shot.At(kArrowBox.x + kArrowBox.width - 3, kArrowBox.y + kArrowBox.height - 3)));
  const Box upper{kArrowBox.x, kArrowBox.y + kArrowBox.height / 2, kArrowBox.width, kArrowBox.height / 2};
  const Box lower{kArrowBox.x, kArrowBox.y, kArrowBox.width, kArrowBox.height / 2};
  EXPECT_GT(shot.Count(upper, Is(kRed)), shot.Count(lower, Is(kRed)));

  // A sprite that is nowhere: the plain colour, said once over two frames.
  EXPECT_EQ(shot.Count(kMissingBox, Is(kBlue)), Area(kMissingBox));
  int said = 0;
  for (const std::string& line : engine::Log::Lines())
    said += line.find("nao_existe") != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1);

  // A call per run of one kind over the sky; the picture and three shapes are in the atlas.
  EXPECT_EQ(host_->Backend()->DrawCalls(), 5);
  EXPECT_EQ(host_->Backend()->UiRenderer().Sprites().SpriteCount(), 4u);
}

TEST(SpriteAtlasTest, PacksPadsAndGrowsWithoutMovingRegions) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("Sprites"));
  WriteQuadrants(dir.File("Sprites/quadrantes.png"));
  testsupport::WriteFile(dir.File("Sprites/quebrado.png"), "not a picture");
  engine::SpriteAtlas atlas;
  atlas.SetFolder(dir.File("Sprites"));

  const engine::SpriteAtlas::Region* quad = atlas.Find("quadrantes");
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->width, 16);
  EXPECT_EQ(quad->height, 16);
  const engine::SpriteAtlas::Region first = *quad;
  // Premultiplied: the transparent quarter is black and clear; the padding repeats the border.
  const auto pixel = [&](int x, int y) {
    return atlas.Pixels() + (static_cast<size_t>(y) * atlas.Width() + x) * 4;
  };
  EXPECT_EQ(pixel(first.x + 15, first.y + 15)[3], 0);
  EXPECT_EQ(pixel(first.x + 15, first.y + 15)[1], 0);
  EXPECT_EQ(pixel(first.x - 1, first.y)[0], 255) << "left padding copies the red corner";
  EXPECT_EQ(pixel(first.x + 15, first.y - 1)[1], 255) << "top padding copies the green corner";

  // Unknown or unreadable names and paths out of the folder are missing; each is said once.
  engine::Log::ClearMemory();
  for (int i = 0; i < 2; ++i)
    for (const char* name : {"nada", "quebrado", "../Sprites/quadrantes", ""})
      EXPECT_EQ(atlas.Find(name), nullptr) << name;
  EXPECT_EQ(engine::Log::Lines().size(), 4u);
  EXPECT_TRUE(engine::Log::Contains("cannot be read"));

  // Generated shapes fill the first size; one more grows it, and earlier regions stay put.
  for (const char* name : {"circulo", "anel", "seta", "brilho"}) ASSERT_NE(atlas.Find(name), nullptr) << name;
  EXPECT_EQ(atlas.Width(), engine::SpriteAtlas::kInitialSize);
  const std::vector<unsigned char> big(900 * 900 * 4, 200);
  ASSERT_TRUE(stbi_write_png(dir.File("Sprites/grande.png").c_str(), 900, 900, 4, big.data(), 900 * 4));
  const engine::SpriteAtlas::Region* grande = atlas.Find("grande");
  ASSERT_NE(grande, nullptr);
  EXPECT_EQ(atlas.Height(), 2 * engine::SpriteAtlas::kInitialSize);  // taller: it fits across
  EXPECT_EQ(atlas.Find("quadrantes")->x, first.x);
  EXPECT_EQ(atlas.Find("quadrantes")->y, first.y);
  EXPECT_EQ(pixel(first.x, first.y)[0], 255) << "the red corner survived the move";
  EXPECT_EQ(atlas.SpriteCount(), 6u);
  EXPECT_TRUE(atlas.Dirty());
}

// The upload's mipmap chain is made on the CPU: every level down to 1 x 1 (a missing one leaves the
// texture incomplete, and minified sprites black), each the 2 x 2 average of the one above.
TEST(SpriteAtlasTest, MipmapsGoDownToOnePixelAveragingEachLevel) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("Sprites"));
  WriteQuadrants(dir.File("Sprites/quadrantes.png"));
  engine::SpriteAtlas atlas;
  atlas.SetFolder(dir.File("Sprites"));
  ASSERT_NE(atlas.Find("brilho"), nullptr);
  const engine::SpriteAtlas::Region quad = *atlas.Find("quadrantes");
  atlas.BuildMipmaps();
  ASSERT_EQ(atlas.MipmapLevels(), 11) << "1024 down to 1";
  for (int level = 1; level < atlas.MipmapLevels(); ++level) {
    const int side = atlas.Width() >> level, above = side * 2;
    const uint8_t* up = atlas.MipmapPixels(level - 1);
    const uint8_t* here = atlas.MipmapPixels(level);
    for (int y : {0, side / 2, side - 1})
      for (int x : {0, side / 3, side - 1})
        for (int c = 0; c < 4; ++c) {
          const auto at = [&](int px, int py) { return up[(static_cast<size_t>(py) * above + px) * 4 + c]; };
          const int sum =
              at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          EXPECT_EQ(here[(static_cast<size_t>(y) * side + x) * 4 + c], (sum + 2) / 4)
              << "level " << level << " at " << x << "," << y;
        }
  }
  // Half size, inside the red quarter: still red and opaque; inside the clear one: clear.
  const uint8_t* half = atlas.MipmapPixels(1);
  const auto halfPixel = [&](int x, int y) {
    return half + (static_cast<size_t>(y) * (atlas.Width() / 2) + x) * 4;
  };
  EXPECT_EQ(halfPixel(quad.x / 2 + 1, quad.y / 2 + 1)[0], 255);
  EXPECT_EQ(halfPixel(quad.x / 2 + 1, quad.y / 2 + 1)[3], 255);
  EXPECT_EQ(halfPixel(quad.x / 2 + 6, quad.y / 2 + 6)[3], 0);
}

TEST_F(SdlUiTest, CompositionFollowsTheTextDimmedAndUnderlined) {
  std::string fontPath;
  if (!engine::Font::FindSystemFont(fontPath)) GTEST_SKIP() << "no system font installed";
  std::string error;
  ASSERT_TRUE(StartHost(error, "SdlFieldScene")) << error;
  engine::World& world = host_->GetWorld();
  auto* field = world.FindUniqueName("Field")->GetComponent<engine::TextInput>();
  world.GetSystem<engine::UISystem>()->Focus(*field);
  const auto white = [](const engine::Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  const auto inked = [](const engine::Color& c) { return !Is(kSky)(c); };

  host_->Frame(1.0f / 60);
  const Shot plain = Take();
  // Where the committed text ends.
  int textEnd = -1;
  for (int x = kFieldBox.x; x < kFieldBox.x + kFieldBox.width; ++x)
    if (plain.Count({x, kFieldBox.y, 1, kFieldBox.height}, inked) > 0) textEnd = x;
  ASSERT_GT(textEnd, kFieldBox.x);
  const Box text{kFieldBox.x, kFieldBox.y, textEnd + 1 - kFieldBox.x, kFieldBox.height};
  const Box after{textEnd + 3, kFieldBox.y, kFieldBox.x + kFieldBox.width - textEnd - 3, kFieldBox.height};
  ASSERT_EQ(plain.Count(after, inked), 0);
  const int committedWhite = plain.Count(text, white);
  ASSERT_GT(committedWhite, 50);

  world.GetSystem<engine::Input>()->QueueComposition("cd");
  host_->Frame(1.0f / 60);
  host_->Frame(1.0f / 60);
  const Shot composing = Take();
  EXPECT_EQ(field->Text(), "ab");
  EXPECT_NEAR(composing.Count(text, white), committedWhite, committedWhite / 10) << "the text is as it was";
  // The composition's glyphs come after it, never at full strength...
  EXPECT_GT(composing.Count(after, inked), 100);
  int whiteRows = 0, firstWhiteRow = -1, lastWhiteRow = -1;
  for (int y = after.y; y < after.y + after.height; ++y)
    if (composing.Count({after.x, y, after.width, 1}, white) > 0) {
      ++whiteRows;
      if (firstWhiteRow < 0) firstWhiteRow = y;
      lastWhiteRow = y;
    }
  // ...and a full-strength underline a few rows thick runs under them.
  EXPECT_GE(whiteRows, 1);
  EXPECT_LE(lastWhiteRow - firstWhiteRow, 3);
  EXPECT_GT(composing.Count({after.x, firstWhiteRow, after.width, 1}, white), 20);
  EXPECT_LT(firstWhiteRow, kFieldBox.y + kFieldBox.height / 2) << "under the glyphs, not through them";
  EXPECT_EQ(host_->Backend()->DrawCalls(), 3) << "the text's call and the underline's";

  // Ending the edit takes it away.
  world.GetSystem<engine::UISystem>()->ClearFocus();
  host_->Frame(1.0f / 60);
  EXPECT_EQ(Take().Count(after, inked), 0);
}

// A start's first frame builds only the programs nothing else can stand in for (filled images,
// outlined text); each later frame builds one more kind's own, and the picture never changes.
TEST_F(SdlUiTest, KindsWaitingForTheirProgramDrawTheSameMeanwhile) {
  std::string fontPath;
  if (!engine::Font::FindSystemFont(fontPath)) GTEST_SKIP() << "no system font installed";
  std::string error;
  ASSERT_TRUE(StartHost(error, "SdlAllKindsScene")) << error;
  engine::GlUiRenderer& ui = host_->Backend()->UiRenderer();
  std::vector<int> built;
  Shot first;
  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE(frame);
    host_->Frame(1.0f / 60);
    built.push_back(ui.ProgramsBuilt());
    const Shot shot = Take();
    if (frame == 0) {
      first = shot;
      continue;
    }
    ASSERT_EQ(shot.rgba.size(), first.rgba.size());
    int differ = 0;
    for (size_t i = 0; i < shot.rgba.size(); ++i) differ += std::abs(shot.rgba[i] - first.rgba[i]) > 1;
    EXPECT_EQ(differ, 0);
  }
  // plain, rounded and plain text wait, one a frame; the sprites' kinds are never built
  EXPECT_EQ(built, (std::vector<int>{2, 3, 4, 5, 5}));
  const Shot last = Take();
  EXPECT_GT(last.Count(kPlainLabelBox, Is(kTimer)), 50);
  EXPECT_EQ(last.Count(kPlainLabelBox, [](const engine::Color& c) { return c.r < 0.3f && c.g < 0.3f; }), 0)
      << "a label without an outline got a rim";
}

TEST_F(SdlUiTest, UiShadersBuild) {
  std::string error;
  ASSERT_TRUE(StartHost(error)) << error;
  engine::GlProgram program;
  EXPECT_TRUE(program.Build("ui", engine::GlUiRenderer::VertexSource(),
                            engine::GlUiRenderer::FragmentSource(), error))
      << error;
}

}  // namespace
