// The options record as the save holds it, through its record table.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/progress/registro_json.h"
#include "game/services/opcoes.h"

namespace game {
namespace {

// Key order and the lack of spaces are part of what is compared, so a new field or a changed order
// in the record table needs every expected text in these tests updated.
TEST(OpcoesJson, WritesFieldOrderWithoutWhitespace) {
  // A fresh record has its numbers at 0 but already names the four keys.
  Opcoes o;
  EXPECT_EQ(
      RegistroJson::Escrever(o),
      R"({"audio":0,"vibrar":0,"notificacoes":0,"idioma":0,"social":0,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})");
  // Defaults sets the first five numbers to 1, with idioma at 1 for "pt", and leaves the three
  // numbers after them at 0.
  o.Defaults("pt");
  EXPECT_EQ(
      RegistroJson::Escrever(o),
      R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":1,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})");
  o.audio = -7;  // kept as stored: any value above 0 is on, the rest off
  o.social = 2147483647;
  // The text already in the string must survive: this overload appends to its destination and does
  // not replace it.
  std::string destino = "x";
  RegistroJson::Escrever(o, destino);
  EXPECT_EQ(
      destino,
      R"(x{"audio":-7,"vibrar":1,"notificacoes":1,"idioma":1,"social":2147483647,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})");
}

// Every value of the options means something (a switch is on above 0; a language beyond the
// table shows English and stays stored), so only a number beyond 32 bits or a fraction changes, and
// only a value of the wrong kind refuses the record.
TEST(OpcoesJson, ReadsAnyOrderKeepsEveryValueItCanAndRefusesOnlyTheWrongKind) {
  struct Caso {
    const char* json;
    bool ok;
    const char* depois;  // the record after reading into {1,1,1,1,1}
    const char* nota;    // the value brought into range, or the reason for refusing
  };
  // Keys that are absent or null keep the value from before, and unknown keys are skipped. A whole
  // number written as 2.0 is taken without a note, while 1.5 is cut to 1 and noted. Numbers too
  // large stop at the nearest 32-bit limit: 4294967296 becomes 2147483647, where plain truncation
  // to 32 bits would give 0. A refused case has no expected record, only the reason.
  const Caso casos[] = {
      {R"({"social":0,"idioma":5,"audio":0,"notificacoes":0,"vibrar":0})", true,
       R"({"audio":0,"vibrar":0,"notificacoes":0,"idioma":5,"social":0,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       ""},
      {R"({"vibrar":0,"tema":"escuro","extra":[1,{}]})", true,
       R"({"audio":1,"vibrar":0,"notificacoes":1,"idioma":1,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       ""},
      {R"({"audio":null})", true,
       R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":1,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       ""},
      {R"({"idioma":6,"audio":-3})", true,
       R"({"audio":-3,"vibrar":1,"notificacoes":1,"idioma":6,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       ""},
      {R"({"idioma":-1})", true,
       R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":-1,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       ""},
      {R"({"idioma":2.0,"vibrar":-0.0})", true,
       R"({"audio":1,"vibrar":0,"notificacoes":1,"idioma":2,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       ""},
      {R"({"vibrar":0,"audio":1.5})", true,
       R"({"audio":1,"vibrar":0,"notificacoes":1,"idioma":1,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       "audio: 1.5 → 1"},
      {R"({"social":4294967296,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       true,
       R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":1,"social":2147483647,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       "social: 4294967296 → 2147483647"},
      {R"({"idioma":-1e300})", true,
       R"({"audio":1,"vibrar":1,"notificacoes":1,"idioma":-2147483648,"social":1,"movimentoReduzido":0,"altoContraste":0,"textoAmpliado":0,"teclaEsquerda":"Left","teclaDireita":"Right","teclaPular":"Space","teclaPausar":"Escape"})",
       "idioma: -1e+300 → -2147483648"},
      {R"({"vibrar":0,"audio":"1"})", false, nullptr, "audio: holds a string, not an integer"},
      {R"({"audio":true})", false, nullptr, "audio: holds a boolean, not an integer"},
      {R"({"audio":[1]})", false, nullptr, "audio: holds a array, not an integer"},
      {R"([1,2])", false, nullptr, "holds a array, not an object"},
  };
  for (const Caso& c : casos) {
    // The checks below carry no text of their own, so this trace is what names the failing case.
    SCOPED_TRACE(c.json);
    Opcoes o;
    // Starting from 1 in the first five fields lets a field that was read as 0 be told from one
    // the JSON never mentioned.
    o.Defaults("pt");
    Opcoes lido = o;
    LeituraRegistro leitura;
    // Reading changes the record in place and reports through its return value and leitura. A
    // wrong result ends the test here, because the checks that follow depend on which branch
    // applies.
    ASSERT_EQ(RegistroJson::Ler(nlohmann::json::parse(c.json), lido, leitura), c.ok);
    if (c.ok) {
      EXPECT_EQ(RegistroJson::Escrever(lido), c.depois);
      EXPECT_EQ(leitura.Ajustes(), c.nota);
      // An empty note means no adjustment at all; otherwise exactly one is expected, so a case may
      // bring only one value into range.
      EXPECT_EQ(leitura.QtdAjustes(), *c.nota ? 1u : 0u);
      // An adjusted value is not an error: a record with changed numbers is still accepted, and
      // the error text stays empty.
      EXPECT_EQ(leitura.Erro(), "");
    } else {
      // The message names the field first when one value has the wrong kind, and has no field name
      // when the record itself is not an object.
      EXPECT_EQ(leitura.Erro(), c.nota);
    }
  }
}

}  // namespace
}  // namespace game
