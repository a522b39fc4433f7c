#pragma once
// The render system keeps the lists of enabled cameras, mesh renderers and particle emitters on
// active nodes (they register themselves in OnEnable and leave in OnDisable), simulates the
// particles after the per-frame step, and in OnRender builds the frame for the backend:
//
//   for each camera, lowest depth first: its matrices, then every mesh renderer whose world bounds
//   (grown by boundsScale) touch its view volume; the rest count as culled. Then the shadow discs:
//   one under each visible casting mesh (any shape but the ground plane), except that the meshes
//   under a ShadowCaster give their model one disc, from the union of them all, when any is in view.
//   once: the particles, the sky, fog, light, ambient and global floats from RenderSettings.
//
// Without a backend (the default) no frame is built and the stats stay at zero. A backend that
// needs no frame of its own (the null backend of headless runs) gets one only when the frame is
// read: LastFrame() and LastStats() then build it from the world as it stands, so a headless run
// pays for culling only when a test or a query looks. Add the system before the scene is built,
// so that components find it when they are enabled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/frustum.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"

namespace engine {

class Camera;
class MeshRenderer;
class Node;
class ParticleEmitter;
class ShadowCaster;

class RenderSystem : public System {
 public:
  RenderSystem();
  ~RenderSystem() override;

  void OnAfterUpdate(World& world) override;  // particles, in game time
  void OnRender(World& world) override;       // builds the frame, hands it to the backend

  // backend
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* Backend() const { return backend_.get(); }
  // Fails with the null backend's reason when there is no backend able to capture.
  bool Screenshot(const std::string& path, std::string& error);

  // the last frame built; built now when the backend let frames go unbuilt since
  const RenderStats& LastStats() const { return LastFrame().stats; }
  const RenderFrame& LastFrame() const;

  // Whether a sphere may show in any enabled camera's view this frame: inside its view volume and,
  // with fog on, nearer than the fog's end (past it everything is the fog's colour). True without
  // cameras (nothing to judge by). Work that only changes what is drawn (a procedural pose) may
  // skip what no camera sees. The volumes are taken once a frame, at the first question after the
  // per-frame step: a camera that moves later in the frame needs the caller's margin.
  bool MayBeSeen(const Vec3& centre, float radius);

  // what is registered
  const std::vector<Camera*>& Cameras() const { return cameras_; }  // in the order they were enabled
  size_t RendererCount() const { return renderers_.size(); }
  size_t EmitterCount() const { return emitters_.size(); }

  // Registration, called by the components themselves.
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(ParticleEmitter& emitter);
  void Remove(ParticleEmitter& emitter);
  void Add(ShadowCaster& caster);
  void Remove(ShadowCaster& caster);

 private:
  // One renderer's values for this frame, shared by every camera.
  struct Prepared {
    Mat4 world;
    Bounds bounds;
    Bounds footprint;  // the shape's own world bounds, for its shadow disc
    Primitive primitive;
    const MeshRenderer* renderer;
    bool castsOwnShadow;  // a disc of its own: casting, and under no ShadowCaster
  };
  // One ShadowCaster's model this frame: the union of its meshes.
  struct CasterShape {
    Bounds footprint;
    Bounds bounds;  // with boundsScale, for culling
    bool any = false;
    bool disc = true;  // the caster's own choice
  };

  template <class T>
  static void AddIndexed(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveIndexed(std::vector<T*>& list, T& item);
  void BuildFrame(World& world);
  void AddCamera(const Camera& camera, bool first);
  // Stamps every mesh renderer under `node` (down to a deeper caster) as part of caster `index`.
  void Cover(Node& node, const ShadowCaster& caster, int index);

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<ShadowCaster*> casters_;
  // Reused every frame.
  std::vector<Camera*> sortedCameras_;
  std::vector<Prepared> prepared_;
  std::vector<CasterShape> casterShapes_;
  uint32_t frameStamp_ = 0;  // which frame a renderer's caster stamp belongs to
  RenderFrame frame_;
  World* unbuiltWorld_ = nullptr;  // set when a frame went unbuilt: the world to build it from
  // The cameras' view volumes for MayBeSeen, taken lazily once a frame.
  World* viewsWorld_ = nullptr;  // set after the per-frame step: the volumes are to be taken again
  struct View {
    Frustum frustum;
    Vec3 position;
    float reach;  // the fog's end, or infinity
    const Camera* camera;
  };
  std::vector<View> views_;
};

}  // namespace engine
