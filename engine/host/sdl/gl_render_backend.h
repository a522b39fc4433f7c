#pragma once
// The OpenGL 3.3 core backend (through libepoxy). A frame the size of the window (SetWindowSize)
// is drawn straight into the window's back buffer; any other frame, and every frame without a
// window (--headless-gl), into an offscreen target of the frame's screen size, which Present
// copies to the window when there is one. A screenshot reads the target between frames; a frame
// that went to the window is gone after its swap, so a screenshot then is written from the next
// frame's back buffer, just before that frame's swap. Below a render scale of 1 the cameras draw
// into a smaller target, scaled up to the frame before the UI is drawn at full resolution.
//
// Per camera, lowest depth first: the first one draws the sky (a gradient on the view direction's
// height, one full-screen triangle at depth 1 after the opaque meshes, so it shades only the pixels
// they left), later ones only clear depth. Meshes go in instanced batches:
// opaque instances by shape (a round one under 28 pixels across with a coarse mesh of its own),
// near to far in each and the batches by their nearest, transparent ones
// far to near in runs of one shape, alpha blended without depth writes. Colour, emission and the
// unlit flag travel per instance, so one shape is one draw call whatever the materials. Then each
// emitter's particles as camera-facing quads, each a soft round sprite whose size on screen is held
// between a pixel and a half and the emitter's maxScreenSize. Between the opaque and the
// transparent meshes, the frame's shadow discs (render_frame.h: one per casting mesh or per
// ShadowCaster model, at the lowest y of its shape, sized by its xz extents) are drawn soft and
// dark on the ground, all in one instanced draw, depth tested but not written. The vertex shader bends the
// world by the globals
// "_CurveStrength" (down, positive values) and "_CurveStrengthHorizontal" (towards +x), times the
// square of the distance ahead of the camera. One directional light, ambient and linear fog.
//
// Init compiles the shaders and uploads the primitives; a failure is a clear message and a failed
// start. The UI (SetUi) comes last, over every camera. GL errors during a frame are logged once
// per kind. The closed primitives cull their back faces (mirrored instances go in their own runs,
// with the winding turned); the plane, mesh data, particles and shadows stay double-sided.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/host/sdl/gl_program.h"
#include "engine/host/sdl/gl_ui_renderer.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"

namespace engine {

class GlRenderBackend final : public RenderBackend {
 public:
  GlRenderBackend();
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  // Needs a current GL 3.3 context, which must outlive this backend.
  bool Init(std::string& error);

  void DrawFrame(const RenderFrame& frame) override;
  // PNG of the last frame drawn, or of the next one when the last went to the window (true then
  // means asked for; a failure to write is logged).
  bool Screenshot(const std::string& path, std::string& error) override;
  bool IsHeadless() const override { return false; }
  // Drawn over the cameras each frame (gl_ui_renderer.h); it must outlive its use here.
  void SetUi(const UISystem* ui) override { uiSystem_ = ui; }
  GlUiRenderer& UiRenderer() { return uiRenderer_; }

  // The 3D scene at this fraction (0.25..1) of the frame's resolution, scaled up to it; the UI
  // stays at full resolution.
  void SetRenderScale(float scale) { renderScale_ = scale >= 0.25f && scale < 1 ? scale : 1; }
  // The window's drawable size, before each frame; 0 x 0 (the default) has no window to draw into.
  void SetWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
  }
  // Before the swap: copies the last frame to the default framebuffer of this size (the window's
  // drawable) unless it was drawn there, and writes a screenshot waiting for it.
  void Present(int drawableWidth, int drawableHeight);

  // stats of the last frame
  int DrawCalls() const { return drawCalls_; }
  // The last frame's triangles of meshes, shadows and particles (before back faces are culled).
  long long SceneTriangles() const { return sceneTriangles_; }
  int FramesDrawn() const { return framesDrawn_; }

  // The two programs' sources, for tests that compile them on their own.
  static const char* MeshVertexSource();
  static const char* MeshFragmentSource();

 private:
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    bool closed = false;                   // back faces are culled
    std::weak_ptr<const MeshData> source;  // for mesh data, to notice a reused address
  };
  struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];  // rgb emission, a = 1 when unlit
  };

  // Closed shapes cull their back faces: their data must wind counter-clockwise seen from outside
  // (primitive_mesh.h builds them so).
  bool Upload(const MeshData& data, GpuMesh& out, bool closed = false);
  void Release(GpuMesh& mesh);
  bool EnsureTarget(Target& target, int width, int height);
  void ReleaseTarget(Target& target);
  // detail: for a round shape 1 when coarse, 2 when medium, for a plane its grid (PlaneGrid); else 0.
  const GpuMesh* MeshFor(const MeshInstance& instance, int detail);
  void DrawCamera(const RenderFrame& frame, const CameraView& view);
  void DrawSky(const RenderFrame& frame, const CameraView& view);
  void DrawRuns(size_t first, size_t count);  // runs of one mesh inside order_
  void DrawOpaqueRuns(size_t count);          // the first count entries, the nearest runs first
  void DrawParticles(const RenderFrame& frame, const CameraView& view);
  void SetFrameUniforms(const GlProgram& program, const RenderFrame& frame, const CameraView& view);
  void PushShadow(const ShadowDisc& disc);
  void CheckErrors(const char* where);
  // The bound read framebuffer's colour, width x height, as a PNG.
  bool WritePng(const std::string& path, int width, int height, std::string& error);

  bool ready_ = false;
  GlProgram meshProgram_;
  GlProgram skyProgram_;
  GlProgram shadowProgram_;
  GlProgram particleProgram_;
  // The four above, built on the first frame that draws the scene; false if they cannot be.
  bool SceneProgramsReady();
  bool sceneProgramsTried_ = false;
  bool sceneProgramsBuilt_ = false;
  GlUiRenderer uiRenderer_;
  const UISystem* uiSystem_ = nullptr;
  GpuMesh primitives_[8];  // by Primitive
  GpuMesh coarse_[8];      // the round ones with a quarter of the triangles, for far shapes
  GpuMesh medium_[8];      // the round ones with about half, for shapes a little larger
  GpuMesh planes_[16];     // the plane's coarser grids (PlaneGrid); the full one is primitives_'s
  GpuMesh quad_;           // particles
  GpuMesh shadowQuad_;     // 1 x 1 in xz, the disc is cut out by the shader
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // in instances
  GLuint emptyVao_ = 0;          // the sky's triangle has no vertex data
  Target target_;                // frames that do not go to the window
  Target scene_;                 // the 3D scene below the render scale
  float renderScale_ = 1;
  float sceneScale_ = 1;  // the scene's pixels per frame pixel, this frame
  int windowWidth_ = 0, windowHeight_ = 0;
  bool hasFrame_ = false;
  // The last presented frame's fence: the next frame waits for it, so at most one frame is queued
  // behind the one being drawn. Without a swap that blocks (SDL's offscreen driver, vsync off), a
  // software rasteriser otherwise queues frames, and their memory, as fast as the game makes them.
  GLsync inFlight_ = nullptr;
  void WaitForPresentedFrame();
  bool frameInWindow_ = false;            // the last frame went straight to the window's back buffer
  int frameWidth_ = 0, frameHeight_ = 0;  // its size
  std::string pendingShot_;               // asked for while the last frame was in the window

  // reused every frame
  std::vector<InstanceData> instances_;
  std::vector<const GpuMesh*> order_;  // the mesh of each entry of instances_
  std::vector<char> mirrored_;         // per entry of instances_: its transform turns the winding
  std::vector<float> ahead_;           // per mesh entry of instances_: its origin's distance ahead
  struct Run {
    float ahead;  // of its nearest instance
    size_t first, count;
  };
  std::vector<Run> runs_;
  std::vector<InstanceData> shadows_;
  std::vector<const MeshInstance*> sorted_;
  std::vector<const MeshInstance*> transparent_;
  int drawCalls_ = 0;
  long long sceneTriangles_ = 0;
  int framesDrawn_ = 0;
  unsigned loggedErrors_ = 0;  // one bit per GL error kind already logged
};

}  // namespace engine
