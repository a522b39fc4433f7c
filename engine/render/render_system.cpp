/*
 * Keeps lists of the enabled cameras, renderers, emitters and shadow casters, and turns them into
 * one RenderFrame for the backend. After the update it steps the particles; at render time
 * BuildFrame copies the scene-wide settings, prepares each renderer's world bounds once, and lets
 * AddCamera cull and sort them per camera. A backend that does not need every frame gets its frame
 * only when LastFrame is called. MayBeSeen answers visibility questions from separately kept
 * camera volumes, retaken at the first query after an update.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/render/shadow_caster.h"

namespace engine {
// Swap-remove keeps removal O(1) for the long renderer lists of a street full of props.
template <class T>
void RenderSystem::AddIndexed(std::vector<T*>& list, T& item) {
  // An index of zero or more means the item is already listed, so adding it twice changes nothing.
  if (item.systemIndex_ >= 0) return;
  item.systemIndex_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void RenderSystem::RemoveIndexed(std::vector<T*>& list, T& item) {
  const int i = item.systemIndex_;
  // The slot must really hold this item, otherwise a stale index would remove somebody else.
  if (i < 0 || static_cast<size_t>(i) >= list.size() || list[static_cast<size_t>(i)] != &item) return;
  T* last = list.back();
  list[static_cast<size_t>(i)] = last;
  // When the item is itself the last one, this writes to the item, so the reset to -1 has to come
  // afterwards.
  last->systemIndex_ = i;
  list.pop_back();
  item.systemIndex_ = -1;
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

bool RenderSystem::Screenshot(const std::string& path, std::string& error) {
  if (backend_) return backend_->Screenshot(path, error);
  error = NullRenderBackend::kScreenshotError;
  return false;
}

void RenderSystem::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

// Unlike the swap-removal, this keeps the remaining cameras in enable order, which decides between
// equal depths in BuildFrame.
void RenderSystem::Remove(Camera& camera) { std::erase(cameras_, &camera); }
void RenderSystem::Add(MeshRenderer& renderer) { AddIndexed(renderers_, renderer); }
void RenderSystem::Remove(MeshRenderer& renderer) { RemoveIndexed(renderers_, renderer); }
void RenderSystem::Add(ParticleEmitter& emitter) { AddIndexed(emitters_, emitter); }
void RenderSystem::Remove(ParticleEmitter& emitter) { RemoveIndexed(emitters_, emitter); }
void RenderSystem::Add(ShadowCaster& caster) { AddIndexed(casters_, caster); }
void RenderSystem::Remove(ShadowCaster& caster) { RemoveIndexed(casters_, caster); }

namespace {

void Merge(Bounds& into, const Bounds& b, bool first) {
  // The first box replaces the target, since merging into an empty one would stretch the result to
  // the origin.
  if (first) {
    into = b;
    return;
  }
  into.Encapsulate(b.min);
  into.Encapsulate(b.max);
}

}  // namespace

// Walks the node's subtree and marks its renderers as parts of the caster at `index`. It stops at
// inactive nodes and at nodes with another listed caster, whose subtree is covered by that
// caster's own walk.
void RenderSystem::Cover(Node& node, const ShadowCaster& caster, int index) {
  if (!node.ActiveInHierarchy()) return;
  // Both types are final: comparing type records is exact and far cheaper than a cast.
  const TypeInfo& casterType = ShadowCaster::StaticType();
  const TypeInfo& rendererType = MeshRenderer::StaticType();
  for (const auto& component : node.Components()) {
    if (&component->Type() != &casterType) continue;
    auto* other = static_cast<const ShadowCaster*>(component.get());
    if (other != &caster && other->systemIndex_ >= 0) return;  // a deeper model of its own
  }
  for (const auto& component : node.Components()) {
    if (&component->Type() != &rendererType) continue;
    auto* r = static_cast<MeshRenderer*>(component.get());
    if (r->systemIndex_ >= 0) {
      // Marks never need clearing: BuildFrame raises the stamp first, so one from an earlier frame
      // no longer matches.
      r->shadowStamp_ = frameStamp_;
      r->shadowCaster_ = index;
    }
  }
  for (Node* child : node.Children()) Cover(*child, caster, index);
}

void RenderSystem::OnAfterUpdate(World& world) {
  // Flags the camera volumes as out of date; MayBeSeen retakes them only if somebody asks.
  viewsWorld_ = &world;
  const float dt = world.Time().DeltaTime();
  for (ParticleEmitter* e : emitters_) e->Simulate(dt);
}

void RenderSystem::OnRender(World& world) {
  if (!backend_) return;
  if (!backend_->NeedsEveryFrame()) {
    // Only the world is noted, so several unread frames cost one build, and that build shows the
    // world as it is when read.
    unbuiltWorld_ = &world;
    return;
  }
  unbuiltWorld_ = nullptr;
  BuildFrame(world);
  backend_->DrawFrame(frame_);
}

// Errs towards true: false is returned only when every camera's volume is current and rules the
// sphere out.
bool RenderSystem::MayBeSeen(const Vec3& centre, float radius) {
  if (cameras_.empty()) return true;
  if (World* world = viewsWorld_) {
    // Cleared so that further queries reuse the volumes until the next OnAfterUpdate.
    viewsWorld_ = nullptr;
    const Screen* screen = world->GetSystem<Screen>();
    const Vec2 size = screen ? screen->Size() : frame_.screenSize;
    const float aspect = size.y > 0 ? size.x / size.y : 1;
    const RenderSettings* settings = world->GetSystem<RenderSettings>();
    // Without fog the reach is infinite, and the distance test below then rejects nothing.
    const float reach = settings && settings->fogEnabled && settings->fogEnd > 0
                            ? settings->fogEnd
                            : std::numeric_limits<float>::infinity();
    views_.clear();
    for (const Camera* camera : cameras_)
      views_.push_back({Frustum::FromMatrix(camera->ViewProjectionMatrix(aspect)),
                        camera->GetNode().Position(), reach, camera});
  }
  // A camera enabled since the volumes were taken is not among them: assume it sees everything.
  if (views_.size() != cameras_.size()) return true;
  // A box around the sphere is slightly larger than it, so the test can only err towards visible.
  const Bounds box{centre - Vec3(radius), centre + Vec3(radius)};
  for (size_t i = 0; i < views_.size(); ++i) {
    const View& view = views_[i];
    // The counts can match after one camera is swapped for another, so identity is compared slot
    // by slot.
    if (view.camera != cameras_[i]) return true;
    const float reach = view.reach + radius;
    // Compares squares to spare a root. With fog ending at 300 and a radius of 5, centres more
    // than 305 away are skipped.
    if (glm::dot(centre - view.position, centre - view.position) > reach * reach) continue;
    if (view.frustum.Intersects(box)) return true;
  }
  return false;
}

const RenderFrame& RenderSystem::LastFrame() const {
  if (unbuiltWorld_ && backend_) {
    // Building on demand is a cache filled late: the system itself is never const.
    auto& self = const_cast<RenderSystem&>(*this);
    World& world = *self.unbuiltWorld_;
    // Cleared before building, so the next read returns the finished frame instead of building it
    // again.
    self.unbuiltWorld_ = nullptr;
    self.BuildFrame(world);
    self.backend_->DrawFrame(self.frame_);
  }
  return frame_;
}

// The order matters: screen size and fog feed the camera projections, the particle batches are
// counted in each camera's draw calls, and casters must mark their renderers before those are
// prepared.
void RenderSystem::BuildFrame(World& world) {
  RenderFrame& f = frame_;
  f.cameras.clear();
  f.instances.clear();
  f.shadows.clear();
  f.particles.clear();
  f.stats = {};

  if (const auto* screen = world.GetSystem<Screen>()) f.screenSize = screen->Size();
  static const RenderSettings defaults;
  const RenderSettings* settings = world.GetSystem<RenderSettings>();
  if (!settings) settings = &defaults;
  f.sky = settings->Sky();
  f.fog = settings->Fog();
  f.ambient = settings->ambientColor;
  f.light = settings->Light();
  const std::vector<GlobalFloat>& globals = settings->GlobalFloats();
  f.globals.resize(globals.size());
  for (size_t i = 0; i < globals.size(); ++i) {
    // Names rarely change between frames, so comparing first spares most string copies.
    if (f.globals[i].name != globals[i].name) f.globals[i].name = globals[i].name;
    f.globals[i].value = globals[i].value;
  }

  for (const ParticleEmitter* e : emitters_) {
    if (e->ParticleCount() == 0) continue;
    f.particles.push_back({e->Particles(), e->worldSpace ? Mat4(1) : e->GetNode().LocalToWorld(), e});
    f.stats.particles += e->ParticleCount();
  }

  // Which renderers belong to a shadow-casting model: stamped with this frame and the caster.
  ++frameStamp_;
  casterShapes_.resize(casters_.size());
  for (size_t i = 0; i < casters_.size(); ++i) {
    casterShapes_[i] = {};
    casterShapes_[i].disc = casters_[i]->disc;
    Cover(casters_[i]->GetNode(), *casters_[i], static_cast<int>(i));
  }

  prepared_.clear();
  for (MeshRenderer* r : renderers_) {
    const Primitive primitive = r->Shape();
    if (primitive == Primitive::NONE) continue;
    const Node& node = r->GetNode();
    const Mat4& m = node.LocalToWorld();
    // Most of a street stands still: its bounds are carried into the world once, not every frame.
    MeshRenderer::FrameBoundsCache& cache = r->frameBounds_;
    const uint32_t version = node.WorldVersion();
    // Anything that shapes the two boxes is part of this key; a new input to them must be added
    // here or stale bounds will be used.
    if (!cache.valid || cache.worldVersion != version || cache.boundsScale != r->boundsScale ||
        cache.shape != primitive || cache.mesh != r->Mesh().get()) {
      const Bounds local = r->LocalBounds();
      cache.bounds = local.Scaled(r->boundsScale).Transformed(m);
      cache.footprint = local.Transformed(m);
      cache.worldVersion = version;
      cache.boundsScale = r->boundsScale;
      cache.shape = primitive;
      cache.mesh = r->Mesh().get();
      cache.valid = true;
    }
    const Bounds& bounds = cache.bounds;
    // Only a mark made in this frame counts, and the range check guards the index into
    // casterShapes_.
    const bool inModel = r->shadowStamp_ == frameStamp_ && r->shadowCaster_ >= 0 &&
                         static_cast<size_t>(r->shadowCaster_) < casterShapes_.size();
    // A renderer inside a model gives its footprint to the model's disc instead of casting one,
    // whatever its castShadow says. Planes cast none of their own.
    const bool casts = !inModel && r->castShadow && primitive != Primitive::PLANE;
    const Bounds footprint = casts || inModel ? cache.footprint : Bounds{};
    if (inModel) {
      // Every part counts, so the model's disc lies at its feet and covers its whole body.
      CasterShape& model = casterShapes_[static_cast<size_t>(r->shadowCaster_)];
      Merge(model.footprint, footprint, !model.any);
      // Bounds include boundsScale and decide whether the model is in view; the footprint leaves
      // it out and sets the disc's size.
      Merge(model.bounds, bounds, !model.any);
      model.any = true;
    }
    prepared_.push_back({m, bounds, footprint, primitive, r, casts});
  }

  // Few cameras: an insertion sort keeps equal depths in enable order and allocates nothing.
  sortedCameras_.assign(cameras_.begin(), cameras_.end());
  for (size_t i = 1; i < sortedCameras_.size(); ++i)
    for (size_t j = i; j > 0 && sortedCameras_[j]->depth < sortedCameras_[j - 1]->depth; --j)
      std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
  // The camera with the lowest depth comes first and is the one that draws the sky.
  for (size_t i = 0; i < sortedCameras_.size(); ++i) AddCamera(*sortedCameras_[i], i == 0);
}

// Appends one camera's view, its visible instances and its shadow discs. Instances and discs of
// all cameras share two arrays, so each view records where its own range starts and how long it
// is.
void RenderSystem::AddCamera(const Camera& camera, bool first) {
  RenderFrame& f = frame_;
  const float aspect = f.screenSize.y > 0 ? f.screenSize.x / f.screenSize.y : 1;
  CameraView v;
  v.view = camera.ViewMatrix();
  v.projection = camera.ProjectionMatrix(aspect, f.fog.DrawDistance());  // culls what the fog hides
  v.viewProjection = v.projection * v.view;
  v.position = camera.GetNode().Position();
  v.forward = camera.GetNode().Forward();
  v.clearColor = camera.clearColor;
  v.depth = camera.depth;
  v.nearClip = camera.nearClip;
  v.farClip = camera.farClip;
  v.orthographic = camera.orthographic;
  v.drawSky = first;
  v.camera = &camera;
  v.firstInstance = f.instances.size();

  v.firstShadow = f.shadows.size();
  const auto addShadow = [&f](const Bounds& b) {
    const Vec3 size = b.Size();
    // A footprint with no width or no depth leaves nothing to draw.
    if (size.x <= 0 || size.z <= 0) return;
    const Vec3 centre = b.Center();
    f.shadows.push_back({{centre.x, b.min.y, centre.z}, {size.x, size.z}});
  };

  const Frustum frustum = Frustum::FromMatrix(v.viewProjection);
  for (const Prepared& p : prepared_) {
    if (!frustum.Intersects(p.bounds)) {
      // Counted per camera: a mesh outside two views adds two.
      ++f.stats.meshesCulled;
      continue;
    }
    // Comes after the culling test, so a caster out of view leaves no disc either.
    if (p.castsOwnShadow) addShadow(p.footprint);
    MeshInstance& m = f.instances.emplace_back();
    m.world = p.world;
    m.primitive = p.primitive;
    m.mesh = p.primitive == Primitive::MESH ? p.renderer->Mesh().get() : nullptr;
    m.material = p.renderer->MaterialValues();
    m.bounds = p.bounds;
    m.viewDepth = glm::dot(p.bounds.Center() - v.position, v.forward);
    m.renderer = p.renderer;
  }
  v.instanceCount = f.instances.size() - v.firstInstance;
  auto begin = f.instances.begin() + static_cast<std::ptrdiff_t>(v.firstInstance);
  // Sorts only the range just added. Opaque depths 9 and 2 with transparent 4 and 7 come out as 2,
  // 9, 7, 4: near opaque surfaces can hide later ones, while blending needs the far ones drawn
  // first.
  std::sort(begin, f.instances.end(), [](const MeshInstance& a, const MeshInstance& b) {
    if (a.material.transparent != b.material.transparent) return !a.material.transparent;
    return a.material.transparent ? a.viewDepth > b.viewDepth : a.viewDepth < b.viewDepth;
  });

  // Model discs are tested against the merged bounds, so a model partly in view keeps its whole
  // disc.
  for (const CasterShape& model : casterShapes_)
    if (model.any && model.disc && frustum.Intersects(model.bounds)) addShadow(model.footprint);
  v.shadowCount = f.shadows.size() - v.firstShadow;

  // Every shadow disc of a camera is one more draw.
  f.stats.meshesVisible += static_cast<int>(v.instanceCount);
  f.stats.shadows += static_cast<int>(v.shadowCount);
  // All discs together add one. Twelve visible meshes, two particle batches and three discs on the
  // first camera give 12 + 2 + 1 + 1 = 16.
  f.stats.drawCalls +=
      static_cast<int>(v.instanceCount + f.particles.size()) + (first ? 1 : 0) + (v.shadowCount > 0 ? 1 : 0);
  ++f.stats.cameras;
  f.cameras.push_back(v);
}

}  // namespace engine
