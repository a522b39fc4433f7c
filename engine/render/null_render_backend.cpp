/*
 * Stands in for a real backend by keeping each frame's stats, counting frames and refusing
 * screenshots.
 */
#include "engine/render/null_render_backend.h"

namespace engine {

void NullRenderBackend::DrawFrame(const RenderFrame& frame) {
  last_ = frame.stats;
  ++frames_;
}

bool NullRenderBackend::Screenshot(const std::string& /*path*/, std::string& error) {
  error = kScreenshotError;
  return false;
}

}  // namespace engine
