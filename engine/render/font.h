#pragma once
// One TrueType face (a .ttf, or the first face of a .ttc), mapped from its file (or read whole) and measured
// through stb_truetype. Metrics are asked at an exact scale so that layout is exact at any size;
// only bitmaps are shared between nearby sizes (see glyph_atlas.h).
//
// stb_truetype trusts its input, so Load checks the file's table directory first: every table
// must lie inside the file, and the tables the rasteriser needs must be there. A broken file is
// then an error that names it, not a read past the end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font {
 public:
  // Far above any font we ship or find; wqy-microhei.ttc is about 5 MB.
  static constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

  // The bitmap rectangle of a glyph at some scale, relative to the pen on the baseline, y down.
  struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
  };
  // Pixels at some scale; descent is negative.
  struct VerticalMetrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float LineHeight() const { return ascent - descent + lineGap; }
  };

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // ---- loading ----
  // False with an error naming the file when it is missing, too big or not a usable font; a
  // failed load leaves the font as it was.
  bool Load(const std::string& path, std::string& error, size_t maxBytes = kMaxFileBytes);
  // The same checks on bytes already read; name goes into the error.
  bool LoadFromMemory(std::vector<unsigned char> bytes, const std::string& name, std::string& error);
  // The first installed font of: WenQuanYi Micro Hei (Latin and CJK), DejaVu Sans (Latin only).
  // False, with a log line listing the places looked at, when there is none. The host's --font
  // option replaces this.
  static bool FindSystemFont(std::string& path);

  // ---- queries ----
  bool Loaded() const { return info_ != nullptr; }
  const std::string& Name() const { return name_; }
  // 0 (the font's missing glyph) when the face has no glyph for the code point.
  int GlyphIndex(char32_t codepoint) const;
  // Font units to pixels for a font size in pixels (the em square).
  float ScaleForSize(float pixels) const;
  VerticalMetrics Vertical(float scale) const;
  float Advance(int glyph, float scale) const;
  float Kerning(int left, int right, float scale) const;
  GlyphBox Box(int glyph, float scale) const;
  // Coverage of the glyph into out (box.Width() x box.Height(), rows stride bytes apart).
  void Rasterize(int glyph, float scale, uint8_t* out, int width, int height, int stride) const;

 private:
  struct Info;
  // A file that cannot be mapped (a pipe) is read into bytes_.
  bool Read(const std::string& path, std::string& error, size_t maxBytes);
  void Unmap();
  std::vector<unsigned char> bytes_;
  const unsigned char* mapped_ = nullptr;  // the file's read-only mapping, when it was mapped
  size_t mappedSize_ = 0;
  std::unique_ptr<Info> info_;
  std::string name_;
};

}  // namespace engine
