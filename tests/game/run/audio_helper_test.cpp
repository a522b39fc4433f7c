/*
 * Drives the interface-sounds object through scene loads, judging it by its instance pointer and
 * by the lines the audio system writes to the log. The fixture gives a test a world with the
 * standard systems and two silent clips but no scene. Tests that need an instance load the
 * registered scene, which builds the node, and step once before using it. Where sounds are
 * counted, the log is drained first, so the counts cover only the calls that follow.
 */
#include "game/services/audio_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/common/estado_processo.h"

namespace game {
namespace {

// A scene that brings its own interface-sounds object, as the game's scene does.
void CenaComSons(engine::World& world) {
  engine::Node* n = world.CreateNode("AudioHelper");
  auto* fonte = n->AddComponent<engine::AudioSource>();
  auto* sons = n->AddComponent<AudioHelper>();
  sons->aSource = fonte;
  sons->clickBotao = "clickBotao";
  sons->voltarTela = "voltarTela";
}

// The comma expression turns the registration into a bool initialiser, so it runs during static
// initialisation, before a test can load the scene by name.
[[maybe_unused]] const bool registrada =
    (engine::World::RegisterScene("TesteAudioHelper", CenaComSons), true);

class AudioHelperTest : public ::testing::Test {
 protected:
  AudioHelperTest() {
    ReiniciarEstadoDoProcesso();
    engine::InstallStandardSystems(world);
    // The clip names must match the strings CenaComSons puts in the component's fields.
    for (const char* nome : {"clickBotao", "voltarTela"})
      world.GetSystem<engine::AudioLibrary>()->Add(engine::AudioClip::Silent(nome, 1));
  }
  ~AudioHelperTest() override { ReiniciarEstadoDoProcesso(); }

  static int Tocados(const std::vector<std::string>& linhas, const std::string& clip) {
    int n = 0;
    // Searching back from position 0 matches only at the start of a line, and the space after the
    // name keeps a longer clip name with the same beginning from counting.
    for (const std::string& l : linhas) n += l.rfind("audio play " + clip + " ", 0) == 0;
    return n;
  }

  engine::World world;
};

TEST_F(AudioHelperTest, ExactlyOneSurvivesAnyNumberOfReloads) {
  ASSERT_TRUE(world.LoadSceneNow("TesteAudioHelper"));
  world.Step(1.0f / 60);
  AudioHelper* primeiro = AudioHelper::GetInstance();
  ASSERT_NE(primeiro, nullptr);
  for (int i = 0; i < 5; ++i) {
    world.LoadScene("TesteAudioHelper");
    world.Step(1.0f / 60);
    // CenaComSons builds another AudioHelper on each load, so the extra step leaves time for the
    // newcomer to be gone before the survivors are counted.
    world.Step(1.0f / 60);
    std::vector<AudioHelper*> vivos;
    world.FindComponents(vivos);
    ASSERT_EQ(vivos.size(), 1u) << "reload " << i;
    EXPECT_EQ(vivos[0], primeiro);
    EXPECT_EQ(AudioHelper::GetInstance(), primeiro);
  }
  EXPECT_TRUE(primeiro->GetNode().SurvivesLoad());
}

TEST_F(AudioHelperTest, ClipsPlayOnceEachAndOverlap) {
  ASSERT_TRUE(world.LoadSceneNow("TesteAudioHelper"));
  world.Step(1.0f / 60);
  engine::Log::TakeLines();
  AudioHelper::ClickBotao();
  AudioHelper::ClickBotao();
  AudioHelper::VoltarTela();
  AudioHelper::TocarSom2D("");
  world.Step(1.0f / 60);
  const std::vector<std::string> linhas = engine::Log::TakeLines();
  EXPECT_EQ(Tocados(linhas, "clickBotao"), 2);  // the second does not cut the first off
  EXPECT_EQ(Tocados(linhas, "voltarTela"), 1);
  for (const std::string& l : linhas) EXPECT_EQ(l.find("audio stop"), std::string::npos) << l;
  int tocados = 0;
  // Without a clip name the prefix counts plays of whatever clip: 2 + 1 makes 3, and a line for
  // the empty name would make it 4.
  for (const std::string& l : linhas) tocados += l.rfind("audio play", 0) == 0;
  EXPECT_EQ(tocados, 3);  // the empty clip played nothing
}

TEST_F(AudioHelperTest, WithoutAnInstanceNothingPlays) {
  engine::Log::TakeLines();
  AudioHelper::ClickBotao();
  AudioHelper::TocarSom2D("clickBotao");
  EXPECT_EQ(Tocados(engine::Log::TakeLines(), "clickBotao"), 0);
}

}  // namespace
}  // namespace game
