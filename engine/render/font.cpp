/*
 * Loads one font face, from a read-only mapping of its file or from a byte buffer, and answers
 * metric and bitmap queries through stb_truetype. Load and LoadFromMemory both run CheckTables and
 * then stbtt_InitFont on a fresh Info, and replace the current face only when both succeed. The
 * parsed info points into the mapping or the buffer, so those bytes have to live as long as info_.
 * Queries on a font with nothing loaded return zeros or do nothing.
 */
#include "engine/render/font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Keeps stb_truetype's types out of the header. stbtt_fontinfo holds a pointer to the font bytes,
// not a copy.
struct Font::Info {
  stbtt_fontinfo font{};
};

namespace {

// Font files store numbers big-endian, so the bytes are assembled by hand: 00 01 00 00 gives
// 0x00010000 on any host.
uint32_t ReadU32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t ReadU16(const unsigned char* p) { return uint16_t((p[0] << 8) | p[1]); }

// Checks what stb_truetype reads without bounds checks: the collection header, the face's table
// directory, and that each table lies inside the file. Returns the face's offset, or -1 with a
// reason.
long CheckTables(const unsigned char* data, size_t size, std::string& reason) {
  if (size < 12) {
    reason = "too short to be a font";
    return -1;
  }
  size_t face = 0;
  if (std::memcmp(data, "ttcf", 4) == 0) {
    // The face count sits at byte 8 and the first face's offset at bytes 12 to 15, so a collection
    // needs 16 bytes, not just the 12 checked above.
    if (ReadU32(data + 8) == 0 || size < 16) {
      reason = "font collection without faces";
      return -1;
    }
    face = ReadU32(data + 12);
  }
  if (face + 12 > size) {
    reason = "face offset past the end of the file";
    return -1;
  }
  const unsigned char* header = data + face;
  const uint32_t tag = ReadU32(header);
  if (tag != 0x00010000u && std::memcmp(header, "true", 4) != 0 && std::memcmp(header, "OTTO", 4) != 0) {
    reason = "not a TrueType or OpenType font";
    return -1;
  }
  const size_t tables = ReadU16(header + 4);
  // The face header takes 12 bytes and each directory entry 16, so 10 tables at face offset 0 need
  // 12 + 160 = 172 bytes.
  if (face + 12 + tables * 16 > size) {
    reason = "table directory past the end of the file";
    return -1;
  }
  // Outlines may come as glyf or CFF, so neither is demanded here; stbtt_InitFont fails when it
  // finds no usable one.
  static const char* const kNeeded[] = {"cmap", "head", "hhea", "hmtx", "maxp"};
  bool found[5] = {};
  for (size_t i = 0; i < tables; ++i) {
    const unsigned char* entry = header + 12 + i * 16;
    const size_t offset = ReadU32(entry + 8), length = ReadU32(entry + 12);
    // Table offsets count from the start of the file, even inside a collection, hence the
    // comparison with size. size - offset cannot wrap because offset is tested first: in a
    // 1000-byte file a table at 900 with length 200 fails, since 200 > 100.
    if (offset > size || length > size - offset) {
      reason = Concat("table '", std::string(reinterpret_cast<const char*>(entry), 4),
                      "' lies past the end of the file");
      return -1;
    }
    for (int k = 0; k < 5; ++k) {
      if (std::memcmp(entry, kNeeded[k], 4) == 0) found[k] = true;
    }
  }
  for (int k = 0; k < 5; ++k) {
    if (!found[k]) {
      reason = Concat("no '", kNeeded[k], "' table");
      return -1;
    }
  }
  return static_cast<long>(face);
}

}  // namespace

// Defined here, where Info is complete, because unique_ptr needs the full type to destroy it.
Font::Font() = default;
Font::~Font() { Unmap(); }

void Font::Unmap() {
  if (mapped_) munmap(const_cast<unsigned char*>(mapped_), mappedSize_);
  mapped_ = nullptr;
  mappedSize_ = 0;
}

// The file is mapped rather than read: a face is megabytes (wqy-microhei.ttc, 5 MB, read into a
// growing buffer peaked at 8 MB) and a game shows a few hundred of its glyphs, so only the pages
// of the tables and glyphs used become resident, and they are the page cache's, not ours.
bool Font::Load(const std::string& path, std::string& error, size_t maxBytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Concat("font ", path, ": cannot open the file");
    return false;
  }
  struct stat info {};
  const bool sized = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const size_t size = sized ? static_cast<size_t>(info.st_size) : 0;
  if (sized && size > maxBytes) {
    close(fd);
    error = Concat("font ", path, ": larger than ", maxBytes, " bytes");
    return false;
  }
  // An empty file is not mapped either, as mmap rejects a zero length; it goes through Read and
  // ends as too short to be a font.
  void* map = sized && size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (map == MAP_FAILED) return Read(path, error, maxBytes);  // not a plain file: read it whole
  const auto* data = static_cast<const unsigned char*>(map);
  std::string reason;
  const long face = CheckTables(data, size, reason);
  auto made = std::make_unique<Info>();
  // From here on a non-empty reason is the only failure signal, set either by CheckTables or by
  // this call.
  if (face >= 0 && stbtt_InitFont(&made->font, data, static_cast<int>(face)) == 0)
    reason = "no usable character map or glyph table";
  if (!reason.empty()) {
    munmap(map, size);
    error = Concat("font ", path, ": ", reason);
    return false;
  }
  // Unmap releases whatever mapped_ holds, so it must run before mapped_ takes the new mapping;
  // otherwise the new face would lose its bytes.
  Unmap();
  bytes_.clear();
  bytes_.shrink_to_fit();
  mapped_ = data;
  mappedSize_ = size;
  info_ = std::move(made);
  name_ = path;
  return true;
}

bool Font::Read(const std::string& path, std::string& error, size_t maxBytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = Concat("font ", path, ": cannot open the file");
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  bool tooBig = false;
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    // Tested before the append, so the buffer never holds more than maxBytes; a file of exactly
    // maxBytes is accepted.
    if (bytes.size() + got > maxBytes) {
      tooBig = true;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (tooBig) {
    error = Concat("font ", path, ": larger than ", maxBytes, " bytes");
    return false;
  }
  if (readError) {
    error = Concat("font ", path, ": read error");
    return false;
  }
  return LoadFromMemory(std::move(bytes), path, error);
}

bool Font::LoadFromMemory(std::vector<unsigned char> bytes, const std::string& name, std::string& error) {
  std::string reason;
  const long face = CheckTables(bytes.data(), bytes.size(), reason);
  auto info = std::make_unique<Info>();
  if (face >= 0 && stbtt_InitFont(&info->font, bytes.data(), static_cast<int>(face)) == 0) {
    reason = "no usable character map or glyph table";
  }
  if (!reason.empty()) {
    error = Concat("font ", name, ": ", reason);
    return false;
  }
  Unmap();
  bytes_ = std::move(bytes);  // the buffer moves, so its data pointer (held by stb) stays valid
  info_ = std::move(info);
  name_ = name;
  return true;
}

bool Font::FindSystemFont(std::string& path) {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  // Opening only tests that the file is readable; its contents are not checked until it is loaded.
  // path is left alone when no candidate opens.
  for (const char* candidate : kCandidates) {
    if (std::FILE* file = std::fopen(candidate, "rb")) {
      std::fclose(file);
      path = candidate;
      return true;
    }
  }
  Log::Line(Concat("font: no system font found (looked for ", kCandidates[0], " and ", kCandidates[1],
                   "; install fonts-wqy-microhei or pass --font PATH)"));
  return false;
}

int Font::GlyphIndex(char32_t codepoint) const {
  return info_ ? stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) : 0;
}

// With 2048 units per em, 32 pixels gives 32 / 2048 = 0.015625, so an advance of 1024 units
// becomes 16 pixels.
float Font::ScaleForSize(float pixels) const {
  return info_ ? stbtt_ScaleForMappingEmToPixels(&info_->font, pixels) : 0.0f;
}

Font::VerticalMetrics Font::Vertical(float scale) const {
  VerticalMetrics metrics;
  if (!info_) return metrics;
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
  metrics.ascent = ascent * scale;
  metrics.descent = descent * scale;
  metrics.lineGap = lineGap * scale;
  return metrics;
}

float Font::Advance(int glyph, float scale) const {
  if (!info_) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
  return advance * scale;
}

float Font::Kerning(int left, int right, float scale) const {
  return info_ ? stbtt_GetGlyphKernAdvance(&info_->font, left, right) * scale : 0.0f;
}

Font::GlyphBox Font::Box(int glyph, float scale) const {
  GlyphBox box;
  if (info_) stbtt_GetGlyphBitmapBox(&info_->font, glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
  return box;
}

// Writes width bytes per row and then steps by stride, so a glyph can go straight into a larger
// texture. out needs room for (height - 1) * stride + width bytes.
void Font::Rasterize(int glyph, float scale, uint8_t* out, int width, int height, int stride) const {
  if (info_ && width > 0 && height > 0) {
    stbtt_MakeGlyphBitmap(&info_->font, out, width, height, stride, scale, scale, glyph);
  }
}

}  // namespace engine
