#pragma once
// The scene's levels for the two buses of the mix (audio_bus.h): set on the world's AudioSystem
// when the component is enabled. Music sits under the effects, and both leave headroom for the
// master's limiter.

#include "engine/core/component.h"

namespace engine {

class AudioMixLevels : public Component {
  ENGINE_COMPONENT(AudioMixLevels)

 public:
  float music = 1;    // 0..1, the music bus's gain
  float effects = 1;  // 0..1, the effects bus's gain

  void OnEnable() override;
};

}  // namespace engine
