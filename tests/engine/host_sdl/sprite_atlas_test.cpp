// The sprite atlas holds its sprites, not the whole picture: after an upload takes the picture, a
// sprite joining later puts every earlier one back in place, pixel for pixel.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/host/sdl/sprite_atlas.h"
#include "support/test_support.h"

#include <stb/stb_image_write.h>  // implemented in gl_render_backend.cpp

namespace {

std::vector<uint8_t> PictureOf(const engine::SpriteAtlas& atlas) {
  const uint8_t* p = atlas.Pixels();
  return p ? std::vector<uint8_t>(p, p + static_cast<size_t>(atlas.Width()) * atlas.Height() * 4)
           : std::vector<uint8_t>();
}

TEST(SpriteAtlasTest, AJoiningSpriteRestoresThePictureTheUploadTook) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("Sprites"));
  // Pictures the size of the level covers, each its own colour.
  for (int i = 0; i < 4; ++i) {
    std::vector<unsigned char> rgb(512 * 288 * 3);
    for (size_t p = 0; p < rgb.size(); ++p) rgb[p] = static_cast<unsigned char>(40 * i + p % 7);
    const std::string path = dir.File("Sprites/capa" + std::to_string(i) + ".png");
    ASSERT_TRUE(stbi_write_png(path.c_str(), 512, 288, 3, rgb.data(), 512 * 3));
  }
  const std::vector<std::string> names = {"circulo", "capa0", "anel",   "capa1",
                                          "seta",    "capa2", "brilho", "capa3"};
  // One atlas uploaded after every sprite, one never.
  engine::SpriteAtlas uploaded, kept;
  uploaded.SetFolder(dir.File("Sprites"));
  kept.SetFolder(dir.File("Sprites"));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_NE(kept.Find(name), nullptr);
    ASSERT_NE(uploaded.Find(name), nullptr);
    ASSERT_TRUE(uploaded.Dirty());
    EXPECT_EQ(PictureOf(uploaded), PictureOf(kept));
    uploaded.ClearDirty();
    EXPECT_EQ(uploaded.Pixels(), nullptr) << "the picture went with the upload";
    EXPECT_EQ(uploaded.Find(name)->x, kept.Find(name)->x);
    EXPECT_FALSE(uploaded.Dirty()) << "a sprite already there changes nothing";
  }
  // Covers and shapes overflow the first square: the picture grows taller, not to four times it.
  EXPECT_EQ(kept.Width(), engine::SpriteAtlas::kInitialSize);
  EXPECT_EQ(kept.Height(), 2 * engine::SpriteAtlas::kInitialSize);
}

}  // namespace
