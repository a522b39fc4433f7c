#pragma once
// The level catalogue: the configuration's levels in menu order, with a lookup by id. Created on
// first use and kept for the process; the records are the configuration's own, not copies.

#include <memory>
#include <vector>

#include "game/run/config/cenario_info.h"

namespace game {

class CenarioManager {
 public:
  std::vector<const CenarioInfo*> listaCenarios;

  static inline std::unique_ptr<CenarioManager> instance;

  // Never null. While the configuration cannot be loaded it answers with an empty list and is not
  // kept, so a later call sees the configuration once it loads.
  static CenarioManager* GetInstance();

  const std::vector<const CenarioInfo*>& GetListaCenarios() const { return listaCenarios; }
  // The level with this id (the last one when several share it), or null.
  const CenarioInfo* GetCenarioPorID(int id) const;
};

}  // namespace game
