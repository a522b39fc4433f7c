#pragma once
// The system font for the text tests, loaded once; tests skip when no font is installed.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/font.h"

namespace texttest {

// Null when no system font is installed or it does not load.
inline const engine::Font* SystemFont() {
  static engine::Font font;
  static const bool loaded = [] {
    std::string path, error;
    if (!engine::Font::FindSystemFont(path)) return false;
    if (!font.Load(path, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return true;
  }();
  return loaded ? &font : nullptr;
}

inline bool SystemFontHasCjk() {
  const engine::Font* font = SystemFont();
  return font != nullptr && font->GlyphIndex(U'北') != 0;
}

}  // namespace texttest

#define TEXT_REQUIRE_SYSTEM_FONT()            \
  if (texttest::SystemFont() == nullptr)      \
  GTEST_SKIP() << "no system font installed " \
                  "(fonts-wqy-microhei or fonts-dejavu-core)"
