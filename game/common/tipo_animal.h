#pragma once
// The species. Stored in the save record as its integer value, so the values never change.

namespace game {

enum class TipoAnimal : int {
  CAO = 0,     // dog: collects bones
  GATO = 1,    // cat: balls of yarn
  URSO = 2,    // bear: offered nowhere, kept so stored values stay stable
  RAPOSA = 3,  // fox: grapes
  INDEFINIDO = 4
};

}  // namespace game
