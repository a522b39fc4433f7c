#include "engine/host/sdl/gl_ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"

namespace engine {
namespace {

// Quad kinds, as the fragment shader reads them from shape.x.
constexpr float kRect = 0, kRounded = 1, kCircle = 2, kText = 3;
// How many times a frame's labels are laid out when the atlas keeps changing under them.
constexpr int kLayoutPasses = 3;

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aSprite;
uniform vec2 uScreenSize;
out vec2 vLocal;
// A quad's one colour: flat, so a software rasteriser has four fewer values to interpolate per pixel.
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vSprite;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  vSprite = aSprite;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// (GlProgram's preamble gives highp, which atlas coordinates need on a 2048 texture.)
const char* const kUiFragment = R"(
in vec2 vLocal;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vSprite;
uniform sampler2D uAtlas;
uniform sampler2D uSprites;

vec4 ImageColour(vec4 texel) {
  vec2 size = vShape.yz;
  float alpha = 1.0;
#if UI_ROUND
  if (vShape.x > 0.5) {
    // Distance to the rounded edge in pixels; a circle is fully rounded.
    vec2 halfSize = size * 0.5;
    float limit = min(halfSize.x, halfSize.y);
    float r = vShape.x > 1.5 ? limit : clamp(vShape.w, 0.0, limit);
    vec2 q = abs(vLocal * size - halfSize) - (halfSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    alpha = clamp(0.5 - d, 0.0, 1.0);
  }
#endif
#if UI_FILL
  float method = vFill.x;
  float amount = vFill.y;
  float origin = vFill.z;
  if (method > 0.5 && method < 1.5) {
    float t = origin > 0.5 ? 1.0 - vLocal.x : vLocal.x;
    if (t > amount) alpha = 0.0;
  } else if (method > 1.5 && method < 2.5) {
    float t = origin > 0.5 ? 1.0 - vLocal.y : vLocal.y;
    if (t > amount) alpha = 0.0;
  } else if (method > 2.5) {
    // Clockwise from the middle of the origin's edge: bottom, right, top, left.
    vec2 s = origin < 0.5 ? vec2(0.0, -1.0) : origin < 1.5 ? vec2(1.0, 0.0)
           : origin < 2.5 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
    vec2 d = vLocal - 0.5;
    float angle = atan(d.x * s.y - d.y * s.x, dot(d, s));
    if (angle < 0.0) angle += 6.2831853;
    if (amount <= 0.0 || angle > amount * 6.2831853) alpha = 0.0;
  }
#endif
  vec3 rgb = vColor.rgb;
#if UI_SPRITE
  // The sprite is stored premultiplied; the tint multiplies its own colour.
  rgb *= texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
  alpha *= texel.a;
#endif
  if (vFill.w > 0.5) rgb = vec3(dot(rgb, vec3(0.299, 0.587, 0.114)) * 0.8);
  return vec4(rgb, vColor.a * alpha);
}

vec4 TextColour() {
  // r: the glyph's coverage; g: the largest within two texels (a rounded neighbourhood), its rim.
  vec2 texel = texture(uAtlas, vLocal).rg;
  float ink = texel.r;
  float rim = 0.0;
#if UI_OUTLINE
  // Plain text too, when it stands in for the plain text's program.
  if (vFill.w > 0.5) rim = texel.g;
#endif
  // The fill over its own dark rim.
  float alpha = ink + rim * (1.0 - ink);
  vec3 dark = vColor.rgb * 0.15;
  vec3 rgb = alpha > 0.0 ? (vColor.rgb * ink + dark * rim * (1.0 - ink)) / alpha : vColor.rgb;
  return vec4(rgb, vColor.a * alpha);
}

void main() {
#if UI_TEXT
  fragColor = TextColour();
#else
  vec4 texel = vec4(1.0);
#if UI_SPRITE
  // The sprites have mipmaps, which need this pixel's neighbours: sampled outside any branch.
  texel = texture(uSprites, mix(vSprite.xy, vSprite.zw, vLocal));
#endif
  fragColor = ImageColour(texel);
#endif
}
)";

float ShapeKind(ImageShape shape) {
  switch (shape) {
    case ImageShape::ROUNDED: return kRounded;
    case ImageShape::CIRCLE: return kCircle;
    default: return kRect;
  }
}

}  // namespace

const char* GlUiRenderer::VertexSource() { return kUiVertex; }
namespace {

constexpr int kUiPlain = 0, kUiFilled = 1, kUiSprite = 2, kUiText = 4, kUiOutlined = 5, kUiRounded = 6;
constexpr int kUiFilledSprite = kUiSprite + kUiFilled;

// The kinds whose programs draw a kind's quads exactly as its own does, nearest first: their
// extra steps leave those quads alone (a square shape has no edge distance, no fill method cuts
// nothing, a label without the outline flag gets no rim).
constexpr int kNoKind = -1;
constexpr int kStandIns[][2] = {
    {kUiRounded, kUiFilled},                         // plain
    {kNoKind, kNoKind},                              // filled
    {kUiFilledSprite, kNoKind}, {kNoKind, kNoKind},  // filled sprite
    {kUiOutlined, kNoKind},                          // text
    {kNoKind, kNoKind},                              // outlined text
    {kUiFilled, kNoKind},                            // rounded
};

// The plain kind is square-cornered only: a rounded plate's centre goes there, its rim to the
// rounded kind (AddRoundedImage).
const char* const kUiKindDefines[] = {
    "#define UI_TEXT 0\n#define UI_OUTLINE 0\n#define UI_SPRITE 0\n#define UI_FILL 0\n#define UI_ROUND 0\n",
    "#define UI_TEXT 0\n#define UI_OUTLINE 0\n#define UI_SPRITE 0\n#define UI_FILL 1\n#define UI_ROUND 1\n",
    "#define UI_TEXT 0\n#define UI_OUTLINE 0\n#define UI_SPRITE 1\n#define UI_FILL 0\n#define UI_ROUND 1\n",
    "#define UI_TEXT 0\n#define UI_OUTLINE 0\n#define UI_SPRITE 1\n#define UI_FILL 1\n#define UI_ROUND 1\n",
    "#define UI_TEXT 1\n#define UI_OUTLINE 0\n#define UI_SPRITE 0\n#define UI_FILL 0\n#define UI_ROUND 0\n",
    "#define UI_TEXT 1\n#define UI_OUTLINE 1\n#define UI_SPRITE 0\n#define UI_FILL 0\n#define UI_ROUND 0\n",
    "#define UI_TEXT 0\n#define UI_OUTLINE 0\n#define UI_SPRITE 0\n#define UI_FILL 0\n#define UI_ROUND 1\n",
};

}  // namespace

const char* GlUiRenderer::FragmentSource() {
  static const std::string source = std::string(kUiKindDefines[kUiSprite + kUiFilled]) + kUiFragment;
  return source.c_str();
}

GlUiRenderer::GlUiRenderer() = default;

GlUiRenderer::~GlUiRenderer() {
  // The layout refers to the atlas, the atlas to the font.
  layout_.reset();
  atlas_.reset();
  font_.reset();
  if (!ready_) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteTextures(1, &atlasTexture_);
  glDeleteTextures(1, &spriteTexture_);
}

bool GlUiRenderer::Init(std::string& error) {
  static_assert(std::size(kUiKindDefines) == kKinds);
  (void)error;  // a kind's program is built when a frame first draws it (ProgramFor)
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenTextures(1, &atlasTexture_);
  glGenTextures(1, &spriteTexture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  const GLint sizes[6] = {2, 2, 4, 4, 4, 4};
  size_t offset = 0;
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += static_cast<size_t>(sizes[i]) * sizeof(float);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Until a sprite arrives: one transparent texel, so the texture is complete wherever it is read.
  const uint8_t clear[4] = {0, 0, 0, 0};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
  glBindTexture(GL_TEXTURE_2D, 0);
  ready_ = true;
  return true;
}

// Built when a frame first draws with it (ChoosePrograms says which and when); a program that does
// not build is logged once and its kind falls to a stand-in, if one built.
const GlProgram* GlUiRenderer::ProgramFor(int kind) {
  GlProgram& program = programs_[kind];
  if (program.Id() || programTried_[kind]) return program.Id() ? &program : nullptr;
  programTried_[kind] = true;
  std::string error;
  if (!program.Build("ui", {kUiVertex}, {kUiKindDefines[kind], kUiFragment}, error)) {
    Log::Line(Concat(error, "; the UI's shapes of that kind are not drawn"));
    return nullptr;
  }
  return &program;
}

int GlUiRenderer::ProgramsBuilt() const {
  return static_cast<int>(std::count_if(std::begin(programs_), std::end(programs_),
                                        [](const GlProgram& p) { return p.Id() != 0; }));
}

void GlUiRenderer::ChoosePrograms() {
  static_assert(std::size(kStandIns) == kKinds);
  bool needed[kKinds] = {};
  for (const Run& run : runs_) needed[run.kind] = true;
  const auto built = [&](int kind) { return programs_[kind].Id() != 0; };
  // A stand-in another kind of this frame will build counts: it is built for that one anyway.
  const auto coming = [&](int kind) { return built(kind) || (needed[kind] && !programTried_[kind]); };
  bool buildsNow = false;
  const auto build = [&](int kind) {
    buildsNow = buildsNow || !programTried_[kind];
    return ProgramFor(kind);
  };
  std::fill(std::begin(programFor_), std::end(programFor_), nullptr);
  // Kinds that nothing of this frame can stand in for are built now, then the rest take theirs.
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!needed[kind]) continue;
    const bool covered = std::any_of(std::begin(kStandIns[kind]), std::end(kStandIns[kind]),
                                     [&](int other) { return other != kNoKind && coming(other); });
    if (!covered) programFor_[kind] = build(kind);
  }
  int waiting = kNoKind;  // the first kind drawn by a stand-in
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!needed[kind] || programFor_[kind]) continue;
    if (built(kind)) {
      programFor_[kind] = &programs_[kind];
      continue;
    }
    for (int other : kStandIns[kind])
      if (other != kNoKind && built(other)) {
        programFor_[kind] = &programs_[other];
        break;
      }
    if (!programFor_[kind]) {
      programFor_[kind] = build(kind);  // its stand-ins did not build
    } else if (waiting == kNoKind && !programTried_[kind]) {
      waiting = kind;
    }
  }
  // One program a frame: a frame that built none builds one that waits.
  if (!buildsNow && waiting != kNoKind)
    if (const GlProgram* own = ProgramFor(waiting)) programFor_[waiting] = own;
}

bool GlUiRenderer::EnsureFont() {
  if (layout_) return true;
  if (fontTried_) return false;
  fontTried_ = true;
  std::string path = fontPath_;
  if (path.empty() && !Font::FindSystemFont(path)) {
    Log::Line("ui: no font found; labels are not drawn");
    return false;
  }
  auto font = std::make_unique<Font>();
  std::string error;
  if (!font->Load(path, error)) {
    Log::Line(Concat("ui: ", error, "; labels are not drawn"));
    return false;
  }
  font_ = std::move(font);
  atlas_ = std::make_unique<GlyphAtlas>(*font_);
  layout_ = std::make_unique<TextLayout>(*atlas_);
  return true;
}

void GlUiRenderer::LayOutLabels(const UISystem& ui) {
  blocks_.assign(items_.size(), nullptr);
  composedBlock_ = nullptr;
  const TextInput* field = ui.FocusedInput();
  const Label* composing = field && !field->Composition().empty() ? field->DisplayLabel() : nullptr;
  const auto firstShown = items_.begin() + static_cast<std::ptrdiff_t>(firstItem_);
  const bool anyLabel = std::any_of(firstShown, items_.end(), [](const UIDrawItem& item) {
    return item.kind == UIWidgetKind::LABEL && item.label;
  });
  if (!anyLabel || !EnsureFont()) return;
  layout_->BeginFrame();
  for (int pass = 0; pass < kLayoutPasses; ++pass) {
    const uint64_t generation = atlas_->Generation();
    // Labels under a full-screen cover do not show: the glyphs wait until they do.
    for (size_t i = firstItem_; i < items_.size(); ++i) {
      const UIDrawItem& item = items_[i];
      if (item.kind != UIWidgetKind::LABEL || !item.label || item.label->fontSize <= 0) continue;
      TextStyle style;
      style.size = static_cast<float>(item.label->fontSize) * item.scale;
      style.alignment = item.label->alignment;
      style.wrap = item.label->wrap;
      blocks_[i] = &layout_->LayoutCached(item.label, item.label->Text(), item.rect, style);
      if (item.label == composing) {
        // Laid out as one text so the composition continues the line; the quads past the text's
        // own are the composition's (one quad a drawn glyph, in order, wherever lines break).
        composedText_.assign(item.label->Text());
        composedText_.append(field->Composition());
        composedItem_ = i;
        composedBlock_ = &layout_->LayoutCached(&composedText_, composedText_, item.rect, style);
        composedFirst_ = blocks_[i]->quads.size();
      }
    }
    // A grown or emptied atlas moved glyphs that earlier labels of this pass point at.
    if (atlas_->Generation() == generation) break;
  }
}

void GlUiRenderer::UploadAtlas() {
  if (!atlas_) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool resized = atlas_->Width() != textureWidth_ || atlas_->Height() != textureHeight_;
  if (!resized && !atlas_->Dirty()) return;
  // The rim reaches two texels past the ink, so the area around the change goes up again too. A
  // new texture gets only the changed area (after a growth, all of it): the rest is never sampled,
  // since a glyph goes up with two texels round it, and a start's first words fill a corner of 1024².
  const GlyphAtlas::DirtyRect& d = atlas_->DirtyArea();
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (atlas_->Dirty()) {
    x0 = std::max(0, d.x - kRimReach), y0 = std::max(0, d.y - kRimReach);
    x1 = std::min(atlas_->Width(), d.x + d.width + kRimReach);
    y1 = std::min(atlas_->Height(), d.y + d.height + kRimReach);
  }
  // Two channels: the ink, and the largest ink in a rounded neighbourhood of two texels, the
  // outline's rim read in one texture fetch instead of 21.
  const int w = x1 - x0, h = y1 - y0;
  rimPixels_.assign(static_cast<size_t>(w) * h * 2, 0);
  const int width = atlas_->Width(), height = atlas_->Height();
  // Spread from each inked texel (most of the atlas is empty, so this is quick).
  for (int sy = std::max(0, y0 - kRimReach); sy < std::min(height, y1 + kRimReach); ++sy) {
    const uint8_t* row = atlas_->Pixels() + static_cast<size_t>(sy) * width;
    for (int sx = std::max(0, x0 - kRimReach); sx < std::min(width, x1 + kRimReach); ++sx) {
      const uint8_t ink = row[sx];
      if (ink == 0) continue;
      if (sx >= x0 && sx < x1 && sy >= y0 && sy < y1)
        rimPixels_[(static_cast<size_t>(sy - y0) * w + (sx - x0)) * 2] = ink;
      for (int y = std::max(y0, sy - kRimReach); y <= std::min(y1 - 1, sy + kRimReach); ++y) {
        const int reach = std::abs(y - sy) == kRimReach ? 1 : kRimReach;  // |dx| + |dy| <= 3
        uint8_t* out = &rimPixels_[static_cast<size_t>(y - y0) * w * 2];
        for (int x = std::max(x0, sx - reach); x <= std::min(x1 - 1, sx + reach); ++x)
          out[x * 2 - x0 * 2 + 1] = std::max(out[x * 2 - x0 * 2 + 1], ink);
      }
    }
  }
  if (resized) {
    textureWidth_ = width;
    textureHeight_ = height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, textureWidth_, textureHeight_, 0, GL_RG, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  if (w > 0 && h > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RG, GL_UNSIGNED_BYTE, rimPixels_.data());
  if (rimPixels_.capacity() > 65536)
    std::vector<uint8_t>().swap(rimPixels_);  // a whole texture's worth: 2 MB
  atlas_->ClearDirty();
}

void GlUiRenderer::UploadSprites() {
  if (!sprites_.Dirty()) return;
  // Sprites join rarely (the first time each is drawn), so the whole picture goes up again.
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  sprites_.BuildMipmaps();
  for (int level = 0; level < sprites_.MipmapLevels(); ++level)
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, sprites_.Width() >> level),
                 std::max(1, sprites_.Height() >> level), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprites_.MipmapPixels(level));
  sprites_.ClearDirty();
}

void GlUiRenderer::AddQuad(const Rect& rect, Vec2 localMin, Vec2 localMax, const Color& color,
                           const float shape[4], const float fill[4], const float sprite[4]) {
  // localMin belongs to the bottom-left corner, localMax to the top-right one.
  const float x[2] = {rect.min.x, rect.max.x}, y[2] = {rect.min.y, rect.max.y};
  const float u[2] = {localMin.x, localMax.x}, v[2] = {localMin.y, localMax.y};
  static constexpr int kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (const auto& c : kCorners) {
    Vertex vertex{};
    vertex.position[0] = x[c[0]], vertex.position[1] = y[c[1]];
    vertex.local[0] = u[c[0]], vertex.local[1] = v[c[1]];
    vertex.color[0] = color.r, vertex.color[1] = color.g, vertex.color[2] = color.b,
    vertex.color[3] = color.a;
    std::copy(shape, shape + 4, vertex.shape);
    std::copy(fill, fill + 4, vertex.fill);
    std::copy(sprite, sprite + 4, vertex.sprite);
    vertices_.push_back(vertex);
  }
  ++kindQuads_[kind_];
  const float w = std::min(rect.max.x, screenSize_.x) - std::max(rect.min.x, 0.0f);
  const float h = std::min(rect.max.y, screenSize_.y) - std::max(rect.min.y, 0.0f);
  if (w > 0 && h > 0) kindPixels_[kind_] += static_cast<double>(w) * h;
  if (!runs_.empty() && runs_.back().kind == kind_)
    runs_.back().count += 6;
  else
    runs_.push_back({kind_, vertices_.size() - 6, 6});
}

Rect GlUiRenderer::PlainMiddle(const Rect& rect, const float shape[4]) {
  const Vec2 size = rect.Size();
  const float limit = std::min(size.x, size.y) * 0.5f;
  const float e = (shape[0] == kCircle ? limit : std::clamp(shape[3], 0.0f, limit)) + 1;
  Rect middle;
  middle.min = {rect.min.x + e, rect.min.y + 1};
  middle.max = {rect.max.x - e, rect.max.y - 1};
  if (size.x <= 2 * e) middle.max.x = middle.min.x;  // no middle column
  return middle;
}

void GlUiRenderer::AddRoundedImage(const Rect& rect, const Color& color, const float shape[4],
                                   const float fill[4], const Rect* hole, const Color* holeColor) {
  // Only the corners and the outermost pixel along the straight edges can be less than opaque:
  // r + 1 in from a corner's sides and 1 in from a straight edge the distance is under -0.5
  // pixels. A software rasteriser pays for the distance on every pixel it covers, so the rest
  // goes to the plain kind, the same colour exactly. Along each axis the plate is an edge band,
  // a middle band and an edge band, or one edge band when it is too short for a middle (a pill).
  const Vec2 size = rect.Size();
  const float limit = std::min(size.x, size.y) * 0.5f;
  const float r = shape[0] == kCircle ? limit : std::clamp(shape[3], 0.0f, limit);
  const float e = r + 1;
  struct Band {
    float from, to;
    bool middle;
  };
  const auto bands = [e](float from, float to, Band out[3]) {
    if (to - from <= 2 * e) {
      out[0] = {from, to, false};
      return 1;
    }
    out[0] = {from, from + e, false};
    out[1] = {from + e, to - e, true};
    out[2] = {to - e, to, false};
    return 3;
  };
  Band columns[3], rows[3];
  const int columnCount = bands(rect.min.x, rect.max.x, columns);
  const int rowCount = bands(rect.min.y, rect.max.y, rows);
  const auto whole = [&](int kind, float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    Rect sub;
    sub.min = {x0, y0};
    sub.max = {x1, y1};
    SetKind(kind);
    AddQuad(sub, {(x0 - rect.min.x) / size.x, (y0 - rect.min.y) / size.y},
            {(x1 - rect.min.x) / size.x, (y1 - rect.min.y) / size.y}, color, shape, fill);
  };
  // A plain part around the hole: below and above it, then beside it.
  const auto part = [&](int kind, float x0, float y0, float x1, float y1) {
    if (kind != kUiPlain || !hole || hole->max.x <= x0 || hole->min.x >= x1 || hole->max.y <= y0 ||
        hole->min.y >= y1) {
      whole(kind, x0, y0, x1, y1);
      return;
    }
    const float hy0 = std::max(y0, hole->min.y), hy1 = std::min(y1, hole->max.y);
    whole(kind, x0, y0, x1, hy0);
    whole(kind, x0, hy1, x1, y1);
    whole(kind, x0, hy0, std::max(x0, hole->min.x), hy1);
    whole(kind, std::min(x1, hole->max.x), hy0, x1, hy1);
  };
  // The parts do not overlap, so their order is free: the rim's first when it continues the
  // current run, which keeps plates in a row to a call or two per kind.
  const bool rimFirst = runs_.empty() || runs_.back().kind != kUiPlain;
  for (int pass = 0; pass < 2; ++pass) {
    const bool rim = (pass == 0) == rimFirst;
    for (int ci = 0; ci < columnCount; ++ci) {
      for (int ri = 0; ri < rowCount; ++ri) {
        const Band& c = columns[ci];
        const Band& w = rows[ri];
        if (!c.middle && !w.middle) {
          if (rim) part(kUiRounded, c.from, w.from, c.to, w.to);
        } else if (c.middle && w.middle) {
          if (!rim) part(kUiPlain, c.from, w.from, c.to, w.to);
        } else {
          // Along a straight edge: the outer pixel (both sides' when the band is the whole
          // plate) keeps its partial coverage.
          const Band& across = c.middle ? w : c;
          const bool low = across.from == (c.middle ? rect.min.y : rect.min.x);
          const bool high = across.to == (c.middle ? rect.max.y : rect.max.x);
          const float inner0 = low ? across.from + 1 : across.from;
          const float inner1 = high ? across.to - 1 : across.to;
          const auto cell = [&](int kind, float a0, float a1) {
            if (c.middle)
              part(kind, c.from, a0, c.to, a1);
            else
              part(kind, a0, w.from, a1, w.to);
          };
          if (inner1 <= inner0) {
            if (rim) cell(kUiRounded, across.from, across.to);
            continue;
          }
          if (rim) {
            cell(kUiRounded, across.from, inner0);
            cell(kUiRounded, inner1, across.to);
          } else {
            cell(kUiPlain, inner0, inner1);
          }
        }
      }
    }
    if (!rim && hole && holeColor) {
      // Placed within the plate, as the other parts are, so a stand-in program reads it right.
      SetKind(kUiPlain);
      AddQuad(*hole, (hole->min - rect.min) / size, (hole->max - rect.min) / size, *holeColor, shape, fill);
    }
  }
}

void GlUiRenderer::AddComposition(const UIDrawItem& item, const float shape[4], const float fill[4]) {
  constexpr float kDimmed = 0.55f;  // of the label's alpha
  const std::vector<GlyphQuad>& quads = composedBlock_->quads;
  Color dimmed = item.color;
  dimmed.a *= kDimmed;
  for (size_t q = 0; q < quads.size(); ++q)
    AddQuad(quads[q].rect, {quads[q].uvMin.x, quads[q].uvMax.y}, {quads[q].uvMax.x, quads[q].uvMin.y},
            q < composedFirst_ ? item.color : dimmed, shape, fill);
  // The underline: one along a single line's descent, from the composition's first ink to the
  // pen's end; across broken lines, one under each glyph's box. Quads reach kPadding past the ink.
  const float thickness =
      std::max(1.0f, std::round(static_cast<float>(item.label->fontSize) * item.scale / 16));
  const auto underline = [&](float x0, float x1, float y) {
    if (x1 <= x0) return;
    Rect line;
    line.min = {x0, y};
    line.max = {x1, y + thickness};
    const float lineShape[4] = {kRect, x1 - x0, thickness, 0};
    const float lineFill[4] = {0, 1, 0, 0};
    const int textKind = kind_;
    SetKind(kUiPlain);
    AddQuad(line, {0, 0}, {1, 1}, item.color, lineShape, lineFill);
    SetKind(textKind);
  };
  const float pad = static_cast<float>(GlyphAtlas::kPadding);
  if (composedBlock_->lineCount <= 1) {
    if (composedFirst_ < quads.size())
      underline(quads[composedFirst_].rect.min.x + pad, composedBlock_->bounds.max.x,
                composedBlock_->bounds.min.y);
    return;
  }
  for (size_t q = composedFirst_; q < quads.size(); ++q)
    underline(quads[q].rect.min.x + pad, quads[q].rect.max.x - pad, quads[q].rect.min.y);
}

bool GlUiRenderer::Prepare(const UISystem& ui, Vec2 screenSize, Color* clearedCover) {
  items_.clear();
  firstItem_ = 0;
  coverCleared_ = false;
  prepared_ = true;
  if (!ready_ || screenSize.x <= 0 || screenSize.y <= 0) return false;
  ui.BuildDrawList(items_);
  for (size_t i = items_.size(); i-- > 0;) {
    const UIDrawItem& item = items_[i];
    const Image* image = item.kind == UIWidgetKind::IMAGE ? item.image : nullptr;
    if (!image || item.color.a < 1 || !image->sprite.empty() || image->grey ||
        image->fillMethod != FillMethod::NONE || ShapeKind(image->shape) != kRect)
      continue;
    if (item.rect.min.x <= 0 && item.rect.min.y <= 0 && item.rect.max.x >= screenSize.x &&
        item.rect.max.y >= screenSize.y) {
      firstItem_ = i;
      if (clearedCover) {
        // The caller clears to its colour: the same pixels as blending it opaque over everything.
        *clearedCover = item.color;
        coverCleared_ = true;
      }
      return true;
    }
  }
  return false;
}

namespace {

bool IsPlainPlate(const UIDrawItem& item) {
  const Image* image = item.kind == UIWidgetKind::IMAGE ? item.image : nullptr;
  return image && image->sprite.empty() && !image->grey && image->fillMethod == FillMethod::NONE &&
         ShapeKind(image->shape) != kRect && item.color.a > 0 && item.rect.Size().x > 0 &&
         item.rect.Size().y > 0;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

}  // namespace

// A plate with another right over it (a rim and its fill): where both are plain, the upper one's
// colour blended over the lower's is one colour, drawn once. Blending c1 (alpha a1) and then c2
// (a2) over a pixel equals blending (a2 c2 + (1 - a2) a1 c1) / a with a = 1 - (1 - a1)(1 - a2).
bool GlUiRenderer::PlateOver(size_t i, Color& over) {
  if (i + 1 >= items_.size()) return false;
  const UIDrawItem& lower = items_[i];
  const UIDrawItem& upper = items_[i + 1];
  if (!IsPlainPlate(lower) || !IsPlainPlate(upper) || !Inside(upper.rect, lower.rect)) return false;
  const auto shapeOf = [](const UIDrawItem& item, float out[4]) {
    out[0] = ShapeKind(item.image->shape);
    out[1] = item.rect.Size().x, out[2] = item.rect.Size().y;
    out[3] = item.image->cornerRadius * item.scale;
  };
  float lowerShape[4], upperShape[4];
  shapeOf(lower, lowerShape);
  shapeOf(upper, upperShape);
  holeRect_ = PlainMiddle(upper.rect, upperShape);
  const Rect lowerMiddle = PlainMiddle(lower.rect, lowerShape);
  if (holeRect_.max.x <= holeRect_.min.x || holeRect_.max.y <= holeRect_.min.y ||
      !Inside(holeRect_, lowerMiddle))
    return false;
  const float a1 = std::min(lower.color.a, 1.0f), a2 = std::min(upper.color.a, 1.0f);
  const float a = 1 - (1 - a1) * (1 - a2);
  const auto mixed = [&](float c1, float c2) { return (a2 * c2 + (1 - a2) * a1 * c1) / a; };
  over = {mixed(lower.color.r, upper.color.r), mixed(lower.color.g, upper.color.g),
          mixed(lower.color.b, upper.color.b), a};
  return true;
}

void GlUiRenderer::Draw(const UISystem& ui, Vec2 screenSize) {
  drawCalls_ = 0;
  mergedHole_ = false;
  vertices_.clear();
  runs_.clear();
  std::fill(std::begin(kindQuads_), std::end(kindQuads_), 0);
  std::fill(std::begin(kindPixels_), std::end(kindPixels_), 0.0);
  screenSize_ = screenSize;
  if (!prepared_) Prepare(ui, screenSize);
  prepared_ = false;
  if (!ready_ || screenSize.x <= 0 || screenSize.y <= 0 || items_.empty()) return;
  LayOutLabels(ui);
  UploadAtlas();

  for (size_t i = firstItem_ + (coverCleared_ ? 1 : 0); i < items_.size(); ++i) {
    const UIDrawItem& item = items_[i];
    if (item.color.a <= 0) continue;
    const Vec2 size = item.rect.Size();
    if (item.kind == UIWidgetKind::IMAGE && item.image) {
      if (size.x <= 0 || size.y <= 0) continue;
      const Image& image = *item.image;
      const float shape[4] = {ShapeKind(image.shape), size.x, size.y, image.cornerRadius * item.scale};
      const float fill[4] = {static_cast<float>(image.fillMethod), image.FillAmount(),
                             static_cast<float>(image.fillOrigin), image.grey ? 1.0f : 0.0f};
      const SpriteAtlas::Region* region = image.sprite.empty() ? nullptr : sprites_.Find(image.sprite);
      SetKind((region ? kUiSprite : kUiPlain) + (image.fillMethod != FillMethod::NONE ? kUiFilled : 0));
      if (!region && image.fillMethod == FillMethod::NONE && shape[0] != kRect) {
        if (mergedHole_ && mergedItem_ == i) {
          // The plate over the last one: its middle was drawn with that one's.
          AddRoundedImage(item.rect, item.color, shape, fill, &holeRect_);
          mergedHole_ = false;
          continue;
        }
        Color over;
        if (PlateOver(i, over)) {
          AddRoundedImage(item.rect, item.color, shape, fill, &holeRect_, &over);
          mergedHole_ = true;
          mergedItem_ = i + 1;
        } else {
          AddRoundedImage(item.rect, item.color, shape, fill);
        }
      } else if (region) {
        // Atlas rows run top down: the rect's bottom samples the region's last row.
        const float w = static_cast<float>(sprites_.Width()), h = static_cast<float>(sprites_.Height());
        const float sprite[4] = {
            static_cast<float>(region->x) / w, static_cast<float>(region->y + region->height) / h,
            static_cast<float>(region->x + region->width) / w, static_cast<float>(region->y) / h};
        AddQuad(item.rect, {0, 0}, {1, 1}, item.color, shape, fill, sprite);
      } else {
        AddQuad(item.rect, {0, 0}, {1, 1}, item.color, shape, fill);
      }
    } else if (item.kind == UIWidgetKind::LABEL && blocks_[i]) {
      const float shape[4] = {kText, 0, 0, 0};
      const float fill[4] = {0, 0, 0, item.label->outline ? 1.0f : 0.0f};
      SetKind(item.label->outline ? kUiOutlined : kUiText);
      if (composedBlock_ && composedItem_ == i) {
        AddComposition(item, shape, fill);
        continue;
      }
      // Atlas rows run top down: the quad's bottom-left samples (uMin, vMax).
      for (const GlyphQuad& q : blocks_[i]->quads)
        AddQuad(q.rect, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, item.color, shape, fill);
    }
  }
  if (vertices_.empty()) return;
  UploadSprites();

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (vertices_.size() > vertexCapacity_) {
    vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The target keeps an opaque alpha under the UI.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glBindVertexArray(vao_);
  ChoosePrograms();
  const GlProgram* used[kKinds] = {};
  for (const Run& run : runs_) {
    const GlProgram* program = programFor_[run.kind];
    if (!program) continue;
    glUseProgram(program->Id());
    if (std::find(std::begin(used), std::end(used), program) == std::end(used)) {
      *std::find(std::begin(used), std::end(used), nullptr) = program;
      glUniform2f(program->Uniform("uScreenSize"), screenSize.x, screenSize.y);
      glUniform1i(program->Uniform("uAtlas"), 0);
      glUniform1i(program->Uniform("uSprites"), 1);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
