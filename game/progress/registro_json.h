#pragma once
// Reading and writing any record that has a TabelaRegistro, as the save holds it. Include it only
// from .cpp files: it brings in nlohmann/json.hpp.
//
// Writing: one compact object, keys in table order, no whitespace; integers and enumerations as
// decimal integers; texts through the engine's safe dump, so a name with invalid UTF-8 is written
// with U+FFFD instead of failing the save; an absent optional record as null.
//
// Reading takes text from storage anyone can edit, so it trusts nothing, yet refuses only what it
// cannot use. Keys come in any order, unknown keys are ignored, and an absent or null key leaves
// the member as it was. A value of the wrong kind (a text or a boolean where a number belongs, a
// list where an object belongs, an element that is not an object) refuses the record whole, the
// reason naming its path ("animaisCollection.animais[3].nome: holds a number, not a string"). A
// number is always usable: an integer written as a float (123.0) is that integer; a fraction is cut
// to its whole part, and a value outside its field's range is brought to the nearer end, each
// noted ("moedas: -5 → 0") for the caller's one log line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/progress/leitura_registro.h"
#include "game/progress/tabela_registro.h"

namespace game {

struct RegistroJson {
  template <Registro R>
  static std::string Escrever(const R& registro) {
    std::string texto;
    EscreverValor(registro, texto);
    return texto;
  }
  // Appends to `destino` (a save reuses its buffer).
  template <Registro R>
  static void Escrever(const R& registro, std::string& destino) {
    EscreverValor(registro, destino);
  }

  // Reads `objeto` into `registro`: on a refusal returns false with the reason in `leitura`, and
  // `registro` may be half read (read into a fresh record and keep it only on success).
  template <Registro R>
  static bool Ler(const nlohmann::json& objeto, R& registro, LeituraRegistro& leitura) {
    return LerValor(objeto, Faixa{}, registro, leitura);
  }

  // ---- the values themselves ----
  static void Chave(std::string& out, const char* chave);  // `"chave":`, the key one of ours (plain ASCII)
  static void Int(std::string& out, int64_t valor);
  static void Texto(std::string& out, std::string_view texto);
  static bool LerInteiro(const nlohmann::json& valor, Faixa faixa, int64_t& destino,
                         LeituraRegistro& leitura);
  static bool LerTexto(const nlohmann::json& valor, std::string& destino, LeituraRegistro& leitura);

 private:
  template <class T>
  struct EhOptional : std::false_type {};
  template <class T>
  struct EhOptional<std::optional<T>> : std::true_type {};
  template <class T>
  struct EhLista : std::false_type {};
  template <class T>
  struct EhLista<std::vector<T>> : std::true_type {};

  template <class M>
  static void EscreverValor(const M& valor, std::string& out) {
    if constexpr (std::is_enum_v<M>) {
      Int(out, static_cast<int64_t>(valor));
    } else if constexpr (std::is_integral_v<M>) {
      Int(out, valor);
    } else if constexpr (std::is_same_v<M, std::string>) {
      Texto(out, valor);
    } else if constexpr (EhOptional<M>::value) {
      if (valor)
        EscreverValor(*valor, out);
      else
        out += "null";
    } else if constexpr (EhLista<M>::value) {
      out += '[';
      for (size_t i = 0; i < valor.size(); ++i) {
        if (i > 0) out += ',';
        EscreverValor(valor[i], out);
      }
      out += ']';
    } else {
      static_assert(Registro<M>, "a member type the record tables do not know");
      out += '{';
      bool primeiro = true;
      auto escreverCampo = [&](const auto& campo) {
        if (!primeiro) out += ',';
        primeiro = false;
        Chave(out, campo.chave);
        EscreverValor(valor.*(campo.membro), out);
      };
      std::apply([&](const auto&... campo) { (escreverCampo(campo), ...); }, TabelaRegistro<M>::campos);
      out += '}';
    }
  }

  template <class M>
  static bool LerValor(const nlohmann::json& valor, Faixa faixa, M& destino, LeituraRegistro& leitura) {
    if constexpr (std::is_enum_v<M> || std::is_integral_v<M>) {
      int64_t numero = 0;
      if (!LerInteiro(valor, faixa, numero, leitura)) return false;
      destino = static_cast<M>(numero);
      return true;
    } else if constexpr (std::is_same_v<M, std::string>) {
      return LerTexto(valor, destino, leitura);
    } else if constexpr (EhOptional<M>::value) {
      typename M::value_type lido{};
      if (!LerValor(valor, faixa, lido, leitura)) return false;
      destino = std::move(lido);
      return true;
    } else if constexpr (EhLista<M>::value) {
      if (!valor.is_array()) return leitura.Falhar(Tipo(valor, "an array"));
      M lista;
      lista.reserve(valor.size());
      for (size_t i = 0; i < valor.size(); ++i) {
        LeituraRegistro::Trecho trecho(leitura, i);
        typename M::value_type item{};
        if (!LerValor(valor[i], faixa, item, leitura)) return false;
        lista.push_back(std::move(item));
      }
      destino = std::move(lista);
      return true;
    } else {
      static_assert(Registro<M>, "a member type the record tables do not know");
      if (!valor.is_object()) return leitura.Falhar(Tipo(valor, "an object"));
      return std::apply(
          [&](const auto&... campo) { return (LerCampo(valor, campo, destino, leitura) && ...); },
          TabelaRegistro<M>::campos);
    }
  }

  template <class R, class M>
  static bool LerCampo(const nlohmann::json& objeto, const Campo<R, M>& campo, R& destino,
                       LeituraRegistro& leitura) {
    const auto it = objeto.find(campo.chave);
    if (it == objeto.end() || it->is_null()) return true;  // absent and null alike: the default stays
    LeituraRegistro::Trecho trecho(leitura, campo.chave);
    return LerValor(*it, campo.faixa, destino.*(campo.membro), leitura);
  }

  // "holds a string, not an integer".
  static std::string Tipo(const nlohmann::json& valor, std::string_view esperado);
};

}  // namespace game
