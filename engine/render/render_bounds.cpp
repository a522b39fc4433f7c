#include "engine/render/render_bounds.h"

#include <cmath>

namespace engine {

void RenderBounds::Encapsulate(const Vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

RenderBounds RenderBounds::Scaled(float factor) const {
  const Vec3 c = Center();
  const Vec3 e = Extents() * std::fabs(factor);
  return {c - e, c + e};
}

RenderBounds RenderBounds::Transformed(const Mat4& m) const {
  // Centre moves with the matrix; each new half-extent is the sum of |column| contributions.
  const Vec3 c = Vec3(m * Vec4(Center(), 1));
  const Vec3 e = Extents();
  Vec3 out(0);
  for (int row = 0; row < 3; ++row)
    out[row] = std::fabs(m[0][row]) * e.x + std::fabs(m[1][row]) * e.y + std::fabs(m[2][row]) * e.z;
  return {c - out, c + out};
}

}  // namespace engine
