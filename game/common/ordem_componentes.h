#pragma once
// The game's frame order, declared once for every game component type (engine/core/component_order.h).

namespace game {

// Sets the step order of every game component type. It runs by itself when the program starts;
// calling it again changes nothing.
void DeclararOrdemDosComponentes();

}  // namespace game
