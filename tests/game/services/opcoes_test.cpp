/*
 * Checks the options record without the real scene: its zeroed start, its defaults by system
 * language, the social flag, and Setup, which turns switches into stored ones and zeros. Setup
 * also changes the selected language, which is static and outlives a test, so the fixture resets
 * the process state before and after each one.
 */
#include "game/services/opcoes.h"
#include "game/common/estado_processo.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "game/localization/textos.h"
#include "game/localization/ui_texts_helper.h"

namespace game {
namespace {

class OpcoesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { ReiniciarEstadoDoProcesso(); }
};

TEST_F(OpcoesTest, FreshRecordIsAllZero) {
  const Opcoes o;
  EXPECT_EQ(o.audio + o.vibrar + o.notificacoes + o.idioma + o.social, 0);
  EXPECT_FALSE(o.SocialOn());
}

TEST_F(OpcoesTest, DefaultsTurnEverythingOnAndPickPortugueseOnlyForPortuguese) {
  struct Caso {
    const char* sistema;
    int idioma;
  };
  // Portuguese is "pt" alone or followed by "-" or "_" and a region. "ptx" shares the first two
  // letters and still gets 0, as does an empty name.
  const Caso casos[] = {{"pt", 1}, {"pt-br", 1}, {"pt_BR", 1}, {"en", 0},  {"de", 0},
                        {"es", 0}, {"fr", 0},    {"zh", 0},    {"ptx", 0}, {"", 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sistema);
    engine::Log::ClearMemory();
    Opcoes o;
    o.Defaults(c.sistema);
    EXPECT_EQ(o.audio, 1);
    EXPECT_EQ(o.vibrar, 1);
    EXPECT_EQ(o.notificacoes, 1);
    EXPECT_EQ(o.idioma, c.idioma);
    EXPECT_EQ(o.social, 1);
    EXPECT_TRUE(engine::Log::Contains(std::string("idioma do sistema: ") + c.sistema));
  }
}

TEST_F(OpcoesTest, DefaultsAskTheDeviceOfTheCurrentWorld) {
  engine::World world;
  auto& platform = world.AddSystem<engine::Platform>();
  platform.device.ForceLanguage("pt");
  Opcoes o;
  o.Defaults();
  EXPECT_EQ(o.idioma, 1);
  // The same record is filled again, so idioma must go from 1 back to 0: Defaults overwrites what
  // was there.
  platform.device.ForceLanguage("de");
  o.Defaults();
  EXPECT_EQ(o.idioma, 0);
}

TEST_F(OpcoesTest, SocialFlagReadsAnyPositiveValueAsOn) {
  struct Caso {
    int social;
    bool on;
  };
  // The -1 row tells "greater than zero" from "not zero".
  for (const Caso& c : {Caso{-1, false}, Caso{0, false}, Caso{1, true}, Caso{5, true}}) {
    Opcoes o;
    o.social = c.social;
    EXPECT_EQ(o.SocialOn(), c.on) << c.social;
  }
  Opcoes o;
  o.SetSocial(true);
  EXPECT_EQ(o.social, 1);
  o.SetSocial(false);
  EXPECT_EQ(o.social, 0);
}

TEST_F(OpcoesTest, SetupStoresOnesAndZerosAndSwitchesTheLanguageEvenToTheSameOne) {
  engine::World world;
  engine::InstallStandardSystems(world);
  engine::Node* canvas = world.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  world.BeginCreation();
  engine::Node* n = world.CreateNode("lbAudio", canvas);
  auto* label = n->AddComponent<engine::Label>();
  n->AddComponent<UITextsHelper>()->chave = ChaveTextos::AUDIO;
  world.EndCreation();

  Opcoes o;
  o.Setup(true, false, true, Idiomas::PORTUGUES, false);
  EXPECT_EQ(o.audio, 1);
  EXPECT_EQ(o.vibrar, 0);
  EXPECT_EQ(o.notificacoes, 1);
  EXPECT_EQ(o.idioma, 1);
  EXPECT_EQ(o.social, 0);
  EXPECT_EQ(Textos::GetIdiomaSeleiconado(), Idiomas::PORTUGUES);
  EXPECT_EQ(label->Text(), "Áudio");

  // The language stays Portuguese, so this text disappears only if Setup refreshes the labels even
  // without a change.
  label->SetText("stale");
  o.Setup(false, true, false, Idiomas::PORTUGUES, true);
  EXPECT_EQ(label->Text(), "Áudio");
  // Each flag has its own decimal place: vibrar gives 10 and social 1000, while audio and
  // notificacoes add nothing, so 1010 checks all four.
  EXPECT_EQ(o.audio + o.vibrar * 10 + o.notificacoes * 100 + o.social * 1000, 1010);
}

}  // namespace
}  // namespace game
