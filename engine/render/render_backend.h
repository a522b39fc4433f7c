#pragma once
// What draws a frame. The GL host implements it; NullRenderBackend stands in for headless runs and
// tests. The render system owns the backend and calls it once per frame, from OnRender (or, for a
// backend that needs no frame of its own, when the frame is read).

#include <string>

namespace engine {

struct RenderFrame;
class UISystem;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawFrame(const RenderFrame& frame) = 0;
  // Writes the last drawn frame as an image; false with a reason when it cannot.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  virtual bool IsHeadless() const = 0;
  // False for a backend that draws nothing and only reports what it was handed: the render system
  // then builds a frame only when someone reads it (RenderSystem::LastFrame), not every frame.
  virtual bool NeedsEveryFrame() const { return true; }
  // The UI to draw over the cameras; backends that draw no UI ignore it. May be null.
  virtual void SetUi(const UISystem* ui) { (void)ui; }
};

}  // namespace engine
