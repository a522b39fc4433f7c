#pragma once
// Draws the UI over the 3D view, in the UI's drawing order: every widget is a quad of the same
// vertex format, drawn in runs of one kind (plain or filled images, with or without a sprite;
// text, plain or outlined), each kind's own program doing only its own work: a software
// rasteriser runs every branch of a shader for every pixel, so one program for all would pay
// for the outline under every plate (and a rounded plate's opaque middle goes to the square
// kind, its rim alone paying for the distance to the edge). Images are their colour, or their sprite
// (sprite_atlas.h: a file of the assets' Sprites folder or a generated HUD shape) tinted by it; a sprite that
// is missing leaves the plain colour. Either is cut to the image's shape, rect, rounded rect or circle (a
// distance to the edge, so edges are smooth), and by its fill method (horizontal, vertical or radial,
// clockwise from the origin's edge), and desaturated when grey. Labels are glyph quads from the text layout
// over the glyph atlas's texture; an outlined label gets a dark rim from the largest coverage within two
// texels under its fill (the texture's second channel, made as the atlas uploads). The focused
// text field's label also shows the input method's composition after its text, dimmed and underlined.
// Everything is alpha blended, without depth. The sprites are a second texture beside the glyphs', uploaded
// again only when a new sprite joined it.
//
// Each frame: the text layout's frame starts, every label is laid out (again, when the atlas grew
// or dropped a shelf meanwhile, since earlier quads would then be stale), the atlas's dirty area is
// uploaded (after a resize, the texture is made anew and the area the glyphs use goes up), then the
// quads are built and drawn.
//
// Each program costs the software rasteriser a compile at its first draw (7-11 ms), so a kind
// whose program is not built yet is drawn by one whose extra work leaves its quads as they are
// (a rounded plate's program draws square ones too), and its own program is built on a later
// frame that builds no other: the first frames show at once, the next ones get their speed back.
//
// The font is the system font (Font::FindSystemFont) unless SetFontPath names one first; without
// a usable font labels are skipped and that is logged once.

#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/math.h"
#include "engine/host/sdl/gl_program.h"
#include "engine/host/sdl/sprite_atlas.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Font;
class GlyphAtlas;
class TextLayout;
struct TextBlock;

class GlUiRenderer {
 public:
  GlUiRenderer();
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Needs a current GL context, which must outlive this renderer.
  bool Init(std::string& error);
  // A font file to use instead of the system font; before the first label is drawn.
  void SetFontPath(std::string path) { fontPath_ = std::move(path); }
  // The folder of the sprites' picture files; before the first sprite is drawn.
  void SetSpriteFolder(std::string folder) { sprites_.SetFolder(std::move(folder)); }
  const SpriteAtlas& Sprites() const { return sprites_; }

  // Takes this frame's draw list; true when an opaque plain rectangle covers the whole screen, so
  // nothing drawn before it can show (the intro's black fade over the scene it opens on): the
  // caller may leave the scene out, and Draw starts at that rectangle. Given clearedCover, the
  // caller clears the frame to the colour put there instead, and Draw starts after it.
  bool Prepare(const UISystem& ui, Vec2 screenSize, Color* clearedCover = nullptr);
  // Draws the prepared UI into the bound framebuffer, whose size is screenSize pixels.
  void Draw(const UISystem& ui, Vec2 screenSize);

  // stats of the last Draw
  int DrawCalls() const { return drawCalls_; }
  int QuadCount() const { return static_cast<int>(vertices_.size() / 6); }
  // by kind: image, filled image, sprite, filled sprite, text, outlined text, rounded image
  static constexpr int kKinds = 7;
  int KindQuads(int kind) const { return kindQuads_[kind]; }
  // The kinds' programs built so far: a kind whose own is not built yet is drawn by one that
  // covers it (ChoosePrograms), so a start's first frame builds two programs, not four.
  int ProgramsBuilt() const;
  double KindPixels(int kind) const { return kindPixels_[kind]; }  // the quads' areas on screen

  static const char* VertexSource();
  // The filled image's, with a sprite; the other kinds leave parts of it out.
  static const char* FragmentSource();

 private:
  struct Vertex {
    float position[2];  // screen pixels
    float local[2];     // images: 0..1 across the rect; text: atlas UV
    float color[4];
    float shape[4];   // kind, width, height (pixels), corner radius (pixels)
    float fill[4];    // method, amount, origin, grey (images) or outline (text)
    float sprite[4];  // atlas UV at the bottom-left and top-right corners; all 0 without one
  };

  bool EnsureFont();
  void LayOutLabels(const UISystem& ui);
  void AddComposition(const UIDrawItem& item, const float shape[4], const float fill[4]);
  // A plain rounded rect or circle: its rim to the rounded kind, the opaque-shaped rest plain.
  // A hole is left out of the plain parts; with holeColor it is drawn there in that colour (a
  // plate's middle with the plate over it blended in: one layer instead of two).
  void AddRoundedImage(const Rect& rect, const Color& color, const float shape[4], const float fill[4],
                       const Rect* hole = nullptr, const Color* holeColor = nullptr);
  // The plain middle column of a plate at rect (AddRoundedImage draws it with the plain kind).
  static Rect PlainMiddle(const Rect& rect, const float shape[4]);
  // Whether items_[i + 1] is a plain plate over the plain plate items_[i]; then holeRect_ is the
  // upper's plain middle and over the two colours as one.
  bool PlateOver(size_t i, Color& over);
  void UploadAtlas();
  void UploadSprites();
  // The quad's kind (which program draws it) is the latest SetKind's.
  void AddQuad(const Rect& rect, Vec2 localMin, Vec2 localMax, const Color& color, const float shape[4],
               const float fill[4], const float sprite[4] = kNoSprite);
  void SetKind(int kind) { kind_ = kind; }

  static constexpr float kNoSprite[4] = {0, 0, 0, 0};

  bool ready_ = false;
  GlProgram programs_[kKinds];
  bool programTried_[kKinds] = {};
  const GlProgram* ProgramFor(int kind);  // null when its program does not build (logged once)
  // Which program draws each kind this frame, in programFor_ (null: none can).
  void ChoosePrograms();
  const GlProgram* programFor_[kKinds] = {};
  struct Run {
    int kind;
    size_t first, count;  // in vertices
  };
  std::vector<Run> runs_;
  int kind_ = 0;
  GLuint vao_ = 0, vertexBuffer_ = 0, atlasTexture_ = 0, spriteTexture_ = 0;
  SpriteAtlas sprites_;
  size_t vertexCapacity_ = 0;  // in vertices
  int textureWidth_ = 0, textureHeight_ = 0;
  static constexpr int kRimReach = 2;  // texels from the ink to the outline's edge
  std::vector<uint8_t> rimPixels_;     // the atlas's changed area, ink and rim, on its way up

  std::string fontPath_;
  bool fontTried_ = false;
  std::unique_ptr<Font> font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<TextLayout> layout_;

  // reused every frame
  std::vector<UIDrawItem> items_;
  size_t firstItem_ = 0;       // the topmost full-screen cover, or 0
  bool coverCleared_ = false;  // the caller cleared to the cover's colour
  bool prepared_ = false;
  std::vector<const TextBlock*> blocks_;  // per item; null for images
  std::vector<Vertex> vertices_;
  // the focused field's label with the IME's composition after its text
  size_t composedItem_ = 0;  // index in items_, valid while composedBlock_ is set
  const TextBlock* composedBlock_ = nullptr;
  size_t composedFirst_ = 0;  // its first quad of the composition
  std::string composedText_;
  int drawCalls_ = 0;
  int kindQuads_[kKinds] = {};
  double kindPixels_[kKinds] = {};
  Rect holeRect_;            // PlateOver's
  bool mergedHole_ = false;  // items_[mergedItem_]'s middle is drawn already
  size_t mergedItem_ = 0;
  Vec2 screenSize_;
};

}  // namespace engine
