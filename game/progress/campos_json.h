#pragma once
// Checked reading and plain writing of the save record's JSON, which comes from storage anyone can
// edit (or a crash can cut short) and so is never trusted.
//
// Readers: a key that is absent or null leaves the destination untouched and succeeds; a key that
// is present with the wrong type or outside the range fails with `erro` naming the path
// ("animaisCollection.animais[3].tipo: 9 is outside 0..4"), and also leaves the destination alone.
// A float or a number too large for 64 bits where an integer belongs is a wrong type, never a cast.
//
// Writers append compact JSON (no whitespace) to a string; texts go through the engine's safe dump,
// so a name with invalid UTF-8 is written with U+FFFD instead of failing the save.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

struct CamposJson {
  // ---- reading (`objeto` must be a JSON object) ----
  static bool LerInt32(const nlohmann::json& objeto, std::string_view contexto, const char* chave,
                       int32_t& destino, std::string& erro,
                       int64_t minimo = std::numeric_limits<int32_t>::min(),
                       int64_t maximo = std::numeric_limits<int32_t>::max());
  // An enumeration stored as its integer value, within minimo..maximo.
  template <class E>
  static bool LerEnum(const nlohmann::json& objeto, std::string_view contexto, const char* chave,
                      E& destino, std::string& erro, E minimo, E maximo) {
    int32_t valor = static_cast<int32_t>(destino);
    if (!LerInt32(objeto, contexto, chave, valor, erro, static_cast<int64_t>(minimo),
                  static_cast<int64_t>(maximo)))
      return false;
    destino = static_cast<E>(valor);
    return true;
  }
  static bool LerTexto(const nlohmann::json& objeto, std::string_view contexto, const char* chave,
                       std::string& destino, std::string& erro);
  // `destino` points at the value when it is an object (an array for LerLista); null when absent.
  static bool LerObjeto(const nlohmann::json& objeto, std::string_view contexto, const char* chave,
                        const nlohmann::json*& destino, std::string& erro);
  static bool LerLista(const nlohmann::json& objeto, std::string_view contexto, const char* chave,
                       const nlohmann::json*& destino, std::string& erro);

  // "contexto.chave", or "chave" at the top.
  static std::string Caminho(std::string_view contexto, std::string_view chave);
  // "contexto[i]".
  static std::string Item(std::string_view contexto, size_t i);

  // ---- writing ----
  // `"chave":` (the key is one of ours, plain ASCII).
  static void Chave(std::string& out, const char* chave);
  static void Int(std::string& out, int64_t valor);
  static void Texto(std::string& out, std::string_view texto);
};

}  // namespace game
