#pragma once
// What the street needs of a level's segment template and initial block, checked when the levels
// load instead of when a run is built: a fault found only then leaves a game that starts and never
// runs. A copy of the template is built under a switched-off holder, so none of its components
// wakes (nothing draws a random number or registers anywhere), and it is destroyed at once.
//
// A template must build; its root must carry a Cenario whose `finalCenario` marker lies straight
// ahead along +z (for a segment, at least kComprimentoMinimo from its origin; for the initial block,
// ahead of the start on the street's centre line); its culling bounds must grow, not vanish; the
// crossing object must show now and then and must not carry the marker or the segment itself; no
// decoration may be the segment's root; a named kid template must load.

#include <string>

namespace engine {
class TemplateLibrary;
class World;
}  // namespace engine

namespace game {

// Recycling moves one segment a frame, so a segment must be longer than a frame's run.
inline constexpr float kComprimentoMinimo = 1;

// False with "<file>: <json pointer>: <message>" on the first fault of the template `nome`, read
// as a segment (`segmento`) or as an initial block.
bool VerificarTemplateCenario(engine::World& world, engine::TemplateLibrary& templates,
                              const std::string& nome, bool segmento, std::string& erro);

}  // namespace game
