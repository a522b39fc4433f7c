#include "engine/host/sdl/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace engine {
namespace {

constexpr int kSamples = 4;  // per side of a pixel, for the generated shapes' soft edges

// The generated sprites' shapes; a little margin keeps the filtered rim inside the square.
constexpr float kRadius = 0.5f - 1.0f / SpriteAtlas::kGeneratedSize;

// hypot's overflow care is wasted inside a unit square, and it costs several times sqrt.
float Radius(float x, float y) { return std::sqrt(x * x + y * y); }

float Circle(float x, float y) { return Radius(x, y) <= kRadius ? 1.0f : 0.0f; }

float Ring(float x, float y) {
  const float r = Radius(x, y);
  return r <= kRadius && r >= kRadius - 0.1f ? 1.0f : 0.0f;
}

float Arrow(float x, float y) {
  // A head over the top half (tip at the top) and a shaft down the middle of the bottom half.
  constexpr float kTop = 0.49f, kBase = 0.0f, kHalfWidth = 0.41f, kShaftHalf = 0.15f, kBottom = -0.49f;
  if (y >= kBase && y <= kTop) return std::abs(x) <= kHalfWidth * (kTop - y) / (kTop - kBase) ? 1.0f : 0.0f;
  return y < kBase && y >= kBottom && std::abs(x) <= kShaftHalf ? 1.0f : 0.0f;
}

float Glow(float x, float y) {
  const float t = std::clamp(1 - Radius(x, y) / kRadius, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Coverage of every pixel of a kGeneratedSize square by `Inside`, which takes coordinates from
// -0.5 to 0.5 across the square, y up. A template, so the shape inlines into the loop: a million
// samples a shape cost 7 ms a call away, on the menu's first frame.
template <float (*Inside)(float, float)>
void Generate(std::vector<uint8_t>& rgba) {
  const int n = SpriteAtlas::kGeneratedSize;
  rgba.assign(static_cast<size_t>(n) * n * 4, 255);
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) {
      float sum = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (static_cast<float>(col) + (sx + 0.5f) / kSamples) / n - 0.5f;
          const float y = 0.5f - (static_cast<float>(row) + (sy + 0.5f) / kSamples) / n;
          sum += Inside(x, y);
        }
      rgba[(static_cast<size_t>(row) * n + col) * 4 + 3] =
          static_cast<uint8_t>(std::lround(255 * std::clamp(sum / (kSamples * kSamples), 0.0f, 1.0f)));
    }
}

struct Generated {
  const char* name;
  void (*generate)(std::vector<uint8_t>& rgba);
};
constexpr Generated kGenerated[] = {{"circulo", Generate<Circle>},
                                    {"anel", Generate<Ring>},
                                    {"seta", Generate<Arrow>},
                                    {"brilho", Generate<Glow>}};

void Premultiply(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
  }
}

// Halves a premultiplied picture into `out`, averaging each 2 x 2 block (an odd last row or column
// is kept with its neighbour).
void HalveInto(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  out.resize(static_cast<size_t>(w) * h * 4);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* r0 = rgba + static_cast<size_t>(std::min(2 * y, height - 1)) * stride;
    const uint8_t* r1 = rgba + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * stride;
    uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1) * 4, x1 = std::min(2 * x + 1, width - 1) * 4;
      for (int c = 0; c < 4; ++c)
        o[x * 4 + c] = static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2u) / 4);
    }
  }
}

void Halve(std::vector<uint8_t>& rgba, int& width, int& height) {
  std::vector<uint8_t> out;
  HalveInto(rgba.data(), width, height, out);
  rgba.swap(out);
  width = std::max(1, width / 2);
  height = std::max(1, height / 2);
}

}  // namespace

SpriteAtlas::SpriteAtlas() = default;

bool SpriteAtlas::IsGenerated(const std::string& name) {
  return std::any_of(std::begin(kGenerated), std::end(kGenerated),
                     [&](const Generated& g) { return name == g.name; });
}

void SpriteAtlas::BuildMipmaps() {
  size_t levels = 0;
  for (int w = width_, h = height_; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) ++levels;
  mipmaps_.resize(levels);
  int w = width_, h = height_;
  for (size_t i = 0; i < levels; ++i) {
    HalveInto(i == 0 ? pixels_.data() : mipmaps_[i - 1].data(), w, h, mipmaps_[i]);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
}

size_t SpriteAtlas::SpriteCount() const {
  return static_cast<size_t>(std::count_if(regions_.begin(), regions_.end(),
                                           [](const auto& entry) { return entry.second.width > 0; }));
}

const SpriteAtlas::Region* SpriteAtlas::Find(const std::string& name) {
  if (const auto it = regions_.find(name); it != regions_.end())
    return it->second.width > 0 ? &it->second : nullptr;
  Region& region = regions_[name];
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!Load(name, rgba, width, height)) return nullptr;
  Premultiply(rgba);
  while (width > kMaxSprite || height > kMaxSprite) Halve(rgba, width, height);
  if (!Add(rgba, width, height, region)) {
    Log::Line(Concat("ui: the sprite atlas is full (", width_, "x", height_, "); \"", name,
                     "\" is drawn as its plain shape"));
    region = Region{};
    return nullptr;
  }
  return &region;
}

bool SpriteAtlas::Load(const std::string& name, std::vector<uint8_t>& rgba, int& width, int& height) {
  // A name is a path below the folder, never out of it.
  const bool safe = !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
  std::string tried;
  if (safe && !folder_.empty()) {
    const std::string path = folder_ + "/" + name + ".png";
    int channels = 0;
    if (stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4)) {
      rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
      stbi_image_free(data);
      return true;
    }
    // A file that is there but does not decode is worth saying apart from one that is absent.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      Log::Line(Concat("ui: the sprite \"", path, "\" cannot be read (", stbi_failure_reason(), ")",
                       IsGenerated(name) ? "; drawing the generated one" : "; drawn as its plain shape"));
      if (!IsGenerated(name)) return false;
    }
    tried = Concat(" (no ", path, ")");
  }
  for (const Generated& g : kGenerated)
    if (name == g.name) {
      width = height = kGeneratedSize;
      g.generate(rgba);
      return true;
    }
  Log::Line(Concat("ui: no sprite \"", name, "\"", tried, "; drawn as its plain shape (logged once)"));
  return false;
}

bool SpriteAtlas::Add(const std::vector<uint8_t>& rgba, int width, int height, Region& out) {
  if (width <= 0 || height <= 0) return false;
  const int paddedW = width + 2 * kPadding, paddedH = height + 2 * kPadding;
  int x = 0, y = 0;
  if (width_ == 0) width_ = height_ = kInitialSize;
  while (!Allocate(paddedW, paddedH, x, y)) {
    if (width_ >= kMaxSize && height_ >= kMaxSize) return false;
    Grow(paddedW);
  }
  // The picture, then its border copied outwards into the padding.
  Stored sprite{x, y, paddedW, paddedH, std::vector<uint8_t>(static_cast<size_t>(paddedW) * paddedH * 4)};
  const auto at = [&](int px, int py) {
    return sprite.rgba.data() + (static_cast<size_t>(py) * paddedW + px) * 4;
  };
  for (int row = 0; row < height; ++row)
    std::memcpy(at(kPadding, kPadding + row), rgba.data() + static_cast<size_t>(row) * width * 4,
                static_cast<size_t>(width) * 4);
  for (int p = 0; p < kPadding; ++p) {
    std::memcpy(at(kPadding, p), at(kPadding, kPadding), static_cast<size_t>(width) * 4);
    std::memcpy(at(kPadding, kPadding + height + p), at(kPadding, kPadding + height - 1),
                static_cast<size_t>(width) * 4);
  }
  for (int row = 0; row < paddedH; ++row)
    for (int p = 0; p < kPadding; ++p) {
      std::memcpy(at(p, row), at(kPadding, row), 4);
      std::memcpy(at(kPadding + width + p, row), at(kPadding + width - 1, row), 4);
    }
  stored_.push_back(std::move(sprite));
  // The picture was given away with the last upload: put it together again, this one included.
  if (pixels_.empty()) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    for (const Stored& s : stored_) Place(s);
  } else {
    Place(stored_.back());
  }
  out = {x + kPadding, y + kPadding, width, height};
  dirty_ = true;
  return true;
}

void SpriteAtlas::Place(const Stored& sprite) {
  for (int row = 0; row < sprite.height; ++row)
    std::memcpy(pixels_.data() + (static_cast<size_t>(sprite.y + row) * width_ + sprite.x) * 4,
                sprite.rgba.data() + static_cast<size_t>(row) * sprite.width * 4,
                static_cast<size_t>(sprite.width) * 4);
}

void SpriteAtlas::ClearDirty() {
  dirty_ = false;
  std::vector<uint8_t>().swap(pixels_);
  mipmaps_ = {};
}

// Shelves: the lowest one tall enough with room left, else a new one under the last.
bool SpriteAtlas::Allocate(int width, int height, int& x, int& y) {
  if (width > width_ || height > height_) return false;
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= height && width_ - s.used >= width && (!best || s.height < best->height)) best = &s;
  if (!best) {
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (height_ - top < height) return false;
    shelves_.push_back({top, height, 0});
    best = &shelves_.back();
  }
  x = best->used;
  y = best->y;
  best->used += width;
  return true;
}

void SpriteAtlas::Grow(int neededWidth) {
  // Taller while the sprites fit across: a second row of pictures costs half of a square's doubling.
  const bool wider = height_ >= kMaxSize || (neededWidth > width_ && width_ < kMaxSize);
  const int width = wider ? width_ * 2 : width_, height = wider ? height_ : height_ * 2;
  if (!pixels_.empty()) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int row = 0; row < height_; ++row)
      std::memcpy(pixels.data() + static_cast<size_t>(row) * width * 4,
                  pixels_.data() + static_cast<size_t>(row) * width_ * 4, static_cast<size_t>(width_) * 4);
    pixels_.swap(pixels);
  }
  width_ = width;
  height_ = height;
  dirty_ = true;
}

}  // namespace engine
