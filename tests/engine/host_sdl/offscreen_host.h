#pragma once
// The windowed host on an offscreen context (SDL's offscreen driver, Mesa's software GL when there
// is no GPU) and the scenes the GL tests and bench/bench_gl.cpp both draw. Header only, so the
// benchmark takes it by its path from the source root without a library of its own.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/host/sdl/sdl_host.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace offscreen {

// No display and no sound device, even when run by hand; the caller's environment may say more.
[[maybe_unused]] inline const bool kDriversChosen =
    setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0 && setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

inline const engine::Color kSkyTop{0.0f, 0.1f, 1.0f, 1};
inline const engine::Color kSkyHorizon{1.0f, 0.9f, 0.1f, 1};
inline const engine::Color kFog{0.9f, 0.2f, 0.9f, 1};
inline const engine::Color kBox{0.9f, 0.1f, 0.1f, 1};

// The main camera, up and behind the origin, looking a little down at it.
inline void AddCamera(engine::World& world) {
  engine::Node* cam = world.CreateNode("Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition({0, 2, -6});
  cam->LookAt({0, 1.5f, 0});
  cam->AddComponent<engine::Camera>();
}

// A lit box in front of the camera on a long plane that fades into fog, under a two-colour sky.
inline void BuildLitScene(engine::World& world) {
  if (auto* look = world.GetSystem<engine::RenderSettings>()) {
    look->skyTop = kSkyTop;
    look->skyHorizon = kSkyHorizon;
    look->fogEnabled = true;
    look->fogColor = kFog;
    look->fogStart = 8;
    look->fogEnd = 40;
    look->lightDirection = {0, -0.5f, 1};  // from behind the camera, onto the box's front
  }
  AddCamera(world);
  engine::Node* box = world.CreateNode("Box");
  box->SetPosition({0, 1, 0});
  box->SetLocalScale({2, 2, 2});
  box->AddComponent<engine::MeshRenderer>()->color = kBox;
  engine::Node* ground = world.CreateNode("Ground");
  ground->SetLocalScale({4, 1, 30});
  ground->SetPosition({0, 0, 140});
  auto* plane = ground->AddComponent<engine::MeshRenderer>();
  plane->primitive = "plane";
  plane->color = {0.1f, 0.7f, 0.1f, 1};
}

// Three hundred boxes in three colours, and `bubbles` transparent spheres in front of them.
inline void BuildCrowdScene(engine::World& world, int bubbles) {
  AddCamera(world);
  const engine::Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 300; ++i) {
    engine::Node* n = world.CreateNode("Crate");
    n->SetPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) * 0.5f, 10});
    n->SetLocalScale({0.4f, 0.4f, 0.4f});
    n->AddComponent<engine::MeshRenderer>()->color = colours[i % 3];
  }
  for (int i = 0; i < bubbles; ++i) {
    engine::Node* n = world.CreateNode("Bubble");
    n->SetPosition({static_cast<float>(i) - 5, 1, 5});
    auto* r = n->AddComponent<engine::MeshRenderer>();
    r->primitive = "sphere";
    r->transparent = true;
    r->color = {1, 1, 1, 0.5f};
  }
}

// The real windowed host drawing `scene` offscreen, its data and assets in `dir`; null with the
// reason when there is no offscreen context. As --headless-gl draws (into the offscreen target)
// unless `asWindow`, which draws as a window does, straight into the back buffer.
inline std::unique_ptr<engine::SdlHost> OpenHost(const char* scene, const std::string& dir, int width,
                                                 int height, std::string& error, bool vsync = true,
                                                 bool asWindow = false) {
  engine::HostOptions options;
  options.dataDir = dir;
  options.assetsDir = dir;
  options.scene = scene;
  engine::WindowOptions window;
  window.width = width;
  window.height = height;
  window.vsync = vsync;
  window.headlessGl = !asWindow;
  window.sizeGiven = true;  // nothing remembered from an earlier run in `dir`
  auto host = std::make_unique<engine::SdlHost>(options, window);
  bool noDisplay = false;
  if (!host->Open(error, noDisplay) || !host->Start(error)) return nullptr;
  return host;
}

}  // namespace offscreen
