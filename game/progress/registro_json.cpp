#include "game/progress/registro_json.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"

namespace game {
namespace {

using nlohmann::json;

// A short echo of a stored value for the log; the whole text is kept aside anyway.
std::string Amostra(const json& valor) {
  std::string texto = engine::DumpJsonSafe(valor, -1);
  if (texto.size() > 40) {
    texto.resize(37);  // in place: gcc 12 warns falsely about substr(...) + "..." at -O3
    texto += "...";
  }
  return texto;
}

}  // namespace

// ---- values ----

bool RegistroJson::LerInteiro(const json& valor, Faixa faixa, int64_t& destino, LeituraRegistro& leitura) {
  int64_t numero = 0;
  bool exato = true;  // false when the stored number had to change
  if (valor.is_number_unsigned()) {
    const uint64_t grande = valor.get<uint64_t>();
    if (grande > static_cast<uint64_t>(faixa.maximo)) {
      numero = faixa.maximo;
      exato = false;
    } else {
      numero = static_cast<int64_t>(grande);
    }
  } else if (valor.is_number_integer()) {
    numero = valor.get<int64_t>();
  } else if (valor.is_number_float()) {
    // Also what an integer too long for 64 bits parses as.
    const double d = valor.get<double>();
    if (!std::isfinite(d)) return leitura.Falhar(engine::Concat(Amostra(valor), " is not a finite number"));
    if (d < static_cast<double>(faixa.minimo)) {
      numero = faixa.minimo;
      exato = false;
    } else if (d > static_cast<double>(faixa.maximo)) {
      numero = faixa.maximo;
      exato = false;
    } else {
      const double inteiro = std::trunc(d);
      numero = static_cast<int64_t>(inteiro);
      exato = inteiro == d;  // 123.0 is 123, and nothing to say about it
    }
  } else {
    return leitura.Falhar(Tipo(valor, "an integer"));
  }
  if (numero < faixa.minimo) {
    numero = faixa.minimo;
    exato = false;
  } else if (numero > faixa.maximo) {
    numero = faixa.maximo;
    exato = false;
  }
  if (!exato) leitura.Ajustar(Amostra(valor), numero);
  destino = numero;
  return true;
}

bool RegistroJson::LerTexto(const json& valor, std::string& destino, LeituraRegistro& leitura) {
  if (!valor.is_string()) return leitura.Falhar(Tipo(valor, "a string"));
  destino = valor.get<std::string>();
  return true;
}

std::string RegistroJson::Tipo(const json& valor, std::string_view esperado) {
  return engine::Concat("holds a ", valor.type_name(), ", not ", esperado);
}

void RegistroJson::Chave(std::string& out, const char* chave) {
  out += '"';
  out += chave;
  out += "\":";
}

void RegistroJson::Int(std::string& out, int64_t valor) {
  char buffer[24];
  auto [fim, ec] = std::to_chars(buffer, buffer + sizeof buffer, valor);
  (void)ec;  // 24 bytes always hold an int64
  out.append(buffer, fim);
}

void RegistroJson::Texto(std::string& out, std::string_view texto) {
  // Printable ASCII with nothing to escape (ids, most names) goes straight in; anything else takes
  // the engine's safe dump, which escapes and replaces invalid UTF-8.
  bool simples = true;
  for (char c : texto)
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
      simples = false;
      break;
    }
  if (!simples) {
    out += engine::DumpJsonSafe(json(std::string(texto)), -1);
    return;
  }
  out += '"';
  out += texto;
  out += '"';
}

}  // namespace game
