// The game's synthesised sounds: every clip it names has a recipe that renders to a real, distinct
// sound, and the generator reads recipes through the platform and reports broken ones.

#include "game/services/sons_sintetizados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/audio/synth_recipe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "support/test_support.h"

namespace game {
namespace {

constexpr int kRate = 22050;  // half the game's rate: the same sounds, quicker to test

struct Summary {
  std::string name;
  double seconds = 0, rms = 0, crossingsPerSecond = 0, peak = 0;
};

Summary Summarise(const engine::AudioClip& clip) {
  Summary s{clip.name};
  s.seconds = clip.Length();
  double sum = 0;
  int crossings = 0;
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    float v = clip.samples[i];
    sum += double(v) * v;
    s.peak = std::max(s.peak, double(std::abs(v)));
    if (i > 0 && (clip.samples[i - 1] < 0) != (v < 0)) ++crossings;
  }
  s.rms = clip.samples.empty() ? 0 : std::sqrt(sum / double(clip.samples.size()));
  s.crossingsPerSecond = s.seconds > 0 ? crossings / s.seconds : 0;
  return s;
}

bool IsMusic(std::string_view name) { return name.rfind("trilha", 0) == 0; }

TEST(SonsSintetizados, EveryNamedClipRendersToARealSound) {
  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  ASSERT_TRUE(InstalarSonsSintetizados(world, PAWBOLT_ASSETS_DIR, kRate));
  engine::Log::ClearMemory();

  std::set<std::string> names;
  for (const SomSintetizado& som : SonsSintetizados()) {
    EXPECT_TRUE(names.emplace(som.nome).second) << "listed twice: " << som.nome;
    const engine::AudioClip* clip = library.Resolve(som.nome);
    ASSERT_NE(clip, nullptr) << som.nome << ": " << ::testing::PrintToString(engine::Log::Lines());
    Summary s = Summarise(*clip);
    EXPECT_EQ(clip->sampleRate, kRate);
    EXPECT_GT(s.rms, 0.02) << som.nome << " is all but silent";
    EXPECT_NEAR(s.peak, IsMusic(som.nome) ? std::min(s.peak, 0.9) : 0.9, 0.01) << som.nome;  // tracks: evened by loudness
    if (IsMusic(som.nome)) {
      EXPECT_GE(s.seconds, 3.0) << som.nome;
      EXPECT_LE(s.seconds, 120.0) << som.nome;
    } else {
      EXPECT_GE(s.seconds, 0.03) << som.nome;
      EXPECT_LE(s.seconds, 2.0) << som.nome << ": an interface sound must be short";
    }
  }
  EXPECT_TRUE(engine::Log::Lines().empty()) << ::testing::PrintToString(engine::Log::Lines());

  // the level loops loop; the game-over music plays once
  for (std::string_view music :
       {"trilhaBairro", "trilhaParque", "trilhaHalloween", "trilhaNatal", "trilhaFimDeJogo"}) {
    ASSERT_TRUE(names.count(std::string(music))) << music;
    nlohmann::json json;
    std::string error;
    ASSERT_EQ(engine::LoadJsonFile(std::string(PAWBOLT_ASSETS_DIR) + "/Sons/" + std::string(music) + ".json",
                                   json, error),
              engine::JsonLoadStatus::OK)
        << error;
    engine::SynthRecipe recipe;
    ASSERT_TRUE(engine::ReadSynthRecipe(json, music, recipe, error)) << error;
    EXPECT_EQ(recipe.loop, music != "trilhaFimDeJogo") << music;
  }

  // and no recipe lies about unlisted
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PAWBOLT_ASSETS_DIR) + "/Sons"))
    EXPECT_TRUE(names.count(entry.path().stem().string())) << entry.path() << " is not in the table";
}

TEST(SonsSintetizados, NoTwoClipsSoundAlike) {
  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  ASSERT_TRUE(InstalarSonsSintetizados(world, PAWBOLT_ASSETS_DIR, kRate));
  std::vector<Summary> all;
  for (const SomSintetizado& som : SonsSintetizados()) {
    const engine::AudioClip* clip = library.Resolve(som.nome);
    ASSERT_NE(clip, nullptr) << som.nome;
    all.push_back(Summarise(*clip));
  }
  auto apart = [](double a, double b, double ratio) { return std::abs(a - b) > ratio * std::max(a, b); };
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Summary &a = all[i], &b = all[j];
      EXPECT_TRUE(apart(a.seconds, b.seconds, 0.03) || apart(a.rms, b.rms, 0.03) ||
                  apart(a.crossingsPerSecond, b.crossingsPerSecond, 0.03))
          << a.name << " and " << b.name << " look the same: " << a.seconds << " s, rms " << a.rms << ", "
          << a.crossingsPerSecond << " crossings/s";
    }
  }
}

TEST(SonsSintetizados, ReadsThroughThePlatformAndReportsBrokenRecipes) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("Sons"));
  testsupport::WriteFile(dir.File("Sons/bom.json"), R"({"voices":[{"duration":0.1,"freq":660}]})");
  testsupport::WriteFile(dir.File("Sons/quebrado.json"), R"({"voices":[{"duration":0.1,"wave":"sqare"}]})");

  engine::World world;
  auto& library = world.AddSystem<engine::AudioLibrary>();
  EXPECT_FALSE(InstalarSonsSintetizados(world)) << "no platform and no folder";
  world.AddSystem<engine::Platform>().resources.SetRoot(dir.Path());
  ASSERT_TRUE(InstalarSonsSintetizados(world));
  engine::Log::ClearMemory();

  const engine::AudioClip* good = library.Resolve("bom");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->name, "bom");
  EXPECT_EQ(good->sampleRate, 44100);
  EXPECT_EQ(good->Frames(), static_cast<size_t>(0.12 * 44100));

  EXPECT_EQ(library.Resolve("quebrado"), nullptr);
  EXPECT_TRUE(
      engine::Log::Contains("sound recipe 'Sons/quebrado': voices[0].wave: unknown waveform \"sqare\""))
      << ::testing::PrintToString(engine::Log::Lines());
  EXPECT_EQ(library.Resolve("ausente"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("Sons/ausente")) << ::testing::PrintToString(engine::Log::Lines());
  EXPECT_EQ(testsupport::ReadFile(dir.File("Sons/quebrado.json")),
            R"({"voices":[{"duration":0.1,"wave":"sqare"}]})")
      << "a broken recipe is kept as it was";

  engine::World bare;
  EXPECT_FALSE(InstalarSonsSintetizados(bare, dir.Path())) << "no audio library";
}

}  // namespace
}  // namespace game
