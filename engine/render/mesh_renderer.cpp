/*
 * Adds the component to the world's RenderSystem while it is enabled, and answers what shape it
 * has and which box it fills. A mesh set by SetMesh takes precedence over the named primitive in
 * both Shape and LocalBounds.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, [](FieldTable<MeshRenderer>& f) {
  f.Field("primitive", &MeshRenderer::primitive)
      .Field("color", &MeshRenderer::color)
      .Field("emission", &MeshRenderer::emission)
      .Field("unlit", &MeshRenderer::unlit)
      .Field("transparent", &MeshRenderer::transparent)
      .Field("castShadow", &MeshRenderer::castShadow)
      .Field("boundsScale", &MeshRenderer::boundsScale);
})

void MeshRenderer::OnEnable() {
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> mesh) {
  // A null mesh skips the check and clears mesh_, which brings the primitive back. Validate does
  // not look at bounds, and LocalBounds returns them as stored, so RecalculateBounds must run
  // before the mesh is handed over.
  if (mesh) {
    std::string error;
    if (!mesh->Validate(error)) {
      Log::Line(Concat("MeshRenderer on \"", GetNode().Path(), "\": mesh \"", mesh->name,
                       "\" refused: ", error, "; drawing the primitive instead"));
      return;
    }
  }
  mesh_ = std::move(mesh);
}

Primitive MeshRenderer::Shape() const {
  if (mesh_) return Primitive::MESH;
  // The cached shape counts only while primitive still equals the name it was parsed from, so a
  // changed field is parsed again.
  if (parsed_ && parsedName_ == primitive) return parsedShape_;
  Primitive p;
  if (ParsePrimitive(primitive, p)) {
    parsedName_ = primitive;
    parsedShape_ = p;
    parsed_ = true;
    return p;
  }
  if (warnedPrimitive_ != primitive) {
    warnedPrimitive_ = primitive;
    Log::Line(Concat("MeshRenderer on \"", GetNode().Path(), "\": unknown primitive \"", primitive,
                     "\" (box, sphere, cylinder, cone, plane, capsule); drawn as a box"));
  }
  return Primitive::BOX;
}

Bounds MeshRenderer::LocalBounds() const {
  if (mesh_) return mesh_->bounds;
  return PrimitiveBounds(Shape());
}

Bounds MeshRenderer::WorldBounds() const { return WorldBounds(GetNode().LocalToWorld()); }

Bounds MeshRenderer::WorldBounds(const Mat4& localToWorld) const {
  // boundsScale applies in local space, before the node's transform.
  return LocalBounds().Scaled(boundsScale).Transformed(localToWorld);
}

}  // namespace engine
