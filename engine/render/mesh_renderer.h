#pragma once
// Draws a built-in primitive (engine/render/primitive.h lists them and their sizes) or shared mesh
// data, with one material. Culling uses WorldBounds: the shape's bounds grown by `boundsScale`
// about their centre, then carried by the node's transform. Meshes that the street bend moves
// away from where their vertices are need a boundsScale large enough to cover the bent shape.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/primitive.h"

namespace engine {

class MeshRenderer final : public Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  std::string primitive = "box";  // "" draws nothing; ignored when mesh data is set
  Color color;
  Color emission{0, 0, 0, 1};
  bool unlit = false;
  bool transparent = false;
  bool castShadow = true;
  float boundsScale = 1;

  // hooks
  void OnEnable() override;
  void OnDisable() override;

  // Mesh data replaces the primitive; null goes back to it. Broken data is refused with a log line.
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }

  // What is drawn: MESH with mesh data, else the named primitive. An unknown name is logged once
  // and drawn as a box, so the mistake shows.
  Primitive Shape() const;
  Material MaterialValues() const { return {color, emission, unlit, transparent, castShadow}; }
  // The shape's own bounds, in the node's space, without boundsScale.
  Bounds LocalBounds() const;
  // The culling bounds, in world space: LocalBounds grown by boundsScale, then transformed.
  Bounds WorldBounds() const;
  Bounds WorldBounds(const Mat4& localToWorld) const;

 private:
  friend class RenderSystem;
  std::shared_ptr<const MeshData> mesh_;
  int systemIndex_ = -1;
  // Set by the render system each frame for renderers under a ShadowCaster.
  uint32_t shadowStamp_ = 0;
  int shadowCaster_ = -1;
  mutable std::string warnedPrimitive_;  // the unknown name already logged
  // The primitive's name as last parsed, so a frame compares one name instead of parsing.
  mutable std::string parsedName_;
  mutable Primitive parsedShape_ = Primitive::NONE;
  mutable bool parsed_ = false;
  // The render system's bounds of the last frame, kept while the node, shape and scale stay.
  struct FrameBoundsCache {
    uint32_t worldVersion = 0;
    float boundsScale = 0;
    Primitive shape = Primitive::NONE;
    const MeshData* mesh = nullptr;
    bool valid = false;
    Bounds bounds;
    Bounds footprint;
  };
  FrameBoundsCache frameBounds_;
};

}  // namespace engine
