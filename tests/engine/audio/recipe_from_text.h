#pragma once
// A synthesiser recipe from JSON text for a test; a recipe that does not read fails the test.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/synth_recipe.h"

namespace testsupport {

inline engine::SynthRecipe RecipeFromText(const char* text) {
  engine::SynthRecipe recipe;
  std::string error;
  EXPECT_TRUE(engine::ReadSynthRecipe(nlohmann::json::parse(text), "test", recipe, error)) << error;
  return recipe;
}

}  // namespace testsupport
