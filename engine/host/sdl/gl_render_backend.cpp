#include "engine/host/sdl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/host/sdl/primitive_mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Attribute slots shared by every mesh VAO: 0 position, 1 normal, 2..5 model matrix columns,
// 6 colour, 7 emission + unlit.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kEmission = 7;  // 6 is the colour

// What the mesh and shadow programs share: the instance's attributes, the camera, and the street
// bend by the globals, down and sideways by the square of the distance ahead of the camera.
const char* const kInstanceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float _CurveStrength;
uniform float _CurveStrengthHorizontal;
out float vDistance;
mat4 InstanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }
vec4 BendAndProject(vec4 world) {
  vec3 offset = world.xyz - uCameraPosition;
  vDistance = length(offset);
  float ahead = dot(offset, uCameraForward);
  float bend = ahead * ahead;
  world.y -= _CurveStrength * bend;
  world.x += _CurveStrengthHorizontal * bend;
  return uViewProjection * world;
}
)";

// Linear fog by the distance from the camera, for both fragment stages.
const char* const kFogFragment = R"(
in float vDistance;
uniform vec3 uFog;  // enabled (0 or 1), start, end
float FogAmount() {
  if (uFog.x < 0.5) return 0.0;
  return clamp((vDistance - uFog.y) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
}
)";

// Lit and fogged per vertex: the frame's cost is in its pixels, and a face's light varies little
// across it (flat faces not at all). The fog's factor is linear in the distance, which is itself
// interpolated, so passing it unclamped and clamping per pixel is exactly the per-pixel fog.
const char* const kMeshVertex = R"(
layout(location = 1) in vec3 aNormal;
layout(location = 7) in vec4 aEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;  // enabled (0 or 1), start, end
out vec4 vLit;
out float vFog;
void main() {
  mat4 model = InstanceModel();
  vec3 colour = aColor.rgb;
  if (aEmission.a < 0.5) {
    // The inverse transpose by its cofactors: the same direction, without an inverse per vertex.
    mat3 m = mat3(model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactors * aNormal) * sign(dot(m[0], cofactors[0]));
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    colour *= uAmbient + uLightColor * diffuse;
  }
  vLit = vec4(colour + aEmission.rgb, aColor.a);
  gl_Position = BendAndProject(model * vec4(aPosition, 1.0));
  vFog = uFog.x < 0.5 ? 0.0 : (vDistance - uFog.y) / max(uFog.z - uFog.y, 0.0001);
}
)";

const char* const kMeshFragment = R"(
in vec4 vLit;
in float vFog;
uniform vec3 uFogColor;
void main() {
  fragColor = vec4(mix(vLit.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), vLit.a);
}
)";

// The shadow disc: a radial fade cut from a flat quad.
const char* const kShadowVertex = R"(
out vec2 vLocal;
out float vAlpha;
void main() {
  vLocal = aPosition.xz * 2.0;
  vAlpha = aColor.a;
  gl_Position = BendAndProject(InstanceModel() * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
in vec2 vLocal;
in float vAlpha;
void main() {
  float r = length(vLocal);
  // In the fog the ground is fog coloured already; a shadow would show through it.
  float alpha = vAlpha * (1.0 - smoothstep(0.55, 1.0, r)) * (1.0 - FogAmount());
  if (alpha <= 0.0) discard;
  fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
)";

// A particle: a soft round sprite cut from its camera-facing quad, full in the middle and fading
// to nothing at the quad's inscribed circle, so its corners stay clear.
const char* const kParticleVertex = R"(
out vec2 vLocal;
out vec4 vColor;
void main() {
  vLocal = aPosition.xy * 2.0;
  vColor = aColor;
  gl_Position = BendAndProject(InstanceModel() * vec4(aPosition, 1.0));
}
)";

const char* const kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
uniform vec3 uFogColor;
void main() {
  float alpha = vColor.a * (1.0 - smoothstep(0.25, 1.0, length(vLocal)));
  if (alpha <= 0.004) discard;
  fragColor = vec4(mix(vColor.rgb, uFogColor, FogAmount()), alpha);
}
)";

bool IsRound(Primitive p) {
  return p == Primitive::SPHERE || p == Primitive::CYLINDER || p == Primitive::CONE ||
         p == Primitive::CAPSULE;
}

// Below this many pixels across, a round shape is drawn coarse, and below the next medium: its
// rim then strays from the true circle by under half a pixel (primitive_mesh.h).
constexpr float kCoarsePixels = 28;
constexpr float kMediumPixels = 52;

// The plane's cells along an axis, fewest first: divisors of the full grid's, so a coarser grid's
// vertices are some of the full one's.
constexpr int kPlaneGrids[] = {1, 2, 5, kPlaneCells};
constexpr int kPlaneGridCount = 4;
constexpr int kFullPlaneGrid = kPlaneGridCount * kPlaneGridCount - 1;
// The longest cell a plane needs across its extent: the street's own (10 units in 10 cells). The bend
// moves a line across the street as one, and the fog is interpolated over cells no longer than the
// street's, so a kerb or a pavement strip needs none of the full grid's cells across it.
constexpr float kPlaneCellLength = 1.0f;

int PlaneGridAlong(float extent) {
  for (int i = 0; i < kPlaneGridCount - 1; ++i)
    if (extent <= kPlaneCellLength * static_cast<float>(kPlaneGrids[i]) + 1e-3f) return i;
  return kPlaneGridCount - 1;
}

// Which of planes_ (or the full grid) a plane of this transform is drawn with: x's grid times the
// count, plus z's.
int PlaneGrid(const Mat4& world) {
  const float size = static_cast<float>(kPlaneCells);  // the plane is 10 x 10 units
  return PlaneGridAlong(glm::length(Vec3(world[0])) * size) * kPlaneGridCount +
         PlaneGridAlong(glm::length(Vec3(world[2])) * size);
}

// On-screen diameters of a particle, in pixels: at least enough to show between pixel centres.
constexpr float kParticleMinPixels = 1.5f;

// How far the disc reaches past the bounds' xz half extents, and how dark its middle is.
constexpr float kShadowReach = 1.4f;
constexpr float kShadowAlpha = 0.6f;
constexpr float kShadowLift = 0.01f;  // above the lowest point, clear of the ground it stands on

// One triangle that covers the screen at depth 1, so the depth test keeps it to the pixels the
// opaque meshes left. The view ray is affine in screen position on one triangle, so it is unprojected
// at the corners here and only normalised per pixel.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
void main() {
  float h = normalize(vRay).y;
  vec3 colour = h >= 0.0 ? mix(uHorizon, uTop, h) : mix(uHorizon, uBottom, -h);
  fragColor = vec4(colour, 1.0);
}
)";

void Rgb(GLint location, const Color& c, float scale = 1) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

const char* ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

void SetInstanceAttributes(size_t firstInstance) {
  const auto stride = static_cast<GLsizei>(sizeof(float) * 24);
  const size_t base = firstInstance * stride;
  for (GLuint i = 0; i < 6; ++i) {
    glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
  }
}

}  // namespace

const char* GlRenderBackend::MeshVertexSource() {
  static const std::string source = std::string(kInstanceVertex) + kMeshVertex;
  return source.c_str();
}

const char* GlRenderBackend::MeshFragmentSource() { return kMeshFragment; }

GlRenderBackend::GlRenderBackend() = default;

GlRenderBackend::~GlRenderBackend() {
  if (!ready_) return;
  if (inFlight_) glDeleteSync(inFlight_);
  for (GpuMesh& m : primitives_) Release(m);
  for (GpuMesh& m : coarse_) Release(m);
  for (GpuMesh& m : medium_) Release(m);
  for (GpuMesh& m : planes_) Release(m);
  Release(quad_);
  Release(shadowQuad_);
  for (auto& [key, m] : meshes_) Release(m);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  ReleaseTarget(target_);
  ReleaseTarget(scene_);
}

bool GlRenderBackend::Init(std::string& error) {
  while (glGetError() != GL_NO_ERROR) {
  }
  // The scene's programs wait for the first frame that draws the scene (SceneProgramsReady): a
  // start's first frames, under the intro's cover, draw only the UI.
  if (!uiRenderer_.Init(error)) {
    Log::Line(error);
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVao_);
  for (int p = static_cast<int>(Primitive::BOX); p <= static_cast<int>(Primitive::CAPSULE); ++p) {
    const auto primitive = static_cast<Primitive>(p);
    Upload(BuildPrimitiveMesh(primitive), primitives_[p], primitive != Primitive::PLANE);
    if (IsRound(primitive)) {
      Upload(BuildPrimitiveMesh(primitive, RoundDetail::COARSE), coarse_[p], true);
      Upload(BuildPrimitiveMesh(primitive, RoundDetail::MEDIUM), medium_[p], true);
    }
  }
  // Every plane grid now: one first met far down a run must not allocate in its frame.
  for (int g = 0; g < kFullPlaneGrid; ++g)
    Upload(BuildPlaneMesh(kPlaneGrids[g / kPlaneGridCount], kPlaneGrids[g % kPlaneGridCount]), planes_[g]);
  MeshData quad;
  quad.name = "particle quad";
  quad.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  quad.normals.assign(4, Vec3{0, 0, -1});
  quad.indices = {0, 1, 2, 0, 2, 3};
  Upload(quad, quad_);
  MeshData ground;
  ground.name = "shadow quad";
  ground.positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
  ground.normals.assign(4, Vec3{0, 1, 0});
  ground.indices = {0, 1, 2, 0, 2, 3};
  Upload(ground, shadowQuad_);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = Concat("gl: setting up the renderer failed with ", ErrorName(e));
    Log::Line(error);
    return false;
  }
  ready_ = true;
  Log::Line(Concat("gl: renderer ready on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), " (",
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)), ")"));
  return true;
}

bool GlRenderBackend::SceneProgramsReady() {
  if (sceneProgramsTried_) return sceneProgramsBuilt_;
  sceneProgramsTried_ = true;
  std::string error;
  sceneProgramsBuilt_ = meshProgram_.Build("mesh", {kInstanceVertex, kMeshVertex}, {kMeshFragment}, error) &&
                        skyProgram_.Build("sky", kSkyVertex, kSkyFragment, error) &&
                        shadowProgram_.Build("shadow", {kInstanceVertex, kShadowVertex},
                                             {kFogFragment, kShadowFragment}, error) &&
                        particleProgram_.Build("particle", {kInstanceVertex, kParticleVertex},
                                               {kFogFragment, kParticleFragment}, error);
  // Once, with the driver's words; the UI still draws over a frame without its scene.
  if (!sceneProgramsBuilt_) Log::Line(Concat(error, "; the 3D scene is not drawn"));
  return sceneProgramsBuilt_;
}

bool GlRenderBackend::Upload(const MeshData& data, GpuMesh& out, bool closed) {
  if (data.indices.empty()) return false;
  const std::vector<uint32_t>& indices = data.indices;
  // Interleaved position and normal; flat data without normals gets straight-up ones.
  std::vector<float> vertices;
  vertices.reserve(data.positions.size() * 6);
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const Vec3& p = data.positions[i];
    const Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3{0, 1, 0};
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &out.vao);
  glGenBuffers(1, &out.vertexBuffer);
  glGenBuffers(1, &out.indexBuffer);
  glBindVertexArray(out.vao);
  glBindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  // The instance attributes read the shared instance buffer; their offsets are set per batch.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint i = kModel; i <= kEmission; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  SetInstanceAttributes(0);
  glBindVertexArray(0);
  out.indexCount = static_cast<GLsizei>(indices.size());
  out.closed = closed;
  return true;
}

void GlRenderBackend::Release(GpuMesh& mesh) {
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  mesh = GpuMesh{};
}

bool GlRenderBackend::EnsureTarget(Target& t, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (t.framebuffer && width == t.width && height == t.height) return true;
  if (!t.framebuffer) {
    glGenFramebuffers(1, &t.framebuffer);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Line(Concat("gl: the ", width, "x", height, " render target is incomplete"));
    t.width = t.height = 0;
    return false;
  }
  t.width = width;
  t.height = height;
  return true;
}

void GlRenderBackend::ReleaseTarget(Target& t) {
  if (!t.framebuffer) return;
  glDeleteFramebuffers(1, &t.framebuffer);
  glDeleteRenderbuffers(1, &t.color);
  glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

const GlRenderBackend::GpuMesh* GlRenderBackend::MeshFor(const MeshInstance& instance, int detail) {
  if (instance.primitive == Primitive::PLANE && detail >= 0 && detail < kFullPlaneGrid) {
    const GpuMesh& grid = planes_[detail];
    return grid.vao ? &grid : nullptr;
  }
  if (instance.primitive != Primitive::MESH) {
    const int p = static_cast<int>(instance.primitive);
    const GpuMesh* lod = !IsRound(instance.primitive) ? nullptr
                         : detail == 1                ? &coarse_[p]
                         : detail == 2                ? &medium_[p]
                                                      : nullptr;
    const GpuMesh& m = lod && lod->vao ? *lod : primitives_[p];
    return m.vao ? &m : nullptr;
  }
  if (!instance.mesh || !instance.renderer) return nullptr;
  const std::shared_ptr<const MeshData>& owner = instance.renderer->Mesh();
  if (owner.get() != instance.mesh) return nullptr;
  GpuMesh& cached = meshes_[instance.mesh];
  // The same address may hold new data after a scene change: the weak pointer tells.
  if (cached.vao && cached.source.lock() != owner) Release(cached);
  if (!cached.vao) {
    if (!Upload(*instance.mesh, cached)) return nullptr;
    cached.source = owner;
  }
  return &cached;
}

void GlRenderBackend::WaitForPresentedFrame() {
  if (!inFlight_) return;
  // Bounded: a fence that never signals (a lost device) must not hold the game for good.
  constexpr GLuint64 kOneSecond = 1000000000;
  if (glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond) == GL_TIMEOUT_EXPIRED)
    Log::Line("gl: the last frame took over a second to draw; going on");
  glDeleteSync(inFlight_);
  inFlight_ = nullptr;
}

void GlRenderBackend::DrawFrame(const RenderFrame& frame) {
  if (!ready_) return;
  WaitForPresentedFrame();
  drawCalls_ = 0;
  sceneTriangles_ = 0;
  const int width = static_cast<int>(frame.screenSize.x), height = static_cast<int>(frame.screenSize.y);
  // Into the window's back buffer when it fits: a copy of every pixel saved each frame.
  const bool inWindow = width > 0 && width == windowWidth_ && height == windowHeight_;
  if (!inWindow && !EnsureTarget(target_, width, height)) return;
  const GLuint destination = inWindow ? 0 : target_.framebuffer;
  // Below the render scale the scene goes to a smaller target first, scaled up under the UI.
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScale_)));
  const int sceneHeight =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale_)));
  // Under a full-screen opaque cover the scene cannot show: a start's first frames (the intro's
  // black hold) come up without rasterising it, and its shaders are built while the cover holds.
  const bool covered = uiSystem_ && uiRenderer_.Prepare(*uiSystem_, frame.screenSize);
  const bool scaled = !covered && renderScale_ < 1 && EnsureTarget(scene_, sceneWidth, sceneHeight);
  sceneScale_ = scaled ? static_cast<float>(sceneHeight) / static_cast<float>(height) : 1;
  glBindFramebuffer(GL_FRAMEBUFFER, scaled ? scene_.framebuffer : destination);
  glViewport(0, 0, scaled ? sceneWidth : width, scaled ? sceneHeight : height);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  const Color clear = frame.cameras.empty() ? Color{0, 0, 0, 1} : frame.cameras.front().clearColor;
  glClearColor(clear.r, clear.g, clear.b, 1);
  // The first camera's sky fills every pixel its opaque meshes leave, opaque itself: clearing the
  // colour first would be a pass over every pixel for nothing.
  const bool drawScene = !covered && !frame.cameras.empty() && SceneProgramsReady();
  const bool skyEverywhere = drawScene && frame.cameras.front().drawSky;
  glClear(skyEverywhere ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (drawScene)
    for (const CameraView& view : frame.cameras) DrawCamera(frame, view);
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, width, height);
  }
  if (uiSystem_) {
    uiRenderer_.Draw(*uiSystem_, frame.screenSize);
    drawCalls_ += uiRenderer_.DrawCalls();
  }
  glBindVertexArray(0);
  hasFrame_ = true;
  frameInWindow_ = inWindow;
  frameWidth_ = width;
  frameHeight_ = height;
  ++framesDrawn_;
  CheckErrors("drawing a frame");
}

// Both mesh programs read these; a uniform one of them lacks is skipped by GL (location -1).
void GlRenderBackend::SetFrameUniforms(const GlProgram& p, const RenderFrame& frame, const CameraView& view) {
  glUseProgram(p.Id());
  glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3f(p.Uniform("uCameraPosition"), view.position.x, view.position.y, view.position.z);
  glUniform3f(p.Uniform("uCameraForward"), view.forward.x, view.forward.y, view.forward.z);
  float curve = 0, curveHorizontal = 0;
  for (const GlobalFloat& g : frame.globals) {
    if (g.name == "_CurveStrength") curve = g.value;
    if (g.name == "_CurveStrengthHorizontal") curveHorizontal = g.value;
  }
  glUniform1f(p.Uniform("_CurveStrength"), curve);
  glUniform1f(p.Uniform("_CurveStrengthHorizontal"), curveHorizontal);
  const Vec3 d = frame.light.direction;
  glUniform3f(p.Uniform("uLightDirection"), d.x, d.y, d.z);
  Rgb(p.Uniform("uLightColor"), frame.light.color, frame.light.intensity);
  Rgb(p.Uniform("uAmbient"), frame.ambient);
  Rgb(p.Uniform("uFogColor"), frame.fog.color);
  glUniform3f(p.Uniform("uFog"), frame.fog.enabled ? 1.0f : 0.0f, frame.fog.start, frame.fog.end);
}

void GlRenderBackend::DrawSky(const RenderFrame& frame, const CameraView& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_.Id());
  const Mat4 inverse = glm::inverse(view.viewProjection);
  glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
  Rgb(skyProgram_.Uniform("uTop"), frame.sky.top);
  Rgb(skyProgram_.Uniform("uHorizon"), frame.sky.horizon);
  Rgb(skyProgram_.Uniform("uBottom"), frame.sky.bottom);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void GlRenderBackend::DrawCamera(const RenderFrame& frame, const CameraView& view) {
  if (!view.drawSky) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Opaque first, grouped by mesh; then transparent in the order given (far to near).
  sorted_.clear();
  for (size_t i = 0; i < view.instanceCount && view.firstInstance + i < frame.instances.size(); ++i)
    sorted_.push_back(&frame.instances[view.firstInstance + i]);
  // Opaque first, each side in its order: by hand, since std::stable_partition takes a buffer
  // from the heap on every call.
  transparent_.clear();
  size_t kept = 0;
  for (const MeshInstance* m : sorted_) {
    if (m->material.transparent)
      transparent_.push_back(m);
    else
      sorted_[kept++] = m;
  }
  std::copy(transparent_.begin(), transparent_.end(), sorted_.begin() + static_cast<std::ptrdiff_t>(kept));
  const auto opaqueSorted = static_cast<std::ptrdiff_t>(kept);
  // Mirrored transforms turn the winding, so they sort apart to draw in runs of their own.
  const auto mirrored = [](const MeshInstance* m) { return glm::determinant(glm::mat3(m->world)) < 0; };
  // Near to far inside each batch, and the batches by their nearest (DrawOpaqueRuns): the depth test
  // then rejects most hidden pixels before they are shaded.
  const auto ahead = [&view](const MeshInstance* m) {
    return glm::dot(Vec3(m->world[3]) - view.position, view.forward);
  };
  // A round shape a few pixels across looks the same with a quarter of the triangles, one a few
  // dozen across with about half; small far shapes are most of a street's triangles, the animal's
  // parts most of the rest, and every triangle costs a software rasteriser.
  const float pixelsPerUnit = std::abs(view.projection[1][1]) * frame.screenSize.y * sceneScale_ * 0.5f;
  const auto detail = [pixelsPerUnit](const MeshInstance* m) {
    if (m->primitive == Primitive::PLANE) return PlaneGrid(m->world);
    if (!IsRound(m->primitive) || m->viewDepth <= 0) return 0;
    const float size = std::max(
        {glm::length(Vec3(m->world[0])), glm::length(Vec3(m->world[1])), glm::length(Vec3(m->world[2]))});
    const float pixels = size * pixelsPerUnit;
    return pixels < kCoarsePixels * m->viewDepth ? 1 : pixels < kMediumPixels * m->viewDepth ? 2 : 0;
  };
  std::sort(sorted_.begin(), sorted_.begin() + opaqueSorted,
            [&mirrored, &ahead, &detail](const MeshInstance* a, const MeshInstance* b) {
              if (a->primitive != b->primitive) return a->primitive < b->primitive;
              if (a->mesh != b->mesh) return a->mesh < b->mesh;
              const bool ma = mirrored(a), mb = mirrored(b);
              if (ma != mb) return ma < mb;
              const int da = detail(a), db = detail(b);
              if (da != db) return da < db;
              return ahead(a) < ahead(b);
            });

  instances_.clear();
  order_.clear();
  mirrored_.clear();
  ahead_.clear();
  shadows_.clear();
  size_t opaque = 0;
  for (const MeshInstance* inst : sorted_) {
    const GpuMesh* mesh = MeshFor(*inst, detail(inst));
    if (!mesh) continue;
    InstanceData d;
    std::memcpy(d.model, &inst->world[0][0], sizeof d.model);
    const Material& m = inst->material;
    d.color[0] = m.color.r, d.color[1] = m.color.g, d.color[2] = m.color.b, d.color[3] = m.color.a;
    d.emission[0] = m.emission.r, d.emission[1] = m.emission.g, d.emission[2] = m.emission.b;
    d.emission[3] = m.unlit ? 1.0f : 0.0f;
    if (!m.transparent) d.color[3] = 1;
    instances_.push_back(d);
    order_.push_back(mesh);
    mirrored_.push_back(mirrored(inst) ? 1 : 0);
    ahead_.push_back(ahead(inst));
    if (!m.transparent) ++opaque;
  }
  for (size_t i = 0; i < view.shadowCount && view.firstShadow + i < frame.shadows.size(); ++i)
    PushShadow(frame.shadows[view.firstShadow + i]);
  const size_t meshCount = instances_.size();
  instances_.insert(instances_.end(), shadows_.begin(), shadows_.end());
  order_.insert(order_.end(), shadows_.size(), &shadowQuad_);
  mirrored_.insert(mirrored_.end(), shadows_.size(), 0);

  SetFrameUniforms(meshProgram_, frame, view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Upload once per camera; batches point into it.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (instances_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max<size_t>(instances_.size(), instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (!instances_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
                    instances_.data());
  DrawOpaqueRuns(opaque);
  // Behind everything opaque, only where nothing was drawn; before anything that blends over it.
  if (view.drawSky) {
    DrawSky(frame, view);
    glUseProgram(meshProgram_.Id());
    glDepthMask(GL_TRUE);
  }
  if (!shadows_.empty()) {
    // On the opaque ground, under anything transparent; pulled forward a little against the ground.
    SetFrameUniforms(shadowProgram_, frame, view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    DrawRuns(meshCount, shadows_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(meshProgram_.Id());
  }
  if (opaque < meshCount) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRuns(opaque, meshCount - opaque);
  }
  glDisable(GL_CULL_FACE);
  DrawParticles(frame, view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderBackend::PushShadow(const ShadowDisc& disc) {
  Mat4 model(1);
  model[0][0] = disc.size.x * kShadowReach;
  model[2][2] = disc.size.y * kShadowReach;
  model[3] = Vec4(disc.center.x, disc.center.y + kShadowLift, disc.center.z, 1);
  InstanceData d{};
  std::memcpy(d.model, &model[0][0], sizeof d.model);
  d.color[3] = kShadowAlpha;
  shadows_.push_back(d);
}

void GlRenderBackend::DrawOpaqueRuns(size_t count) {
  runs_.clear();
  for (size_t i = 0; i < count;) {
    size_t j = i + 1;
    while (j < count && order_[j] == order_[i] && mirrored_[j] == mirrored_[i]) ++j;
    runs_.push_back({ahead_[i], i, j - i});  // its instances run near to far: the first is the nearest
    i = j;
  }
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.ahead < b.ahead; });
  for (const Run& r : runs_) DrawRuns(r.first, r.count);
}

void GlRenderBackend::DrawRuns(size_t first, size_t count) {
  size_t i = first;
  const size_t end = first + count;
  while (i < end) {
    size_t j = i + 1;
    while (j < end && order_[j] == order_[i] && mirrored_[j] == mirrored_[i]) ++j;
    const GpuMesh& mesh = *order_[i];
    if (mesh.closed) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // Outward faces wind counter-clockwise about their normal, which the left-handed view shows
      // clockwise on screen; a mirrored transform turns that round.
      glFrontFace(mirrored_[i] ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    SetInstanceAttributes(i);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(j - i));
    ++drawCalls_;
    sceneTriangles_ += static_cast<long long>(mesh.indexCount / 3) * static_cast<long long>(j - i);
    i = j;
  }
}

void GlRenderBackend::DrawParticles(const RenderFrame& frame, const CameraView& view) {
  if (frame.particles.empty()) return;
  // Camera-facing quads: the camera's right and up from its view matrix rows.
  const Vec3 right{view.view[0][0], view.view[1][0], view.view[2][0]};
  const Vec3 up{view.view[0][1], view.view[1][1], view.view[2][1]};
  const Vec3 forward = view.forward;
  // Pixels per world unit of a particle at clip depth w: this over w.
  const float pixelsPerUnit = std::abs(view.projection[1][1]) * frame.screenSize.y * sceneScale_ * 0.5f;
  instances_.clear();
  order_.clear();
  mirrored_.clear();
  for (const ParticleBatch& batch : frame.particles) {
    const float maxFraction = batch.emitter ? batch.emitter->maxScreenSize : 0;
    const float maxPixels = maxFraction > 0 ? maxFraction * frame.screenSize.y * sceneScale_ : 0;
    for (const Particle& p : batch.particles) {
      const Vec3 at = Vec3(batch.transform * Vec4(p.position, 1));
      const float w = (view.viewProjection * Vec4(at, 1)).w;
      if (w <= 0) continue;  // behind the camera
      // A flake that passes the lens stays a flake, and a far one does not fall between pixels.
      float size = p.size;
      const float pixels = size * pixelsPerUnit / w;
      if (maxPixels > 0 && pixels > maxPixels)
        size *= maxPixels / pixels;
      else if (pixels > 0 && pixels < kParticleMinPixels)
        size *= kParticleMinPixels / pixels;
      Mat4 model(1);
      model[0] = Vec4(right * size, 0);
      model[1] = Vec4(up * size, 0);
      model[2] = Vec4(forward, 0);
      model[3] = Vec4(at, 1);
      InstanceData d;
      std::memcpy(d.model, &model[0][0], sizeof d.model);
      d.color[0] = p.color.r, d.color[1] = p.color.g, d.color[2] = p.color.b, d.color[3] = p.color.a;
      d.emission[0] = d.emission[1] = d.emission[2] = 0;
      d.emission[3] = 1;
      instances_.push_back(d);
      order_.push_back(&quad_);
      mirrored_.push_back(0);
    }
  }
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (instances_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max<size_t>(instances_.size(), instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
                  instances_.data());
  SetFrameUniforms(particleProgram_, frame, view);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawRuns(0, instances_.size());
}

void GlRenderBackend::Present(int drawableWidth, int drawableHeight) {
  if (!ready_ || !hasFrame_) return;
  if (!pendingShot_.empty()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameInWindow_ ? 0 : target_.framebuffer);
    if (frameInWindow_) glReadBuffer(GL_BACK);
    std::string error;
    if (!WritePng(pendingShot_, frameWidth_, frameHeight_, error))
      Log::Line(Concat("gl: screenshot: ", error));
    pendingShot_.clear();
  }
  if (!frameInWindow_ && drawableWidth > 0 && drawableHeight > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, drawableWidth, drawableHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (!inFlight_) inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  CheckErrors("presenting a frame");
}

bool GlRenderBackend::Screenshot(const std::string& path, std::string& error) {
  if (!ready_ || !hasFrame_) {
    error = "no frame has been drawn yet";
    return false;
  }
  if (frameInWindow_) {
    // Gone with its swap: the next frame is read before its own.
    pendingShot_ = path;
    return true;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
  const bool ok = WritePng(path, target_.width, target_.height, error);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

bool GlRenderBackend::WritePng(const std::string& path, int width, int height, std::string& error) {
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> pixels(stride * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = Concat("reading the frame failed with ", ErrorName(e));
    return false;
  }
  // GL rows start at the bottom; PNG rows at the top.
  // (the flag is the library's own global: set back for anyone else writing pictures)
  stbi_flip_vertically_on_write(1);
  const bool written =
      stbi_write_png(path.c_str(), width, height, 4, pixels.data(), static_cast<int>(stride)) != 0;
  stbi_flip_vertically_on_write(0);
  if (!written) {
    error = Concat("cannot write ", path);
    return false;
  }
  return true;
}

void GlRenderBackend::CheckErrors(const char* where) {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    const unsigned bit = 1u << (e & 0xf);
    if (loggedErrors_ & bit) continue;
    loggedErrors_ |= bit;
    Log::Line(Concat("gl: ", ErrorName(e), " while ", where, " (logged once)"));
  }
}

}  // namespace engine
