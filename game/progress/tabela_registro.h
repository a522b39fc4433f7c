#pragma once
// One declaration per stored record: its keys in their stored order, each bound to a member, and
// for integers the range a stored value must lie in. The save's reader and writer (and so the
// driver's "get profile", which answers the writer's text) walk these tables, so each key is spelled
// once, next to the record's fields.
//
// A record R takes part by specialising TabelaRegistro<R> right after its definition:
//
//   template <>
//   struct TabelaRegistro<CenarioInfoSave> {
//     static constexpr auto campos = std::tuple{Campo("id", &CenarioInfoSave::id),
//         Campo("estrelas", &CenarioInfoSave::estrelas, Faixa{0, 5})};
//   };
//
// Member types: 32-bit integers and enumerations (stored as their integer value), text, another
// record, an optional record (null while absent), and lists of texts or of records. This header
// stays free of JSON; game/progress/registro_json.h does the reading and writing.

#include <cstdint>
#include <limits>
#include <tuple>

namespace game {

// Where a stored integer must lie. A value outside it is brought to the nearer end when read (and
// noted); the default is the whole 32-bit range the record holds.
struct Faixa {
  int64_t minimo = std::numeric_limits<int32_t>::min();
  int64_t maximo = std::numeric_limits<int32_t>::max();
};
// Amounts and distances: they never go below zero.
inline constexpr Faixa kNaoNegativo{0, std::numeric_limits<int32_t>::max()};

template <class R, class M>
struct Campo {
  const char* chave;
  M R::*membro;
  Faixa faixa;
  constexpr Campo(const char* c, M R::*m, Faixa f = {}) : chave(c), membro(m), faixa(f) {}
};

// Specialised by each record; the primary has no table.
template <class R>
struct TabelaRegistro;

template <class R>
concept Registro = requires {
  TabelaRegistro<R>::campos;
};

}  // namespace game
