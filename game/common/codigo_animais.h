#pragma once
// One animal (breed) of the roster. Stored in the save record as its integer value, so the values
// never change; `_ultimaChave` is the count, the size of tables indexed by code.

namespace game {

enum class CodigoAnimais : int {
  INDEFINIDO = 0,
  AN001,
  AN002,
  AN003,
  AN004,
  AN005,
  AN006,
  AN007,
  AN008,
  AN009,
  AN010,
  AN011,
  AN012,
  AN013,
  AN014,
  AN015,
  AN016,
  AN017,
  AN018,
  AN019,
  AN020,
  AN021,
  AN022,
  AN023,
  AN024,
  AN025,
  AN026,
  AN027,
  AN028,
  _ultimaChave  // 29
};

static_assert(static_cast<int>(CodigoAnimais::AN028) == 28);
static_assert(static_cast<int>(CodigoAnimais::_ultimaChave) == 29);

}  // namespace game
