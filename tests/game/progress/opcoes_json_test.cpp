// The options record as the save holds it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/services/opcoes.h"

namespace game {
namespace {

TEST(OpcoesJson, WritesFieldOrderWithoutWhitespace) {
  Opcoes o;
  EXPECT_EQ(o.ParaJson(), R"({"audio":0,"vibrar":0,"notificacoes":0,"idioma":0,"social":0})");
  o.Defaults("pt");
  EXPECT_EQ(o.ParaJson(), R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":1,"social":1})");
  o.audio = -7;  // kept as stored: any value above 0 is on, the rest off
  o.social = 2147483647;
  std::string destino = "x";
  o.AcrescentarJson(destino);
  EXPECT_EQ(destino, R"(x{"audio":-7,"vibrar":1,"notificacoes":1,"idioma":1,"social":2147483647})");
}

TEST(OpcoesJson, ReadsAnyOrderKeepsAbsentFieldsAndRefusesBadValuesWhole) {
  struct Caso {
    const char* json;
    bool ok;
    const char* depois;  // the record after reading into {1,1,1,1,1}
    const char* erro;
  };
  const Caso casos[] = {
      {R"({"social":0,"idioma":5,"audio":0,"notificacoes":0,"vibrar":0})", true,
       R"({"audio":0,"vibrar":0,"notificacoes":0,"idioma":5,"social":0})", ""},
      {R"({"vibrar":0,"tema":"escuro","extra":[1,{}]})", true,
       R"({"audio":1,"vibrar":0,"notificacoes":1,"idioma":1,"social":1})", ""},
      {R"({"audio":null})", true, R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":1,"social":1})", ""},
      {R"({"vibrar":0,"audio":1.5})", false, nullptr, "opcoes.audio: 1.5 is not a whole number"},
      {R"({"vibrar":0,"audio":"1"})", false, nullptr, "opcoes.audio: holds a string, not an integer"},
      {R"({"social":4294967296})", false, nullptr, "opcoes.social: 4294967296 is outside"},
      {R"({"idioma":-1})", false, nullptr, "opcoes.idioma: -1 is outside 0..5"},
      {R"({"idioma":6})", false, nullptr, "opcoes.idioma: 6 is outside 0..5"},
      {R"([1,2])", false, nullptr, "opcoes: not an object"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.json);
    Opcoes o;
    o.Defaults("pt");
    const std::string antes = o.ParaJson();
    std::string erro;
    EXPECT_EQ(o.LerJson(nlohmann::json::parse(c.json), "opcoes", erro), c.ok);
    EXPECT_EQ(o.ParaJson(), c.ok ? c.depois : antes);  // a refused record changes nothing
    EXPECT_NE(erro.find(c.erro), std::string::npos) << erro;
  }
}

}  // namespace
}  // namespace game
