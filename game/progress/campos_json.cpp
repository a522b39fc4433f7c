/*
 * Reads single fields out of a parsed JSON object with type and range checks, and appends keys and
 * values to an output string. Each reader looks its key up through Valor, and a bad value ends in
 * Falha, which writes the error text and returns the false that the reader passes on. The writers
 * add no commas or brackets, so the caller has to place them between calls.
 */
#include "game/progress/campos_json.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"

namespace game {
namespace {

using nlohmann::json;

// Absent and null read alike: nothing stored, the default stays.
const json* Valor(const json& objeto, const char* chave) {
  auto it = objeto.find(chave);
  if (it == objeto.end() || it->is_null()) return nullptr;
  return &*it;
}

bool Falha(std::string& erro, std::string_view contexto, const char* chave, std::string_view motivo) {
  erro = engine::Concat(CamposJson::Caminho(contexto, chave), ": ", motivo);
  return false;
}

// A short echo of a bad value for the log; the whole text is kept aside anyway.
std::string Amostra(const json& valor) {
  // Over 40 bytes, the first 37 are kept and three dots bring the echo back to 40.
  std::string texto = engine::DumpJsonSafe(valor, -1);
  if (texto.size() > 40) texto = texto.substr(0, 37) + "...";
  return texto;
}

}  // namespace

bool CamposJson::LerInt32(const json& objeto, std::string_view contexto, const char* chave,
                          int32_t& destino, std::string& erro, int64_t minimo, int64_t maximo) {
  const json* valor = Valor(objeto, chave);
  if (!valor) return true;
  int64_t numero = 0;
  // Has to come before is_number_integer, which is also true for unsigned values.
  if (valor->is_number_unsigned()) {
    const uint64_t grande = valor->get<uint64_t>();
    // Compared while still unsigned: 18446744073709551615 cast to int64_t first would turn into -1
    // and could pass as in range. This needs a `maximo` that is not negative.
    if (grande > static_cast<uint64_t>(maximo))
      return Falha(erro, contexto, chave, engine::Concat(grande, " is outside ", minimo, "..", maximo));
    numero = static_cast<int64_t>(grande);
  } else if (valor->is_number_integer()) {
    numero = valor->get<int64_t>();
  } else if (valor->is_number_float()) {
    // Also what a number too long for 64 bits parses as.
    return Falha(erro, contexto, chave, engine::Concat(Amostra(*valor), " is not a whole number"));
  } else {
    return Falha(erro, contexto, chave, engine::Concat("holds a ", valor->type_name(), ", not an integer"));
  }
  // Unsigned values come through here too, for the lower bound: 0 with a `minimo` of 1 is refused
  // at this point.
  if (numero < minimo || numero > maximo)
    return Falha(erro, contexto, chave, engine::Concat(numero, " is outside ", minimo, "..", maximo));
  // Lossless only while the caller's bounds lie within int32_t, as the default ones do.
  destino = static_cast<int32_t>(numero);
  return true;
}

bool CamposJson::LerTexto(const json& objeto, std::string_view contexto, const char* chave,
                          std::string& destino, std::string& erro) {
  const json* valor = Valor(objeto, chave);
  if (!valor) return true;
  // Tested first because get<std::string>() throws on a value of another type.
  if (!valor->is_string())
    return Falha(erro, contexto, chave, engine::Concat("holds a ", valor->type_name(), ", not a string"));
  destino = valor->get<std::string>();
  return true;
}

bool CamposJson::LerObjeto(const json& objeto, std::string_view contexto, const char* chave,
                           const json*& destino, std::string& erro) {
  // Points into `objeto`, so it is usable only while that object lives unchanged. Success can
  // still leave it null, which the caller must test.
  destino = Valor(objeto, chave);
  if (destino && !destino->is_object()) {
    // The type name is taken before the pointer is cleared, since the message needs it afterwards.
    const char* tipo = destino->type_name();
    destino = nullptr;
    return Falha(erro, contexto, chave, engine::Concat("holds a ", tipo, ", not an object"));
  }
  return true;
}

bool CamposJson::LerLista(const json& objeto, std::string_view contexto, const char* chave,
                          const json*& destino, std::string& erro) {
  destino = Valor(objeto, chave);
  if (destino && !destino->is_array()) {
    const char* tipo = destino->type_name();
    destino = nullptr;
    return Falha(erro, contexto, chave, engine::Concat("holds a ", tipo, ", not an array"));
  }
  return true;
}

// Paths nest by feeding one result into the next: Item("animais", 3) gives "animais[3]", and
// Caminho with "tipo" then gives "animais[3].tipo".
std::string CamposJson::Caminho(std::string_view contexto, std::string_view chave) {
  if (contexto.empty()) return std::string(chave);
  return engine::Concat(contexto, ".", chave);
}

std::string CamposJson::Item(std::string_view contexto, size_t i) { return engine::Concat(contexto, "[", i, "]"); }

void CamposJson::Chave(std::string& out, const char* chave) {
  out += '"';
  out += chave;
  out += "\":";
}

void CamposJson::Int(std::string& out, int64_t valor) {
  char buffer[24];
  auto [fim, ec] = std::to_chars(buffer, buffer + sizeof buffer, valor);
  (void)ec;  // 24 bytes always hold an int64
  // to_chars writes no terminating zero, so the end pointer sets the length.
  out.append(buffer, fim);
}

void CamposJson::Texto(std::string& out, std::string_view texto) {
  // Printable ASCII with nothing to escape (ids, most names) goes straight in; anything else takes
  // the engine's safe dump, which escapes and replaces invalid UTF-8.
  bool simples = true;
  // Bytes of 0x80 and up fail this test whether char is signed (negative, below 0x20) or unsigned
  // (above 0x7e).
  for (char c : texto)
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
      simples = false;
      break;
    }
  if (!simples) {
    // The dump brings its own quotes, hence the return before the ones added below.
    out += engine::DumpJsonSafe(nlohmann::json(std::string(texto)), -1);
    return;
  }
  out += '"';
  out += texto;
  out += '"';
}

}  // namespace game
