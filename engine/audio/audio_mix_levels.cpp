/*
 * Copies both gains to the world's AudioSystem each time the component is enabled. Nothing here
 * pushes a field changed later, and disabling doesn't put the earlier gains back.
 */
#include "engine/audio/audio_mix_levels.h"

#include "engine/audio/audio_system.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioMixLevels, [](FieldTable<AudioMixLevels>& f) {
  f.Field("music", &AudioMixLevels::music);
  f.Field("effects", &AudioMixLevels::effects);
})

void AudioMixLevels::OnEnable() {
  AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
  if (!system) {
    Log::Line(Concat("audio mix levels ", GetNode().Path(), ": the world has no AudioSystem"));
    return;
  }
  system->SetBusGain(AudioBus::MUSIC, music);
  system->SetBusGain(AudioBus::EFFECTS, effects);
}

}  // namespace engine
