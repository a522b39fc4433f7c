#pragma once
// The UI's sprites in one RGBA picture, so images of every sprite go in the same draw call as the
// rest of the UI. A sprite is found by name the first time it is asked for and kept:
//
//   1. <folder>/<name>.png (any picture stb_image reads), when the folder has it;
//   2. else one of the generated HUD shapes, white on transparent, tinted by the image's colour:
//        "circulo"  a filled disc
//        "anel"     a ring a tenth of its diameter thick (a joystick's base)
//        "seta"     an arrow pointing up
//        "brilho"   a soft round glow, opaque in the middle, fading to the rim
//   3. else it is missing: one log line, and the image draws its plain shape.
//
// Pixels are stored premultiplied, so filtering never darkens the edges of a transparent picture;
// each sprite is padded with copies of its own border. Pictures larger than kMaxSprite on a side are
// halved until they fit. The atlas starts at kInitialSize square and, when a sprite does not fit,
// doubles in height (in width only for a sprite wider than it, or once the height is kMaxSize), up
// to kMaxSize; regions keep their pixel places when it grows.
//
// Only the CPU side: the GL UI renderer uploads Pixels() when Dirty(). Each sprite's padded
// pixels are kept on their own, and the whole picture (mostly empty) only from a change to its
// upload: ClearDirty gives it away, and the next sprite to join puts it together again.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteAtlas {
 public:
  static constexpr int kInitialSize = 1024;
  static constexpr int kMaxSize = 4096;
  static constexpr int kMaxSprite = 1024;
  static constexpr int kGeneratedSize = 256;
  static constexpr int kPadding = 2;

  struct Region {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, rows from the top
  };

  SpriteAtlas();

  // Where the picture files are (the assets' Sprites folder); empty: generated sprites only.
  // Names already looked up keep what they found.
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& Folder() const { return folder_; }

  // The sprite's place, found, loaded or generated on first use; null when it is missing (logged
  // once per name) or does not fit.
  const Region* Find(const std::string& name);
  static bool IsGenerated(const std::string& name);

  // ---- the picture ----
  int Width() const { return width_; }
  int Height() const { return height_; }
  // RGBA, premultiplied, rows from the top; while Dirty() (null after ClearDirty).
  const uint8_t* Pixels() const { return pixels_.data(); }
  bool Dirty() const { return dirty_; }
  // The mipmap chain below Pixels(), down to 1 x 1: each level the 2 x 2 box average of the one
  // above, right for premultiplied pixels. Built here for the upload, since a software GL's own
  // glGenerateMipmap costs a hundred times more. Level 0 is Pixels(); sides max(1, Width() >> level).
  void BuildMipmaps();
  int MipmapLevels() const { return static_cast<int>(mipmaps_.size()) + 1; }
  const uint8_t* MipmapPixels(int level) const {
    return level == 0 ? pixels_.data() : mipmaps_[static_cast<size_t>(level) - 1].data();
  }
  // After the upload: the picture and its mipmaps go with it.
  void ClearDirty();
  size_t SpriteCount() const;

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  // A sprite's padded pixels at their place in the picture.
  struct Stored {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };

  // Loads or generates the picture; false when there is none. RGBA, straight alpha.
  bool Load(const std::string& name, std::vector<uint8_t>& rgba, int& width, int& height);
  // Places a picture (premultiplied here) and pads it; false when the atlas is full.
  bool Add(const std::vector<uint8_t>& rgba, int width, int height, Region& out);
  bool Allocate(int width, int height, int& x, int& y);
  // Doubles the picture's height, or its width for a sprite `neededWidth` wide that does not fit across.
  void Grow(int neededWidth);
  void Place(const Stored& sprite);

  std::string folder_;
  std::unordered_map<std::string, Region> regions_;  // an empty region is a missing sprite
  std::vector<Shelf> shelves_;
  std::vector<Stored> stored_;
  std::vector<uint8_t> pixels_;
  std::vector<std::vector<uint8_t>> mipmaps_;  // levels 1.., as BuildMipmaps last made them
  int width_ = 0, height_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
