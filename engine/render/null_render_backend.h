#pragma once
// The backend of headless runs: draws nothing, remembers what would have been drawn.

#include <cstdint>

#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
 public:
  static constexpr const char* kScreenshotError =
      "screenshots need a rendering host (run with a window or --headless-gl)";

  // everyFrame false: the render system builds a frame only when one is read (headless runs,
  // where nothing looks at most frames); tests of the frame itself keep every frame.
  explicit NullRenderBackend(bool everyFrame = true) : everyFrame_(everyFrame) {}

  void DrawFrame(const RenderFrame& frame) override;
  bool Screenshot(const std::string& path, std::string& error) override;
  bool IsHeadless() const override { return true; }
  bool NeedsEveryFrame() const override { return everyFrame_; }

  const RenderStats& LastStats() const { return last_; }
  uint64_t FramesDrawn() const { return frames_; }

 private:
  RenderStats last_;
  uint64_t frames_ = 0;
  bool everyFrame_ = true;
};

}  // namespace engine
