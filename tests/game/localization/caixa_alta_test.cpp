#include "game/localization/caixa_alta.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CaixaAlta, CapitalisesAccentedLettersAndLeavesTheRest) {
  struct Caso {
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"Jogar de novo", "JOGAR DE NOVO"},
      {"é ç ñ ü", "É Ç Ñ Ü"},
      {"Português, Français, Español", "PORTUGUÊS, FRANÇAIS, ESPAÑOL"},
      {"Überspringen à l´œil", "ÜBERSPRINGEN À L´ŒIL"},
      {"Straße", "STRAßE"},                  // no single capital: kept
      {"再玩一次 1234!", "再玩一次 1234!"},  // no case in CJK, digits or signs
      {"a\xff"
       "b\xc3",
       "A\xff"
       "B\xc3"},  // bytes that are no character pass unchanged
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(ParaCaixaAlta(c.texto), c.esperado) << c.texto;
}

TEST(CaixaAlta, WithoutTheLocaleOnlyAsciiChanges) {
  EXPECT_EQ(ParaCaixaAlta("não é", static_cast<locale_t>(0)), "NãO é");
}

}  // namespace
}  // namespace game
