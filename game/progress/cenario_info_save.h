#pragma once
// The progress on one unlocked level (fields in their stored order). An entry's presence is what
// "unlocked" means.

#include <cstdint>

namespace game {

struct CenarioInfoSave {
  int32_t id = 0;  // CenarioInfo::id of the level catalogue
  int32_t distMax = 0;
  int32_t estrelas = 0;  // 0 to 5; only ever raised
  int32_t distanciaCorridaTotal = 0;
};

}  // namespace game
