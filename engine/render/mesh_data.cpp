/*
 * Computes the bounding box of a triangle mesh and checks that its arrays agree, reporting the
 * first mismatch as text.
 */
#include "engine/render/mesh_data.h"

namespace engine {

void MeshData::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real point, not a default box, so the result is tight even when the mesh lies
  // far from the origin.
  bounds = {positions[0], positions[0]};
  for (const Vec3& p : positions) bounds.Encapsulate(p);
}

bool MeshData::Validate(std::string& error) const {
  if (positions.empty()) {
    error = "no positions";
    return false;
  }
  if (indices.size() % 3 != 0) {
    error = "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    return false;
  }
  if (!normals.empty() && normals.size() != positions.size()) {
    error =
        std::to_string(normals.size()) + " normals for " + std::to_string(positions.size()) + " positions";
    return false;
  }
  // With 4 positions the highest legal index is 3.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= positions.size()) {
      error = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", past the " +
              std::to_string(positions.size()) + " positions";
      return false;
    }
  return true;
}

}  // namespace engine
