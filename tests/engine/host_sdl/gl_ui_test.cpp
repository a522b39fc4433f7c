// The UI pass of the windowed host's renderer, drawn offscreen over a plain sky: images show their
// colour, shape and fill; labels show light text with a dark outline. Checked by counting pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/host/sdl/gl_program.h"
#include "engine/host/sdl/gl_render_backend.h"
#include "engine/host/sdl/gl_ui_renderer.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "support/test_support.h"

#include <stb/stb_image.h>  // the implementation is in gl_render_test.cpp

namespace {

[[maybe_unused]] const bool offscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0 &&
                                          setenv("SDL_AUDIODRIVER", "dummy", 0) == 0);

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

void BuildUiScene(engine::World& world) {
  if (auto* look = world.GetSystem<engine::RenderSettings>()) {
    look->skyTop = look->skyHorizon = look->skyBottom = kSky;
    look->fogEnabled = false;
  }
  engine::Node* cam = world.CreateNode("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();

  engine::Node* canvasNode = world.CreateNode("Canvas");
  canvasNode->AddComponent<engine::Canvas>()->referenceResolution = {kWidth, kHeight};  // one unit, one pixel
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

[[maybe_unused]] const bool registered = (engine::World::RegisterScene("SdlUiScene", BuildUiScene), true);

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
  bool StartHost(std::string& error) {
    engine::HostOptions options;
    options.dataDir = dir_.Path();
    options.assetsDir = dir_.Path();
    options.scene = "SdlUiScene";
    engine::WindowOptions window;
    window.width = kWidth;
    window.height = kHeight;
    window.headlessGl = true;
    host_ = std::make_unique<engine::SdlHost>(options, window);
    bool noDisplay = false;
    return host_->Open(error, noDisplay) && host_->Start(error);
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
  // The sky and the whole UI in one call.
  EXPECT_EQ(host_->Backend()->DrawCalls(), 2);
}

TEST_F(SdlUiTest, LabelDrawsLightTextWithDarkOutline) {
  std::string fontPath;
  if (!engine::Font::FindSystemFont(fontPath)) GTEST_SKIP() << "no system font installed";
  std::string error;
  ASSERT_TRUE(StartHost(error)) << error;
  host_->Frame(1.0f / 60);
  const Shot shot = Take();
  ASSERT_EQ(shot.width, kWidth);
  const int light = shot.Count(kLabelBox, [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; });
  const int dark = shot.Count(kLabelBox, [](const engine::Color& c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; });
  // Six glyphs at 44 px: each has a few dozen ink pixels and a rim around them.
  EXPECT_GT(light, 300);
  EXPECT_GT(dark, 300);
  // The text stays inside its rect: outside it the sky is untouched.
  const Box above{0, kLabelBox.y + kLabelBox.height + 2, kWidth, kHeight - kLabelBox.y - kLabelBox.height - 2};
  EXPECT_EQ(shot.Count(above, Is(kSky)), Area(above));

  // A second frame reuses the laid-out text and draws the same.
  host_->Frame(1.0f / 60);
  const Shot again = Take();
  EXPECT_EQ(again.Count(kLabelBox, [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }),
            light);
}

TEST_F(SdlUiTest, UiShadersBuild) {
  std::string error;
  ASSERT_TRUE(StartHost(error)) << error;
  engine::GlProgram program;
  EXPECT_TRUE(program.Build("ui", engine::GlUiRenderer::VertexSource(), engine::GlUiRenderer::FragmentSource(), error))
      << error;
}

}  // namespace
