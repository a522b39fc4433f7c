#include "game/run/mostrar_fps.h"

#include <charconv>

#include "engine/core/clock.h"
#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"

namespace game {

int MostrarFPS::FpsDoQuadro(float segundos) {
  if (!(segundos > 0)) return 0;
  // A frame time is a float: 1/60 s is stored a hair above it, and cutting 59.99999 down would
  // read 59 at a steady 60 fps.
  return static_cast<int>(1.0 / static_cast<double>(segundos) + 1e-3);
}

void MostrarFPS::Update() {
  engine::Label* rotulo = lbFPS.Get();
  if (!rotulo) return;
  const int fps = FpsDoQuadro(GetWorld().Time().UnscaledDeltaTime());
  if (fps == mostrado_) return;
  mostrado_ = fps;
  char texto[24] = "FPS: ";
  const auto fim = std::to_chars(texto + 5, texto + sizeof texto, fps).ptr;
  rotulo->SetText(std::string_view(texto, static_cast<size_t>(fim - texto)));
}

ENGINE_REGISTER_COMPONENT(MostrarFPS,
                          [](engine::FieldTable<MostrarFPS>& f) { f.Field("lbFPS", &MostrarFPS::lbFPS); })

}  // namespace game
