/*
 * Checks the game's translated texts: that the six languages are complete, that chosen strings
 * match to the last character, and how the active table is switched. TrocarIdioma builds a table
 * and records the selection, and GetInstance then hands out that table, or builds the English one
 * if none exists yet. Lookups by key, breed or level answer "n/a" where there is no text, which is
 * how the tests tell filled entries from empty ones. The table and the selection are shared by the
 * whole process, so the fixture resets them around each of its tests.
 */
#include "game/localization/textos.h"
#include "game/common/estado_processo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

// The active table and the selection are class-wide: every test starts from a process that has
// not chosen a language yet.
class TextosTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Resetting afterwards as well keeps the last language chosen here from reaching other suites in
  // the same process.
  void TearDown() override { Reset(); }
  static void Reset() { ReiniciarEstadoDoProcesso(); }
};

// Listed in enum order from 0 to 5; the first test uses the enum value itself as an index.
constexpr Idiomas kIdiomas[] = {Idiomas::INGLES,  Idiomas::PORTUGUES, Idiomas::ESPANHOL,
                                Idiomas::FRANCES, Idiomas::ALEMAO,    Idiomas::CHINES};

// Walks all six tables and checks both sides: what must have a text has one, and what must not
// reads "n/a".
TEST_F(TextosTest, EveryLanguageFillsEveryTextTheNamedBreedsAndTheFourLevels) {
  // The breed codes that carry a name. Codes from 0 to 29 that are absent here, such as 10 or 26,
  // must read "n/a" in every language, so naming a new breed means adding its code to this set.
  const std::set<int> racasComNome = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 24, 25, 27, 28};
  // Indexed by the language's enum value, so the order must follow the enum: PORTUGUES is 1 and
  // picks "Português".
  const char* nomesProprios[] = {"English", "Português", "Español", "Français", "Deutsche", "中文"};
  std::set<std::string> jogar;  // one text per language tells the tables apart
  for (Idiomas idioma : kIdiomas) {
    SCOPED_TRACE(static_cast<int>(idioma));
    Textos::TrocarIdioma(idioma);
    const Textos& t = Textos::GetInstance();
    EXPECT_EQ(Textos::GetIdiomaSeleiconado(), idioma);
    EXPECT_EQ(Textos::GetTextoIdiomaLocal(), nomesProprios[static_cast<int>(idioma)]);
    // The 53 real keys are 0 to 52. A new key needs this bound raised, here and in the round-trip
    // test at the end, or it goes unchecked.
    for (int k = 0; k < 53; ++k) {
      const std::string& texto = t.ObterTexto(static_cast<ChaveTextos>(k));
      EXPECT_FALSE(texto.empty() || texto == "n/a") << NomeDaChave(static_cast<ChaveTextos>(k));
    }
    // The end marker and a negative key are not texts, and a lookup must answer "n/a" for them
    // instead of reading outside the table.
    EXPECT_EQ(t.ObterTexto(ChaveTextos::_ultimaChave), "n/a");
    EXPECT_EQ(t.ObterTexto(static_cast<ChaveTextos>(-1)), "n/a");
    for (int c = 0; c <= 29; ++c) {
      const bool temNome = racasComNome.count(c) > 0;
      EXPECT_EQ(t.ObterNomesRacas(static_cast<CodigoAnimais>(c)) != "n/a", temNome) << "AN0" << c;
    }
    // Runs one step past each end of the named levels: 1 to 4 have a name, 0 and 5 do not.
    for (int n = 0; n <= 5; ++n)
      EXPECT_EQ(t.ObterNomesCenario(static_cast<NomeCenarios>(n)) != "n/a", n >= 1 && n <= 4) << n;
    // GetTextoTwitter puts the distance where this placeholder stands, so a translation that lost
    // it would brag without the number.
    EXPECT_NE(t.fraseTwitter.find("[distancia]"), std::string::npos);
    jogar.insert(t.ObterTexto(ChaveTextos::JOGAR_DE_NOVO));
  }
  // If a switch had kept the previous table, two languages would give the same text and the set
  // would hold fewer than six.
  EXPECT_EQ(jogar.size(), 6u);
}

// The sharing texts end in a blank in five languages, while the Chinese one ends in a full-width
// colon without one. The comparison is exact, so trimming a string breaks it.
TEST_F(TextosTest, TextsAreExactWithTheirTrailingBlanks) {
  struct Caso {
    Idiomas idioma;
    ChaveTextos chave;
    const char* texto;
  };
  const Caso casos[] = {
      {Idiomas::INGLES, ChaveTextos::TXT_COMPARTILHAR_JOGO,
       "Check this game out! It has cute puppies and kittens. Paw Bolt, download free: "},
      {Idiomas::PORTUGUES, ChaveTextos::TXT_COMPARTILHAR_JOGO,
       "Olha que divertido esse jogo com filhotinhos. Paw Bolt, baixe grátis: "},
      {Idiomas::ESPANHOL, ChaveTextos::TXT_COMPARTILHAR_JOGO,
       "¡Mira qué divertido ese juego con animalitos! Paw Bolt, descargue gratis: "},
      {Idiomas::FRANCES, ChaveTextos::TXT_COMPARTILHAR_JOGO,
       "Regardez comme ce jeu avec des petits animaux est amusant. Paw Bolt, téléchargez gratuitement: "},
      {Idiomas::ALEMAO, ChaveTextos::TXT_COMPARTILHAR_JOGO,
       "Schau dir dieses Spiel mit Jungtieren an! Paw Bolt kostenlos herunterladen: "},
      {Idiomas::CHINES, ChaveTextos::TXT_COMPARTILHAR_JOGO,
       "看看这个游戏！ 它有可爱的小狗和小猫。 闪爪，免费下载："},
      {Idiomas::INGLES, ChaveTextos::SIM, "Yes"},
      {Idiomas::INGLES, ChaveTextos::RAPOSAS, "Foxes"},
      {Idiomas::PORTUGUES, ChaveTextos::NAO, "Não"},
      {Idiomas::PORTUGUES, ChaveTextos::FECHAR, "Sair"},
      {Idiomas::ESPANHOL, ChaveTextos::MSG_DESBLOQUEAR, "¿Usted confirma?"},
      {Idiomas::FRANCES, ChaveTextos::PF_AGUARDE, "S´il vous plaît, patientez..."},
      {Idiomas::ALEMAO, ChaveTextos::PULAR, "Überspringen"},
      {Idiomas::CHINES, ChaveTextos::TXT_SEM_ADS, "返回"},
  };
  for (const Caso& c : casos) {
    Textos::TrocarIdioma(c.idioma);
    EXPECT_EQ(Textos::GetInstance().ObterTexto(c.chave), c.texto)
        << static_cast<int>(c.idioma) << " " << NomeDaChave(c.chave);
  }
}

// Each row checks a level and a breed under one language. The Spanish row expects "Bairro", the
// same word as in Portuguese.
TEST_F(TextosTest, LevelAndBreedNamesAreExact) {
  struct Caso {
    Idiomas idioma;
    NomeCenarios cenario;
    CodigoAnimais raca;
    const char* nomeCenario;
    const char* nomeRaca;
  };
  const Caso casos[] = {
      {Idiomas::INGLES, NomeCenarios::NATAL, CodigoAnimais::AN001, "North Pole", "Siberian Husky"},
      {Idiomas::PORTUGUES, NomeCenarios::BAIRRO, CodigoAnimais::AN006, "Bairro", "Fox Paulistinha"},
      {Idiomas::ESPANHOL, NomeCenarios::BAIRRO, CodigoAnimais::AN003, "Bairro", "Perro galés"},
      {Idiomas::FRANCES, NomeCenarios::NATAL, CodigoAnimais::AN025, "Pôle Nord", "Carlin"},
      {Idiomas::ALEMAO, NomeCenarios::PARQUE, CodigoAnimais::AN028, "Park", "Karamellbrauner Straßenhund"},
      {Idiomas::CHINES, NomeCenarios::NATAL, CodigoAnimais::AN027, "北极", "土耳其安哥拉猫"},
      {Idiomas::CHINES, NomeCenarios::HALLOWEEN, CodigoAnimais::AN016, "万圣节", "白狐"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.idioma));
    Textos::TrocarIdioma(c.idioma);
    EXPECT_EQ(Textos::GetInstance().ObterNomesCenario(c.cenario), c.nomeCenario);
    EXPECT_EQ(Textos::GetInstance().ObterNomesRacas(c.raca), c.nomeRaca);
  }
}

TEST_F(TextosTest, BragTextFillsDistanceAndStore) {
  struct Caso {
    Idiomas idioma;
    int metros;
    const char* texto;
  };
  // The distance goes in as plain digits: 1234 has no thousands separator, and 0 is still written
  // out.
  const Caso casos[] = {
      {Idiomas::INGLES, 1234,
       "I've just escaped 1234 meters from the kids in #PawBolt I got on the Google Play"},
      {Idiomas::ESPANHOL, 7,  // two blanks before the hash sign, as written
       "Acabé de huir 7 metros de los niños en el  #PawBolt que descargué en la Google Play"},
      {Idiomas::CHINES, 0, "我刚刚从Google Play上的#闪爪孩子们逃脱了0米，"},
  };
  for (const Caso& c : casos) {
    Textos::TrocarIdioma(c.idioma);
    EXPECT_EQ(Textos::GetInstance().GetTextoTwitter(c.metros), c.texto);
  }

  // A template short of one placeholder gets only the other; repeated ones are all filled.
  Textos& t = Textos::GetInstance();
  // Writes straight into the live table to try templates that no language has. The reference stays
  // good because no language switch follows, and the reset in TearDown drops the changed table.
  t.fraseTwitter = "[distancia] m, [distancia] m";
  EXPECT_EQ(t.GetTextoTwitter(-5), "-5 m, -5 m");
  // Without a distance placeholder the 3 appears nowhere, and both store placeholders are filled.
  t.fraseTwitter = "on [loja] [loja]";
  EXPECT_EQ(t.GetTextoTwitter(3), "on Google Play Google Play");
}

TEST_F(TextosTest, FirstRequestBuildsEnglishAndSelectsIt) {
  // Sets only the selection, skipping TrocarIdioma, so no table exists yet. The first GetInstance
  // then builds English and overwrites the Chinese selection.
  Textos::idiomaSelecionado = Idiomas::CHINES;  // selected but never built
  EXPECT_EQ(Textos::GetInstance().ObterTexto(ChaveTextos::JOGAR), "Play");
  EXPECT_EQ(Textos::GetIdiomaSeleiconado(), Idiomas::INGLES);
}

TEST_F(TextosTest, ValueOutsideTheLanguagesShowsEnglishAndHasNoOwnName) {
  Textos::TrocarIdioma(Idiomas::CHINES);
  // Chinese is active first, so reading "Play" proves that the unknown value built an English
  // table and did not just keep the old one. The selection still holds the raw 7, which has no
  // name of its own.
  Textos::TrocarIdioma(static_cast<Idiomas>(7));
  EXPECT_EQ(Textos::GetInstance().ObterTexto(ChaveTextos::JOGAR), "Play");
  EXPECT_EQ(static_cast<int>(Textos::GetIdiomaSeleiconado()), 7);
  EXPECT_EQ(Textos::GetTextoIdiomaLocal(), "");
}

TEST_F(TextosTest, EverySwitchBuildsAFreshTable) {
  Textos::TrocarIdioma(Idiomas::PORTUGUES);
  // Spoils one entry, then selects the same language again. A switch that returned early for an
  // unchanged language would leave "estragado" in place.
  Textos::instance->textos[static_cast<int>(ChaveTextos::JOGAR)] = "estragado";
  Textos::TrocarIdioma(Idiomas::PORTUGUES);
  EXPECT_EQ(Textos::GetInstance().ObterTexto(ChaveTextos::JOGAR), "Jogar");
}

// Uses a plain Textos object apart from the shared one, filled by the base class itself, so no
// language's texts are involved.
TEST_F(TextosTest, BaseTableReadsNotAvailableEverywhere) {
  Textos base;
  base.PreencherTextos();
  EXPECT_EQ(base.ObterTexto(ChaveTextos::SIM), "n/a");
  EXPECT_EQ(base.ObterTexto(ChaveTextos::RAPOSAS), "n/a");
  EXPECT_EQ(base.ObterNomesRacas(CodigoAnimais::AN001), "n/a");
  EXPECT_EQ(base.ObterNomesCenario(NomeCenarios::BAIRRO), "n/a");
}

// Needs no fixture, since it only converts between keys and names and leaves the active table
// alone.
TEST(ChaveTextos, NamesRoundTripForEveryKey) {
  for (int k = 0; k < 53; ++k) {
    const auto chave = static_cast<ChaveTextos>(k);
    ChaveTextos lida{};
    ASSERT_TRUE(ChavePorNome(NomeDaChave(chave), lida)) << k;
    EXPECT_EQ(lida, chave);
  }
  ChaveTextos lida{};
  // The round trip would also accept wrong names as long as both directions agreed, so one name is
  // pinned by its spelling. The end marker has an empty name, and lookup by name is
  // case-sensitive.
  EXPECT_EQ(NomeDaChave(ChaveTextos::JOGAR_DE_NOVO), "JOGAR_DE_NOVO");
  EXPECT_EQ(NomeDaChave(ChaveTextos::_ultimaChave), "");
  EXPECT_FALSE(ChavePorNome("jogar", lida));
}

}  // namespace
}  // namespace game
