#pragma once
// Aids for developers and testers: a key that saves a screenshot named after the local time, and a
// one-off grant of coins for a button of the scene (once per scene load: the aid then switches its
// own node off).

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace game {

class DevHelper : public engine::Component {
  ENGINE_COMPONENT(DevHelper)
 public:
  static constexpr const char* kPrefixoScreenshot = "PawBolt_";

  // fields
  engine::Key teclaScreenshot = engine::Key::K;
  int addMoedas = 1000;

  // hooks
  void Update() override;

  // operations
  // Saves the last drawn frame as "PawBolt_<ticks>.png" in the data folder; false (logged) when
  // the renderer cannot.
  bool SalvarScreenshot();
  void AddMoedas();

  // queries
  // "PawBolt_" + the local time in 100-nanosecond ticks since year 1 + ".png".
  static std::string NomeScreenshot(int64_t ticks);
  // The file name of the last screenshot asked for in this process, "" before any.
  static const std::string& UltimoScreenshot() { return ultimoScreenshot; }

  // process-wide, so that a shot after a scene reload never reuses a name
  static inline int64_t ultimosTicks = 0;
  static inline std::string ultimoScreenshot;
};

}  // namespace game
