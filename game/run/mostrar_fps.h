#pragma once
// A small frame counter for testers: the frames per second of real time, so a paused game still
// shows how fast it draws.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace game {

class MostrarFPS : public engine::Component {
  ENGINE_COMPONENT(MostrarFPS)
 public:
  // fields
  engine::Ref<engine::Label> lbFPS;

  // hooks
  void Update() override;

  // queries
  // The whole frames per second for a frame of `segundos` real seconds; 0 for no time.
  static int FpsDoQuadro(float segundos);

 private:
  int mostrado_ = -1;  // the value in the label: the text is formatted only when it changes
};

}  // namespace game
