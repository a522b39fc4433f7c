// The windowed host's renderer, drawn offscreen (SDL_VIDEODRIVER=offscreen, Mesa's software GL):
// the real host starts on a small scene, and its screenshot is checked by counting pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/host/sdl/gl_program.h"
#include "engine/host/sdl/gl_render_backend.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/shadow_caster.h"
#include "support/test_support.h"
#include "tests/engine/host_sdl/offscreen_host.h"

#include <stb/stb_image.h>  // implemented in the host library (sprite_atlas.cpp)

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software driver keeps a few allocations to process exit behind frames the leak checker
// cannot unwind; address and undefined-behaviour checks stay on.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

namespace {

using offscreen::kBox;
using offscreen::kFog;
using offscreen::kSkyHorizon;
using offscreen::kSkyTop;

// An unlit red box standing on an unlit light grey plane, seen from above and in front, no fog:
// any grey darker than the plane's is shadow.
const engine::Color kGround{0.8f, 0.8f, 0.8f, 1};
void BuildShadowScene(engine::World& world) {
  if (auto* look = world.GetSystem<engine::RenderSettings>()) look->fogEnabled = false;
  engine::Node* cam = world.CreateNode("Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 6, -4});
  cam->LookAt({0, 0, 0});
  cam->AddComponent<engine::Camera>();
  engine::Node* box = world.CreateNode("Box");
  box->SetPosition({0, 0.5f, 0});
  auto* r = box->AddComponent<engine::MeshRenderer>();
  r->color = kBox;
  r->unlit = true;
  engine::Node* ground = world.CreateNode("Ground");
  ground->SetLocalScale({3, 1, 3});
  auto* plane = ground->AddComponent<engine::MeshRenderer>();
  plane->primitive = "plane";
  plane->color = kGround;
  plane->unlit = true;
}

// One still white particle of 1 m, 5 m in front of a camera at the origin, on a black sky: 41.6 px
// across at 320x240 (60 degrees high) unless its emitter holds it smaller.
void BuildParticleScene(engine::World& world) {
  if (auto* look = world.GetSystem<engine::RenderSettings>()) {
    look->fogEnabled = false;
    look->SetSky({{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
  }
  engine::Node* cam = world.CreateNode("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  engine::Node* flake = world.CreateNode("Flake");
  flake->SetPosition({0, 0, 5});
  auto* e = flake->AddComponent<engine::ParticleEmitter>();
  e->shape = engine::ParticleShape::POINT;
  e->rate = 0;
  e->burstCount = 1;
  e->maxParticles = 1;
  e->startSpeed = 0;
  e->startSize = 1;
  e->lifetime = 1000;
  e->startColor = e->endColor = {1, 1, 1, 1};
  e->maxScreenSize = 0;
}

[[maybe_unused]] const bool registered =
    (engine::World::RegisterScene("SdlLitScene", offscreen::BuildLitScene),
     engine::World::RegisterScene("SdlCrowdScene",
                                  [](engine::World& world) { offscreen::BuildCrowdScene(world, 10); }),
     engine::World::RegisterScene("SdlShadowScene", BuildShadowScene),
     engine::World::RegisterScene("SdlParticleScene", BuildParticleScene), true);

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Row 0 is the top of the picture.
  engine::Color At(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(const engine::Color&)>& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
};

bool Near(const engine::Color& a, const engine::Color& b, float margin) {
  return std::abs(a.r - b.r) < margin && std::abs(a.g - b.g) < margin && std::abs(a.b - b.b) < margin;
}

class SdlHostTest : public ::testing::Test {
 protected:
  bool StartHost(const char* scene, std::string& error) {
    host_ = offscreen::OpenHost(scene, dir_.Path(), 320, 240, error);
    return host_ != nullptr;
  }
  Image Shoot() {
    const std::string path = dir_.File("shot.png");
    std::string error;
    EXPECT_TRUE(host_->GetWorld().GetSystem<engine::RenderSystem>()->Screenshot(path, error)) << error;
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data) {
      image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
      stbi_image_free(data);
    }
    return image;
  }

  testsupport::TempDir dir_;
  std::unique_ptr<engine::SdlHost> host_;
};

TEST_F(SdlHostTest, DrawsSkyLitBoxAndFogOffscreen) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlLitScene", error)) << error;
  for (int i = 0; i < 3; ++i) host_->Frame(1.0f / 60);
  const Image image = Shoot();
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 240);
  const int w = image.width, h = image.height;

  // The top rows look some 30 degrees up: the gradient is well on its way from the horizon's
  // yellow to the top's blue. Just above the ground it is still the horizon's.
  const int upper = image.Count(0, 0, w, 10, [](const engine::Color& c) {
    return c.b > 0.3f && c.b < 0.8f && c.r > 0.3f && c.r < 0.75f;
  });
  EXPECT_GT(upper, w * 10 * 9 / 10);
  const int horizon =
      image.Count(0, 0, w, h / 2, [](const engine::Color& c) { return Near(c, kSkyHorizon, 0.15f); });
  EXPECT_GT(horizon, w * 5);
  // The middle holds the box, red and lit (brighter than the ambient light alone would make it).
  const int box = image.Count(w / 3, h / 3, 2 * w / 3, 2 * h / 3, [](const engine::Color& c) {
    return c.r > 0.6f && c.g < 0.25f && c.b < 0.25f;
  });
  EXPECT_GT(box, (w / 3) * (h / 3) / 4);
  // Far down the plane, just below the horizon, the ground is lost in the fog.
  const int fogged = image.Count(0, 0, w, h, [](const engine::Color& c) { return Near(c, kFog, 0.08f); });
  EXPECT_GT(fogged, 50);
  // Near the camera the ground keeps its own green.
  const int green = image.Count(0, h - 10, w, h, [](const engine::Color& c) { return c.g > c.r + 0.3f; });
  EXPECT_GT(green, 0);
  // The sky, the box, the plane and the box's shadow.
  EXPECT_EQ(host_->Backend()->DrawCalls(), 4);
}

// A real window draws straight into its back buffer, which is gone after the swap: a screenshot
// is written from the next frame, before its swap, and shows what --headless-gl shows.
TEST_F(SdlHostTest, AWindowsScreenshotComesFromTheNextFramesBackBuffer) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlLitScene", error)) << error;
  for (int i = 0; i < 3; ++i) host_->Frame(1.0f / 60);
  const Image offscreenShot = Shoot();
  host_.reset();
  host_ = offscreen::OpenHost("SdlLitScene", dir_.Path(), 320, 240, error, true, /*asWindow=*/true);
  ASSERT_NE(host_, nullptr) << error;
  for (int i = 0; i < 3; ++i) host_->Frame(1.0f / 60);
  const std::string path = dir_.File("window.png");
  ASSERT_TRUE(host_->GetWorld().GetSystem<engine::RenderSystem>()->Screenshot(path, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path)) << "written before a frame was there to read";
  host_->Frame(1.0f / 60);
  Image shot;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 4);
  ASSERT_NE(data, nullptr) << path;
  shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
  stbi_image_free(data);
  ASSERT_EQ(shot.width, offscreenShot.width);
  ASSERT_EQ(shot.height, offscreenShot.height);
  // The same still scene: the same picture, pixel for pixel but for rounding.
  int far = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) far += Near(shot.At(x, y), offscreenShot.At(x, y), 0.02f) ? 0 : 1;
  EXPECT_EQ(far, 0);
  EXPECT_EQ(host_->Backend()->DrawCalls(), 4);
}

// The first row from the top where the centre column turns red.
int BoxTop(const Image& image) {
  for (int y = 0; y < image.height; ++y) {
    const engine::Color c = image.At(image.width / 2, y);
    if (c.r > 0.6f && c.g < 0.25f && c.b < 0.25f) return y;
  }
  return -1;
}

// Below the render scale the scene is drawn smaller and scaled up: the same picture, softer, at
// the frame's full size.
TEST_F(SdlHostTest, ARenderScaleDrawsTheSceneSmallerAndScalesItUp) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlLitScene", error)) << error;
  const auto redBox = [](const Image& image) {
    return image.Count(0, 0, image.width, image.height,
                       [](const engine::Color& c) { return c.r > 0.6f && c.g < 0.25f && c.b < 0.25f; });
  };
  for (int i = 0; i < 3; ++i) host_->Frame(1.0f / 60);
  const Image full = Shoot();
  host_->Backend()->SetRenderScale(0.5f);
  host_->Frame(1.0f / 60);
  const Image half = Shoot();
  ASSERT_EQ(half.width, 320);
  ASSERT_EQ(half.height, 240);
  EXPECT_NEAR(redBox(half), redBox(full), redBox(full) * 0.1);
  int softer = 0;
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x) softer += Near(half.At(x, y), full.At(x, y), 0.02f) ? 0 : 1;
  EXPECT_GT(softer, 100) << "drawn at the full resolution after all";
  EXPECT_EQ(host_->Backend()->DrawCalls(), 4);
}

TEST_F(SdlHostTest, StreetBendGlobalsMoveGeometryDownAndSideways) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlLitScene", error)) << error;
  host_->Frame(1.0f / 60);
  const int straight = BoxTop(Shoot());
  ASSERT_GT(straight, 0);
  auto* look = host_->GetWorld().GetSystem<engine::RenderSettings>();
  look->SetGlobalFloat("_CurveStrength", 0.01f);
  host_->Frame(1.0f / 60);
  EXPECT_GT(BoxTop(Shoot()), straight + 3);  // bent down, by the square of the distance ahead
  look->SetGlobalFloat("_CurveStrength", 0);
  look->SetGlobalFloat("_CurveStrengthHorizontal", 0.05f);
  host_->Frame(1.0f / 60);
  const Image sideways = Shoot();
  // The box slid towards +x, the right of the picture: its left half column is no longer red.
  const int leftRed = sideways.Count(0, 0, sideways.width / 2, sideways.height, [](const engine::Color& c) {
    return c.r > 0.6f && c.g < 0.25f && c.b < 0.25f;
  });
  const int rightRed =
      sideways.Count(sideways.width / 2, 0, sideways.width, sideways.height,
                     [](const engine::Color& c) { return c.r > 0.6f && c.g < 0.25f && c.b < 0.25f; });
  EXPECT_GT(rightRed, 2 * leftRed);
}

TEST_F(SdlHostTest, BatchesInstancesByShape) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlCrowdScene", error)) << error;
  host_->Frame(1.0f / 60);
  // The sky, one call for every opaque box whatever its colour, one for their shadows, one for the
  // bubbles.
  EXPECT_LE(host_->Backend()->DrawCalls(), 4);
  EXPECT_GE(host_->Backend()->DrawCalls(), 2);
  const Image image = Shoot();
  const int red = image.Count(0, 0, image.width, image.height,
                              [](const engine::Color& c) { return c.r > 0.3f && c.g < 0.1f && c.b < 0.1f; });
  const int blue = image.Count(0, 0, image.width, image.height,
                               [](const engine::Color& c) { return c.b > 0.3f && c.r < 0.1f && c.g < 0.1f; });
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
}

TEST_F(SdlHostTest, ShadowDiscDarkensTheGroundBesideACasterOnly) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlShadowScene", error)) << error;
  const auto shaded = [](const engine::Color& c) {
    return std::abs(c.r - c.g) < 0.03f && std::abs(c.g - c.b) < 0.03f && c.r < kGround.r - 0.08f;
  };
  const auto ground = [](const engine::Color& c) { return Near(c, kGround, 0.03f); };
  struct Case {
    const char* name;
    bool castShadow;
    float boundsScale;  // a culling margin: the disc keeps the shape's size
    bool shadowed;
  };
  int plainShadow = -1;
  for (const Case c : {Case{"casting", true, 1, true}, Case{"casting, wide culling bounds", true, 4, true},
                       Case{"not casting", false, 1, false}}) {
    SCOPED_TRACE(c.name);
    engine::Node* box = host_->GetWorld().FindUniqueName("Box");
    ASSERT_NE(box, nullptr);
    auto* renderer = box->GetComponent<engine::MeshRenderer>();
    renderer->castShadow = c.castShadow;
    renderer->boundsScale = c.boundsScale;
    host_->Frame(1.0f / 60);
    const Image image = Shoot();
    ASSERT_EQ(image.width, 320);
    const int w = image.width, h = image.height;
    // The box stands in the middle of the picture; its shadow reaches just past its base.
    const int beside = image.Count(w / 3, h / 4, 2 * w / 3, 3 * h / 4, shaded);
    if (c.shadowed) {
      EXPECT_GT(beside, 30);
      if (plainShadow < 0) plainShadow = beside;
      EXPECT_NEAR(beside, plainShadow, plainShadow / 20);
    } else
      EXPECT_EQ(beside, 0);
    // Far from it, the picture's edges are bare ground.
    EXPECT_EQ(image.Count(0, 0, w, h / 8, shaded) + image.Count(0, 0, w / 8, h, shaded), 0);
    EXPECT_GT(image.Count(0, 0, w / 8, h, ground), (w / 8) * h * 9 / 10);
    EXPECT_EQ(host_->Backend()->DrawCalls(), c.castShadow ? 4 : 3);  // the sky, box, plane (and shadows)
  }
}

TEST_F(SdlHostTest, AModelsPartsShareOneShadowDiscOnTheGround) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlShadowScene", error)) << error;
  const auto shaded = [](const engine::Color& c) {
    return std::abs(c.r - c.g) < 0.03f && std::abs(c.g - c.b) < 0.03f && c.r < kGround.r - 0.08f;
  };
  host_->Frame(1.0f / 60);
  const Image single = Shoot();
  const int w = single.width, h = single.height;
  const int alone = single.Count(0, 0, w, h, shaded);
  ASSERT_GT(alone, 30);

  // A second box stacked on the first, both under one model root: one disc, the single box's.
  engine::World& world = host_->GetWorld();
  engine::Node* root = world.CreateNode("Model");
  root->AddComponent<engine::ShadowCaster>();
  world.FindUniqueName("Box")->SetParent(root, true);
  engine::Node* top = world.CreateNode("Top");
  top->SetParent(root, false);
  top->SetLocalPosition({0, 1.5f, 0});
  auto* r = top->AddComponent<engine::MeshRenderer>();
  r->color = kBox;
  r->unlit = true;
  host_->Frame(1.0f / 60);
  EXPECT_EQ(world.GetSystem<engine::RenderSystem>()->LastStats().shadows, 1);
  EXPECT_EQ(host_->Backend()->DrawCalls(), 4) << "the sky, both boxes, the plane, the disc";
  EXPECT_NEAR(Shoot().Count(0, 0, w, h, shaded), alone, alone / 10);
}

TEST_F(SdlHostTest, ParticlesAreSoftRoundSpritesHeldToTheirScreenSize) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlParticleScene", error)) << error;
  auto* emitter = host_->GetWorld().FindUniqueName("Flake")->GetComponent<engine::ParticleEmitter>();
  const auto bright = [](const engine::Color& c) { return c.r; };
  const auto rowWidth = [](const Image& image) {
    return image.Count(0, image.height / 2, image.width, image.height / 2 + 1,
                       [](const engine::Color& c) { return c.r > 0.02f; });
  };
  host_->Frame(1.0f / 60);
  const Image image = Shoot();
  ASSERT_EQ(image.width, 320);
  const int cx = 160, cy = 120, reach = 18;  // the quad's half width is 20.8 px
  EXPECT_GT(bright(image.At(cx, cy)), 0.9f) << "full in the middle";
  for (const int dx : {-reach, reach})
    for (const int dy : {-reach, reach})
      EXPECT_LT(bright(image.At(cx + dx, cy + dy)), 0.02f) << "a corner is clear";
  EXPECT_LT(bright(image.At(cx + reach, cy)), 0.3f) << "soft towards its rim";
  EXPECT_GT(bright(image.At(cx + reach / 2, cy)), bright(image.At(cx + reach, cy)));
  EXPECT_GT(rowWidth(image), 30);

  // Held to 5% of the screen's height: 12 px at most, however close it comes.
  emitter->maxScreenSize = 0.05f;
  host_->Frame(1.0f / 60);
  const Image held = Shoot();
  EXPECT_LE(rowWidth(held), 13);
  EXPECT_GE(rowWidth(held), 6);
  EXPECT_GT(bright(held.At(cx, cy)), 0.9f);
}

TEST_F(SdlHostTest, ShaderCompileFailureCarriesTheDriversMessage) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlLitScene", error)) << error;
  engine::GlProgram program;
  EXPECT_FALSE(program.Build("broken", engine::GlRenderBackend::MeshVertexSource(),
                             "void main() { fragColor = undeclaredThing; }\n", error));
  EXPECT_NE(error.find("broken fragment shader does not compile"), std::string::npos) << error;
  EXPECT_NE(error.find("undeclaredThing"), std::string::npos) << error;  // the driver's own words
  // The real shaders build.
  EXPECT_TRUE(program.Build("mesh", engine::GlRenderBackend::MeshVertexSource(),
                            engine::GlRenderBackend::MeshFragmentSource(), error))
      << error;
}

TEST_F(SdlHostTest, ScreenshotBeforeAnyFrameIsRefused) {
  std::string error;
  ASSERT_TRUE(StartHost("SdlLitScene", error)) << error;
  EXPECT_FALSE(host_->Backend()->Screenshot(dir_.File("none.png"), error));
  EXPECT_EQ(error, "no frame has been drawn yet");
}

}  // namespace
