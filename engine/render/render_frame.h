#pragma once
// What one frame draws, built by the render system and handed to the backend: per camera (in depth
// order) its matrices, the mesh instances that survived culling and the shadow discs under them,
// then the particles, the sky, fog, light, ambient and the global shader values. Every vector is
// reused from frame to frame.
// Pointers inside (meshes, particles, components) are valid during DrawFrame; afterwards, until the
// scene changes.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/primitive.h"
#include "engine/render/render_settings.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleEmitter;
struct MeshData;
struct Particle;

struct MeshInstance {
  Mat4 world{1};
  Primitive primitive = Primitive::BOX;
  const MeshData* mesh = nullptr;  // set when primitive is MESH
  Material material;
  Bounds bounds;        // world space, with boundsScale
  float viewDepth = 0;  // of the bounds' centre along the camera's forward
  const MeshRenderer* renderer = nullptr;
};

// A soft dark disc on the ground under a caster: a mesh of its own, or a whole model under a
// ShadowCaster. Its footprint is the caster's shape without boundsScale (a culling margin, not a
// size).
struct ShadowDisc {
  Vec3 center{0, 0, 0};  // of the footprint, at the lowest point of the caster
  Vec2 size{0, 0};       // x and z extents of the footprint
};

struct ParticleBatch {
  std::span<const Particle> particles;
  Mat4 transform{1};  // identity for world-space emitters, else the emitter's node
  const ParticleEmitter* emitter = nullptr;
};

struct CameraView {
  Mat4 view{1};
  Mat4 projection{1};
  Mat4 viewProjection{1};
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Color clearColor;
  float depth = 0;
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  bool drawSky = false;      // the first camera clears to the sky; later ones draw over it
  size_t firstInstance = 0;  // this camera's range in RenderFrame::instances:
  size_t instanceCount = 0;  // opaque near to far, then transparent far to near
  size_t firstShadow = 0;    // this camera's range in RenderFrame::shadows
  size_t shadowCount = 0;
  const Camera* camera = nullptr;
};

struct RenderStats {
  // per camera: visible meshes + emitters with particles + the sky + one for the shadow discs
  // when it has any
  int drawCalls = 0;
  int meshesVisible = 0;
  int meshesCulled = 0;
  int shadows = 0;    // discs, summed over the cameras
  int particles = 0;  // live particles, counted once
  int cameras = 0;
  bool operator==(const RenderStats&) const = default;
};

struct RenderFrame {
  Vec2 screenSize{1280, 720};
  std::vector<CameraView> cameras;
  std::vector<MeshInstance> instances;
  std::vector<ShadowDisc> shadows;
  std::vector<ParticleBatch> particles;  // drawn by every camera
  SkyMaterial sky;
  FogSettings fog;
  Color ambient;
  DirectionalLight light;
  std::vector<GlobalFloat> globals;  // a copy, reused: names keep their storage once warm
  RenderStats stats;
};

}  // namespace engine
