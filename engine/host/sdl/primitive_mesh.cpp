#include "engine/host/sdl/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Around the y axis, and per quarter circle of a sphere's profile; the coarse ones for far shapes.
struct Detail {
  int segments, arcSteps;
};
constexpr Detail kFine{24, 8}, kMedium{16, 6}, kCoarse{12, 4};

struct ProfilePoint {
  float radius, y;  // distance from the axis and height
  float normalRadius, normalY;
};

void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Turns a profile around the y axis: one ring of vertices per profile point.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * std::numbers::pi_v<float> * s / segments;
      const float c = std::cos(a), sn = std::sin(a);
      m.positions.push_back({p.radius * c, p.y, p.radius * sn});
      m.normals.push_back(glm::normalize(Vec3{p.normalRadius * c, p.normalY, p.normalRadius * sn}));
    }
  }
  const auto ring = static_cast<uint32_t>(segments) + 1;
  for (uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      AddQuad(m, base + r * ring + s, base + (r + 1) * ring + s, base + (r + 1) * ring + s + 1,
              base + r * ring + s + 1);
}

// A flat disc at height y, facing up (normalY 1) or down (-1).
void Disc(MeshData& m, float y, float radius, float normalY, int segments) {
  const auto centre = static_cast<uint32_t>(m.positions.size());
  m.positions.push_back({0, y, 0});
  m.normals.push_back({0, normalY, 0});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * std::numbers::pi_v<float> * s / segments;
    m.positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    m.normals.push_back({0, normalY, 0});
  }
  // Angles run from +x towards +z: taken in that order a triangle's normal (right-hand rule)
  // points down, so the upward cap takes its rim the other way round.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    if (normalY > 0)
      m.indices.insert(m.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
    else
      m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
  }
}

// A half circle of the profile of a sphere of `radius` centred at `centreY`, from `from` to `to`
// radians of latitude (-pi/2 is the bottom pole).
void Arc(std::vector<ProfilePoint>& out, float radius, float centreY, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float lat = from + (to - from) * i / steps;
    const float c = std::cos(lat), s = std::sin(lat);
    out.push_back({radius * c, centreY + radius * s, c, s});
  }
}

void Box(MeshData& m) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 v = glm::cross(n, u);
    const auto base = static_cast<uint32_t>(m.positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      m.positions.push_back(0.5f * (n + c[0] * u + c[1] * v));
      m.normals.push_back(n);
    }
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
}

void Plane(MeshData& m, int cellsX, int cellsZ) {
  const auto columns = static_cast<uint32_t>(cellsX);
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      m.positions.push_back({-5.0f + 10.0f * x / cellsX, 0, -5.0f + 10.0f * z / cellsZ});
      m.normals.push_back({0, 1, 0});
    }
  for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z)
    for (uint32_t x = 0; x < columns; ++x) {
      const uint32_t a = z * (columns + 1) + x;
      AddQuad(m, a, a + columns + 1, a + columns + 2, a + 1);
    }
}

}  // namespace

MeshData BuildPrimitiveMesh(Primitive primitive, bool coarse) {
  return BuildPrimitiveMesh(primitive, coarse ? RoundDetail::COARSE : RoundDetail::FINE);
}

MeshData BuildPrimitiveMesh(Primitive primitive, RoundDetail level) {
  const Detail detail = level == RoundDetail::COARSE   ? kCoarse
                        : level == RoundDetail::MEDIUM ? kMedium
                                                       : kFine;
  const int arcSteps = detail.arcSteps;
  MeshData m;
  m.name = PrimitiveName(primitive);
  const float halfPi = std::numbers::pi_v<float> / 2;
  std::vector<ProfilePoint> profile;
  switch (primitive) {
    case Primitive::BOX: Box(m); break;
    case Primitive::SPHERE:
      Arc(profile, 0.5f, 0, -halfPi, halfPi, 2 * arcSteps);
      Lathe(m, profile, detail.segments);
      break;
    case Primitive::CYLINDER:
      Lathe(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, detail.segments);
      Disc(m, 0.5f, 0.5f, 1, detail.segments);
      Disc(m, -0.5f, 0.5f, -1, detail.segments);
      break;
    case Primitive::CONE:
      // The side's normal leans up by the slope: radius 0.5 over height 1.
      Lathe(m, {{0.5f, -0.5f, 1, 0.5f}, {0, 0.5f, 1, 0.5f}}, detail.segments);
      Disc(m, -0.5f, 0.5f, -1, detail.segments);
      break;
    case Primitive::CAPSULE:
      Arc(profile, 0.25f, -0.25f, -halfPi, 0, arcSteps);
      Arc(profile, 0.25f, 0.25f, 0, halfPi, arcSteps);
      Lathe(m, profile, detail.segments);
      break;
    case Primitive::PLANE: Plane(m, kPlaneCells, kPlaneCells); break;
    case Primitive::NONE:
    case Primitive::MESH: break;
  }
  m.RecalculateBounds();
  return m;
}

MeshData BuildPlaneMesh(int cellsX, int cellsZ) {
  MeshData m;
  m.name = PrimitiveName(Primitive::PLANE);
  Plane(m, std::clamp(cellsX, 1, kPlaneCells), std::clamp(cellsZ, 1, kPlaneCells));
  m.RecalculateBounds();
  return m;
}

}  // namespace engine
